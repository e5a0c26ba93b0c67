#include "presentation/HostedForm.h"

#include "presentation/SaverWindowState.h"
#include "presentation/music/MusicStart.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace vantro {

HostedForm::HostedForm(RunContext& context, const Platform& platform, WindowHandle host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), host_(*this, platform, host)
{
    UseBlackBackground(*this);
    // The host takes every key and click; none of them is meant for the show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    host_.EmbedInHost();
}

HostedForm::~HostedForm()
{
    runner_.reset();
    // The native window lives inside the host's stand-in: it must go first.
    destroy();
}

void HostedForm::Start()
{
    if (const std::optional<Rect> area = host_.HostArea())
        setGeometry(0, 0, area->Width(), area->Height());
    show();
    StartMusic(context_, SaverMusic());
    runner_ = std::make_unique<Slideshow>(context_, *this, false);
    if (TransitionControl* control = runner_->Control())
        control->repaint();
    host_.Watch([this] { close(); },
                [this](const Rect& area) {
                    if (area.Width() != width() || area.Height() != height())
                        resize(area.Width(), area.Height());
                });
}

void HostedForm::closeEvent(QCloseEvent* event)
{
    try {
        host_.StopWatching();
        StopMusicAndShow(SaverMusic(), runner_.get());
        hide();
        runner_.reset();
    } catch (...) {
        // The run is over whatever failed.
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace vantro
