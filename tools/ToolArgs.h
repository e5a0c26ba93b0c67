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
    // Anything else starting with "--" is a usage error.
    ToolArgs(const std::vector<std::string>& words, const std::vector<std::string>& valueOptions,
             const std::vector<std::string>& flagOptions = {});

    bool Has(const std::string& name) const { return values_.count(name) || flags_.count(name); }
    // The last value given for the option; a usage error when it is missing.
    std::string Required(const std::string& name) const;
    std::string Value(const std::string& name, const std::string& fallback) const;
    std::vector<std::string> All(const std::string& name) const;
    const std::vector<std::string>& Positional() const { return positional_; }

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
