/*
 * Parses a command's words once, in the constructor, into repeatable option values, flags and
 * positional words, and the lookups then read those maps. The static ToInt and ToSize convert
 * option text with range checks. An unknown option or choice goes through LikelyMeant, so a near
 * miss becomes a MisspeltWord naming the intended word, while other mistakes are plain
 * UsageErrors.
 */
#include "ToolArgs.h"

#include "builder/NearestName.h"

#include <algorithm>
#include <charconv>

namespace vantro::tool {

ToolArgs::ToolArgs(const std::vector<std::string>& words, const std::vector<std::string>& valueOptions,
                   const std::vector<std::string>& flagOptions)
{
    auto known = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Only words starting with two dashes are options, so '-x' and '-' are kept as positional;
        // a bare '--' gives an empty name and falls to the unknown-option branch.
        if (w.rfind("--", 0) != 0) {
            positional_.push_back(w);
            continue;
        }
        const std::string name = w.substr(2);
        // Flags are checked before value options, so a name in both lists is taken as a flag.
        if (known(flagOptions, name)) {
            flags_[name] = true;
        } else if (known(valueOptions, name)) {
            if (i + 1 >= words.size())
                throw UsageError("option " + w + " needs a value");
            // The next word is consumed as the value even when it starts with '--', so '--out
            // --title' sets out to '--title'.
            values_[name].push_back(words[++i]);
        } else {
            std::vector<std::string_view> options(valueOptions.begin(), valueOptions.end());
            options.insert(options.end(), flagOptions.begin(), flagOptions.end());
            if (const std::string meant = LikelyMeant(name, options); !meant.empty())
                throw MisspeltWord("unknown option " + w + "; did you mean --" + meant + "?");
            throw UsageError("unknown option " + w);
        }
    }
}

std::string ToolArgs::Required(const std::string& name) const
{
    auto it = values_.find(name);
    if (it == values_.end())
        throw UsageError("missing option --" + name);
    // A repeated option keeps all its values in order, and the last one wins here: '--out a --out
    // b' gives b.
    return it->second.back();
}

std::string ToolArgs::Value(const std::string& name, const std::string& fallback) const
{
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second.back();
}

std::vector<std::string> ToolArgs::All(const std::string& name) const
{
    auto it = values_.find(name);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

std::size_t ToolArgs::Choice(const std::string& name, const std::vector<std::string>& choices,
                            std::size_t fallback) const
{
    if (!Has(name))
        return fallback;
    const std::string value = Required(name);
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == value)
            return i;
    if (const std::string meant = LikelyMeant(value, {choices.begin(), choices.end()}); !meant.empty())
        throw MisspeltWord("--" + name + " " + value + ": no such choice; did you mean " + meant + "?");
    std::string list;
    for (std::size_t i = 0; i < choices.size(); ++i)
        list += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
    throw UsageError("--" + name + " must be one of " + list + ", not '" + value + "'");
}

int ToolArgs::ToInt(const std::string& option, const std::string& text, int min, int max)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // ptr != end rejects trailing text such as '12px'; from_chars takes no leading '+' or spaces,
    // and a value too large for int fails with result_out_of_range.
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max)
        throw UsageError("--" + option + " must be a whole number from " + std::to_string(min) + " to " +
                         std::to_string(max) + ", not '" + text + "'");
    return value;
}

std::pair<int, int> ToolArgs::ToSize(const std::string& option, const std::string& text)
{
    const auto x = text.find('x');
    if (x == std::string::npos)
        throw UsageError("--" + option + " must be WxH, not '" + text + "'");
    // Splits at the first lowercase 'x', so '640x480' gives (640, 480), while '640X480' has no
    // split point and '640x480x2' fails on the trailing text of '480x2'.
    return {ToInt(option, text.substr(0, x), 1, 65535), ToInt(option, text.substr(x + 1), 1, 65535)};
}

} // namespace vantro::tool
