// The way from a composed frame to the screen: the real transition control in
// a real full-screen window, on a private Xvfb (way x11), or on Qt's offscreen
// platform with our own Wayland presenting behind it (way wayland: the
// screen composed again from the window's store where it changed, and those
// parts copied as into a shared-memory buffer of the compositor). For each
// size and style, the process's CPU time per presented frame (composition,
// the paint and the hand-over), divided by one full-frame copy of the same
// size measured in the same run (ratio), and the paint alone, the widening
// into the window's backing store and its hand-over (paint_ratio). The frames
// are stepped one by one in manual mode around a progress, each presented
// before the next is composed.
//
// Run it from the build folder on a quiet machine:
//   bench/bench_present_bench [WxH ...]   (default 1920x1080 3840x2160)
#include "BenchDisplay.h"
#include "BenchNoise.h"

#include "raster/RasterOps.h"
#include "transition/TransitionControl.h"
#include "waylandshow/OutputScreens.h"
#include "waylandshow/QtFrames.h"
#include "waylandshow/ScreenComposer.h"

#include <QApplication>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <time.h>

namespace {

using bench::Noise;

using vantro::Bitmap;
using vantro::TransitionControl;

double ProcessMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The median of several timings of one full-frame copy.
double CopyMicroseconds(int width, int height)
{
    Bitmap from = Noise(width, height, 1), to(width, height);
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) {
        const double start = ProcessMicroseconds();
        vantro::Draw(to, 0, 0, from);
        times.push_back(ProcessMicroseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + 7, times.end());
    return times[7];
}

// The control, with the CPU time of its paints counted.
class TimedControl : public TransitionControl
{
public:
    double paintMicroseconds = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const double start = ProcessMicroseconds();
        TransitionControl::paintEvent(event);
        paintMicroseconds += ProcessMicroseconds() - start;
    }
};

struct StyleCase
{
    int style;
    int progress; // the frames are stepped from here
    const char* what;
};

constexpr StyleCase kCases[] = {
    {118, 50, "cross-fade: every pixel"},
    {5, 10, "wipe at P = 10: a tenth"},
    {84, 50, "region style"},
    {120, 50, "turn about a corner: the picture and what it left"},
};

struct FrameTimes
{
    double frame = 0; // composition, paint and hand-over
    double paint = 0; // the paint alone
};

enum class Way { X11, Wayland };

// What our Wayland client does with each composed change: the screen's
// changed parts copied into the buffer the compositor is handed.
class WaylandHandOver
{
public:
    WaylandHandOver(int width, int height)
        : composer_({{1, "bench", QRect(0, 0, width, height)}}),
          buffer_(static_cast<std::size_t>(width) * height)
    {
        composer_.onComposed = [this](std::size_t, const QRegion& local) { Copy(local); };
        composer_.Follow();
    }

    // Runs the composing a paint asked for.
    void Finish()
    {
        composed_ = false;
        for (int i = 0; i < 10 && !composed_; ++i)
            QCoreApplication::processEvents();
    }

private:
    void Copy(const QRegion& local)
    {
        const QImage& picture = composer_.Picture(0);
        for (const QRect& r : local)
            vantro::wayland::CopyFramePart(vantro::FrameOf(picture), buffer_.data(),
                                           static_cast<std::size_t>(picture.width()) * 4, picture.width(),
                                           picture.height(), vantro::PixelRectOf(r));
        composed_ = true;
    }

    vantro::ScreenComposer composer_;
    std::vector<std::uint32_t> buffer_;
    bool composed_ = false;
};

// Median CPU times of one presented frame of the style around its progress.
FrameTimes FrameMicroseconds(TimedControl& control, WaylandHandOver* handOver, const StyleCase& c, int width,
                             int height)
{
    control.Stop();
    control.SetStyle(0);
    control.Picture().Assign(Noise(width, height, 2));
    control.Execute();
    control.repaint();
    control.SetStyle(vantro::TransitionStyle(c.style));
    control.Picture().Assign(Noise(width, height, 3));
    control.Execute();
    std::vector<double> frames, paints;
    for (int step = 0; step < 9; ++step) {
        // Forward by one: each frame changes what the style changes there.
        const int progress = c.progress + step;
        control.paintMicroseconds = 0;
        const double start = ProcessMicroseconds();
        control.SetProgress(progress);
        QCoreApplication::processEvents();
        if (handOver)
            handOver->Finish();
        frames.push_back(ProcessMicroseconds() - start);
        paints.push_back(control.paintMicroseconds);
    }
    std::nth_element(frames.begin(), frames.begin() + 4, frames.end());
    std::nth_element(paints.begin(), paints.begin() + 4, paints.end());
    return {frames[4], paints[4]};
}

void MeasureSize(int width, int height, Way way, char* program)
{
    std::unique_ptr<bench::Display> display;
    QTemporaryDir screens;
    if (way == Way::X11) {
        display = std::make_unique<bench::Display>(width, height);
        bench::ShowQtOn(*display);
    } else {
        std::string error;
        vantro::UseOffscreenScreens({{1, "bench", QRect(0, 0, width, height)}}, screens.path().toStdString(),
                                    error);
        ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    }
    int qtArgc = 1;
    QApplication application(qtArgc, &program);
    std::unique_ptr<WaylandHandOver> handOver;
    if (way == Way::Wayland)
        handOver = std::make_unique<WaylandHandOver>(width, height);
    TimedControl control;
    control.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    control.SetAutoSize(false);
    control.SetThreaded(false);
    control.SetManual(true);
    control.setGeometry(0, 0, width, height);
    control.show();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    const double copy = CopyMicroseconds(width, height);
    for (const StyleCase& c : kCases) {
        const FrameTimes t = FrameMicroseconds(control, handOver.get(), c, width, height);
        std::printf("%s\t%dx%d\t%d\t%.0f\t%.0f\t%.0f\t%.2f\t%.2f\t(%s)\n",
                    way == Way::X11 ? "x11" : "wayland", width, height, c.style, t.frame, t.paint, copy,
                    t.frame / copy, t.paint / copy, c.what);
    }
    control.Stop();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::pair<int, int>> sizes;
    for (int i = 1; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
            sizes.emplace_back(w, h);
    }
    if (sizes.empty())
        sizes = {{1920, 1080}, {3840, 2160}};

    std::printf("way\tsize\tstyle\tframe_us\tpaint_us\tcopy_us\tratio\tpaint_ratio\n");
    std::fflush(stdout);
    // One process per size and way: each has its own display and application.
    for (const auto& [width, height] : sizes)
        for (const Way way : {Way::X11, Way::Wayland}) {
            const pid_t child = ::fork();
            if (child == 0) {
                MeasureSize(width, height, way, argv[0]);
                std::fflush(stdout);
                ::_exit(0);
            }
            ::waitpid(child, nullptr, 0);
        }
    return 0;
}
