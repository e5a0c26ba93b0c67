#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantro {

// Letters to change, add or drop, or neighbours to swap, to turn a into b,
// letter case aside.
std::size_t Distance(std::string_view a, std::string_view b);

// The name of names nearest to name; the first of equally near ones, empty
// when there are none.
std::string Nearest(std::string_view name, const std::vector<std::string_view>& names);

// The name of names that name is most likely a slip of the keyboard for:
// the nearest, when few enough letters differ (two, or a third of name's
// for a long one); empty when none is that near.
std::string LikelyMeant(std::string_view name, const std::vector<std::string_view>& names);

} // namespace vantro
