#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QWindow;

namespace vantro {

// A form that lives inside another program's window: a preview area, or the
// window a screen-saver program hands the saver to draw in. Without a host (0)
// the form is an ordinary window and nothing here does anything.
class HostEmbedding : public QObject
{
public:
    // How often the host is looked at: a form ends within this long of the
    // host's window going away.
    static constexpr int kWatchIntervalMs = 250;

    HostEmbedding(QWidget& form, const Platform& platform, WindowHandle host);
    // The form's native window, a child of the host's stand-in here, must be
    // gone by now: the form destroys it first (QWidget::destroy).
    ~HostEmbedding() override;

    // Makes the form a frameless window and its native window a child of the
    // host's window.
    void EmbedInHost();
    // Makes another top-level widget's native window a child of the host's
    // window as well; it must be destroyed before this object, as the form's.
    void EmbedAlso(QWidget& widget);
    // The host's area; nothing once its window is gone (or without a host).
    std::optional<Rect> HostArea() const;
    // Places the form so that it covers exactly the host's area.
    void PlaceOverHost();
    // From now on, looks at the host every kWatchIntervalMs (and at once):
    // onArea gets its area while it exists (when given), onGone is called
    // once when its window no longer exists, and the watch ends. Destroying
    // the host's window does not end this process by itself: the host may be
    // gone long before anything here fails.
    void Watch(std::function<void()> onGone, std::function<void(const Rect&)> onArea = nullptr);
    void StopWatching();

private:
    void CheckHost();

    QWidget& form_;
    // Qt's stand-in for the host's window; Qt never destroys a foreign window.
    std::unique_ptr<QWindow> hostWindow_;
    const Platform& platform_;
    const WindowHandle host_;
    QTimer watch_;
    std::function<void()> onGone_;
    std::function<void(const Rect&)> onArea_;
};

} // namespace vantro
