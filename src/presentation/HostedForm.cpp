#include "presentation/HostedForm.h"

#include "presentation/music/MusicStart.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace vantro {

THostedForm::THostedForm(const Platform& platform, WindowHandle host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), FPlatform(platform), FHost(host)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The host takes every key and click; none of them is meant for the show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    FHostWindow.reset(QWindow::fromWinId(static_cast<WId>(host)));
    winId(); // the native window, made now so that it can be re-parented
    windowHandle()->setParent(FHostWindow.get());

    FWatch.setInterval(kWatchIntervalMs);
    connect(&FWatch, &QTimer::timeout, this, &THostedForm::WatchHost);
}

THostedForm::~THostedForm()
{
    FRunner.reset();
    // The native window lives inside the host's stand-in: it must go first.
    destroy();
}

void THostedForm::Start()
{
    if (const std::optional<Rect> area = FPlatform.WindowRect(FHost))
        setGeometry(0, 0, area->Width(), area->Height());
    show();
    StartMusic(SaverMusic());
    FRunner = std::make_unique<TRunVantroscreen>(*this, false);
    if (TVantroscreen* control = FRunner->Control())
        control->repaint();
    FWatch.start();
    // A host that is gone already ends the run at once.
    QTimer::singleShot(0, this, &THostedForm::WatchHost);
}

void THostedForm::WatchHost()
{
    const std::optional<Rect> area = FPlatform.WindowRect(FHost);
    if (!area) {
        FWatch.stop();
        close();
        return;
    }
    if (area->Width() != width() || area->Height() != height())
        resize(area->Width(), area->Height());
}

void THostedForm::closeEvent(QCloseEvent* event)
{
    try {
        FWatch.stop();
        SaverMusic().StopMusic(true);
        if (FRunner) {
            FRunner->Timer().stop();
            if (TVantroscreen* control = FRunner->Control())
                control->Stop();
        }
        hide();
        FRunner.reset();
    } catch (...) {
        // The run is over whatever failed.
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace vantro
