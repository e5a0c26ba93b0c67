// The slideshow inside a window, with pictures made on disk and a run
// context of its own for each test. Ticks are driven directly; the slideshow's
// own timer is stopped so that nothing else advances the show.
#include "transition/ControlTestSupport.h"

#include "package/MediaCatalogue.h"
#include "package/RunContext.h"
#include "package/SaverSettings.h"
#include "presentation/Slideshow.h"
#include "transition/TransitionControl.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <set>
#include <unistd.h>

namespace vantro::test {
namespace {

// The tests tell pictures apart by their middle pixel, so each of these colours must differ from
// the others and from kBlack, which the control is filled with.
constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kWhiteColor = 0xFFFFFF;

// The BMP files are written through QColor, and Loaded() reads a Color back, so both sides go
// through the same RedOf/GreenOf/BlueOf split.
QColor ToQColor(Color c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

class SlideshowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Every path in a test comes from Path() under this temporary directory, so nothing else
        // can run without it.
        ASSERT_TRUE(dir.isValid());
        // Fast transitions, and no tick of the slideshow's own during a test.
        context.settings.EffectSpeed2 = 1;
        // Tests that check the timer's own interval set ImageInterval themselves before the
        // slideshow is made.
        context.settings.ImageInterval = 100000;
        context.settings.TempImageFile = Path("tempimagefile");
        context.settingsFile.SetText("");
        // The saver's folder is the temporary directory itself, and FilesIn(Path("")) in the
        // scrambled tests lists it.
        context.exeFolder = Path("");
        context.builderFolder = Path("builder/");
        // The work folder must exist before the slideshow runs; the scrambled tests check that it
        // is empty afterwards.
        ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
        context.workFolder = Path("work/");
        NewOwner();
    }

    void NewOwner()
    {
        // The window is 64x48, the same size as MakePicture's images, so a picture fills the
        // control and (32, 24) is its middle.
        owner = std::make_unique<QWidget>();
        owner->resize(64, 48);
        owner->show();
    }

    // Frees the slideshow while the window and context it was given still exist.
    void TearDown() override { slideshow.reset(); }

    // Joins with "/", so Path("") names the directory with a trailing slash, and a name may hold
    // subfolders such as "sample/splash.bmp".
    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // A picture of one colour, the control's size, as a BMP file.
    std::string MakePicture(const std::string& name, Color color)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(ToQColor(color));
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // that return void; a failed save still fails the test.
        EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), "BMP"));
        return Path(name);
    }

    Slideshow& Start(bool preview = false)
    {
        // The timer is stopped at once, so only the test's own Tick calls advance the show. Tests
        // that need the first automatic tick construct the Slideshow directly instead.
        slideshow = std::make_unique<Slideshow>(context, *owner, preview);
        slideshow->Timer().stop();
        return *slideshow;
    }

    // A new window for the next slideshow.
    void Reset()
    {
        // The old slideshow goes first, while the window it was built on still exists; then a
        // fresh window is made.
        slideshow.reset();
        NewOwner();
    }

    // Only valid after a slideshow has been made.
    TransitionControl& Control() { return *slideshow->Control(); }

    // The middle of the picture the control was last given.
    Color Loaded()
    {
        // Every test picture is a single colour, so the middle pixel names the picture even when
        // the preview pads it beyond the control's size.
        return Control().Picture().AsBitmap().Pixel(Control().Picture().Width() / 2,
                                                    Control().Picture().Height() / 2);
    }

    // One cycle, run to the end of its transition.
    void Cycle()
    {
        slideshow->Tick();
        // A fatal failure here leaves only this helper, not the calling test, which carries on
        // after a failed wait.
        ASSERT_TRUE(WaitUntil([&] { return !Control().Animating(); }));
    }

    // Some tests change these settings after Start and expect the running slideshow to see the
    // change on its next tick.
    RunContext context;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<Slideshow> slideshow;
};

