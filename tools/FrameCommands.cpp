// Placeholder until the frame engine commands exist.
#include "Commands.h"
#include "ToolArgs.h"

namespace vantro::tool {
int RunStyles(const std::vector<std::string>&) { throw ToolFailure("not available yet"); }
int RunFrame(const std::vector<std::string>&) { throw ToolFailure("not available yet"); }
int RunBench(const std::vector<std::string>&) { throw ToolFailure("not available yet"); }
} // namespace vantro::tool
