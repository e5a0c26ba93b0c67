// Behaviour of the transition control: values, the step rule, the frame
// clock with Execute returning at once or at the end, Stop, Manual, and
// destruction while a transition runs.

#include "transition/TransitionControl.h"
#include "transition/ControlTestSupport.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro {
namespace {

using test::PatternBitmap;
using test::PixelOf;
using test::Render;
using test::WaitUntil;

// Watches a control's notifications.
struct Recorder
{
    // Every OnProgress value in the order it arrived, read from the sender at the moment of the
    // call.
    std::vector<int> progress;
    // Names of notifications in arrival order; tests that add frame handlers push "before",
    // "custom" and "after" here too, so the order across kinds can be checked in one list.
    std::vector<std::string> events;
    // A count rather than a flag, so a second end shows as 2 after the extra pumping the tests do
    // once the first end is seen.
    int completes = 0;
    // Set once any notification runs off the application's thread and never cleared, so one stray
    // call fails the whole run.
    bool offGuiThread = false;

    // Replaces whatever OnProgress and OnComplete the control had; a test that needs its own
    // OnProgress assigns it after Attach and pushes to progress itself.
    void Attach(TransitionControl& c)
    {
        c.OnProgress = [this](TransitionControl* sender) {
            progress.push_back(sender->Progress());
            events.push_back("progress");
            CheckThread();
        };
        c.OnComplete = [this](TransitionControl*) {
            ++completes;
            events.push_back("complete");
            CheckThread();
        };
    }
    // qApp->thread() is the thread the QApplication lives on, so this checks that a threaded
    // control still delivers its notifications on the GUI thread.
    void CheckThread()
    {
        if (QThread::currentThread() != qApp->thread())
            offGuiThread = true;
    }
};

// A control with a 20 x 10 picture waiting to be shown, fast frames.
std::unique_ptr<TransitionControl> MakeControl(bool threaded)
{
    auto c = std::make_unique<TransitionControl>();
    // Auto size off so the resize below sticks and the 20 x 10 picture matches the control one to
    // one, which the pixel checks in later tests rely on.
    c->SetAutoSize(false);
    c->resize(20, 10);
    c->SetThreaded(threaded);
    // A delay of 1 keeps frames quick so the waits stay short; tests that need a slower run raise
    // it afterwards.
    c->SetDelay(1);
    // Tests that need another style or step set it after this call.
    c->SetStyle(1);
    c->Picture().Assign(PatternBitmap(20, 10));
    return c;
}

TEST(TransitionControlTest, StartsWithItsCreatedValues)
{
    TransitionControl c;
    EXPECT_EQ(c.Delay(), 30);
    EXPECT_EQ(c.Style(), 101);
    EXPECT_EQ(c.Step(), 4);
    EXPECT_TRUE(c.Threaded());
    EXPECT_EQ(c.ThreadPriority(), QThread::NormalPriority);
    EXPECT_FALSE(c.Manual());
    EXPECT_FALSE(c.Reverse());
    EXPECT_TRUE(c.AutoSize());
    EXPECT_FALSE(c.Center());
    EXPECT_FALSE(c.Stretch());
    EXPECT_FALSE(c.StretchFine());
    EXPECT_EQ(c.BgMode(), BackgroundMode::Tiled);
    EXPECT_EQ(c.Progress(), 0);
    EXPECT_FALSE(c.Animating());
    EXPECT_FALSE(c.TransparentMode());
    EXPECT_FALSE(c.Picture().HasGraphic());
    EXPECT_FALSE(c.BgPicture().HasGraphic());
    EXPECT_EQ(c.size(), QSize(100, 100));
    // Opaque and never erased: the buffer covers every pixel.
    EXPECT_TRUE(c.testAttribute(Qt::WA_OpaquePaintEvent));
    // With automatic fill off, Qt does not erase the widget before each paint.
    EXPECT_FALSE(c.autoFillBackground());
}

// Writes outside 1..100 are clamped, not rejected: 0 reads as 1, and 101 and 500 read as 100.
TEST(TransitionControlTest, StepIsClampedToOneToHundred)
{
    const struct
    {
        std::uint16_t written;
        std::uint16_t read;
    } cases[] = {{0, 1}, {1, 1}, {57, 57}, {100, 100}, {101, 100}, {500, 100}};
    TransitionControl c;
    for (const auto& k : cases) {
        c.SetStep(k.written);
        EXPECT_EQ(c.Step(), k.read) << "written " << k.written;
    }
}

// Threaded on: Execute returns at once; off: at the end of the transition.
struct ExecuteCase
{
    bool threaded;
};

class ExecuteTest : public testing::TestWithParam<ExecuteCase>
{
};

TEST_P(ExecuteTest, ProgressFollowsTheStepRuleAndCompletesOnceOnTheGuiThread)
{
    // Step 3 gives 3, 6, ... 99; the next step would overshoot to 102, so the run ends with a
    // frame at exactly 100 instead.
    std::vector<int> threes;
    for (int p = 3; p <= 99; p += 3)
        threes.push_back(p);
    // The 33 multiples of three stop at 99, so the end frame at 100 is added by hand.
    threes.push_back(100);
    const struct
    {
        int step;
        bool reverse;
        std::vector<int> seen;
    } cases[] = {
        {3, false, threes},
        // A reverse run starts with the new picture whole (a start frame at
        // 100) and runs back to the old image.
        {30, true, {100, 70, 40, 10, 0}},
        {100, false, {100}},
    };
    for (const auto& k : cases) {
        // A fresh control per case, so progress and completes from one case cannot leak into the
        // next.
        auto c = MakeControl(GetParam().threaded);
        Recorder r;
        r.Attach(*c);
        c->SetStep(std::uint16_t(k.step));
        c->SetReverse(k.reverse);
        c->Execute();
        // In the waiting form Execute has already returned at the end, so this holds at once; in
        // the threaded form the frames are still to come.
        ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; })) << "step " << k.step;
        EXPECT_EQ(r.progress, k.seen) << "step " << k.step;
        EXPECT_EQ(r.completes, 1);
        EXPECT_FALSE(c->Animating());
        EXPECT_FALSE(r.offGuiThread);
        // Pumping after the end gives a late tick or queued call the chance to fire a second
        // OnComplete.
        test::PumpFor(20);
        EXPECT_EQ(r.completes, 1) << "a second end";
    }
}