TEST_F(SlideshowTest, TheControlFillsTheWindowAndTheFirstTickComesAfter100ms)
{
    context.settings.Pictures = {MakePicture("red.bmp", kRed)};
    // Made directly rather than through Start, so its own timer stays active and delivers the
    // first tick.
    slideshow = std::make_unique<Slideshow>(context, *owner, false);
    EXPECT_EQ(Control().geometry(), owner->rect());
    EXPECT_EQ(Control().Color(), kBlack);
    EXPECT_TRUE(Control().Center());
    EXPECT_FALSE(Control().AutoSize());
    // The first tick is 100 ms away, whatever ImageInterval is (100000 here, from SetUp).
    EXPECT_EQ(slideshow->Timer().interval(), 100);
    EXPECT_TRUE(slideshow->Timer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return slideshow->Index() == 0; }, 5000));
    EXPECT_EQ(Loaded(), kRed);
    // The control must follow a resize of its window, not just match the window's size at
    // construction.
    owner->resize(80, 60);
    EXPECT_TRUE(WaitUntil([&] { return Control().geometry() == owner->rect(); }, 5000))
        << "and keeps filling it";
}

TEST_F(SlideshowTest, SpeedSettingsGiveStepAndDelay)
{
    struct Case
    {
        int speed;
        int step;
        int delay;
    };
    // Speed 1 is the fastest: a step of 10 with a delay of 1. Speeds outside 1 to 5, such as 0 and
    // 6, get speed 3's step of 4 and delay of 30.
    const Case cases[] = {{1, 10, 1}, {2, 6, 20}, {3, 4, 30}, {4, 2, 30}, {5, 1, 30}, {0, 4, 30}, {6, 4, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        context.settings.EffectSpeed2 = c.speed;
        Start();
        EXPECT_EQ(Control().Step(), c.step);
        EXPECT_EQ(Control().Delay(), c.delay);
        // Each speed is checked on a new slideshow in a new window.
        Reset();
    }
}

TEST_F(SlideshowTest, InOrderWrapsAroundToTheFirstPicture)
{
    context.settings.ImageSequence = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen),
                                 MakePicture("c.bmp", kBlue)};
    Start();
    // Cycle i expects index i % 3, so cycle 3 wraps back to red and cycle 4 shows green.
    const Color expected[] = {kRed, kGreen, kBlue, kRed, kGreen};
    for (int i = 0; i < 5; ++i) {
        Cycle();
        EXPECT_EQ(slideshow->Index(), i % 3);
        EXPECT_EQ(Loaded(), expected[i]) << "cycle " << i;
    }
}

TEST_F(SlideshowTest, ShuffleNeverShowsAPictureTwiceInARow)
{
    context.settings.ImageSequence = 1;
    // With two pictures, the no-repeat rule forces strict alternation; with three, the choice
    // stays open.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        context.settings.Pictures.clear();
        for (int i = 0; i < n; ++i)
            context.settings.Pictures.push_back(MakePicture(QString("p%1.bmp").arg(i).toStdString(), kRed));
        Start();
        std::set<int> seen;
        int previous = -1;
        // Ticks are not waited out here; only the index chosen at each tick is checked.
        for (int tick = 0; tick < 150; ++tick) {
            slideshow->Tick();
            EXPECT_NE(slideshow->Index(), previous) << "tick " << tick;
            previous = slideshow->Index();
            seen.insert(previous);
        }
        // In 150 ticks, every picture has come up at least once.
        EXPECT_EQ(seen.size(), std::size_t(n));
        Reset();
    }
}

