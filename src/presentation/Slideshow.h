#pragma once

#include "live/LivePictures.h"
#include "package/SaverSettings.h"
#include "raster/Random.h"
#include "transition/TransitionControl.h"
#include "transition/loading/LoadOptions.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantro {

struct RunContext;

// The slideshow: one transition control that fills its owner window, and a
// timer that, on each tick, takes the next entry of the picture list,
// resolves and loads it, draws a style from the allowed set and starts the
// transition. The control reports the end of each transition, and the timer
// then waits ImageInterval seconds for the next tick. A splash picture, when
// the settings name one, comes first and without an effect.
//
// An entry that names a folder stands for the pictures in it and below it,
// as they are while the show runs: they are walked on a thread of the
// slideshow's own, and the order setting holds over every picture found.
//
// The control belongs to the owner window (it goes with it); the slideshow owns
// its timer and the walk of its folders. Everything else runs on the GUI
// thread.
class Slideshow
{
public:
    // Builds the control inside owner and starts the timer: the first
    // picture comes 100 ms later. An error half-way is swallowed and leaves a
    // half-built slideshow (Control() may then be null). The run's settings,
    // catalogue and package must outlive the slideshow.
    Slideshow(const RunContext& context, QWidget& owner, bool preview);
    ~Slideshow();
    Slideshow(const Slideshow&) = delete;
    Slideshow& operator=(const Slideshow&) = delete;

    // What the owner window reaches: it stops both before freeing the slideshow,
    // and restarts the control's transition when it is shown again.
    TransitionControl* Control() const { return control_; }
    QTimer& Timer() { return timer_; }
    // What each load makes of a picture: fit, caption, backdrop, padding.
    // The slideshow sets it from the settings and each picture's caption; a
    // change here applies from the next load on.
    LoadOptions& Options() { return loadOptions_; }

    // The timer's handler: one cycle, the next picture and its transition.
    void Tick();

    // The picture being shown, as resolved, and its place in the list.
    const std::string& CurrentFile() const { return currentFile_; }
    int Index() const { return index_; }

    // A draw below n (0 to n - 1) for the picture order and the style; the
    // process's generator unless a test puts its own in.
    std::function<int(int)> RandomDraw = Random;

private:
    void ApplySettings();
    void TransitionComplete();
    // The splash picture's file while it is still to come first.
    std::optional<std::string> SplashPending() const;
    void NextPicture();
    // The next picture of a list with folders that is there to be shown,
    // passing over any removed since the walk found it.
    std::optional<std::string> NextLivePicture();
    // The name the control opens a picture found in a folder by.
    QString ReachableName(const std::string& path) const;
    void SetCaption();
    void LoadScrambled();
    void StartTransition();
    void RetryWhileNothingShown();
    // The style for the picture now loaded: from its own allowed set in the
    // "effects" section, else from the global one.
    std::uint8_t ChooseStyle();

    const RunContext& context_;
    const SettingsRecord& settings_;
    QPointer<TransitionControl> control_;
    LoadOptions loadOptions_;
    QTimer timer_;
    // Set when the picture list names a folder.
    std::unique_ptr<LivePictures> live_;
    std::string currentFile_;
    // The current picture was found in a folder, not named by the list.
    bool currentWalked_ = false;
    int index_ = -1;
    bool preview_ = false;
    bool firstTick_ = true;
};

} // namespace vantro