TEST_P(ExecuteTest, FrameEventsComeInOrder)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStyle(0);
    // Step 50 makes two frames, at 50 and 100.
    c->SetStep(50);
    Recorder r;
    r.Attach(*c);
    c->OnBeforeNewFrame = [&](TransitionControl*, Bitmap&, Bitmap&) { r.events.push_back("before"); };
    c->OnCustomDraw = [&](TransitionControl*, Bitmap&, Bitmap&, std::optional<Region>&) {
        r.events.push_back("custom");
    };
    c->OnAfterNewFrame = [&](TransitionControl*, Bitmap&, Bitmap&) { r.events.push_back("after"); };
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
    // Per frame: before-frame handler, custom draw, after-frame handler, then progress; one
    // complete follows the last frame.
    const std::vector<std::string> frame = {"before", "custom", "after", "progress"};
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i)
        expected.insert(expected.end(), frame.begin(), frame.end());
    expected.push_back("complete");
    EXPECT_EQ(r.events, expected);
}

TEST_P(ExecuteTest, StyleZeroWithoutHandlerReplacesThePictureInOneFrame)
{
    for (const bool reverse : {false, true}) {
        auto c = MakeControl(GetParam().threaded);
        c->SetStyle(0);
        c->SetReverse(reverse);
        Recorder r;
        r.Attach(*c);
        // The jump to the end happens inside the frame: the after-frame
        // handler already sees it.
        std::vector<int> seenAfterFrame;
        // Wraps the handler already set so the test records the progress seen inside the frame
        // without dropping any earlier handler.
        c->OnAfterNewFrame = [&, inner = c->OnAfterNewFrame](TransitionControl* sender, Bitmap& p,
                                                             Bitmap& s) {
            seenAfterFrame.push_back(sender->Progress());
            if (inner)
                inner(sender, p, s);
        };
        c->Execute();
        ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; })) << "reverse " << reverse;
        // Even in reverse, style 0 without a handler ends at 100, unlike the step-30 reverse run
        // above, which ends at 0.
        EXPECT_EQ(r.progress.back(), 100);
        ASSERT_FALSE(seenAfterFrame.empty());
        EXPECT_EQ(seenAfterFrame.back(), 100) << "reverse " << reverse;
        EXPECT_EQ(r.completes, 1);
        const QImage shown = Render(*c);
        const Bitmap expected = PatternBitmap(20, 10);
        // A sample pixel shows the new picture on screen after the run.
        EXPECT_EQ(PixelOf(shown, 7, 3), expected.Pixel(7, 3));
    }
}

