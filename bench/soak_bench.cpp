// A long full-screen run, watched from outside: 60 pictures of mixed formats
// and sizes (up to 6000x4000, some broken) packed into a saver, shown in
// order on a private Xvfb until 300 pictures have come on screen. The saver's
// resident memory, open files, threads and work-folder files are sampled
// after every tenth picture; memory must stay within 10% of where it stood
// after the first ten, and nothing else may grow once every picture has been
// extracted. Prints the figures and exits 1 when something grew.
//
// Run it from the build folder on a quiet machine: bench/bench_soak_bench
// [PICTURES_ON_SCREEN] (default 300; about 7 minutes).
#include "BenchDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

namespace {

namespace fs = std::filesystem;
using bench::BuildDir;
using bench::Display;
using bench::Run;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Picture
{
    std::string name;
    std::uint32_t colour = 0; // 0xRRGGBB; 0 for a broken file
};

// Sizes the pictures cycle through: camera photos, upright ones, screens.
constexpr std::pair<int, int> kSizes[] = {{6000, 4000}, {4000, 3000}, {3000, 4000}, {1920, 1080}, {800, 600}};
constexpr const char* kFormats[] = {"jpg", "png", "bmp", "gif", "tif", "webp"};

// A colour far from the others of the list: hues around the circle at two
// brightnesses, so that the screen tells the pictures apart.
std::uint32_t ColourOf(int i)
{
    const int hue = (i * 37) % 360;
    const int level = i % 2 ? 255 : 160;
    const auto channel = [&](int offset) {
        const int h = (hue + offset) % 360;
        const int d = std::min(std::abs(h - 180), 180);
        return std::uint32_t(std::clamp((d - 60) * level / 60, 0, level));
    };
    return (channel(0) << 16) | (channel(120) << 8) | channel(240);
}

std::vector<Picture> MakePictures(const fs::path& folder)
{
    std::vector<Picture> pictures;
    for (int i = 0; i < 60; ++i) {
        Picture p;
        p.name = std::string("p").append(std::to_string(i)).append(".").append(kFormats[i % 6]);
        const fs::path path = folder / p.name;
        if (i % 12 == 11) {
            // Broken: text under a picture's name, or a file cut short.
            std::ofstream(path, std::ios::binary)
                << (i % 24 == 11 ? "this is no picture" : "\x89PNG\r\n\x1a\n");
        } else {
            p.colour = ColourOf(i);
            const auto [w, h] = kSizes[i % 5];
            char colour[16];
            std::snprintf(colour, sizeof colour, "#%06X", p.colour);
            Run({"convert", "-size", std::to_string(w) + "x" + std::to_string(h), std::string("xc:") + colour,
                 path.string()});
        }
        pictures.push_back(p);
    }
    return pictures;
}

fs::path MakeSaver(const fs::path& folder, const std::vector<Picture>& pictures)
{
    std::string settings = "[Set]\r\nImageSequence=0\r\nEffectSpeed2=1\r\nImageInterval=1\r\n"
                           "useeffects=1,5,84,118,120,\r\n[Pictures]\r\n";
    std::vector<std::string> pack = bench::PackCommand(folder);
    for (const Picture& p : pictures) {
        settings += p.name + "=1\r\n";
        pack.push_back("--blob");
        pack.push_back((folder / p.name).string());
    }
    std::ofstream(folder / "Saver.ini", std::ios::binary) << settings;
    Run(pack);
    fs::permissions(folder / "Show.scr", fs::perms::owner_exec, fs::perm_options::add);
    return folder / "Show.scr";
}

struct Sample
{
    int shown = 0;
    long rssKb = 0;
    int files = 0;
    int threads = 0;
    int workFiles = 0;
};

int CountEntries(const fs::path& folder)
{
    std::error_code error;
    int n = 0;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error))
        n += it->is_regular_file() || it->is_symlink();
    return n;
}

