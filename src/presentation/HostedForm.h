#pragma once

#include "platform/Platform.h"
#include "presentation/HostEmbedding.h"
#include "presentation/Slideshow.h"
#include "presentation/music/MusicModule.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace vantro {

class MonitorCover;
struct RunContext;

// A full-screen run inside a window that a screen-saver program owns (it
// names the window in XSCREENSAVER_WINDOW): the slideshow and its music fill
// that window and follow its size. The host owns input, locking and the end, so this
// form has no exit rules, leaves the cursor alone and asks for no password;
// it ends when it is closed (a termination request) or when the host's window
// goes away. It is the application's main window: closing it ends the loop.
//
// A locked run's show is hosted the same way, in the window of the process
// that keeps the lock: that window spans every monitor, and the show lays
// itself out over the monitors inside it as a full-screen run does (the
// pictures on the primary one with covers mirroring them, or over them all),
// following the monitors as they change, the cursor hidden unless the
// settings show it.
class HostedForm : public QWidget
{
public:
    enum class Layout {
        FillHost, // the show fills the host's window
        Monitors, // the host spans the monitors; the show lays out over them
    };

    // The run's context must outlive the form.
    HostedForm(RunContext& context, Platform& platform, WindowHandle host, Layout layout = Layout::FillHost,
               QWidget* parent = nullptr);
    ~HostedForm() override;

    // Places the form over the host's window and starts the music and the show.
    void Start();

    Slideshow* CurrentSlideshow() const { return slideshow_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Places the show and its covers over the monitors as they are now, in
    // the host's coordinates.
    void PlaceOnMonitors();
    void FreeCovers();

    RunContext& context_;
    Platform& platform_;
    const Layout layout_;
    HostEmbedding host_;
    // The run's background music, silent from the end of the show.
    MusicModule music_{RealMusicPlayers()};
    std::unique_ptr<Slideshow> slideshow_;
    std::vector<MonitorCover*> covers_;
    QTimer monitorChange_;
    Rect hostArea_;
};

} // namespace vantro
