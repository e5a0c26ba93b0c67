// Start-up to the first picture on screen, for a saver carrying one picture
// and for one carrying 2000 (about 1 GB of blobs), measured in the same run.
// Each saver is built with vantro-tool pack and started full screen on a
// private Xvfb with a fresh work folder; the time runs from the start of the
// process until the screen's centre shows the first picture's colour.
//
// Run it from the build folder: bench/bench_startup_bench
#include "BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::BuildDir;
using bench::Display;
using bench::Run;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBulkBlobBytes = 512 * 1024;

// A 24-bit BMP of one colour.
void WriteSolidBmp(const fs::path& path, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    const std::uint32_t pitch = (kWidth * 3 + 3) & ~3u;
    const std::uint32_t size = 54 + pitch * kHeight;
    std::vector<std::uint8_t> bytes(size, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    put32(22, kHeight);
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &bytes[54 + y * pitch + x * 3];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A saver whose first picture (in file order) is red, followed by
// pictureCount - 1 other blobs of kBulkBlobBytes each.
fs::path MakeSaver(const fs::path& folder, int pictureCount)
{
    fs::create_directories(folder);
    WriteSolidBmp(folder / "first.bmp", 255, 0, 0);
    std::string settings =
        "[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n[Pictures]\r\nfirst.bmp=1\r\n";
    std::vector<std::string> pack = bench::PackCommand(folder);
    pack.insert(pack.end(), {"--blob", (folder / "first.bmp").string()});
    if (pictureCount > 1) {
        // Incompressible bytes, stored as they are; the names are links to one file.
        std::vector<char> bulk(kBulkBlobBytes);
        std::mt19937 random(7);
        for (char& c : bulk)
            c = char(random());
        std::ofstream(folder / "bulk", std::ios::binary).write(bulk.data(), std::streamsize(bulk.size()));
        for (int i = 1; i < pictureCount; ++i) {
            const std::string name = "p" + std::to_string(i) + ".jpg";
            fs::create_hard_link(folder / "bulk", folder / name);
            settings += name + "=1\r\n";
            pack.push_back("--raw-blob");
            pack.push_back((folder / name).string());
        }
    }
    std::ofstream(folder / "Saver.ini", std::ios::binary) << settings;
    Run(pack);
    fs::permissions(folder / "Show.scr", fs::perms::owner_exec, fs::perm_options::add);
    return folder / "Show.scr";
}

struct Fixture
{
    fs::path folder = fs::temp_directory_path() / ("vantro-startup-bench-" + std::to_string(::getpid()));
    Display display{kWidth, kHeight};
    std::map<int, fs::path> savers;

    ~Fixture() { fs::remove_all(folder); }

    const fs::path& Saver(int pictures)
    {
        auto found = savers.find(pictures);
        if (found == savers.end())
            found = savers.emplace(pictures, MakeSaver(folder / std::to_string(pictures), pictures)).first;
        return found->second;
    }
};

Fixture& TheFixture()
{
    static Fixture fixture;
    return fixture;
}

// Starts the saver full screen with a fresh private runtime folder (so the
// work folder is empty and the first picture is extracted anew) and returns
// the seconds until its first picture is on screen.
double TimeToFirstPicture(const fs::path& saver, Display& display)
{
    char runtimeTemplate[] = "/tmp/vantro-startup-run-XXXXXX";
    const std::string runtime = ::mkdtemp(runtimeTemplate);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = bench::StartSaver(saver, display.Name(), runtime);
    double seconds = -1;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
        if (display.CentrePixel() == 0xFF0000) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    fs::remove_all(runtime);
    // The screen goes back to the bare root before the next start.
    while (display.CentrePixel() == 0xFF0000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (seconds < 0)
        throw std::runtime_error("the first picture never came");
    return seconds;
}

void BM_StartupToFirstPicture(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const fs::path& saver = fixture.Saver(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(TimeToFirstPicture(saver, fixture.display));
    state.counters["saver_MB"] = double(fs::file_size(saver)) / 1e6;
}

BENCHMARK(BM_StartupToFirstPicture)
    ->ArgName("pictures")
    ->Arg(1)
    ->Arg(2000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
