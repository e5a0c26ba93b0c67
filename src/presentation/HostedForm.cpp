#include "presentation/HostedForm.h"

#include "presentation/music/MusicStart.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWindow>

namespace vantro {

HostedForm::HostedForm(RunContext& context, const Platform& platform, WindowHandle host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), platform_(platform),
      host_(host)
{
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The host takes every key and click; none of them is meant for the show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    hostWindow_.reset(QWindow::fromWinId(static_cast<WId>(host)));
    winId(); // the native window, made now so that it can be re-parented
    windowHandle()->setParent(hostWindow_.get());

    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &HostedForm::WatchHost);
}

HostedForm::~HostedForm()
{
    runner_.reset();
    // The native window lives inside the host's stand-in: it must go first.
    destroy();
}

void HostedForm::Start()
{
    if (const std::optional<Rect> area = platform_.WindowRect(host_))
        setGeometry(0, 0, area->Width(), area->Height());
    show();
    StartMusic(context_, SaverMusic());
    runner_ = std::make_unique<Slideshow>(context_, *this, false);
    if (TransitionControl* control = runner_->Control())
        control->repaint();
    watch_.start();
    // A host that is gone already ends the run at once.
    QTimer::singleShot(0, this, &HostedForm::WatchHost);
}

void HostedForm::WatchHost()
{
    const std::optional<Rect> area = platform_.WindowRect(host_);
    if (!area) {
        watch_.stop();
        close();
        return;
    }
    if (area->Width() != width() || area->Height() != height())
        resize(area->Width(), area->Height());
}

void HostedForm::closeEvent(QCloseEvent* event)
{
    try {
        watch_.stop();
        SaverMusic().StopMusic(true);
        if (runner_) {
            runner_->Timer().stop();
            if (TransitionControl* control = runner_->Control())
                control->Stop();
        }
        hide();
        runner_.reset();
    } catch (...) {
        // The run is over whatever failed.
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace vantro
