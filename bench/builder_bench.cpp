// The builder window offscreen, a folder of 1,000 pictures added to a list
// that holds 1,000 already, as a person drops it: the folder walked, the
// rows told to the list, the window repainted. The files are named like
// photos and hold a byte each: what is timed is the window, not a decoder
// (thumbnails and checks are made later, on a thread of their own, and only
// for rows on screen).
#include "builderapp/BuilderWindow.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr int kPictures = 1000;

QString FolderOfPictures(const QTemporaryDir& root)
{
    const QString folder = root.filePath("photos");
    QDir().mkpath(folder);
    for (int i = 0; i < kPictures; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/IMG_%04d.jpg", i);
        std::ofstream(QString(folder + name).toStdString()) << 'x';
    }
    return folder;
}

void BM_AddAThousandPicturesToAThousand(benchmark::State& state)
{
    const QTemporaryDir root;
    const QString folder = FolderOfPictures(root);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<vantro::BuilderWindow>();
        window->resize(960, 660);
        window->show();
        window->picturesPage_.AddPaths({folder});
        QApplication::processEvents();
        state.ResumeTiming();
        window->picturesPage_.AddPaths({folder});
        QApplication::processEvents();
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddAThousandPicturesToAThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The builder's preferences stay where they are.
    const QTemporaryDir preferences;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferences.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
