// How evenly the timed engine paces the frames of a transition: the real
// transition control in a full-screen window on a private Xvfb runs whole
// transitions of 3840x2160 noise pictures as the show runs them (Execute,
// then wait for OnComplete), and the moments of its frames are taken from
// OnProgress. For each style and speed: frames per second and the spread of
// the intervals between frames (median, 5th and 95th percentile, the longest
// and the standard deviation, in milliseconds). Speed 5 (Step 1, Delay 30)
// asks for one frame each 30 ms: the intervals should sit there; speed 1
// (Step 10, Delay 1) asks for frames as fast as they come.
//
// Run it from the build folder on a quiet machine:
//   bench/bench_pacing_bench [WxH] [ROUNDS]   (default 3840x2160, 2 rounds)
#include "BenchDisplay.h"
#include "BenchNoise.h"

#include "transition/TransitionControl.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::Noise;

using vantro::Bitmap;
using vantro::TransitionControl;

struct Speed
{
    int step;
    int delay;
};

constexpr int kStyles[] = {5, 84, 118, 120, 71};
constexpr Speed kSpeeds[] = {{1, 30}, {10, 1}};

double Percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::size_t(std::lround(p * double(sorted.size() - 1)))];
}

// The intervals between the frames of `rounds` whole transitions of the
// style, in milliseconds, and the time they took in all.
std::vector<double> Intervals(TransitionControl& control, int style, Speed speed, int rounds,
                              const std::vector<Bitmap>& pictures, double& seconds)
{
    control.SetStep(std::uint16_t(speed.step));
    control.SetDelay(std::uint16_t(speed.delay));
    control.SetStyle(vantro::TransitionStyle(style));
    std::vector<double> intervals;
    seconds = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        control.Picture().Assign(pictures[std::size_t(round) % pictures.size()].Clone());
        std::vector<qint64> moments;
        bool complete = false;
        control.OnProgress = [&](TransitionControl*) { moments.push_back(clock.nsecsElapsed()); };
        control.OnComplete = [&](TransitionControl*) { complete = true; };
        control.Execute();
        while (!complete)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // The start frame comes from Execute itself: the engine's pace
        // starts with the first frame after it.
        for (std::size_t i = 2; i < moments.size(); ++i)
            intervals.push_back(double(moments[i] - moments[i - 1]) / 1e6);
        if (moments.size() > 2)
            seconds += double(moments.back() - moments[1]) / 1e9;
        // Let the last frame reach the screen before the next transition.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    control.OnProgress = nullptr;
    control.OnComplete = nullptr;
    return intervals;
}

void MeasureSize(int width, int height, int rounds, char* program)
{
    bench::Display display(width, height);
    bench::ShowQtOn(display);
    int qtArgc = 1;
    QApplication application(qtArgc, &program);
    TransitionControl control;
    control.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    control.SetAutoSize(false);
    control.setGeometry(0, 0, width, height);
    control.show();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    std::vector<Bitmap> pictures;
    pictures.push_back(Noise(width, height, 2));
    pictures.push_back(Noise(width, height, 3));
    for (const Speed speed : kSpeeds)
        for (const int style : kStyles) {
            double seconds = 0;
            const std::vector<double> ms = Intervals(control, style, speed, rounds, pictures, seconds);
            if (ms.empty())
                continue;
            double mean = 0;
            for (const double v : ms)
                mean += v;
            mean /= double(ms.size());
            double variance = 0;
            for (const double v : ms)
                variance += (v - mean) * (v - mean);
            const double deviation = std::sqrt(variance / double(ms.size()));
            std::printf("%dx%d\t%d\t%d/%d\t%zu\t%.1f\t%.1f\t%.1f\t%.1f\t%.1f\t%.2f\n", width, height, style,
                        speed.step, speed.delay, ms.size(), double(ms.size()) / seconds, Percentile(ms, 0.5),
                        Percentile(ms, 0.05), Percentile(ms, 0.95), *std::max_element(ms.begin(), ms.end()),
                        deviation);
            std::fflush(stdout);
        }
}

} // namespace

int main(int argc, char** argv)
{
    int width = 3840, height = 2160, rounds = 2;
    if (argc > 1)
        std::sscanf(argv[1], "%dx%d", &width, &height);
    if (argc > 2)
        rounds = std::max(1, std::atoi(argv[2]));
    std::printf("size\tstyle\tstep/delay\tintervals\tfps\tmedian_ms\tp5_ms\tp95_ms\tmax_ms\tstdev_ms\n");
    std::fflush(stdout);
    MeasureSize(width, height, rounds, argv[0]);
    return 0;
}
