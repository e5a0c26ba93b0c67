// The raster core's operations at frame sizes, each next to the plain
// full-frame copy that a frame's cost is measured against.
#include "BenchNoise.h"
#include "effects/Effects.h"
#include "raster/PixelConvert.h"
#include "raster/RasterOps.h"
#include "transition/compose/ComposeFrame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <random>
#include <time.h>
#include <vector>

namespace vantro {
namespace {

using bench::Noise;

struct Frames
{
    int w, h;
    Bitmap screen, picture;
    explicit Frames(const benchmark::State& state)
        : w(int(state.range(0))), h(int(state.range(1))), screen(Noise(w, h, 1)), picture(Noise(w, h, 2))
    {
    }
};

void SetBytes(benchmark::State& state, const Frames& f)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.w * f.h * Bitmap::kBytesPerPixel);
}

// The yardstick: one full-frame copy.
void BM_FullFrameCopy(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        Draw(f.screen, 0, 0, f.picture);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// A rectangle style at half progress: the old frame, then a 3x enlargement
// of a quarter of the picture over the whole screen.
void BM_StretchEnlarge(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        StretchCopy(f.screen, Rect{0, 0, 3 * f.w / 2, 3 * f.h / 2}, f.picture, Rect{0, 0, f.w / 2, f.h / 2});
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// A whole frame widened to the 32-bit words of a window's backing store, by
// each way (range(2): 0 AVX2, 1 SSSE3, 2 plain).
void BM_Widen(benchmark::State& state)
{
    Frames f(state);
    const auto path = WidenPath(state.range(2));
    if (!CanWidenBy(path)) {
        state.SkipWithError("this processor cannot take that way");
        return;
    }
    std::vector<std::uint32_t> window(std::size_t(f.w) * std::size_t(f.h));
    for (auto _ : state) {
        for (int y = 0; y < f.h; ++y)
            WidenPixelsBy(path, f.screen.Row(y), window.data() + std::size_t(y) * std::size_t(f.w), f.w);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// Style 7 at half progress: every row stretched threefold, no row repeats.
void BM_StretchWiden(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        StretchCopy(f.screen, Rect{0, 0, 3 * f.w / 2, f.h}, f.picture, Rect{0, 0, f.w / 2, f.h});
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_StretchShrink(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        StretchCopy(f.screen, Rect{f.w / 4, f.h / 4, 3 * f.w / 4, 3 * f.h / 4}, f.picture,
                    f.picture.Bounds());
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// The whole picture squeezed into fewer columns, range(2) / 10 source
// columns per destination column: the horizontal squeezes of styles 1, 2, 10
// and 13 at every progress.
void BM_StretchSqueeze(benchmark::State& state)
{
    Frames f(state);
    const int columns = int(std::int64_t(f.w) * 10 / state.range(2));
    for (auto _ : state) {
        StretchCopy(f.screen, Rect{0, 0, columns, f.h}, f.picture, f.picture.Bounds());
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_StretchMirrored(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        StretchCopy(f.screen, f.screen.Bounds(), f.picture, f.picture.Bounds(), true, false);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// A push: the screen moves onto itself by a fifth of its width.
void BM_PushOntoItself(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        StretchCopy(f.screen, Rect{f.w / 5, 0, f.w + f.w / 5, f.h}, f.screen, f.screen.Bounds());
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// The picture through bars 5 pixels high covering half of each 10 rows.
void BM_DrawThroughBars(benchmark::State& state)
{
    Frames f(state);
    RegionBuilder builder;
    for (int y = 0; y < f.h; y += 10)
        builder.AddRect({0, y, f.w / 2, y + 5});
    const Region bars = builder.Build();
    for (auto _ : state) {
        DrawThroughRegion(f.screen, bars, 0, 0, f.picture);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

void BM_Blend(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        BlendBitmaps(f.screen, f.picture, 50);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// Style 119 at progress range(2): the angle is (100 - P) pi / 200.
void BM_Rotate(benchmark::State& state)
{
    Frames f(state);
    const double angle = double(100 - state.range(2)) * std::numbers::pi / 200;
    for (auto _ : state) {
        RotateBitmap(f.screen, f.picture, -1, -1, angle);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// The median thread CPU time of one call, as vantro-tool bench measures a
// frame: other work on the machine does not count.
template <typename Work> double MedianMicroseconds(int calls, Work&& work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
    };
    std::vector<double> times;
    work();
    for (int i = 0; i < calls; ++i) {
        const double start = now();
        work();
        times.push_back(now() - start);
    }
    std::nth_element(times.begin(), times.begin() + calls / 2, times.end());
    return times[std::size_t(calls / 2)];
}

// One whole frame of style range(2) at progress range(3), reported as
// "ratio": its median time over that of one full-frame copy, the measure of
// vantro-tool bench at any progress.
void BM_StyleFrame(benchmark::State& state)
{
    Frames f(state);
    const Bitmap oldFrame = Noise(f.w, f.h, 3);
    DiscardFrameOutput output;
    FrameState frame{.screen = f.screen,
                     .oldFrame = oldFrame,
                     .picture = f.picture,
                     .style = int(state.range(2)),
                     .pictureRect = f.picture.Bounds()};
    const auto compose = [&] {
        frame.progress = int(state.range(3));
        ComposeFrame(frame, output);
    };
    double copyUs = 0, frameUs = 0;
    for (auto _ : state) {
        copyUs = MedianMicroseconds(15, [&] { Draw(f.screen, 0, 0, oldFrame); });
        frameUs = MedianMicroseconds(15, compose);
    }
    state.counters["us"] = frameUs;
    state.counters["ratio"] = frameUs / std::max(copyUs, 1e-3);
}

void BM_FillPattern(benchmark::State& state)
{
    Frames f(state);
    const Bitmap pattern = Noise(8, 8, 3);
    for (auto _ : state) {
        FillPattern(f.screen, f.screen.Bounds(), pattern);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
}

// Region making, at the sizes of the region styles.
void BM_RoundRectFront(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromRoundRect(-2 * w, -2 * h, w, h, 2 * w, 2 * h));
}

void BM_RandomSquares(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const int d = std::min(w, h) / 50 + 5;
    std::mt19937 rng(4);
    for (auto _ : state) {
        RegionBuilder builder;
        for (int y = 0; y < h; y += d)
            for (int x = 0; x < w; x += d)
                if (rng() % 100 < 50)
                    builder.AddRect({x - d, y - d, x + d, y + d});
        benchmark::DoNotOptimize(builder.Build());
    }
}

void BM_RotatedSquarePolygon(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const std::vector<Point> square = {
        {w / 2, -h / 3}, {w + w / 3, h / 2}, {w / 2, h + h / 3}, {-w / 3, h / 2}};
    for (auto _ : state)
        benchmark::DoNotOptimize(Region::FromPolygon(square));
}

void BM_RegionUnionOfBarsAndFront(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    RegionBuilder builder;
    for (int y = 0; y < h; y += 10)
        builder.AddRect({0, y, w / 2, y + 5});
    const Region bars = builder.Build();
    const Region front = Region::FromRoundRect(-2 * w, -2 * h, w, h, 2 * w, 2 * h);
    for (auto _ : state)
        benchmark::DoNotOptimize(bars.Union(front));
}

#define VANTRO_FRAME_SIZES ->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_FullFrameCopy) VANTRO_FRAME_SIZES;
BENCHMARK(BM_Widen)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchEnlarge) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchWiden) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchShrink) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchSqueeze)
    ->ArgsProduct({{1920}, {1080}, {20, 33, 50, 100}})
    ->Args({3840, 2160, 20})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchMirrored) VANTRO_FRAME_SIZES;
BENCHMARK(BM_PushOntoItself) VANTRO_FRAME_SIZES;
BENCHMARK(BM_DrawThroughBars) VANTRO_FRAME_SIZES;
BENCHMARK(BM_Blend) VANTRO_FRAME_SIZES;
BENCHMARK(BM_Rotate)
    ->ArgsProduct({{1920}, {1080}, {10, 50, 90}})
    ->ArgsProduct({{3840}, {2160}, {10, 50, 90}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillPattern) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RoundRectFront) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RandomSquares) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RotatedSquarePolygon) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RegionUnionOfBarsAndFront) VANTRO_FRAME_SIZES;
// The styles that squeeze hardest (1, 13, 35), the fade and a pivot, at the
// ends and the middle of a transition.
BENCHMARK(BM_StyleFrame)
    ->ArgsProduct({{1920}, {1080}, {1, 13, 35, 118, 121}, {10, 30, 50, 90}})
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vantro