TEST_P(ExecuteTest, ExecuteWhileRunningDoesNothing)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStep(10);
    Recorder r;
    r.Attach(*c);
    // The second Execute comes from inside the running transition.
    c->OnAfterNewFrame = [&](TransitionControl* sender, Bitmap&, Bitmap&) { sender->Execute(); };
    c->Execute();
    // Only the threaded Execute returns before the end; the waiting one has finished by now, so a
    // second call there would start a new transition.
    if (GetParam().threaded)
        c->Execute(); // returned at once, still running
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
    EXPECT_EQ(r.progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    test::PumpFor(20);
    EXPECT_EQ(r.completes, 1);
}

TEST_P(ExecuteTest, ManualHoldsUntilReleasedThenRunsToTheEnd)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStep(25);
    Recorder r;
    r.Attach(*c);
    // Manual set before Execute: the transition starts, but the clock sends no frames.
    c->SetManual(true);
    c->Execute();
    EXPECT_TRUE(c->Animating());
    test::PumpFor(30);
    EXPECT_TRUE(r.progress.empty()) << "no frame comes while held";

    // Written progress composes frames; reaching an end ends nothing.
    c->SetProgress(60);
    c->SetProgress(100);
    c->SetProgress(230);
    c->SetProgress(30);
    EXPECT_EQ(r.progress, (std::vector<int>{60, 100, 30}));
    EXPECT_TRUE(c->Animating());
    EXPECT_EQ(r.completes, 0);

    // Release continues from the last written value, 30, with step 25: 55, 80, then 105 clamped to
    // 100.
    c->SetManual(false);
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
    EXPECT_EQ(r.progress, (std::vector<int>{60, 100, 30, 55, 80, 100}));
    test::PumpFor(20);
    EXPECT_EQ(r.completes, 1);
    EXPECT_FALSE(c->Animating());
}

TEST_P(ExecuteTest, StopEndsWithoutCompleteAndKeepsTheLastFrame)
{
    auto c = MakeControl(GetParam().threaded);
    // Step 1 and delay 3 make the run long enough for Stop to land well before 100.
    c->SetStep(1);
    c->SetDelay(3);
    c->SetStyle(2); // the new picture squeezed into a growing left part
    Recorder r;
    r.Attach(*c);
    Bitmap lastFrame;
    c->OnAfterNewFrame = [&](TransitionControl*, Bitmap&, Bitmap& screen) { lastFrame = screen.Clone(); };
    if (GetParam().threaded) {
        c->Execute();
        // Threaded: this thread waits for progress 10, then stops the run from outside.
        ASSERT_TRUE(WaitUntil([&] { return c->Progress() >= 10; }));
        c->Stop();
    } else {
        // Execute waits for the end with events flowing: Stop arrives from
        // an event while Execute is still on the stack.
        c->OnProgress = [&](TransitionControl* sender) {
            r.progress.push_back(sender->Progress());
            if (sender->Progress() == 10)
                QTimer::singleShot(0, sender, [sender] { sender->Stop(); });
        };
        c->Execute();
    }
    EXPECT_FALSE(c->Animating());
    const int stoppedAt = c->Progress();
    // At least 10 because Stop is asked for at 10; more frames may pass before the queued or
    // outside Stop takes effect.
    EXPECT_GE(stoppedAt, 10);
    EXPECT_LT(stoppedAt, 100);
    test::PumpFor(30);
    EXPECT_EQ(r.completes, 0);
    EXPECT_EQ(c->Progress(), stoppedAt) << "no frame after Stop";

    // The screen keeps the frame last composed.
    ASSERT_EQ(lastFrame.Width(), 20);
    const QImage shown = Render(*c);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelOf(shown, x, y), lastFrame.Pixel(x, y)) << x << "," << y;

    // A new transition starts from what is painted now.
    c->SetStep(100);
    // Step 100 gives the new transition a single frame, so a complete proves Stop left the control
    // able to run again.
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
}

