#pragma once

#include "platform/Platform.h"
#include "presentation/HostEmbedding.h"
#include "presentation/Slideshow.h"

#include <QWidget>

#include <memory>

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
    // The run's context must outlive the form.
    HostedForm(RunContext& context, const Platform& platform, WindowHandle host, QWidget* parent = nullptr);
    ~HostedForm() override;

    // Places the form over the host's window and starts the music and the show.
    void Start();

    Slideshow* Runner() const { return runner_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    RunContext& context_;
    HostEmbedding host_;
    std::unique_ptr<Slideshow> runner_;
};

} // namespace vantro
