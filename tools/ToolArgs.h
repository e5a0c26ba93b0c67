#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro::tool {

// A bad command line: main prints the message and exits with status 2.
struct UsageError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};
// A word of the command line that is a slip for a known one: the message
// names that one, and main says nothing more (the usage would bury it).
struct MisspeltWord : UsageError
{
    using UsageError::UsageError;
};
// A failure while doing the work: status 1.
struct ToolFailure : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The words after the command name: `--name value` options (repeatable),
// bare `--flag` switches and positional words.
class ToolArgs
{
public:
    // valueOptions: options that take a value; flagOptions: those that don't.
    // Anything else starting with "--" is a usage error, a MisspeltWord when
    // it is near one of them.
    ToolArgs(const std::vector<std::string>& words, const std::vector<std::string>& valueOptions,
             const std::vector<std::string>& flagOptions = {});

    bool Has(const std::string& name) const { return values_.count(name) || flags_.count(name); }
    // The last value given for the option; a usage error when it is missing.
    std::string Required(const std::string& name) const;
    std::string Value(const std::string& name, const std::string& fallback) const;
    std::vector<std::string> All(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return positional_; }

    // The index of the option's value among choices, fallback without the
    // option; a usage error naming the choices (and the one meant, for a
    // slip) for any other value.
    std::size_t Choice(const std::string& name, const std::vector<std::string>& choices,
                       std::size_t fallback) const;

    // Whole-string conversions that report the option's name on failure.
    static int ToInt(const std::string& option, const std::string& text, int min, int max);
    // "WxH" with both parts at least 1.
    static std::pair<int, int> ToSize(const std::string& option, const std::string& text);

private:
    std::map<std::string, std::vector<std::string>> values_;
    std::map<std::string, bool> flags_;
    std::vector<std::string> positional_;
};

} // namespace vantro::tool
