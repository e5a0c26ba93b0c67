// A full-screen run as a user has it, measured from outside: a saver of four
// 3840x2160 JPEG photos (ImageInterval 1, the slowest transitions: 100
// frames each, styles 5, 84, 118, 120 and 71) runs on a private Xvfb, and the
// saver process's CPU share and peak resident memory are read from /proc.
// Transitions one after another, and idle between pictures, on one 4K
// screen and on two side by side (the second shows the cover that mirrors
// the saver window; that display needs root for its dummy-driver X server),
// and idle on three; and the same transitions on one 1920x1080 screen.
//
// Run it from the build folder on a quiet machine: bench/bench_fullscreen_bench
// [SECONDS] [TEXT] (each run's measured span, default 40; only the runs whose
// name holds TEXT, say "transitions").
#include "BenchDisplay.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

namespace fs = std::filesystem;
using bench::Run;

fs::path MakeSaver(const fs::path& folder, int interval)
{
    fs::create_directories(folder);
    std::string settings =
        "[Set]\r\nImageSequence=0\r\nEffectSpeed2=5\r\nImageInterval=" + std::to_string(interval) +
        "\r\nuseeffects=5,84,118,120,71,\r\n[Pictures]\r\n";
    std::vector<std::string> pack = bench::PackCommand(folder);
    const char* fills[] = {"plasma:#203040-#e0a060", "plasma:#104020-#c0e080", "plasma:#401020-#80c0f0",
                           "plasma:#302010-#f0f0a0"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "photo" + std::to_string(i) + ".jpg";
        if (!fs::exists(folder / name))
            Run({"convert", "-seed", std::to_string(i + 1), "-size", "3840x2160", fills[i], "-quality", "90",
                 (folder / name).string()});
        settings += name + "=1\r\n";
        pack.insert(pack.end(), {"--blob", (folder / name).string()});
    }
    std::ofstream(folder / "Saver.ini", std::ios::binary) << settings;
    Run(pack);
    fs::permissions(folder / "Show.scr", fs::perms::owner_exec, fs::perm_options::add);
    return folder / "Show.scr";
}

// User and system CPU time of the process so far, in seconds.
double CpuSeconds(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) // state .. cmajflt
        fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(::sysconf(_SC_CLK_TCK));
}

long PeakKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

struct Screens
{
    int width = 3840, height = 2160, count = 1;
};

// The name part that picks the runs; empty: all of them.
std::string chosen;

void Measure(const char* what, const fs::path& saver, Screens screens, int warmUp, int seconds)
{
    if (std::string_view(what).find(chosen) == std::string_view::npos)
        return;
    bench::Display display(screens.width, screens.height, screens.count);
    const fs::path runtime = saver.parent_path() / "runtime";
    fs::remove_all(runtime);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const pid_t child = bench::StartSaver(saver, display.Name(), runtime);
    std::this_thread::sleep_for(std::chrono::seconds(warmUp));
    const double cpuBefore = CpuSeconds(child);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double cpu = CpuSeconds(child) - cpuBefore;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = PeakKb(child);
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    std::printf("%s\tcpu %.1f%%\tpeak %ld MB\n", what, 100.0 * cpu / wall, peak / 1024);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;
    if (argc > 2)
        chosen = argv[2];
    const fs::path folder = fs::temp_directory_path() / ("vantro-fullscreen-" + std::to_string(::getpid()));
    std::printf("making four 4K photos and the savers in %s\n", folder.c_str());
    const fs::path running = MakeSaver(folder / "running", 1);
    fs::create_directories(folder / "idle");
    for (int i = 0; i < 4; ++i)
        fs::copy_file(folder / "running" / ("photo" + std::to_string(i) + ".jpg"),
                      folder / "idle" / ("photo" + std::to_string(i) + ".jpg"));
    const fs::path idle = MakeSaver(folder / "idle", 100000);
    Measure("3840x2160, Step 1 transitions", running, {}, 5, seconds);
    // The same saver on the commonest screen: its photos are fitted down.
    Measure("1920x1080, Step 1 transitions", running, {1920, 1080, 1}, 5, seconds);
    // The first picture's transition (100 frames) is over after the warm-up.
    Measure("3840x2160, idle between pictures", idle, {}, 10, seconds);
    try {
        Measure("two 3840x2160 monitors, Step 1 transitions", running, {3840, 2160, 2}, 5, seconds);
        Measure("two 3840x2160 monitors, idle between pictures", idle, {3840, 2160, 2}, 10, seconds);
        // Two covers: neither may take the other's paint for a change.
        Measure("three 3840x2160 monitors, idle between pictures", idle, {3840, 2160, 3}, 10, seconds);
    } catch (const std::exception& e) {
        std::printf("two monitors not measured: %s\n", e.what());
    }
    fs::remove_all(folder);
    return 0;
}