// A transition reads the control's picture as it was when it started: a
// picture assigned while it runs is the next transition's. A frame handler
// draws on the transition's copy: the later frames show what it drew, the
// control's picture does not.
TEST_P(ExecuteTest, ATransitionKeepsItsPictureWhateverTheControlIsGivenMeanwhile)
{
    const Bitmap pattern = PatternBitmap(20, 10);
    for (const bool handler : {false, true}) {
        SCOPED_TRACE(handler ? "with a handler that draws on the picture" : "without handlers");
        auto c = MakeControl(GetParam().threaded);
        c->SetStep(10);
        Recorder r;
        r.Attach(*c);
        // Replaces Recorder's OnProgress, so r.progress stays empty here; only completes is
        // checked.
        c->OnProgress = [&](TransitionControl* sender) {
            if (sender->Progress() == 30)
                sender->Picture().Assign(Bitmap(20, 10, kWhite));
        };
        if (handler)
            c->OnBeforeNewFrame = [](TransitionControl*, Bitmap& picture, Bitmap&) {
                // Each frame draws red at (0,0) on the transition's copy; the checks expect it on
                // screen but not in the control's picture.
                picture.SetPixel(0, 0, MakeColor(255, 0, 0));
            };
        c->Execute();
        ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
        const QImage shown = Render(*c);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                const bool drawn = handler && x == 0 && y == 0;
                ASSERT_EQ(PixelOf(shown, x, y), drawn ? MakeColor(255, 0, 0) : pattern.Pixel(x, y))
                    << x << "," << y;
            }
        // The control's picture is the white one assigned during the run, not the shown pattern.
        EXPECT_EQ(c->Picture().AsBitmap(), Bitmap(20, 10, kWhite));
    }
}

TEST_P(ExecuteTest, StopFromAHandlerInsideAFrameEndsAfterThatFrame)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStep(10);
    Recorder r;
    r.Attach(*c);
    int framesAfterStop = 0;
    bool stopped = false;
    // Counts before-frame calls after the stop; it must stay 0, so the frame that called Stop is
    // the last one begun.
    c->OnBeforeNewFrame = [&](TransitionControl*, Bitmap&, Bitmap&) { framesAfterStop += stopped ? 1 : 0; };
    c->OnAfterNewFrame = [&](TransitionControl* sender, Bitmap&, Bitmap&) {
        if (sender->Progress() == 30 && !stopped) {
            stopped = true;
            sender->Stop();
        }
    };
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return !c->Animating(); }));
    test::PumpFor(30);
    EXPECT_EQ(framesAfterStop, 0);
    EXPECT_EQ(r.completes, 0);
    // Progress stays at the frame whose handler called Stop.
    EXPECT_EQ(c->Progress(), 30);
    // Stopping is over: the next transition runs normally.
    c->SetStep(100);
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes == 1; }));
}

// The frame under way still draws with its bitmaps on the screen when a
// handler of it stops its transition: the next one may not resize that
// screen under it.
TEST_P(ExecuteTest, ExecuteFromTheHandlerThatStoppedAFrameStartsNothing)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStep(10);
    Recorder r;
    r.Attach(*c);
    bool asked = false;
    c->OnBeforeNewFrame = [&](TransitionControl* sender, Bitmap&, Bitmap&) {
        if (sender->Progress() == 30 && !asked) {
            asked = true;
            sender->Stop();
            // A larger picture would size the screen differently; the Execute below must not start
            // while this frame still draws on the current screen.
            sender->Picture().Assign(PatternBitmap(40, 30));
            sender->Execute();
        }
    };
    c->Execute();
    // Also waits for asked, since the handler has to have run before the idle state means
    // anything.
    ASSERT_TRUE(WaitUntil([&] { return asked && !c->Animating(); }));
    test::PumpFor(30);
    EXPECT_FALSE(c->Animating());
    EXPECT_EQ(c->Progress(), 30);
    EXPECT_EQ(r.completes, 0);
    // Once that frame is over, the next transition starts as ever.
    c->OnBeforeNewFrame = nullptr;
    c->SetStep(100);
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes == 1; }));
}

TEST_P(ExecuteTest, AFrameThatFailsCostsThatFrameAndTheTransitionGoesOn)
{
    auto c = MakeControl(GetParam().threaded);
    c->SetStep(25);
    Recorder r;
    r.Attach(*c);
    c->OnAfterNewFrame = [](TransitionControl* sender, Bitmap&, Bitmap&) {
        // Throwing at 50 costs only that frame's OnProgress; the frames at 75 and 100 still come.
        if (sender->Progress() == 50)
            throw std::runtime_error("a handler that fails");
    };
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
    // The failed frame never reached its OnProgress.
    EXPECT_EQ(r.progress, (std::vector<int>{25, 75, 100}));
    test::PumpFor(20);
    EXPECT_EQ(r.completes, 1);
}

