#include "presentation/SaverWindowState.h"

#include "presentation/MonitorCover.h"
#include "presentation/Slideshow.h"
#include "presentation/music/MusicModule.h"

#include <QWindow>

namespace vantro {

void SetSaverRunning(Platform& platform, WindowHandle parentWindow, bool stopping, bool toggleCursor)
{
    const bool running = !stopping && parentWindow == 0;
    platform.SetScreenSaverRunning(running);
    if (toggleCursor)
        platform.ShowCursor(!running);
}

std::vector<MonitorCover*> CreateMonitorCovers(QWidget& source, const SettingsRecord& settings,
                                               const std::vector<Rect>& places)
{
    std::vector<MonitorCover*> covers;
    covers.reserve(places.size());
    for (const Rect& place : places) {
        auto* cover = new MonitorCover(source, settings);
        covers.push_back(cover);
        // Placed and raised before it is mapped: the window manager never sees
        // it anywhere else or in another layer.
        cover->setGeometry(place.left, place.top, place.Width(), place.Height());
        SetTopmost(*cover, true);
        cover->show();
    }
    return covers;
}

void FreeMonitorCovers(std::vector<MonitorCover*>& covers)
{
    try {
        for (MonitorCover* cover : covers) {
            cover->hide();
            // The run may end from inside the delivery of an input event to
            // this very cover (a click on it), and Qt goes on using the window
            // after the event filters have run: it is deleted once control is
            // back in the event loop (or when the loop has ended).
            cover->deleteLater();
        }
    } catch (...) {
        // Taking the covers down never stops the rest of the shutdown.
    }
    covers.clear();
}

ExitRules ExitRulesOf(const SettingsRecord& settings)
{
    return ExitRules{.onlyEscKey = settings.OnlyEscKeyExit,
                     .showCursor = settings.ShowCursor,
                     .keyboardPress = settings.KeyboardPress,
                     .mouseMove = settings.MouseMove,
                     .mousePress = settings.MousePress};
}

void UseBlackBackground(QWidget& window)
{
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.setAutoFillBackground(true);
}

void StopMusicAndShow(MusicModule& music, Slideshow* slideshow)
{
    music.StopMusic(true);
    if (!slideshow)
        return;
    slideshow->Timer().stop();
    if (TransitionControl* control = slideshow->Control())
        control->Stop();
}

void SetTopmost(QWidget& window, bool topmost)
{
    Qt::WindowFlags flags = window.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topmost);
    if (flags == window.windowFlags())
        return;
    QWindow* native = window.windowHandle();
    if (!native) {
        // No native window yet: the flag is simply taken along when it is made.
        window.setWindowFlags(flags);
        return;
    }
    // QWidget::setWindowFlags would re-create the native window (unmapped,
    // hidden, mapped again: a flash and a lost keyboard focus). The native
    // window changes its stacking hint in place (on X11 a _NET_WM_STATE_ABOVE
    // request to the window manager); the widget is only told the new flags.
    window.overrideWindowFlags(flags);
    native->setFlags(flags);
}

} // namespace vantro