TEST_F(SlideshowTest, ShuffleRepeatsOnlyWhenThe300RedrawsAllHitTheSamePicture)
{
    context.settings.ImageSequence = 1;
    // With one effect in the list, the size-2 draws the stub counts are the picture choices.
    context.settings.useeffects = ParseEffectList("1,");
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    Start();
    int pictureDraws = 0;
    // Always answering 0 makes every redraw hit the picture already shown, which forces the
    // longest run of redraws.
    slideshow->RandomDraw = [&](int n) {
        if (n == 2)
            ++pictureDraws;
        return 0;
    };
    slideshow->Tick();
    EXPECT_EQ(pictureDraws, 1);
    slideshow->Tick();
    // First tick: one draw, giving 0. Second tick: the draw gives 0 again, equal to the current
    // picture, so 300 redraws follow, all giving 0. That makes 1 + 301 draws, and the repeat of 0
    // is kept.
    EXPECT_EQ(pictureDraws, 1 + 301) << "the first draw and 300 redraws";
    EXPECT_EQ(slideshow->Index(), 0);

    // With one picture there is nothing to redraw for.
    context.settings.Pictures.resize(1);
    pictureDraws = 0;
    slideshow->RandomDraw = [&](int n) {
        if (n == 1)
            ++pictureDraws;
        return 0;
    };
    slideshow->Tick();
    slideshow->Tick();
    // One draw per tick and no redraws, even though both ticks land on the same picture.
    EXPECT_EQ(pictureDraws, 2);
}

TEST_F(SlideshowTest, IntelligentRandomShowsEveryPictureOncePerPass)
{
    context.settings.ImageSequence = 2;
    for (int i = 0; i < 6; ++i)
        context.settings.Pictures.push_back(MakePicture(QString("p%1.bmp").arg(i).toStdString(), kRed));
    // As at start-up: the list is shuffled once, then shown in its order.
    ShuffleList(context.settings.Pictures);
    Start();
    // Three passes of six ticks check that the order still covers every picture after wrapping
    // around.
    for (int pass = 0; pass < 3; ++pass) {
        std::set<std::string> shown;
        for (int i = 0; i < 6; ++i) {
            slideshow->Tick();
            shown.insert(slideshow->CurrentFile());
        }
        EXPECT_EQ(shown.size(), 6u) << "pass " << pass;
    }
}

TEST_F(SlideshowTest, TheSplashComesFirstWithoutAnEffect)
{
    context.settings.ShowSplash = true;
    context.settings.SplashImage = MakePicture("splash.bmp", kWhiteColor);
    context.settings.useeffects = ParseEffectList("5,");
    context.settings.Pictures = {MakePicture("a.bmp", kRed)};
    Start();
    // Set before the first cycle, to check that the splash clears it.
    Control().SetReverse(true);
    Cycle();
    EXPECT_EQ(Loaded(), kWhiteColor);
    EXPECT_EQ(Control().Style(), 0);
    EXPECT_FALSE(Control().Reverse());
    // The index stays -1 while the splash is shown; the list's first picture is index 0.
    EXPECT_EQ(slideshow->Index(), -1);
    // Render draws the control itself, so this checks what is painted, not just the picture held.
    EXPECT_EQ(Render(Control()).pixelColor(32, 24), Qt::white) << "the splash is on screen";

    Cycle();
    EXPECT_EQ(slideshow->Index(), 0);
    EXPECT_EQ(Loaded(), kRed);
    EXPECT_EQ(Control().Style(), 5);
    Cycle();
    // With a single picture, the third cycle shows it again rather than the splash.
    EXPECT_EQ(Loaded(), kRed) << "the splash comes once";
}

