// The exit rules of the full-screen window, driven through its real
// application-wide event filter with events sent to its native window.
#include "SaverWindowFixture.h"
#include "support/FakePlatform.h"

#include "presentation/FullscreenForm.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace vantro::test {
namespace {

enum class Input { Key, Escape, Move, LeftPress, RightPress, MiddlePress, Wheel };

// Labels the input in SCOPED_TRACE messages.
const char* Name(Input input)
{
    switch (input) {
    case Input::Key:
        return "key A";
    case Input::Escape:
        return "Esc";
    case Input::Move:
        return "mouse move";
    case Input::LeftPress:
        return "left press";
    case Input::RightPress:
        return "right press";
    case Input::MiddlePress:
        return "middle press";
    case Input::Wheel:
        return "wheel";
    }
    return "?";
}

// sendEvent delivers synchronously, so by its return the application-wide filter has seen the
// event and decided; the event's type is returned for Delivered to look up.
QEvent::Type Send(QObject* receiver, Input input)
{
    const QPointF at(10, 10);
    auto press = [&](Qt::MouseButton button) {
        // Both the button and the buttons held are set to the pressed button.
        QMouseEvent event(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &event);
        return event.type();
    };
    switch (input) {
    case Input::Key:
    case Input::Escape: {
        const bool esc = input == Input::Escape;
        QKeyEvent event(QEvent::KeyPress, esc ? Qt::Key_Escape : Qt::Key_A, Qt::NoModifier,
                        esc ? "\x1b" : "a");
        QCoreApplication::sendEvent(receiver, &event);
        return event.type();
    }
    case Input::Move: {
        QMouseEvent event(QEvent::MouseMove, at, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &event);
        return event.type();
    }
    case Input::LeftPress:
        return press(Qt::LeftButton);
    case Input::RightPress:
        return press(Qt::RightButton);
    case Input::MiddlePress:
        return press(Qt::MiddleButton);
    case Input::Wheel: {
        // An angle delta of 120 is one wheel notch upward in Qt.
        QWheelEvent event(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(receiver, &event);
        return event.type();
    }
    }
    return QEvent::None;
}

// The defaults: mouse presses and keys end the run, moves do not, the cursor is hidden and any key
// counts.
struct ExitSettings
{
    bool mouseMove = false;
    bool mousePress = true;
    bool keyboardPress = true;
    bool showCursor = false;
    bool onlyEscKeyExit = false;
};

struct ExitCase
{
    const char* what;
    ExitSettings settings;
    Input input;
    // MouseMoveAllowance() when the event comes.
    int allowance;
    // True when the input leads to exactly one password request.
    bool asksToEnd;
    // True when the filter swallows the event, so it never reaches the window; only mouse presses
    // that ask to end are swallowed, while keys and moves are passed on even then.
    bool handled;
};

constexpr ExitSettings Defaults{};
constexpr ExitSettings MoveOn{.mouseMove = true};
constexpr ExitSettings ShowCursorOn{.mouseMove = true, .keyboardPress = false, .showCursor = true};
constexpr ExitSettings OnlyEsc{.mouseMove = true, .onlyEscKeyExit = true};
constexpr ExitSettings OnlyEscShowCursor{.showCursor = true, .onlyEscKeyExit = true};
constexpr ExitSettings NoneSet{.mousePress = false, .keyboardPress = false};
constexpr ExitSettings KeysOff{.keyboardPress = false};
constexpr ExitSettings PressOff{.mousePress = false};

// Middle presses and the wheel never ask to end; a move asks only with mouse move on and the
// allowance at 0 or below, e.g. -3 asks while 1 does not; showing the cursor or only-Esc stops
// presses and moves; keys still end the run when neither keyboard nor mouse press is set, and with
// keyboard off but mouse press on they do not.
const ExitCase kExitCases[] = {
    {"defaults", Defaults, Input::Key, 20, true, false},
    {"defaults", Defaults, Input::Escape, 20, true, false},
    {"defaults", Defaults, Input::Move, 0, false, false},
    {"defaults", Defaults, Input::LeftPress, 20, true, true},
    {"defaults", Defaults, Input::RightPress, 20, true, true},
    {"defaults", Defaults, Input::MiddlePress, 20, false, false},
    {"defaults", Defaults, Input::Wheel, 20, false, false},
    {"mouse move on", MoveOn, Input::Move, 0, true, false},
    {"mouse move on", MoveOn, Input::Move, -3, true, false},
    {"mouse move on", MoveOn, Input::Move, 1, false, false},
    {"mouse move on", MoveOn, Input::MiddlePress, 0, false, false},
    {"show cursor", ShowCursorOn, Input::Key, 20, true, false},
    {"show cursor", ShowCursorOn, Input::Move, 0, false, false},
    {"show cursor", ShowCursorOn, Input::LeftPress, 20, false, false},
    {"show cursor", ShowCursorOn, Input::RightPress, 20, false, false},
    {"only Esc", OnlyEsc, Input::Key, 20, false, false},
    {"only Esc", OnlyEsc, Input::Escape, 20, true, false},
    {"only Esc", OnlyEsc, Input::Move, 0, false, false},
    {"only Esc", OnlyEsc, Input::LeftPress, 20, false, false},
    {"only Esc, show cursor", OnlyEscShowCursor, Input::Key, 20, false, false},
    {"only Esc, show cursor", OnlyEscShowCursor, Input::Escape, 20, true, false},
    {"no exit condition", NoneSet, Input::Key, 20, true, false},
    {"no exit condition", NoneSet, Input::LeftPress, 20, false, false},
    {"no exit condition", NoneSet, Input::Move, 0, false, false},
    {"keyboard off", KeysOff, Input::Key, 20, false, false},
    {"keyboard off", KeysOff, Input::Escape, 20, false, false},
    {"keyboard off", KeysOff, Input::LeftPress, 20, true, true},
    {"mouse press off", PressOff, Input::LeftPress, 20, false, false},
    {"mouse press off", PressOff, Input::RightPress, 20, false, false},
    {"mouse press off", PressOff, Input::Key, 20, true, false},
};

// The base fixture supplies the context holding the settings and the probe that records which
// events reach the window.
class ExitRules : public SaverWindowTest
{
protected:
    // A shown saver window whose password check counts the requests and
    // refuses them, so that the window stays up.
    void Show(FullscreenForm& form)
    {
        // Refusing keeps the window up so each case can go on sending input; a full-screen run is
        // expected to ask for the cursor to be toggled.
        form.VerifyPassword = [this](WindowHandle, bool toggleCursor) {
            EXPECT_TRUE(toggleCursor);
            ++requests;
            return false;
        };
        form.Start();
        ASSERT_TRUE(form.isVisible());
        ASSERT_NE(form.windowHandle(), nullptr);
    }

    FakePlatform platform;
    int requests = 0;
};

TEST_F(ExitRules, DecideOnEveryInputByTheSettings)
{
    for (const ExitCase& c : kExitCases) {
        SCOPED_TRACE(std::string(c.what) + ", " + Name(c.input) + ", allowance " +
                     std::to_string(c.allowance));
        // Settings are copied in before the form is built, so each case starts a fresh form on its
        // own settings.
        context.settings.MouseMove = c.settings.mouseMove;
        context.settings.MousePress = c.settings.mousePress;
        context.settings.KeyboardPress = c.settings.keyboardPress;
        context.settings.ShowCursor = c.settings.showCursor;
        context.settings.OnlyEscKeyExit = c.settings.onlyEscKeyExit;
        FullscreenForm form(context, platform);
        Show(form);
        // Counts only what this case's input causes.
        requests = 0;
        // Set after Show, which leaves the allowance at 20.
        form.SetMouseMoveAllowance(c.allowance);
        // Cleared so Delivered looks only at the event about to be sent.
        probe.delivered.clear();

        const QEvent::Type type = Send(form.windowHandle(), c.input);

        EXPECT_EQ(requests, c.asksToEnd ? 1 : 0);
        EXPECT_EQ(!Delivered(type), c.handled);
        // A move neither tolerated nor refused by another rule takes one off the allowance, e.g. 1
        // becomes 0.
        if (c.input == Input::Move && !c.asksToEnd && c.settings.mouseMove && !c.settings.showCursor &&
            !c.settings.onlyEscKeyExit) {
            EXPECT_EQ(form.MouseMoveAllowance(), c.allowance - 1)
                << "a tolerated move uses up one of the allowance";
        }
    }
}

TEST_F(ExitRules, NothingHappensWhileTheWindowIsHidden)
{
    FullscreenForm form(context, platform);
    Show(form);
    // Hidden after Show, so the filter ignores all input: every event is delivered and no request
    // is made even with mouse move on and no allowance left.
    form.hide();
    form.SetMouseMoveAllowance(0);
    context.settings.MouseMove = true;
    for (Input input : {Input::Key, Input::Escape, Input::Move, Input::LeftPress, Input::RightPress}) {
        probe.delivered.clear();
        const QEvent::Type type = Send(form.windowHandle(), input);
        EXPECT_TRUE(Delivered(type)) << Name(input);
    }
    EXPECT_EQ(requests, 0);
}

TEST_F(ExitRules, InputToAnyWindowOfTheApplicationCounts)
{
    QWidget other;
    other.show();
    FullscreenForm form(context, platform);
    Show(form);
    // The filter is application-wide, so a key sent to another top-level window ends the run too.
    Send(other.windowHandle(), Input::Key);
    EXPECT_EQ(requests, 1);
}

TEST_F(ExitRules, TheTwentyFirstMoveBetweenTwoTicksAsksToEnd)
{
    context.settings.MouseMove = true;
    FullscreenForm form(context, platform);
    // Moves then also reach the widget inside the window: still one move each.
    form.setMouseTracking(true);
    Show(form);
    EXPECT_EQ(form.MouseMoveAllowance(), 20);

    // Ten moves take the allowance from 20 to 10, and the reset a tick would make brings it back
    // to 20.
    for (int i = 0; i < 10; ++i)
        Send(form.windowHandle(), Input::Move);
    EXPECT_EQ(form.MouseMoveAllowance(), 10);
    form.ResetMouseMoveAllowance();
    EXPECT_EQ(form.MouseMoveAllowance(), 20);

    // Twenty moves bring it to 0 without a request; the twenty-first asks to end and restores 20.
    for (int i = 0; i < 20; ++i)
        Send(form.windowHandle(), Input::Move);
    EXPECT_EQ(requests, 0) << "twenty moves after a tick are tolerated";
    Send(form.windowHandle(), Input::Move);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(form.MouseMoveAllowance(), 20) << "an exit attempt puts the allowance back";
}

TEST_F(ExitRules, ARefusedPasswordPutsTheWindowBackOnTopAndHidesTheCursorAgain)
{
    FullscreenForm form(context, platform);
    Show(form);
    ASSERT_FALSE(platform.CursorVisible());
    QWindow* native = form.windowHandle();
    const WId id = native->winId();
    // Set off the default so the restore to 20 after the refusal can be seen.
    form.SetMouseMoveAllowance(7);

    bool topmostDuringCheck = true;
    bool cursorDuringCheck = false;
    WindowHandle checkedWindow = 0;
    form.VerifyPassword = [&](WindowHandle window, bool toggleCursor) {
        EXPECT_TRUE(toggleCursor);
        checkedWindow = window;
        // Read during the check: neither the widget nor its native window may stay on top while
        // the password is asked.
        topmostDuringCheck = form.windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
                             native->flags().testFlag(Qt::WindowStaysOnTopHint);
        cursorDuringCheck = platform.CursorVisible();
        return false;
    };
    Send(native, Input::Key);

    EXPECT_FALSE(topmostDuringCheck) << "the password dialog must be able to come up above the window";
    EXPECT_TRUE(cursorDuringCheck);
    // The check is told the native window's id, the same one the widget reports.
    EXPECT_EQ(checkedWindow, WindowHandle(id));
    EXPECT_TRUE(form.isVisible()) << "the run goes on";
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(native->flags().testFlag(Qt::WindowStaysOnTopHint));
    // After the refusal the stay-on-top flag is back on both, on the same native window with the
    // same id, the cursor is hidden again, the allowance is full and the saver still counts as
    // running.
    EXPECT_EQ(form.windowHandle(), native) << "toggling the topmost state must not re-create the window";
    EXPECT_EQ(native->winId(), id);
    EXPECT_EQ(form.winId(), id) << "the widget and its native window agree on the window id";
    EXPECT_FALSE(platform.CursorVisible());
    EXPECT_EQ(form.MouseMoveAllowance(), 20);
    EXPECT_TRUE(platform.saverRunning);
}

TEST_F(ExitRules, ARefusedPasswordLeavesAKeptCursorVisible)
{
    context.settings.ShowCursor = true;
    FullscreenForm form(context, platform);
    Show(form);
    Send(form.windowHandle(), Input::Key);
    EXPECT_EQ(requests, 1);
    // With the cursor kept, the start does not hide it and the refusal does not hide it again, so
    // only the exit attempt's ShowCursor(1) follows the start.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"SetScreenSaverRunning(1)", "ShowCursor(1)"}));
    EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(ExitRules, InputWhileThePasswordIsAskedIsNotANewExitRequest)
{
    FullscreenForm form(context, platform);
    Show(form);
    bool clickReachedDialog = false;
    form.VerifyPassword = [&](WindowHandle, bool) {
        // A nested call made by the input below counts but returns at once, so any second request
        // would show in requests.
        if (++requests > 1)
            return false;
        // What a password dialog's own typing and clicking looks like to the
        // application-wide filter.
        Send(form.windowHandle(), Input::Key);
        probe.delivered.clear();
        // A press sent while the password is asked is not swallowed, so a dialog can take its
        // clicks.
        const QEvent::Type type = Send(form.windowHandle(), Input::LeftPress);
        clickReachedDialog = Delivered(type);
        return false;
    };
    Send(form.windowHandle(), Input::Key);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(clickReachedDialog);
}

TEST_F(ExitRules, AnAcceptedExitClosesTheWindowInOrder)
{
    FullscreenForm form(context, platform);
    form.VerifyPassword = [](WindowHandle, bool) { return true; };
    form.Start();
    // From here each call recorded by the fake ends with whether the window is shown, so the order
    // of closing against hiding can be checked.
    platform.Context = [&] { return form.isVisible() ? "shown" : "hidden"; };
    Send(form.windowHandle(), Input::Escape);

    EXPECT_FALSE(form.isVisible());
    // The attempt shows the cursor, the close clears the running flag and shows it while the
    // window is still up, and only after the window is hidden does the attempt hide the cursor
    // again.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{
                                  "SetScreenSaverRunning(1)",
                                  "ShowCursor(0)",
                                  // the exit attempt
                                  "ShowCursor(1) shown",
                                  // the close: flag cleared and cursor shown, then hidden
                                  "SetScreenSaverRunning(0) shown",
                                  "ShowCursor(1) shown",
                                  // the end of the exit attempt
                                  "ShowCursor(0) hidden",
                              }));
    EXPECT_FALSE(platform.saverRunning);
    EXPECT_TRUE(platform.CursorVisible());
}

