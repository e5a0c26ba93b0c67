/*
 * Measures how far apart two names are, letter case aside, and picks from a list the name that a
 * mistyped one most likely meant. Distance fills an edit-distance table one row at a time. Nearest
 * keeps the first candidate with the smallest distance. LikelyMeant accepts that candidate only
 * within a limit set by the name's length.
 */
#include "builder/NearestName.h"

#include "package/AsciiCase.h"

#include <algorithm>

namespace vantro {

// A restricted Damerau–Levenshtein distance: "teh" to "the" costs 1, one swap of neighbours.
std::size_t Distance(std::string_view a, std::string_view b)
{
    const std::string x = AsciiLower(a), y = AsciiLower(b);
    // Three rows of the table: two letters swapped look back two rows.
    std::vector<std::size_t> before(y.size() + 1), above(y.size() + 1), row(y.size() + 1);
    // The first row: turning an empty prefix of x into the first j letters of y costs j
    // insertions.
    for (std::size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= x.size(); ++i) {
        // The three rows rotate: before takes the old above, above takes the last row filled, and
        // row reuses the oldest, whose values are all overwritten.
        before.swap(above);
        above.swap(row);
        row[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const bool same = x[i - 1] == y[j - 1];
            // Deletion, insertion, or substitution (free when the letters match), whichever is
            // cheapest.
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
    }
    return row[y.size()];
}

std::string Nearest(std::string_view name, const std::vector<std::string_view>& names)
{
    std::string best;
    // npos serves as an infinite distance, so the first candidate always wins; the strict "<"
    // keeps the first of equally near ones.
    std::size_t bestDistance = std::string::npos;
    for (const std::string_view candidate : names) {
        const std::size_t d = Distance(name, candidate);
        if (d < bestDistance) {
            bestDistance = d;
            best = std::string(candidate);
        }
    }
    return best;
}

std::string LikelyMeant(std::string_view name, const std::vector<std::string_view>& names)
{
    std::string nearest = Nearest(name, names);
    // The allowance is 2 for names up to 8 letters; a 12-letter name allows 4.
    const std::size_t allowed = std::max<std::size_t>(2, name.size() / 3);
    // A word shorter than the letters it differs by is no slip of it: "ab"
    // is not "out" mistyped.
    const std::size_t d = Distance(name, nearest);
    // Nearest is empty only when names is empty. Example: "x" against "ab" is 2 apart, within the
    // allowance of 2, but 2 is not less than the length of "ab", so it is rejected.
    if (nearest.empty() || d > allowed || d >= nearest.size())
        return {};
    return nearest;
}

} // namespace vantro