TEST_F(SlideshowTest, LookingUpTheSplashAndBackgroundLeavesTheSettingsAsWritten)
{
    // Bare names, found among the saver's samples.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sample"));
    MakePicture("sample/splash.bmp", kWhiteColor);
    MakePicture("sample/back.bmp", kBlue);
    context.settings.ShowSplash = true;
    context.settings.SplashImage = "splash.bmp";
    context.settings.Back_Mode_UseColor = false;
    context.settings.Back_Image_Filename = "back.bmp";
    context.settings.Pictures = {MakePicture("a.bmp", kRed)};
    Start();
    EXPECT_EQ(slideshow->Options().backgroundKind, 1) << "the background was found";
    Cycle();
    EXPECT_EQ(Loaded(), kWhiteColor) << "the splash was found";
    Cycle();
    EXPECT_EQ(Loaded(), kRed);
    // The found locations are used but not written back: the settings keep the bare names, and the
    // picture list keeps its full path.
    EXPECT_EQ(context.settings.SplashImage, "splash.bmp");
    EXPECT_EQ(context.settings.Back_Image_Filename, "back.bmp");
    EXPECT_EQ(context.settings.Pictures, std::vector<std::string>{Path("a.bmp")});
}

TEST_F(SlideshowTest, AnEmptyListShowsNothingAndLeavesTheTimerOff)
{
    context.settings.ShowSplash = true;
    context.settings.SplashImage = MakePicture("splash.bmp", kWhiteColor);
    slideshow = std::make_unique<Slideshow>(context, *owner, false);
    // The timer going inactive shows that the 100 ms first tick ran and did not re-arm.
    ASSERT_TRUE(WaitUntil([&] { return !slideshow->Timer().isActive(); }, 5000)) << "the first tick came";
    // A further 400 ms shows that nothing arms the timer later.
    PumpFor(400);
    EXPECT_FALSE(slideshow->Timer().isActive());
    EXPECT_FALSE(Control().Animating());
    EXPECT_EQ(Render(Control()).pixelColor(32, 24), Qt::black) << "not even the splash is shown";
}

TEST_F(SlideshowTest, AMissingPictureIsSkippedAndTheShownOneComesAgain)
{
    context.settings.ImageSequence = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), Path("gone.bmp"), MakePicture("c.bmp", kBlue)};
    Start();
    Cycle();
    int completed = 0;
    // The slideshow's own handler is kept and called from the wrapper, because it is what re-arms
    // the timer checked below.
    const ControlEvent complete = Control().OnComplete;
    Control().OnComplete = [&](TransitionControl* sender) {
        ++completed;
        complete(sender);
    };
    // Cycle 2 moves to index 1, gone.bmp, which cannot load. The red picture stays, and its
    // transition runs once more so that it completes.
    Cycle();
    EXPECT_EQ(slideshow->Index(), 1);
    EXPECT_EQ(Loaded(), kRed);
    EXPECT_EQ(completed, 1) << "the transition runs again onto the picture held";
    EXPECT_TRUE(slideshow->Timer().isActive()) << "the show goes on";
    Cycle();
    EXPECT_EQ(Loaded(), kBlue);
}

