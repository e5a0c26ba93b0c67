// vantro-tool: the companion tool for people who build savers, and for checks.
#include "Commands.h"
#include "ToolArgs.h"

#include "raster/FrameMemory.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace vantro::tool;

namespace {

struct Command
{
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* usage;
};

const Command kCommands[] = {
    {"styles", RunStyles, "styles"},
    {"settings", RunSettings, "settings FILE"},
    {"frame", RunFrame, "frame --old A --new B --style N --progress P [--step S] [--seed K] --out F"},
    {"load", RunLoad,
     "load FILE --size WxH [--mode M] [--color C] [--random-position] [--previous WxH] [--preview] "
     "[--caption TEXT] [--caption-position N] --out F"},
    {"pack", RunPack, "pack --engine E --settings INI --out SAVER [--blob FILE]... [--raw-blob FILE]..."},
    {"bench", RunBench, "bench [--size WxH] [--step S] [--styles LIST] [--frames N]"},
    {"install", RunInstall, "install SAVER [--name NAME]"},
    {"uninstall", RunUninstall, "uninstall NAME"},
};

void PrintUsage()
{
    std::fputs("usage:\n", stderr);
    for (const Command& c : kCommands)
        std::fprintf(stderr, "  vantro-tool %s\n", c.usage);
}

} // namespace

int main(int argc, char** argv)
{
    vantro::KeepFrameMemory(); // frames here are composed as the engine composes them
    // Image codecs and fonts need a Gui application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt would take its own options (--style, --platform, ...) out of argv,
    // and --style is one of ours: Qt sees the program name only.
    int qtArgc = 1;
    // Qt's own diagnostics (no runtime folder, a decoder's complaint about a
    // broken file) would mix with the tool's messages; the tool reports every
    // failure itself, on one line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "vantro-tool: %s\n", qPrintable(message));
    });
    QGuiApplication app(qtArgc, argv);

    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        try {
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::fprintf(stderr, "vantro-tool %s: %s\nusage: vantro-tool %s\n", c.name, e.what(), c.usage);
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantro-tool %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "vantro-tool: unknown command '%s'\n", argv[1]);
    PrintUsage();
    return 2;
}
