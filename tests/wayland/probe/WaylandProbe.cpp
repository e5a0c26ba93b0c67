// vantro-wayland-probe: covers every output with one colour through our own
// Wayland client and tells what the compositor offers. It ends on a key press
// (unless told to ignore keys), after a number of seconds, or on SIGTERM.
//
//   vantro-wayland-probe [--colour RRGGBB] [--seconds N] [--inhibit] [--ignore-keys] [--xdg]
//
// --xdg makes full-screen xdg toplevels even where the layer shell is offered.
//
// Prints one line per fact, flushed at once, for the tests to read:
//   offers <interface>...     shell layer-shell|xdg-shell
//   inhibitor yes|no          session-lock yes|no
//   inhibited                 covered <output> <width>x<height>
//   key <keysym name> <text>
// A failure is one line on standard error and status 1.

#include "wayland/WaylandDisplay.h"

#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace vantro::wayland;

namespace {

volatile std::sig_atomic_t stopRequested = 0;

struct Options
{
    std::uint32_t colour = 0xff000000;
    int seconds = 0;
    bool inhibit = false;
    bool ignoreKeys = false;
    bool xdg = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--colour" && hasValue)
            options.colour = 0xff000000 | (std::strtoul(argv[++i], nullptr, 16) & 0xffffff);
        else if (arg == "--seconds" && hasValue)
            options.seconds = std::atoi(argv[++i]);
        else if (arg == "--inhibit")
            options.inhibit = true;
        else if (arg == "--ignore-keys")
            options.ignoreKeys = true;
        else if (arg == "--xdg")
            options.xdg = true;
        else
            return false;
    }
    return true;
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string OutputName(const WaylandDisplay& display, std::uint32_t global)
{
    for (const Output* output : display.Outputs()) {
        if (output->globalName == global)
            return output->name.empty() ? "output-" + std::to_string(global) : output->name;
    }
    return "output-" + std::to_string(global);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--colour RRGGBB] [--seconds N] [--inhibit] [--ignore-keys] [--xdg]\n", argv[0]);
        return 2;
    }
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    std::signal(SIGINT, [](int) { stopRequested = 1; });

    WaylandDisplay display;
    if (!display.Connect()) {
        std::fprintf(stderr, "%s\n", display.Error().c_str());
        return 1;
    }
    const Offers& offers = display.Offered();
    std::string names = "offers";
    for (const std::string& name : offers.interfaces)
        names += " " + name;
    Say(names);
    Say(std::string("inhibitor ") + (offers.inputInhibitor ? "yes" : "no"));
    Say(std::string("session-lock ") + (offers.sessionLock ? "yes" : "no"));

    bool keyPressed = false;
    if (SeatInput* input = display.Input()) {
        input->onKey = [&](const KeyPress& press) {
            char name[64] = {};
            xkb_keysym_get_name(press.keysym, name, sizeof name);
            Say(std::string("key ") + name + " " + press.text);
            keyPressed = !options.ignoreKeys;
        };
        input->onError = [](const std::string& reason) { std::fprintf(stderr, "%s\n", reason.c_str()); };
    }

    // A solid frame per cover, shown once per size: nothing else changes.
    std::map<std::uint32_t, std::pair<int, int>> shown;
    std::vector<std::uint32_t> pixels;
    display.onCoverReady = [&](CoverSurface& cover) {
        const std::pair<int, int> size{cover.Width(), cover.Height()};
        if (shown[cover.OutputGlobal()] == size || !cover.CanPresent())
            return;
        pixels.assign(static_cast<std::size_t>(size.first) * size.second, options.colour);
        const FrameView frame{pixels.data(), static_cast<std::size_t>(size.first) * 4, size.first, size.second};
        if (!cover.Present(frame, {{0, 0, size.first, size.second}})) {
            std::fprintf(stderr, "%s\n", cover.Error().c_str());
            return;
        }
        shown[cover.OutputGlobal()] = size;
        Say("covered " + OutputName(display, cover.OutputGlobal()) + " " + std::to_string(size.first) + "x" +
            std::to_string(size.second));
    };
    const std::optional<CoverShell> shell = options.xdg ? CoverShell::XdgShell : display.PreferredShell();
    if (!shell || !display.CoverOutputs(*shell)) {
        std::fprintf(stderr, "%s\n", shell ? display.Error().c_str() : "the compositor offers no shell for covers");
        return 1;
    }
    Say(std::string("shell ") + (*shell == CoverShell::LayerShell ? "layer-shell" : "xdg-shell"));
    if (options.inhibit) {
        if (!display.InhibitInput()) {
            std::fprintf(stderr, "%s\n", display.Error().c_str());
            return 1;
        }
        Say("inhibited");
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    while (!stopRequested && !keyPressed) {
        if (options.seconds > 0 && std::chrono::steady_clock::now() >= deadline)
            break;
        if (!display.Dispatch(100)) {
            std::fprintf(stderr, "%s\n", display.Error().c_str());
            return 1;
        }
    }
    display.Disconnect();
    return 0;
}
