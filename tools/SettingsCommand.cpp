// Placeholder until the settings command exists.
#include "Commands.h"
#include "ToolArgs.h"

namespace vantro::tool {
int RunSettings(const std::vector<std::string>&) { throw ToolFailure("not available yet"); }
} // namespace vantro::tool
