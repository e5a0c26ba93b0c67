#include "presentation/PreviewHost.h"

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

PreviewHost::PreviewHost(QWidget& form, const Platform& platform, WindowHandle host)
    : form_(form), platform_(platform), host_(host)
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
    if (host_ == 0)
        return;
    form_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt's stand-in for the other program's window.
    hostWindow_.reset(QWindow::fromWinId(static_cast<WId>(host_)));
    form_.winId(); // the form's native window, made now so that it can be re-parented
    form_.windowHandle()->setParent(hostWindow_.get());
}

void PreviewHost::PlaceOverHost()
{
    if (host_ == 0)
        return;
    // Zero or negative: how far the frame reaches beyond the client area on
    // the left and at the top (none for a child window here).
    const int top = form_.geometry().height() - form_.frameGeometry().height();
    const int left = form_.geometry().width() - form_.frameGeometry().width();
    const std::optional<Rect> area = platform_.WindowRect(host_);
    const Rect rect = area.value_or(Rect{});
    form_.setGeometry(left, top, rect.Width() - left + 10, rect.Height() - top + 10);
}

void PreviewHost::Watch(std::function<void()> onGone)
{
    if (host_ == 0)
        return;
    onGone_ = std::move(onGone);
    watch_.start();
    // A host that is gone already ends the preview at once.
    QTimer::singleShot(0, this, &PreviewHost::CheckHost);
}

void PreviewHost::CheckHost()
{
    if (!onGone_ || platform_.WindowRect(host_))
        return;
    watch_.stop();
    const std::function<void()> onGone = std::exchange(onGone_, nullptr);
    onGone();
}

} // namespace vantro