TEST_F(ExitRules, AFailingShutdownStepStillClosesTheWindow)
{
    FullscreenForm form(context, platform);
    form.VerifyPassword = [](WindowHandle, bool) { return true; };
    form.Start();
    // The fake throws from SetScreenSaverRunning, yet the window still closes.
    platform.throwOnSaverRunning = true;
    Send(form.windowHandle(), Input::Key);
    EXPECT_FALSE(form.isVisible());
}

TEST(SetSaverRunning, ClaimsTheScreenOnlyForAFullScreenStart)
{
    struct Case
    {
        bool stopping;
        bool toggleCursor;
        WindowHandle parent;
        std::vector<std::string> calls;
    };
    // With no parent, starting claims the screen and hides the cursor if toggling, and stopping
    // gives it back and shows the cursor; with a parent, both rows, which toggle, give the screen
    // back whether stopping or not.
    const Case cases[] = {
        {false, true, 0, {"SetScreenSaverRunning(1)", "ShowCursor(0)"}},
        {false, false, 0, {"SetScreenSaverRunning(1)"}},
        {true, true, 0, {"SetScreenSaverRunning(0)", "ShowCursor(1)"}},
        {true, false, 0, {"SetScreenSaverRunning(0)"}},
        {false, true, 77, {"SetScreenSaverRunning(0)", "ShowCursor(1)"}},
        {true, true, 77, {"SetScreenSaverRunning(0)", "ShowCursor(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopping " << c.stopping << ", toggle " << c.toggleCursor
                                        << ", parent " << c.parent);
        // A fresh fake per case, so calls holds only this case's steps.
        FakePlatform platform;
        SetSaverRunning(platform, c.parent, c.stopping, c.toggleCursor);
        EXPECT_EQ(platform.calls, c.calls);
    }
}

} // namespace
} // namespace vantro::test
