#pragma once

#include "lock/ExitRules.h"
#include "platform/Platform.h"
#include "presentation/Slideshow.h"
#include "presentation/music/MusicModule.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vantro {

class MonitorCover;
struct RunContext;

// The window of a full-screen run: black over the screen, topmost, the cursor
// hidden unless the settings keep it. It watches every key and mouse event of
// the application and ends the run on the ones the settings name, through the
// screen-saver password. It is the application's main window: closing it ends
// the event loop.
class FullscreenForm : public QWidget
{
    Q_OBJECT

public:
    // Created hidden; Start brings it up. The run's context must outlive the
    // form.
    FullscreenForm(RunContext& context, vantro::Platform& platform, QWidget* parent = nullptr);
    ~FullscreenForm() override;

    // Claims the screen (running flag, cursor), places the window over the
    // monitor(s) with its covers, shows it on top with the keyboard focus and
    // starts the show.
    void Start();

    // For when the display has gone, and every window with it: gives back
    // what the run holds outside its windows (the desktop's screen saver, the
    // music) without touching a window.
    void AbandonRun();

    // Puts the mouse-move allowance back to 20; mouseMoveTimer_ runs it every 3 s.
    void ResetMouseMoveAllowance();
    // How many further mouse moves are tolerated before a move asks to end
    // the run. The form's creation, its mouse timer and every exit attempt
    // put it back to 20.
    std::int32_t MouseMoveAllowance() const { return judge_.MouseMoveAllowance(); }
    void SetMouseMoveAllowance(std::int32_t allowance) { judge_.SetMouseMoveAllowance(allowance); }

    // One cover per monitor beyond the first while the run mirrors itself
    // onto them; empty otherwise.
    const std::vector<MonitorCover*>& Covers() const { return covers_; }

    // The check an exit request goes through; true lets the run end. The
    // engine puts the screen-saver password here; until then every request
    // ends the run.
    std::function<bool(WindowHandle window, bool toggleCursor)> VerifyPassword = [](WindowHandle, bool) {
        return true;
    };

protected:
    // Installed on the application: sees every event of every object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Places the window and its covers over the monitors as they are now.
    void PlaceOverMonitors();
    // The exit rules for one input event; handled keeps it from its window.
    void FilterInput(const QEvent& msg, bool& handled);
    void TryCloseSaver();
    void EndRun();

    // Where the background music and the slideshow plug in.
    void StartMusic();
    void StopMusic();
    void StartSlideshow();
    void FreeSlideshow();

    RunContext& context_;
    Platform& platform_;
    // The run's background music, silent from the end of the show.
    MusicModule music_{RealMusicPlayers()};
    QTimer mouseMoveTimer_;
    QTimer monitorChange_;
    ExitJudge judge_;
    std::vector<MonitorCover*> covers_;
    // The slideshow, from the first show until the window closes.
    std::unique_ptr<Slideshow> slideshow_;
    // True while an exit attempt (and the password dialog it may show) runs:
    // the input meant for that dialog is not a new exit request.
    bool tryingToClose_ = false;
};

} // namespace vantro
