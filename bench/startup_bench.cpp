// Start-up to the first picture on screen, for a saver carrying one picture
// and for one carrying 2000 (about 1 GB of blobs), and for a live saver of a
// folder of 3 pictures and of one of 100,000 pictures in 1,000 folders,
// measured in the same run. Each saver is built with vantro-tool pack and
// started full screen on a private Xvfb with a fresh work folder; the time
// runs from the start of the process until the screen's centre shows the
// first picture's colour. For the live savers, the peak resident memory of
// the process is read as well, a few seconds on, when the folders have been
// walked.
//
// Run it from the build folder: bench/bench_startup_bench
#include "BenchDisplay.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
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

// A saver of one live folder holding that many pictures, a hundred to a
// folder; every picture is a link to a red BMP (one BMP for each
// kLinksPerFile pictures: file systems cap the links to one file).
constexpr int kLinksPerFile = 50000;

fs::path MakeLiveSaver(const fs::path& folder, int pictureCount)
{
    const fs::path photos = folder / "photos";
    fs::create_directories(photos);
    for (int i = 0; i < pictureCount; ++i) {
        const fs::path red = folder / ("red" + std::to_string(i / kLinksPerFile) + ".bmp");
        if (i % kLinksPerFile == 0)
            WriteSolidBmp(red, 255, 0, 0);
        const fs::path album = photos / ("album" + std::to_string(10000 + i / 100));
        if (i % 100 == 0)
            fs::create_directories(album);
        fs::create_hard_link(red, album / ("IMG_" + std::to_string(100000 + i) + ".bmp"));
    }
    std::ofstream(folder / "Saver.ini", std::ios::binary)
        << "[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nuseeffects=1,\r\n[Pictures]\r\n" + photos.string() +
               "/=1\r\n";
    Run(bench::PackCommand(folder));
    fs::permissions(folder / "Show.scr", fs::perms::owner_exec, fs::perm_options::add);
    return folder / "Show.scr";
}

// The most memory the process has held, in MB.
double PeakResidentMB(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return -1;
}

struct Fixture
{
    fs::path folder = fs::temp_directory_path() / ("vantro-startup-bench-" + std::to_string(::getpid()));
    Display display{kWidth, kHeight};
    std::map<int, fs::path> savers;
    std::map<int, fs::path> liveSavers;

    ~Fixture() { fs::remove_all(folder); }

    const fs::path& LiveSaver(int pictures)
    {
        auto found = liveSavers.find(pictures);
        if (found == liveSavers.end())
            found = liveSavers
                        .emplace(pictures, MakeLiveSaver(folder / ("live" + std::to_string(pictures)), pictures))
                        .first;
        return found->second;
    }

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
// the seconds until its first picture is on screen. With peakMB, the
// process's peak memory some seconds later goes there.
double TimeToFirstPicture(const fs::path& saver, Display& display, double* peakMB = nullptr)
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
    if (peakMB && seconds >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(4));
        *peakMB = PeakResidentMB(child);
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

void BM_LiveFolderToFirstPicture(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    const fs::path& saver = fixture.LiveSaver(int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        double iterationPeak = 0;
        state.SetIterationTime(TimeToFirstPicture(saver, fixture.display, &iterationPeak));
        peak = std::max(peak, iterationPeak);
    }
    state.counters["peak_MB"] = peak;
}

BENCHMARK(BM_LiveFolderToFirstPicture)
    ->ArgName("pictures")
    ->Arg(3)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
