#include "presentation/HostedForm.h"

#include "lock/MonitorWatch.h"
#include "package/RunContext.h"
#include "platform/MonitorLayout.h"
#include "presentation/MonitorCover.h"
#include "presentation/SaverWindowState.h"
#include "presentation/music/MusicStart.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace vantro {

HostedForm::HostedForm(RunContext& context, Platform& platform, WindowHandle host, Layout layout,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), context_(context), platform_(platform),
      layout_(layout), host_(*this, platform, host)
{
    UseBlackBackground(*this);
    // The host takes every key and click; none of them is meant for the show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    host_.EmbedInHost();
}

HostedForm::~HostedForm()
{
    FreeCovers();
    slideshow_.reset();
    // The native window lives inside the host's stand-in: it must go first.
    destroy();
}

void HostedForm::Start()
{
    if (layout_ == Layout::Monitors) {
        if (!context_.settings.ShowCursor)
            platform_.ShowCursor(false);
        PlaceOnMonitors();
        connect(&monitorChange_, &QTimer::timeout, this, &HostedForm::PlaceOnMonitors);
        WatchMonitorChanges(monitorChange_);
    } else if (const std::optional<Rect> area = host_.HostArea()) {
        setGeometry(0, 0, area->Width(), area->Height());
    }
    show();
    StartMusic(context_, music_);
    slideshow_ = std::make_unique<Slideshow>(context_, *this, false);
    if (TransitionControl* control = slideshow_->Control())
        control->repaint();
    host_.Watch([this] { close(); },
                [this](const Rect& area) {
                    if (layout_ == Layout::Monitors) {
                        // The host follows the monitors too: once it has
                        // moved, the show's place inside it has as well.
                        if (!(area == hostArea_))
                            PlaceOnMonitors();
                    } else if (area.Width() != width() || area.Height() != height()) {
                        resize(area.Width(), area.Height());
                    }
                });
}

void HostedForm::PlaceOnMonitors()
{
    const std::optional<Rect> host = host_.HostArea();
    const MonitorLayout layout = ArrangeMonitors(platform_.Monitors(), context_.settings.ImageSameMonitor);
    if (!host || layout.window.IsEmpty())
        return;
    hostArea_ = *host;
    const auto inHost = [&host](const Rect& r) {
        return QRect(r.left - host->left, r.top - host->top, r.Width(), r.Height());
    };
    setGeometry(inHost(layout.window));
    // Covers that are no longer wanted go now (this runs from a timer, never
    // inside an event of theirs); the rest move to their monitors.
    while (covers_.size() > layout.covers.size()) {
        delete covers_.back();
        covers_.pop_back();
    }
    for (std::size_t i = 0; i < layout.covers.size(); ++i) {
        if (i == covers_.size()) {
            auto* cover = new MonitorCover(*this, context_.settings);
            host_.EmbedAlso(*cover);
            covers_.push_back(cover);
        }
        covers_[i]->setGeometry(inHost(layout.covers[i]));
        covers_[i]->show();
    }
}

void HostedForm::FreeCovers()
{
    for (MonitorCover* cover : covers_)
        delete cover;
    covers_.clear();
}

void HostedForm::closeEvent(QCloseEvent* event)
{
    try {
        host_.StopWatching();
        monitorChange_.stop();
        StopMusicAndShow(music_, slideshow_.get());
        FreeCovers();
        hide();
        slideshow_.reset();
    } catch (...) {
        // The run is over whatever failed.
    }
    event->accept();
    QCoreApplication::quit();
}

} // namespace vantro