// Until the control holds a picture no transition starts and none ends: the
// slideshow must arm its timer itself, never faster than once a second.
TEST_F(SlideshowTest, BrokenOrMissingFirstPicturesAreSkippedAtTheNextTick)
{
    struct Case
    {
        const char* name;
        // Entries other than "" are file contents that do not load as a picture.
        std::vector<std::string> broken; // "" a missing file, else its bytes
        std::int32_t interval;
        int retryMs;
    };
    // The retry delay is interval × 1000 ms, with 1000 ms as the floor. An interval of 3 retries
    // every 3000 ms; an interval of 0 still retries after 1000 ms.
    const Case cases[] = {
        {"first picture broken", {"this is no picture"}, 1, 1000},
        {"first two missing", {"", ""}, 3, 3000},
        {"interval 0", {"this is no picture"}, 0, 1000},
        {"all broken", {"", "GIF89a", "\x89PNG"}, 2, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        context.settings.ImageSequence = 0;
        context.settings.ImageInterval = c.interval;
        context.settings.Pictures.clear();
        for (std::size_t i = 0; i < c.broken.size(); ++i) {
            // Each case's name is part of its file names, so one case's files never meet
            // another's. The ".jpg" name holds whatever bytes were written.
            const std::string path = Path(std::string(c.name) + std::to_string(i) + ".jpg");
            if (!c.broken[i].empty()) {
                QFile file(QString::fromStdString(path));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(c.broken[i].data(), qint64(c.broken[i].size()));
            }
            context.settings.Pictures.push_back(path);
        }
        // The "all broken" case gets no good picture after its broken ones.
        const bool allBroken = std::string(c.name) == "all broken";
        if (!allBroken)
            context.settings.Pictures.push_back(MakePicture(std::string(c.name) + "good.bmp", kGreen));
        Start();
        // Each broken entry gives a tick with no graphic and no transition, so the slideshow
        // itself must have armed the next try.
        for (std::size_t i = 0; i < c.broken.size(); ++i) {
            slideshow->Tick();
            EXPECT_FALSE(Control().Animating());
            EXPECT_FALSE(Control().Picture().HasGraphic());
            EXPECT_TRUE(slideshow->Timer().isActive()) << "tick " << i << " arms the next try";
            EXPECT_EQ(slideshow->Timer().interval(), c.retryMs);
        }
        // After the last broken entry, the next tick goes back to index 0 and arms another try.
        if (allBroken) {
            slideshow->Tick();
            EXPECT_TRUE(slideshow->Timer().isActive()) << "keeps trying, once a round";
            EXPECT_EQ(slideshow->Index(), 0) << "from the top of the list";
            continue;
        }
        Cycle();
        EXPECT_EQ(Loaded(), kGreen);
        // The good picture comes right after the broken ones, so its index is their count.
        EXPECT_EQ(slideshow->Index(), int(c.broken.size()));
        // With interval 0, the timer stays off after a real transition, as in the
        // ImageIntervalZero test.
        EXPECT_EQ(slideshow->Timer().isActive(), c.interval > 0)
            << "after a real transition the interval rules as before";
    }
}

TEST_F(SlideshowTest, TheStyleComesFromThePicturesOwnSetOrTheGlobalOne)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::string effectsSection;
        std::string useeffects;
        std::set<int> styles;
    };
    // Keys match the file name without its brackets ("my[1].bmp" finds "my1.bmp") and regardless
    // of case ("B.BMP" finds "b.bmp"). A picture's own set, when present, replaces the global list
    // even if it parses empty.
    const Case cases[] = {
        {"own set, brackets dropped from the name", "my[1].bmp", "my1.bmp=7,\r\n", "1,2,3,", {7}},
        {"own set naming two", "b.bmp", "B.BMP=3,140,\r\n", "1,", {3, 140}},
        {"own set that parses empty: no effect", "c.bmp", "c.bmp=abc\r\n", "1,2,", {0}},
        {"another picture's set does not apply", "d.bmp", "x.bmp=9,\r\n", "12,", {12}},
        {"only 0 and 151 allowed: no effect", "e.bmp", "", "0,151,", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Section lines end in CRLF; the text is replaced for each case.
        context.settingsFile.SetText("[effects]\r\n" + c.effectsSection);
        context.settings.useeffects = ParseEffectList(c.useeffects);
        context.settings.Pictures = {MakePicture(c.file, kRed)};
        Start();
        std::set<int> seen;
        // Sixty ticks is enough that, in the two-style case, both styles are expected to show up.
        for (int i = 0; i < 60; ++i) {
            slideshow->Tick();
            seen.insert(Control().Style());
        }
        EXPECT_EQ(seen, c.styles);
        Reset();
    }
}

