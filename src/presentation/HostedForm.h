#pragma once

#include "platform/Platform.h"
#include "presentation/Slideshow.h"

#include <QTimer>
#include <QWidget>

#include <memory>

class QWindow;

namespace vantro {

struct RunContext;

// A full-screen run inside a window that a screen-saver program owns (it
// names the window in XSCREENSAVER_WINDOW): the slideshow and its music fill
// that window and follow its size. The host owns input, locking and the end, so this
// form has no exit rules, leaves the cursor alone and asks for no password;
// it ends when it is closed (a termination request) or when the host's window
// goes away. It is the application's main window: closing it ends the loop.
class HostedForm : public QWidget
{
public:
    // How often the host's window is looked at.
    static constexpr int kWatchIntervalMs = 250;

    // The run's context must outlive the form.
    HostedForm(RunContext& context, const Platform& platform, WindowHandle host, QWidget* parent = nullptr);
    ~HostedForm() override;

    // Places the form over the host's window and starts the music and the show.
    void Start();

    Slideshow* Runner() const { return runner_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Follows the host's size; closes the form once the host is gone.
    void WatchHost();

    RunContext& context_;
    const Platform& platform_;
    WindowHandle host_;
    // Qt's stand-in for the host's window; Qt never destroys a foreign window.
    std::unique_ptr<QWindow> hostWindow_;
    QTimer watch_;
    std::unique_ptr<Slideshow> runner_;
};

} // namespace vantro
