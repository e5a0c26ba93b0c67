// vantro-tool: the companion tool for people who build savers, and for checks.
#include "Commands.h"
#include "ToolArgs.h"

#include "builder/NearestName.h"
#include "raster/FrameMemory.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

using namespace vantro::tool;

namespace {

// One entry of the command table: name is compared with argv[1], run gets the words after it, and
// usage appears in the general listing and again after a UsageError.
struct Command
{
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* usage;
    // What `COMMAND --help` adds to the usage line.
    const char* details = nullptr;
};

// Printed as it stands after make's usage line, both for `make --help` and in the full help.
constexpr const char* kMakeDetails =
    "  Makes a saver from pictures and folders (walked recursively, sorted by path), checking each\n"
    "  picture with the engine's loader; a picture it cannot read is named and skipped.\n"
    "  --out SAVER           the saver file to write; .scr is added to a name without it\n"
    "  --title T             the saver's title (default: the SAVER file's name)\n"
    "  --music FILE          a track to play (MP3, or what the desktop's media player plays); repeatable\n"
    "  --interval S          time per picture, in seconds, 1 to 1000 (default 3)\n"
    "  --speed N             transition speed, 1 fastest to 5 slowest (default 3)\n"
    "  --order O             in-order (in order), shuffle (the default) or random (intelligent\n"
    "                        random: every picture once a round, in a random order)\n"
    "  --size M              fit (fit to the screen: larger pictures shrink, the default), original\n"
    "                        (original size) or stretch (stretch to the screen)\n"
    "  --styles LIST|all     transition styles from 1 to 150, as in 1-20,118 (default all; see `styles`)\n"
    "  --captions C          none (default), name (the file name without extension), date (the day the\n"
    "                        photo was taken, from its Exif data), or FILE: a text file of lines\n"
    "                        NAME<TAB>CAPTION, NAME being a picture's file name or its path as found\n"
    "                        (a picture not listed has none; empty lines and lines starting with #\n"
    "                        are skipped)\n"
    "  --caption-position N  1 below the picture, 2 above it, 3 at the bottom of the screen (default),\n"
    "                        4 at the top, 5 at the top-left corner\n"
    "  --background COLOR    #RRGGBB or a colour name (default black)\n"
    "  --splash FILE         a picture shown first, without a transition\n"
    "  --readme FILE         a text the saver's settings dialog shows\n"
    "  --strict              refuse the saver when a picture cannot be read, instead of skipping it\n"
    "  --live                folders named are shown as they are each time the saver runs (new photos\n"
    "                        included), not copied into it; pictures named one by one are still copied\n"
    "  --engine E            the engine to build on (default: the vantroscreen beside vantro-tool)\n"
    "  Prints one line at the end: the saver, its pictures, live folders, tracks and size; with --live,\n"
    "  first a line for each folder with the pictures it holds now.\n";

constexpr const char* kSettingsDetails =
    "  settings FILE prints every setting as the engine reads it from FILE, as Field=value; a saver\n"
    "  by the settings file its package holds.\n"
    "  settings --check FILE names each unknown section or key (with the nearest known one), each value\n"
    "  the engine would read as something else than written, and each media entry without its file or\n"
    "  blob; FILE may be a settings file or a saver. Status 1 when it found any, 0 when clean.\n"
    "  Every key and section: docs/settings.md.\n";

// The table order is the order of the usage listing and of the full help, and its names are also
// the candidates when a command is misspelt.
const Command kCommands[] = {
    {"make", RunMake,
     "make --out SAVER [--title T] [--music FILE]... [--interval S] [--speed N] "
     "[--order in-order|shuffle|random] [--size fit|original|stretch] [--styles LIST|all] "
     "[--captions none|name|date|FILE] [--caption-position N] [--background COLOR] [--splash FILE] "
     "[--readme FILE] [--strict] [--live] [--engine E] PICTURE-OR-FOLDER...",
     kMakeDetails},
    {"styles", RunStyles, "styles"},
    {"settings", RunSettings, "settings [--check] FILE", kSettingsDetails},
    {"frame", RunFrame, "frame --old A --new B --style N --progress P [--step S] [--seed K] --out F"},
    {"load", RunLoad,
     "load FILE --size WxH [--mode M] [--color C] [--random-position] [--previous WxH] [--preview] "
     "[--caption TEXT] [--caption-position N] --out F"},
    {"pack", RunPack, "pack --engine E --settings INI --out SAVER [--blob FILE]... [--raw-blob FILE]..."},
    {"bench", RunBench, "bench [--size WxH] [--step S] [--styles LIST] [--frames N]"},
    {"install", RunInstall, "install SAVER [--name NAME]"},
    {"uninstall", RunUninstall, "uninstall NAME"},
};

// Prints only each command's usage line, without details: to stderr for errors, or to stdout
// within the full help.
void PrintUsage(std::FILE* to)
{
    std::fputs("usage:\n", to);
    for (const Command& c : kCommands)
        std::fprintf(to, "  vantro-tool %s\n", c.usage);
    std::fputs("  vantro-tool --help | COMMAND --help\n", to);
}

// This is applied to every word after the command, so a value such as '--title -h' also brings up
// help.
bool AsksForHelp(const std::string& word)
{
    return word == "--help" || word == "-h";
}

// The whole usage with every command's details, or one command's.
int PrintHelp(const Command* only)
{
    if (only) {
        // When details is null, only the usage line is printed.
        std::printf("usage: vantro-tool %s\n%s", only->usage, only->details ? only->details : "");
    } else {
        std::fputs("vantro-tool: makes, checks and packs Vantroscreen savers.\n", stdout);
        PrintUsage(stdout);
        for (const Command& c : kCommands)
            if (c.details)
                std::printf("\nvantro-tool %s:\n%s", c.name, c.details);
    }
    // A failed flush, for example on a closed stdout, makes help end with status 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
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
        // Only fatal messages are printed, on one line, and all other Qt output is dropped.
        if (type == QtFatalMsg)
            std::fprintf(stderr, "vantro-tool: %s\n", qPrintable(message));
    });
    // With a count of 1, Qt reads only argv[0], so argv and argc stay whole for command parsing
    // below.
    QGuiApplication app(qtArgc, argv);

    // With no command word, the usage goes to stderr with status 2, the status of a bad command
    // line.
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    // Help is recognised here only as the first word, so 'vantro-tool --help make' prints the full
    // help.
    if (AsksForHelp(argv[1]))
        return PrintHelp(nullptr);
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) != 0)
            continue;
        // Help anywhere after the command wins over running it, even when other words are wrong.
        if (std::any_of(argv + 2, argv + argc, AsksForHelp))
            return PrintHelp(&c);
        try {
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const MisspeltWord& e) {
            std::fprintf(stderr, "vantro-tool %s: %s\n", c.name, e.what());
            return 2;
        } catch (const UsageError& e) {
            std::fprintf(stderr, "vantro-tool %s: %s\nusage: vantro-tool %s\n", c.name, e.what(), c.usage);
            return 2;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vantro-tool %s: %s\n", c.name, e.what());
            return 1;
        }
    }
    // This point is reached only when no table name equals argv[1].
    std::vector<std::string_view> names;
    for (const Command& c : kCommands)
        names.emplace_back(c.name);
    // An empty result means no command name is close enough, and then the full usage follows
    // instead of a suggestion.
    if (const std::string meant = vantro::LikelyMeant(argv[1], names); !meant.empty()) {
        std::fprintf(stderr, "vantro-tool: unknown command '%s'; did you mean %s?\n", argv[1], meant.c_str());
        return 2;
    }
    std::fprintf(stderr, "vantro-tool: unknown command '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