TEST_F(SlideshowTest, CaptionsComeFromTheCaptionsSectionOrTheFileName)
{
    struct Case
    {
        const char* what;
        std::string file;
        bool forceHide;
        int position;
        bool preview;
        QString caption;
    };
    // "x.bmp.bmp" becomes "x" because the name is cut at the first ".bmp". The captions key
    // "sunset.bmp" matches "Sunset.bmp" regardless of case.
    const Case cases[] = {
        {"file name without its extension", "Beach.bmp", false, 3, false, "Beach"},
        {"cut at the first place the extension appears", "x.bmp.bmp", false, 1, false, "x"},
        {"text from the captions section", "Sunset.bmp", false, 3, false, "An evening"},
        {"ForceHide", "Sunset.bmp", true, 3, false, ""},
        {"position 0", "Beach.bmp", false, 0, false, ""},
        {"preview", "Beach.bmp", false, 3, true, ""},
    };
    context.settingsFile.SetText("[captions]\r\nsunset.bmp=An evening\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.settings.ForceHide = c.forceHide;
        context.settings.Position = std::uint8_t(c.position);
        context.settings.Pictures = {MakePicture(c.file, kRed)};
        Start(c.preview);
        // Filled beforehand, so an empty expectation proves that Tick clears the text rather than
        // leaving it.
        slideshow->Options().caption.text = "left over";
        slideshow->Tick();
        EXPECT_EQ(slideshow->Options().caption.text, c.caption);
        // The position is passed through even when no caption text is shown.
        EXPECT_EQ(slideshow->Options().caption.position, c.position);
        Reset();
    }
}

TEST_F(SlideshowTest, ImageIntervalZeroStopsTheShowAfterTheFirstTransition)
{
    context.settings.ImageSequence = 0;
    context.settings.ImageInterval = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    slideshow = std::make_unique<Slideshow>(context, *owner, false);
    ASSERT_TRUE(WaitUntil([&] { return slideshow->Index() == 0 && !Control().Animating(); }, 5000));
    // Half a second more shows that no second picture follows.
    PumpFor(500);
    EXPECT_EQ(slideshow->Index(), 0);
    EXPECT_FALSE(slideshow->Timer().isActive());
}

TEST_F(SlideshowTest, TheNextPictureComesImageIntervalAfterATransitionEnds)
{
    context.settings.ImageSequence = 0;
    context.settings.ImageInterval = 1;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    slideshow = std::make_unique<Slideshow>(context, *owner, false);
    ASSERT_TRUE(WaitUntil([&] { return slideshow->Index() == 0 && !Control().Animating(); }, 5000));
    // An ImageInterval of 1 arms the timer for 1000 ms once the transition has ended.
    EXPECT_EQ(slideshow->Timer().interval(), 1000);
    EXPECT_TRUE(slideshow->Timer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return slideshow->Index() == 1; }, 5000));
    EXPECT_EQ(Loaded(), kGreen);
}

TEST_F(SlideshowTest, ThePreviewPadsEveryPictureAndUsesNoBackdrop)
{
    context.settings.Back_Mode_UseColor = false;
    context.settings.Back_Image_Filename = MakePicture("back.bmp", kBlue);
    context.settings.Pictures = {MakePicture("a.bmp", kRed)};
    Start(true);
    EXPECT_TRUE(slideshow->Options().previewMode);
    // In preview, the backdrop kind is 0 even though a background image is set.
    EXPECT_EQ(slideshow->Options().backgroundKind, 0);
    slideshow->Tick();
    // Checked straight after the tick, because the control receives its picture when the tick
    // happens.
    EXPECT_GT(Control().Picture().Width(), 64) << "padded beyond the control's size";

    Reset();
    context.settings.Back_Image_UseTiled = false;
    Start(false);
    // The same background, outside preview and untiled, gives kind 2 with the picture loaded.
    EXPECT_EQ(slideshow->Options().backgroundKind, 2);
    ASSERT_FALSE(slideshow->Options().backgroundPicture.IsEmpty());
    EXPECT_EQ(slideshow->Options().backgroundPicture.Pixel(0, 0), kBlue);
}

