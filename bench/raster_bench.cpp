// The raster core's operations at frame sizes, each next to the plain
// full-frame copy that a frame's cost is measured against.
#include "raster/RasterOps.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace vantro {
namespace {

Bitmap Noise(int w, int h, unsigned seed)
{
    Bitmap b(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 3 * w; ++x)
            b.Row(y)[x] = std::uint8_t(rng());
    return b;
}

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

void BM_Rotate(benchmark::State& state)
{
    Frames f(state);
    for (auto _ : state) {
        RotateBitmap(f.screen, f.picture, -1, -1, 50 * std::numbers::pi / 200);
        benchmark::ClobberMemory();
    }
    SetBytes(state, f);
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
BENCHMARK(BM_StretchEnlarge) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchWiden) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchShrink) VANTRO_FRAME_SIZES;
BENCHMARK(BM_StretchMirrored) VANTRO_FRAME_SIZES;
BENCHMARK(BM_PushOntoItself) VANTRO_FRAME_SIZES;
BENCHMARK(BM_DrawThroughBars) VANTRO_FRAME_SIZES;
BENCHMARK(BM_Blend) VANTRO_FRAME_SIZES;
BENCHMARK(BM_Rotate) VANTRO_FRAME_SIZES;
BENCHMARK(BM_FillPattern) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RoundRectFront) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RandomSquares) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RotatedSquarePolygon) VANTRO_FRAME_SIZES;
BENCHMARK(BM_RegionUnionOfBarsAndFront) VANTRO_FRAME_SIZES;

} // namespace
} // namespace vantro
