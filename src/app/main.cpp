#include "app/Startup.h"
#include "lock/QtMessageFilter.h"
#include "package/RunContext.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/QtRegistry.h"
#include "raster/FrameMemory.h"

int main(int argc, char** argv)
{
    vantro::InstallQtMessageFilter();
    vantro::KeepFrameMemory();
    // The module folder is fixed when the engine is built: nothing at run
    // time may point it at other password modules.
    vantro::PosixPlatform platform(VANTRO_MODULE_DIR);
    vantro::QtRegistry registry;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    vantro::RunContext context;
    return vantro::RunEngine(arguments, context, platform,
                             vantro::EngineStartupSteps(argc, argv, context, platform, registry));
}
