/*
 * Lists each transition style from kFirstStyle to kLastStyle as its number and name, separated by
 * a tab, one per line, and accepts no options or arguments.
 */
#include "Commands.h"
#include "ToolArgs.h"
#include "effects/Effects.h"

#include <cstdio>

namespace vantro::tool {

int RunStyles(const std::vector<std::string>& words)
{
    const ToolArgs args(words, {});
    if (!args.Positional().empty())
        throw UsageError("unexpected argument '" + args.Positional().front() + "'");
    for (int style = kFirstStyle; style <= kLastStyle; ++style) {
        const std::string_view name = Effects[style].Name;
        // %.*s prints the name by its length, because a string_view's data need not end in a null.
        std::printf("%d\t%.*s\n", style, int(name.size()), name.data());
    }
    return 0;
}

} // namespace vantro::tool
