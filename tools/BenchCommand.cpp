#include "Commands.h"
#include "ToolArgs.h"
#include "effects/Effects.h"
#include "raster/Random.h"
#include "raster/RasterOps.h"
#include "transition/compose/ComposeFrame.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <time.h>
#include <vector>

namespace vantro::tool {

namespace {

// "1-57,118" -> {1, ..., 57, 118}.
std::set<int> ParseStyleList(const std::string& text)
{
    std::set<int> styles;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        const std::string item = text.substr(begin, comma - begin);
        const std::size_t dash = item.find('-');
        const int first = ToolArgs::ToInt("styles", item.substr(0, dash), 0, kLastStyle);
        const int last = dash == std::string::npos
                             ? first
                             : ToolArgs::ToInt("styles", item.substr(dash + 1), 0, kLastStyle);
        if (last < first)
            throw UsageError("--styles range '" + item + "' runs backwards");
        for (int style = first; style <= last; ++style)
            styles.insert(style);
        begin = comma + 1;
    }
    return styles;
}

Bitmap NoisePicture(int width, int height, std::mt19937& generator)
{
    Bitmap bitmap(width, height);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.Row(y);
        for (int i = 0; i < width * Bitmap::kBytesPerPixel; ++i)
            row[i] = std::uint8_t(byte(generator));
    }
    return bitmap;
}

// CPU time of this thread, in microseconds. The machines that run the bench
// are often busy with other work; wall-clock time would measure the
// scheduler as much as the composition.
double ThreadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

template <typename Work> double MedianMicroseconds(int frames, Work&& work)
{
    std::vector<double> times;
    times.reserve(std::size_t(frames));
    work(); // warm the caches and the region builders
    for (int i = 0; i < frames; ++i) {
        const double start = ThreadMicroseconds();
        work();
        times.push_back(ThreadMicroseconds() - start);
    }
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

} // namespace

int RunBench(const std::vector<std::string>& words)
{
    const ToolArgs args(words, {"size", "step", "styles", "frames"});
    if (!args.Positional().empty())
        throw UsageError("unexpected argument '" + args.Positional().front() + "'");
    const auto [width, height] = ToolArgs::ToSize("size", args.Value("size", "1920x1080"));
    const int step = ToolArgs::ToInt("step", args.Value("step", "4"), 1, 100);
    const std::set<int> styles = ParseStyleList(args.Value("styles", "0-150"));
    const int frames = ToolArgs::ToInt("frames", args.Value("frames", "30"), 1, 100000);

    std::mt19937 generator(20240607);
    const Bitmap oldFrame = NoisePicture(width, height, generator);
    Bitmap picture = NoisePicture(width, height, generator);
    Bitmap screen(width, height);
    SetRandomSeed(1);

    DiscardFrameOutput output;
    for (const int style : styles) {
        // The copy is timed again right before each style: on a shared
        // machine the speed of memory drifts over a run, and a ratio to a
        // copy timed long before would measure that drift too.
        const double copyUs = MedianMicroseconds(frames, [&] { Draw(screen, 0, 0, oldFrame); });
        FrameState state{.screen = screen,
                         .oldFrame = oldFrame,
                         .picture = picture,
                         .step = step,
                         .style = style,
                         .pictureRect = picture.Bounds()};
        const double frameUs = MedianMicroseconds(frames, [&] {
            state.progress = 50; // style 0 without a handler moves it to the end
            ComposeFrame(state, output);
        });
        std::printf("%d\t%.0f\t%.2f\n", style, frameUs, frameUs / std::max(copyUs, 1e-3));
        std::fflush(stdout);
    }
    return 0;
}

} // namespace vantro::tool
