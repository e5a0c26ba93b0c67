#pragma once

#include "platform/Platform.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;
class QWindow;

namespace vantro {

// The preview forms as designed: black, with a client area of 160 x 120 (room
// for the static picture's 152 x 112 box at (4, 4)). A form inside a host is
// then placed over the host's area.
void DesignPreviewForm(QWidget& form);

// The host's preview area that a preview form lives in: the native window
// named by ParentWindow. Without one (0) the form is an ordinary window and
// nothing here does anything.
class PreviewHost : public QObject
{
public:
    // How often the host is looked at: a preview ends within this long of
    // the host's window going away.
    static constexpr int kWatchIntervalMs = 250;

    PreviewHost(QWidget& form, const Platform& platform);
    // The form's native window, a child of the host's stand-in here, must be
    // gone by now: the form destroys it first (QWidget::destroy).
    ~PreviewHost() override;

    // Makes the form's native window a child of the host's window.
    void AttachToHost();
    // Places the form so that it covers exactly the host's area.
    void PlaceOverHost();
    // From now on, calls onGone (once) when the host's window no longer
    // exists. Destroying its window does not end this process by itself: the
    // host may be gone long before anything here fails.
    void Watch(std::function<void()> onGone);

private:
    void CheckHost();

    QWidget& form_;
    // Qt's stand-in for the host's window; Qt never destroys a foreign window.
    std::unique_ptr<QWindow> hostWindow_;
    const Platform& platform_;
    QTimer watch_;
    std::function<void()> onGone_;
};

} // namespace vantro