Sample Measure(pid_t pid, const fs::path& workFolder, int shown)
{
    Sample s;
    s.shown = shown;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            s.rssKb = std::stol(line.substr(6));
    s.files = CountEntries("/proc/" + std::to_string(pid) + "/fd");
    std::error_code error;
    for (auto it = fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error);
         !error && it != fs::directory_iterator(); it.increment(error))
        ++s.threads;
    s.workFiles = CountEntries(workFolder) + CountEntries(workFolder / "tmp");
    return s;
}

// The picture whose colour the screen shows, when it shows one.
std::optional<std::uint32_t> Showing(std::uint32_t pixel, const std::vector<Picture>& pictures)
{
    for (const Picture& p : pictures) {
        if (p.colour == 0)
            continue;
        const auto near = [](std::uint32_t a, std::uint32_t b, int shift) {
            return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 6;
        };
        if (near(pixel, p.colour, 0) && near(pixel, p.colour, 8) && near(pixel, p.colour, 16))
            return p.colour;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    const int target = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    const fs::path folder = fs::temp_directory_path() / ("vantro-soak-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::printf("making 60 pictures and the saver in %s\n", folder.c_str());
    const std::vector<Picture> pictures = MakePictures(folder);
    const fs::path saver = MakeSaver(folder, pictures);
    const fs::path runtime = folder / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);

    Display display(kWidth, kHeight);
    const pid_t child = bench::StartSaver(saver, display.Name(), runtime);

    const auto start = std::chrono::steady_clock::now();
    std::vector<Sample> samples;
    std::optional<std::uint32_t> last;
    int shown = 0;
    std::printf("shown\trss_kb\tfds\tthreads\twork_files\tseconds\n");
    while (shown < target) {
        if (std::chrono::steady_clock::now() - start > std::chrono::minutes(30)) {
            std::printf("gave up: only %d pictures in 30 minutes\n", shown);
            break;
        }
        const std::optional<std::uint32_t> now = Showing(display.CentrePixel(), pictures);
        if (now && now != last) {
            last = now;
            if (++shown % 10 == 0) {
                samples.push_back(Measure(child, runtime / "Qorvex", shown));
                const Sample& s = samples.back();
                std::printf("%d\t%ld\t%d\t%d\t%d\t%.0f\n", s.shown, s.rssKb, s.files, s.threads, s.workFiles,
                            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                std::fflush(stdout);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    const int leftInWorkFolder = CountEntries(runtime / "Qorvex") + CountEntries(runtime / "Qorvex" / "tmp");
    fs::remove_all(folder);

    if (samples.size() < 2) {
        std::printf("too few samples\n");
        return 1;
    }
    const Sample& base = samples.front();
    long peak = 0;
    for (const Sample& s : samples)
        peak = std::max(peak, s.rssKb);
    // Every picture has been extracted once the first pass is over.
    const auto afterFirstPass =
        std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.shown >= 60; });
    // Open files and threads come and go with the pictures and the music:
    // what the first pass reached is the bound.
    int files = 0, threads = 0;
    for (auto s = samples.begin(); s != afterFirstPass; ++s) {
        files = std::max(files, s->files);
        threads = std::max(threads, s->threads);
    }
    bool grew = peak > base.rssKb * 11 / 10;
    for (auto s = afterFirstPass; s != samples.end(); ++s)
        grew = grew || s->files > files || s->threads > threads || s->workFiles > afterFirstPass->workFiles;
    std::printf("memory after 10 pictures %ld kB, peak after it %ld kB (%+.1f%%), last %ld kB\n", base.rssKb,
                peak, 100.0 * double(peak - base.rssKb) / double(base.rssKb), samples.back().rssKb);
    std::printf("exit status %d, files left in the work folder: %d\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : -1, leftInWorkFolder);
    std::printf("%s\n", grew ? "GREW" : "steady");
    return grew || leftInWorkFolder != 0 ? 1 : 0;
}