INSTANTIATE_TEST_SUITE_P(Execute, ExecuteTest, testing::Values(ExecuteCase{true}, ExecuteCase{false}),
                         [](const testing::TestParamInfo<ExecuteCase>& testCase) {
                             // Names the two instantiations by how Execute returns.
                             return testCase.param.threaded ? "ReturningAtOnce" : "WaitingForTheEnd";
                         });

TEST(TransitionControlTest, StopAndExecuteFromAnEventDriveOnlyTheNewTransition)
{
    // The slideshow's own pattern: an event stops the running transition
    // and starts the next, while the Execute of the first still waits for
    // its end; the new one returns at once.
    auto c = MakeControl(false);
    // Step 1 and delay 2 keep the first run slow, so the queued restart at 5 fires long before it
    // ends.
    c->SetStep(1);
    c->SetDelay(2);
    Recorder r;
    r.Attach(*c);
    bool restarted = false;
    c->OnProgress = [&](TransitionControl* sender) {
        r.progress.push_back(sender->Progress());
        if (sender->Progress() == 5 && !restarted) {
            restarted = true;
            // Runs from the event loop while the first Execute is still on the stack waiting for
            // its end.
            QTimer::singleShot(0, sender, [sender] {
                sender->Stop();
                // Threaded so the new Execute returns at once instead of nesting a second wait.
                sender->SetThreaded(true);
                sender->SetStep(10);
                sender->Execute();
            });
        }
    };
    c->Execute();
    ASSERT_TRUE(WaitUntil([&] { return r.completes > 0; }));
    test::PumpFor(20);
    // After 5 the new run reports its start frame at 0, then steps of 10; the first run sends no
    // more frames and no complete.
    EXPECT_EQ(r.progress, (std::vector<int>{1, 2, 3, 4, 5, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(r.completes, 1);
}

TEST(TransitionControlTest, MouseEnterAndLeaveReachTheirEvents)
{
    TransitionControl c;
    std::vector<std::string> seen;
    c.OnMouseEnter = [&](TransitionControl* sender) { seen.push_back(sender == &c ? "enter" : "?"); };
    c.OnMouseLeave = [&](TransitionControl* sender) { seen.push_back(sender == &c ? "leave" : "?"); };
    // Local, window and screen positions all at (1,1).
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so seen follows the order of the sends.
    QCoreApplication::sendEvent(&c, &enter);
    QCoreApplication::sendEvent(&c, &leave);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));
}

TEST(TransitionControlTest, ProgressWrittenWhileIdleIsIgnored)
{
    auto c = MakeControl(false);
    Recorder r;
    r.Attach(*c);
    // While idle the write is dropped: progress stays 0 and no notification goes out.
    c->SetProgress(50);
    EXPECT_EQ(c->Progress(), 0);
    EXPECT_TRUE(r.progress.empty());
}

TEST(TransitionControlTest, ManualChangedWhileIdleSetsTheStartingEnd)
{
    auto c = MakeControl(false);
    c->SetReverse(true);
    // Switching Manual while idle puts progress at the start end: 100 with Reverse on, 0 with it
    // off.
    c->SetManual(true);
    EXPECT_EQ(c->Progress(), 100);
    c->SetReverse(false);
    c->SetManual(false);
    EXPECT_EQ(c->Progress(), 0);
}

TEST(TransitionControlTest, ExecuteWithoutAGraphicDoesNothing)
{
    TransitionControl c;
    Recorder r;
    r.Attach(c);
    // No picture is assigned, so Execute starts nothing and sends no notification.
    c.Execute();
    EXPECT_FALSE(c.Animating());
    EXPECT_TRUE(r.events.empty());
}

TEST(TransitionControlTest, ClearImageWorksOnlyWhenIdle)
{
    auto c = MakeControl(false);
    c->SetColor(MakeColor(1, 2, 3));
    c->SetStyle(0);
    // Not threaded with style 0, so this returns after the single frame.
    c->Execute(); // one frame: the picture is shown
    ASSERT_EQ(PixelOf(Render(*c), 4, 4), PatternBitmap(20, 10).Pixel(4, 4));

    c->SetThreaded(true);
    c->SetManual(true);
    c->Picture().Assign(PatternBitmap(20, 10, 99));
    c->Execute();
    ASSERT_TRUE(c->Animating());
    // Ignored while a transition runs: the frame composed next still shows the new picture.
    c->ClearImage();
    c->SetProgress(100);
    EXPECT_EQ(PixelOf(Render(*c), 4, 4), PatternBitmap(20, 10, 99).Pixel(4, 4)) << "cleared while running";
    c->Stop();

    // Once idle it clears the shown picture, leaving only the colour set above.
    c->ClearImage();
    EXPECT_EQ(PixelOf(Render(*c), 4, 4), MakeColor(1, 2, 3)) << "only the background remains";
}

TEST(TransitionControlTest, SettingPictureNotifiesButShowsNothingUntilExecute)
{
    auto c = MakeControl(false);
    int changes = 0;
    c->OnChange = [&](TransitionControl*) { ++changes; };
    const QImage before = Render(*c);
    // Assigning through Picture() counts as one change, SetPicture a second and null a third; none
    // repaint the screen.
    c->Picture().Assign(PatternBitmap(20, 10, 5));
    PictureHolder other;
    other.Assign(PatternBitmap(20, 10, 6));
    c->SetPicture(&other);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Render(*c), before);
    c->SetPicture(nullptr);
    EXPECT_EQ(changes, 3);
    // After a null picture the control's own holder has no graphic.
    EXPECT_FALSE(c->Picture().HasGraphic());
}