// Pictures stored scrambled (every byte complemented) beside a saver without
// a package are restored into a temporary copy that never stays behind.
class ScrambledPictureTest : public SlideshowTest
{
protected:
    void SetUp() override
    {
        SlideshowTest::SetUp();
        context.settings.ImageEncrypt = true;
        // The plain BMP is removed after it is scrambled, so only a restored copy can show green.
        const std::string plain = MakePicture("plain.bmp", kGreen);
        QFile in(QString::fromStdString(plain));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        // Complementing twice gives back the original bytes, so restoring repeats this same step.
        for (char& b : bytes)
            b = char(~b);
        QFile out(QString::fromStdString(Path("secret.bmp")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        QFile::remove(QString::fromStdString(plain));
        context.settings.Pictures = {Path("secret.bmp")};
    }

    // Regular files and symlinks left in a folder.
    static QStringList FilesIn(const std::string& folder)
    {
        // Returns bare entry names, so tests compare them with a QStringList of names.
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::System);
    }
};

TEST_F(ScrambledPictureTest, IsRestoredBesideTheSaverAndTheCopyRemoved)
{
    Start();
    slideshow->Tick();
    EXPECT_EQ(Loaded(), kGreen);
    // Only the scrambled source stays in the saver's folder; the "work" folder is a directory and
    // is not listed.
    EXPECT_EQ(FilesIn(Path("")), QStringList{"secret.bmp"});
    EXPECT_TRUE(FilesIn(context.workFolder).isEmpty());
}

TEST_F(ScrambledPictureTest, GoesThroughTheWorkFolderWhenTheSaversFolderCannotBeWritten)
{
    // The "read-only" folder is never created, so no copy can be written where TempImageFile
    // points.
    context.settings.TempImageFile = Path("read-only/tempimagefile");
    Start();
    slideshow->Tick();
    EXPECT_EQ(Loaded(), kGreen);
    EXPECT_TRUE(FilesIn(context.workFolder).isEmpty()) << "no restored copy is left behind";
}

TEST_F(ScrambledPictureTest, NeverWritesThroughAFileAlreadyInItsPlace)
{
    // Someone put a link where the copy would go, aimed at a file of theirs.
    QFile victim(QString::fromStdString(Path("victim.txt")));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("keep me");
    victim.close();
    // The link sits at TempImageFile with ".bmp" added; ::symlink returns 0 on success.
    ASSERT_EQ(::symlink(Path("victim.txt").c_str(), Path("tempimagefile.bmp").c_str()), 0);
    Start();
    slideshow->Tick();
    EXPECT_EQ(Loaded(), kGreen);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    // The linked file is unchanged and the link is still in place, so the restored copy was
    // written somewhere else and then removed.
    EXPECT_EQ(victim.readAll(), QByteArray("keep me"));
    EXPECT_TRUE(QFileInfo(QString::fromStdString(Path("tempimagefile.bmp"))).isSymLink());
    EXPECT_TRUE(FilesIn(context.workFolder).isEmpty());
}

TEST_F(ScrambledPictureTest, IsSkippedWhenNoCopyCanBeWrittenAnywhere)
{
    // A copy left behind by a run that crashed, where the new one would go.
    MakePicture("tempimagefile.bmp", kBlue);
    MakePicture("shown.bmp", kRed);
    context.settings.Pictures = {Path("shown.bmp"), Path("secret.bmp")};
    // Off for the first tick, so that shown.bmp loads as the plain BMP it is.
    context.settings.ImageEncrypt = false;
    context.settings.ImageSequence = 0;
    Start();
    slideshow->Tick();
    ASSERT_EQ(Loaded(), kRed);
    // Both are changed on the running slideshow: the next tick must restore secret.bmp, and the
    // work folder it would fall back to does not exist.
    context.settings.ImageEncrypt = true;
    context.workFolder = Path("missing-work/");
    slideshow->Tick();
    EXPECT_EQ(Loaded(), kRed) << "the picture held stays; no stale copy is shown instead";
}

} // namespace
} // namespace vantro::test
