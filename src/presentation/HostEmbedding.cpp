#include "presentation/HostEmbedding.h"

#include <QWidget>
#include <QWindow>

#include <cassert>

namespace vantro {

HostEmbedding::HostEmbedding(QWidget& form, const Platform& platform, WindowHandle host)
    : form_(form), platform_(platform), host_(host)
{
    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &HostEmbedding::CheckHost);
}

HostEmbedding::~HostEmbedding()
{
    assert((!hostWindow_ || hostWindow_->findChildren<QWindow*>().isEmpty()) &&
           "the form's native window must be destroyed before the host's stand-in");
}

void HostEmbedding::EmbedInHost()
{
    if (host_ == 0)
        return;
    form_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt's stand-in for the other program's window.
    hostWindow_.reset(QWindow::fromWinId(static_cast<WId>(host_)));
    EmbedAlso(form_);
}

void HostEmbedding::EmbedAlso(QWidget& widget)
{
    if (!hostWindow_)
        return;
    widget.winId(); // the native window, made now so that it can be re-parented
    widget.windowHandle()->setParent(hostWindow_.get());
}

std::optional<Rect> HostEmbedding::HostArea() const
{
    if (host_ == 0)
        return std::nullopt;
    return platform_.WindowRect(host_);
}

void HostEmbedding::PlaceOverHost()
{
    if (host_ == 0)
        return;
    // A frameless child of the host's window: its client area is all of it,
    // so the host's size is the form's, and nothing of the picture falls
    // outside the area the host shows.
    const Rect rect = HostArea().value_or(Rect{});
    form_.setGeometry(0, 0, rect.Width(), rect.Height());
}

void HostEmbedding::Watch(std::function<void()> onGone, std::function<void(const Rect&)> onArea)
{
    if (host_ == 0)
        return;
    onGone_ = std::move(onGone);
    onArea_ = std::move(onArea);
    watch_.start();
    // A host that is gone already ends the form at once.
    QTimer::singleShot(0, this, &HostEmbedding::CheckHost);
}

void HostEmbedding::StopWatching()
{
    watch_.stop();
    onGone_ = nullptr;
    onArea_ = nullptr;
}

void HostEmbedding::CheckHost()
{
    if (!onGone_)
        return;
    if (const std::optional<Rect> area = HostArea()) {
        if (onArea_)
            onArea_(*area);
        return;
    }
    watch_.stop();
    onArea_ = nullptr;
    const std::function<void()> onGone = std::exchange(onGone_, nullptr);
    onGone();
}

} // namespace vantro