TEST(TransitionControlTest, AutoSizeResizesOnlyAControlNoLayoutManages)
{
    // With no layout and auto size on, each assignment sizes the control to the picture.
    TransitionControl loose;
    loose.Picture().Assign(PatternBitmap(30, 20));
    EXPECT_EQ(loose.size(), QSize(30, 20));
    loose.SetAutoSize(false);
    loose.Picture().Assign(PatternBitmap(40, 25));
    EXPECT_EQ(loose.size(), QSize(30, 20));
    loose.SetAutoSize(true); // switching it on sizes to the picture
    EXPECT_EQ(loose.size(), QSize(40, 25));

    QWidget window;
    window.resize(200, 150);
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* laidOut = new TransitionControl;
    layout->addWidget(laidOut);
    // Applies the layout now so the control has its given size before it is read.
    window.layout()->activate();
    const QSize given = laidOut->size();
    laidOut->Picture().Assign(PatternBitmap(30, 20));
    // The layout's size wins over the picture's 30 x 20 even with auto size on.
    EXPECT_EQ(laidOut->size(), given);
}

TEST(TransitionControlTest, DestroyingDuringATransitionIsSafeAndSilent)
{
    for (int round = 0; round < 3; ++round) {
        auto c = MakeControl(true);
        c->SetStep(1);
        c->SetDelay(2);
        // Shared pointers, so the lambdas' copies held by the handlers keep the counters alive
        // after the control is destroyed.
        auto calls = std::make_shared<int>(0);
        auto gone = std::make_shared<bool>(false);
        auto late = std::make_shared<int>(0);
        const auto count = [calls, gone, late](TransitionControl*) {
            ++*calls;
            if (*gone)
                ++*late;
        };
        c->OnProgress = count;
        c->OnComplete = count;
        c->OnAfterNewFrame = [count](TransitionControl* s, Bitmap&, Bitmap&) { count(s); };
        c->Execute();
        // A different progress each round varies where in the run the control is destroyed.
        ASSERT_TRUE(WaitUntil([&] { return c->Progress() >= 3 + round; }));
        c.reset();
        *gone = true;
        test::PumpFor(30);
        EXPECT_EQ(*late, 0);
        // Shows the handlers did run before destruction, so a zero late count means something.
        EXPECT_GT(*calls, 0);
    }
}

TEST(TransitionControlTest, DestroyingWhileExecuteWaitsForTheEndReturnsFromExecute)
{
    // A raw pointer, since the control is deleted from a timer callback while its own Execute is
    // still waiting.
    auto* c = MakeControl(false).release();
    c->SetStep(1);
    c->SetDelay(2);
    int late = 0;
    bool gone = false;
    c->OnProgress = [&](TransitionControl* sender) {
        late += gone ? 1 : 0;
        if (sender->Progress() == 5)
            QTimer::singleShot(0, [&, sender] {
                delete sender;
                gone = true;
            });
    };
    c->Execute(); // returns once the control is gone
    EXPECT_TRUE(gone);
    test::PumpFor(20);
    // No progress notification may arrive once the control is deleted.
    EXPECT_EQ(late, 0);
}

} // namespace
} // namespace vantro
