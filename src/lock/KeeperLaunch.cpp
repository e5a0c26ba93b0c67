/*
 * Builds the keeper's argument list and reads one back: only the two option pairs are accepted,
 * each once and in either order.
 */
#include "lock/KeeperLaunch.h"

namespace vantro {

std::vector<std::string> KeeperArguments(const KeeperCommandLine& commandLine)
{
    return {kShowOption, commandLine.saver, kExitRulesOption, EncodeExitRules(commandLine.exitRules)};
}

std::optional<KeeperCommandLine> ParseKeeperArguments(const std::vector<std::string>& arguments)
{
    KeeperCommandLine commandLine;
    bool haveShow = false;
    bool haveRules = false;
    // Walks option/value pairs; a repeated option, an empty saver or an unknown option reaches the
    // else and fails, and a trailing odd item is left for the check below.
    for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        const std::string& value = arguments[i + 1];
        if (option == kShowOption && !haveShow && !value.empty()) {
            commandLine.saver = value;
            haveShow = true;
        } else if (option == kExitRulesOption && !haveRules) {
            const std::optional<ExitRules> rules = ParseExitRules(value);
            if (!rules)
                return std::nullopt;
            commandLine.exitRules = *rules;
            haveRules = true;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.size() % 2 != 0 || !haveShow || !haveRules)
        return std::nullopt;
    return commandLine;
}

} // namespace vantro
