// Commands whose engine parts are not built yet: they say so and fail.
#include "Commands.h"
#include "ToolArgs.h"

namespace vantro::tool {
int RunLoad(const std::vector<std::string>&) { throw ToolFailure("picture loading is not available yet"); }
int RunPack(const std::vector<std::string>&) { throw ToolFailure("saver packing is not available yet"); }
} // namespace vantro::tool
