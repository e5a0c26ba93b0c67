// Loading a large photo onto a screen-sized control against decoding it at
// full size, in the same run. The photo is made here: 6000x4000, baseline,
// 4:2:0, quality 90, with smooth shading and fine grain like a camera's.
//
// Memory is counted by wrapping the C allocator, so that libjpeg's own
// buffers count as well as ours: the peak is the most bytes live at once
// during one load, above what was live before it.
#include "picture/JpegDecoder.h"
#include "transition/loading/PictureHolder.h"
#include "transition/loading/PictureLoader.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

long long Bytes(std::size_t n)
{
    return static_cast<long long>(n);
}

void Counted(void* p)
{
    if (!p)
        return;
    const long long size = Bytes(malloc_usable_size(p));
    const long long now = liveBytes.fetch_add(size) + size;
    long long peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

void Uncounted(void* p)
{
    if (p)
        liveBytes.fetch_sub(Bytes(malloc_usable_size(p)));
}

} // namespace

extern "C" {
void* malloc(std::size_t n)
{
    void* p = __libc_malloc(n);
    Counted(p);
    return p;
}
void* calloc(std::size_t count, std::size_t n)
{
    void* p = __libc_calloc(count, n);
    Counted(p);
    return p;
}
void* realloc(void* old, std::size_t n)
{
    const std::size_t oldSize = old ? malloc_usable_size(old) : 0;
    void* p = __libc_realloc(old, n);
    // A failed realloc leaves the old block as it was.
    if (p || n == 0) {
        liveBytes.fetch_sub(Bytes(oldSize));
        Counted(p);
    }
    return p;
}
void free(void* p)
{
    Uncounted(p);
    __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n)
{
    void* p = __libc_memalign(alignment, n);
    Counted(p);
    return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n)
{
    return memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

namespace {

using namespace vantro;

constexpr int kWidth = 6000, kHeight = 4000;
constexpr PictureSize kControl{1920, 1080};

std::uint32_t Grain(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Writes the photo once per run and returns its path.
const QString& PhotoPath()
{
    static const QString path = [] {
        const QString file = QDir::temp().filePath(QStringLiteral("vantro-load-bench-%1.jpg").arg(getpid()));
        std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
        if (!out)
            throw std::runtime_error("cannot write the benchmark photo");
        jpeg_compress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, out);
        cinfo.image_width = kWidth;
        cinfo.image_height = kHeight;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 90, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        std::vector<std::uint8_t> row(kWidth * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const double shade = std::sin(x / 310.0) * std::cos(y / 170.0);
                const double detail = std::sin((x + 2 * y) / 9.0) * std::sin((x - y) / 13.0);
                const int grain = int(Grain(std::uint32_t(y * kWidth + x)) % 25) - 12;
                const auto channel = [&](double base, double a, double b) {
                    return std::uint8_t(std::clamp(int(base + a * shade + b * detail) + grain, 0, 255));
                };
                row[3 * x] = channel(120 + 60.0 * x / kWidth, 70, 25);
                row[3 * x + 1] = channel(110, -50, 30);
                row[3 * x + 2] = channel(90 + 80.0 * y / kHeight, 40, 20);
            }
            JSAMPROW rows = row.data();
            jpeg_write_scanlines(&cinfo, &rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(out);
        std::atexit([] { QFile::remove(PhotoPath()); });
        return file;
    }();
    return path;
}

LoadTarget Screen()
{
    LoadTarget target;
    target.size = [] { return kControl; };
    target.color = kBlack;
    return target;
}

void FullSizeDecode(JpegDecoder& decoder)
{
    std::optional<DecodedPicture> decoded = decoder.Decode(QFile::encodeName(PhotoPath()).toStdString());
    if (!decoded || decoded->bitmap.Width() != kWidth)
        throw std::runtime_error("the full decode went wrong");
    benchmark::DoNotOptimize(decoded->bitmap.Bits());
}

void LoadOntoScreen(PictureLoader& loader, PictureHolder& picture, const LoadTarget& screen)
{
    loader.LoadPicture(picture, PhotoPath(), screen, {});
    if (picture.Width() != 1620 || picture.Height() != 1080)
        throw std::runtime_error("the load went wrong");
}

void BM_FullSizeDecode(benchmark::State& state)
{
    PhotoPath();
    JpegDecoder decoder;
    for (auto _ : state)
        FullSizeDecode(decoder);
}
BENCHMARK(BM_FullSizeDecode)->Unit(benchmark::kMillisecond);

void BM_LoadAndFit(benchmark::State& state)
{
    PhotoPath();
    PictureLoader loader;
    PictureHolder picture;
    const LoadTarget screen = Screen();
    for (auto _ : state)
        LoadOntoScreen(loader, picture, screen);
}
BENCHMARK(BM_LoadAndFit)->Unit(benchmark::kMillisecond);

// CPU time of this thread: both jobs are single-threaded, and on a shared
// machine wall time mostly measures the neighbours.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Both, alternating, so that they share the machine's state: the figures to
// read are the counters. ratio = load / full decode (goal: at most 0.4);
// peak_ratio = the load's peak memory / the full-size picture (goal: below 2).
void BM_LoadAgainstFullDecode(benchmark::State& state)
{
    PhotoPath();
    const LoadTarget screen = Screen();

    // Memory of one load from nothing: a new loader, whose buffer is
    // allocated during the load.
    long long loadPeak = 0;
    {
        const long long before = liveBytes.load();
        peakBytes.store(before);
        PictureLoader loader;
        PictureHolder picture;
        LoadOntoScreen(loader, picture, screen);
        loadPeak = peakBytes.load() - before;
    }
    const long long fullPicture = Bytes(std::size_t(Bitmap::PitchFor(kWidth))) * kHeight;

    JpegDecoder decoder;
    PictureLoader loader;
    PictureHolder picture;
    double fullSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        FullSizeDecode(decoder);
        const double t1 = ThreadSeconds();
        LoadOntoScreen(loader, picture, screen);
        const double t2 = ThreadSeconds();
        fullSeconds += t1 - t0;
        loadSeconds += t2 - t1;
    }
    const double n = double(state.iterations());
    state.counters["full_ms"] = 1000 * fullSeconds / n;
    state.counters["load_ms"] = 1000 * loadSeconds / n;
    state.counters["ratio"] = loadSeconds / fullSeconds;
    state.counters["load_peak_MB"] = double(loadPeak) / 1e6;
    state.counters["full_picture_MB"] = double(fullPicture) / 1e6;
    state.counters["peak_ratio"] = double(loadPeak) / double(fullPicture);
}
BENCHMARK(BM_LoadAgainstFullDecode)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
