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

PreviewHost::PreviewHost(QWidget& form, const Platform& platform) : FForm(form), FPlatform(platform)
{
    FWatch.setInterval(kWatchIntervalMs);
    connect(&FWatch, &QTimer::timeout, this, &PreviewHost::CheckHost);
}

PreviewHost::~PreviewHost()
{
    assert((!FHostWindow || FHostWindow->findChildren<QWindow*>().isEmpty()) &&
           "the form's native window must be destroyed before the host's stand-in");
}

void PreviewHost::CreateParams()
{
    if (ParentWindow == 0)
        return;
    FForm.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Qt's stand-in for the other program's window.
    FHostWindow.reset(QWindow::fromWinId(static_cast<WId>(ParentWindow)));
    FForm.winId(); // the form's native window, made now so that it can be re-parented
    FForm.windowHandle()->setParent(FHostWindow.get());
}

void PreviewHost::FormCreate()
{
    if (ParentWindow == 0)
        return;
    // Zero or negative: how far the frame reaches beyond the client area on
    // the left and at the top (none for a child window here).
    const int top = FForm.geometry().height() - FForm.frameGeometry().height();
    const int left = FForm.geometry().width() - FForm.frameGeometry().width();
    const std::optional<Rect> area = FPlatform.WindowRect(ParentWindow);
    const Rect rect = area.value_or(Rect{});
    FForm.setGeometry(left, top, rect.Width() - left + 10, rect.Height() - top + 10);
}

void PreviewHost::Watch(std::function<void()> onGone)
{
    if (ParentWindow == 0)
        return;
    FOnGone = std::move(onGone);
    FWatch.start();
    // A host that is gone already ends the preview at once.
    QTimer::singleShot(0, this, &PreviewHost::CheckHost);
}

void PreviewHost::CheckHost()
{
    if (!FOnGone || FPlatform.WindowRect(ParentWindow))
        return;
    FWatch.stop();
    const std::function<void()> onGone = std::exchange(FOnGone, nullptr);
    onGone();
}

} // namespace vantro
