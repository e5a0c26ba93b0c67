#include "presentation/PreviewHost.h"

#include "package/StartupState.h"

#include <QWidget>
#include <QWindow>

#include <cassert>

namespace vantro {

void DesignPreviewForm(QWidget& form)
{
    QPalette black = form.palette();
    black.setColor(QPalette::Window, Qt::black);
    form.setPalette(black);
    form.setAutoFillBackground(true);
    form.resize(160, 120);
}

PreviewHost::PreviewHost(QWidget& form, const Platform& platform) : form_(form), platform_(platform)
{
    watch_.setInterval(kWatchIntervalMs);
    connect(&watch_, &QTimer::timeout, this, &PreviewHost::CheckHost);
}

PreviewHost::~PreviewHost()
{
    assert((!hostWindow_ || hostWindow_->findChildren<QWindow*>().isEmpty()) &&
           "the form's native window must be destroyed before the host's stand-in");
}

void PreviewHost::AttachToHost()
{
    if (ParentWindow == 0)
        return;
    form_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt's stand-in for the other program's window.
    hostWindow_.reset(QWindow::fromWinId(static_cast<WId>(ParentWindow)));
    form_.winId(); // the form's native window, made now so that it can be re-parented
    form_.windowHandle()->setParent(hostWindow_.get());
}

void PreviewHost::PlaceOverHost()
{
    if (ParentWindow == 0)
        return;
    // A frameless child of the host's window: its client area is all of it,
    // so the host's size is the form's, and nothing of the picture falls
    // outside the area the host shows.
    const std::optional<Rect> area = platform_.WindowRect(ParentWindow);
    const Rect rect = area.value_or(Rect{});
    form_.setGeometry(0, 0, rect.Width(), rect.Height());
}

void PreviewHost::Watch(std::function<void()> onGone)
{
    if (ParentWindow == 0)
        return;
    onGone_ = std::move(onGone);
    watch_.start();
    // A host that is gone already ends the preview at once.
    QTimer::singleShot(0, this, &PreviewHost::CheckHost);
}

void PreviewHost::CheckHost()
{
    if (!onGone_ || platform_.WindowRect(ParentWindow))
        return;
    watch_.stop();
    const std::function<void()> onGone = std::exchange(onGone_, nullptr);
    onGone();
}

} // namespace vantro
