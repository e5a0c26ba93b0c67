// The slideshow runner inside a window, with pictures made on disk and a run
// context of its own for each test. Ticks are driven directly; the runner's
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

constexpr Color kRed = 0x0000FF;
constexpr Color kGreen = 0x00FF00;
constexpr Color kBlue = 0xFF0000;
constexpr Color kWhiteColor = 0xFFFFFF;

QColor ToQColor(Color c)
{
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

class RunnerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Fast transitions, and no tick of the runner's own during a test.
        context.settings.EffectSpeed2 = 1;
        context.settings.ImageInterval = 100000;
        context.settings.TempImageFile = Path("tempimagefile");
        context.settingsFile.SetText("");
        context.exeFolder = Path("");
        context.builderFolder = Path("builder/");
        ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
        context.workFolder = Path("work/");
        NewOwner();
    }

    void NewOwner()
    {
        owner = std::make_unique<QWidget>();
        owner->resize(64, 48);
        owner->show();
    }

    void TearDown() override { runner.reset(); }

    std::string Path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // A picture of one colour, the control's size, as a BMP file.
    std::string MakePicture(const std::string& name, Color color)
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(ToQColor(color));
        EXPECT_TRUE(image.save(QString::fromStdString(Path(name)), "BMP"));
        return Path(name);
    }

    Slideshow& Start(bool preview = false)
    {
        runner = std::make_unique<Slideshow>(context, *owner, preview);
        runner->Timer().stop();
        return *runner;
    }

    // A new window for the next runner.
    void Reset()
    {
        runner.reset();
        NewOwner();
    }

    TransitionControl& Control() { return *runner->Control(); }

    // The middle of the picture the control was last given.
    Color Loaded()
    {
        return Control().Picture().AsBitmap().Pixel(Control().Picture().Width() / 2,
                                                    Control().Picture().Height() / 2);
    }

    // One cycle, run to the end of its transition.
    void Cycle()
    {
        runner->Tick();
        ASSERT_TRUE(WaitUntil([&] { return !Control().Animating(); }));
    }

    RunContext context;
    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<Slideshow> runner;
};

TEST_F(RunnerTest, TheControlFillsTheWindowAndTheFirstTickComesAfter100ms)
{
    context.settings.Pictures = {MakePicture("red.bmp", kRed)};
    runner = std::make_unique<Slideshow>(context, *owner, false);
    EXPECT_EQ(Control().geometry(), owner->rect());
    EXPECT_EQ(Control().Color(), kBlack);
    EXPECT_TRUE(Control().Center());
    EXPECT_FALSE(Control().AutoSize());
    EXPECT_EQ(runner->Timer().interval(), 100);
    EXPECT_TRUE(runner->Timer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return runner->Index() == 0; }, 5000));
    EXPECT_EQ(Loaded(), kRed);
    owner->resize(80, 60);
    EXPECT_TRUE(WaitUntil([&] { return Control().geometry() == owner->rect(); }, 5000))
        << "and keeps filling it";
}

TEST_F(RunnerTest, SpeedSettingsGiveStepAndDelay)
{
    struct Case
    {
        int speed;
        int step;
        int delay;
    };
    const Case cases[] = {{1, 10, 1}, {2, 6, 20}, {3, 4, 30}, {4, 2, 30}, {5, 1, 30}, {0, 4, 30}, {6, 4, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        context.settings.EffectSpeed2 = c.speed;
        Start();
        EXPECT_EQ(Control().Step(), c.step);
        EXPECT_EQ(Control().Delay(), c.delay);
        Reset();
    }
}

TEST_F(RunnerTest, InOrderWrapsAroundToTheFirstPicture)
{
    context.settings.ImageSequence = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen),
                                 MakePicture("c.bmp", kBlue)};
    Start();
    const Color expected[] = {kRed, kGreen, kBlue, kRed, kGreen};
    for (int i = 0; i < 5; ++i) {
        Cycle();
        EXPECT_EQ(runner->Index(), i % 3);
        EXPECT_EQ(Loaded(), expected[i]) << "cycle " << i;
    }
}

TEST_F(RunnerTest, ShuffleNeverShowsAPictureTwiceInARow)
{
    context.settings.ImageSequence = 1;
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        context.settings.Pictures.clear();
        for (int i = 0; i < n; ++i)
            context.settings.Pictures.push_back(MakePicture(QString("p%1.bmp").arg(i).toStdString(), kRed));
        Start();
        std::set<int> seen;
        int previous = -1;
        for (int tick = 0; tick < 150; ++tick) {
            runner->Tick();
            EXPECT_NE(runner->Index(), previous) << "tick " << tick;
            previous = runner->Index();
            seen.insert(previous);
        }
        EXPECT_EQ(seen.size(), std::size_t(n));
        Reset();
    }
}

TEST_F(RunnerTest, ShuffleRepeatsOnlyWhenThe300RedrawsAllHitTheSamePicture)
{
    context.settings.ImageSequence = 1;
    context.settings.useeffects = ParseEffectList("1,");
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    Start();
    int pictureDraws = 0;
    runner->RandomDraw = [&](int n) {
        if (n == 2)
            ++pictureDraws;
        return 0;
    };
    runner->Tick();
    EXPECT_EQ(pictureDraws, 1);
    runner->Tick();
    EXPECT_EQ(pictureDraws, 1 + 301) << "the first draw and 300 redraws";
    EXPECT_EQ(runner->Index(), 0);

    // With one picture there is nothing to redraw for.
    context.settings.Pictures.resize(1);
    pictureDraws = 0;
    runner->RandomDraw = [&](int n) {
        if (n == 1)
            ++pictureDraws;
        return 0;
    };
    runner->Tick();
    runner->Tick();
    EXPECT_EQ(pictureDraws, 2);
}

TEST_F(RunnerTest, IntelligentRandomShowsEveryPictureOncePerPass)
{
    context.settings.ImageSequence = 2;
    for (int i = 0; i < 6; ++i)
        context.settings.Pictures.push_back(MakePicture(QString("p%1.bmp").arg(i).toStdString(), kRed));
    // As at start-up: the list is shuffled once, then shown in its order.
    ShuffleList(context.settings.Pictures);
    Start();
    for (int pass = 0; pass < 3; ++pass) {
        std::set<std::string> shown;
        for (int i = 0; i < 6; ++i) {
            runner->Tick();
            shown.insert(runner->CurrentFile());
        }
        EXPECT_EQ(shown.size(), 6u) << "pass " << pass;
    }
}

TEST_F(RunnerTest, TheSplashComesFirstWithoutAnEffect)
{
    context.settings.ShowSplash = true;
    context.settings.SplashImage = MakePicture("splash.bmp", kWhiteColor);
    context.settings.useeffects = ParseEffectList("5,");
    context.settings.Pictures = {MakePicture("a.bmp", kRed)};
    Start();
    Control().SetReverse(true);
    Cycle();
    EXPECT_EQ(Loaded(), kWhiteColor);
    EXPECT_EQ(Control().Style(), 0);
    EXPECT_FALSE(Control().Reverse());
    EXPECT_EQ(runner->Index(), -1);
    EXPECT_EQ(Render(Control()).pixelColor(32, 24), Qt::white) << "the splash is on screen";

    Cycle();
    EXPECT_EQ(runner->Index(), 0);
    EXPECT_EQ(Loaded(), kRed);
    EXPECT_EQ(Control().Style(), 5);
    Cycle();
    EXPECT_EQ(Loaded(), kRed) << "the splash comes once";
}

TEST_F(RunnerTest, LookingUpTheSplashAndBackgroundLeavesTheSettingsAsWritten)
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
    EXPECT_EQ(runner->Options().backgroundKind, 1) << "the background was found";
    Cycle();
    EXPECT_EQ(Loaded(), kWhiteColor) << "the splash was found";
    Cycle();
    EXPECT_EQ(Loaded(), kRed);
    EXPECT_EQ(context.settings.SplashImage, "splash.bmp");
    EXPECT_EQ(context.settings.Back_Image_Filename, "back.bmp");
    EXPECT_EQ(context.settings.Pictures, std::vector<std::string>{Path("a.bmp")});
}

TEST_F(RunnerTest, AnEmptyListShowsNothingAndLeavesTheTimerOff)
{
    context.settings.ShowSplash = true;
    context.settings.SplashImage = MakePicture("splash.bmp", kWhiteColor);
    runner = std::make_unique<Slideshow>(context, *owner, false);
    ASSERT_TRUE(WaitUntil([&] { return !runner->Timer().isActive(); }, 5000)) << "the first tick came";
    PumpFor(400);
    EXPECT_FALSE(runner->Timer().isActive());
    EXPECT_FALSE(Control().Animating());
    EXPECT_EQ(Render(Control()).pixelColor(32, 24), Qt::black) << "not even the splash is shown";
}

TEST_F(RunnerTest, AMissingPictureIsSkippedAndTheShownOneComesAgain)
{
    context.settings.ImageSequence = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), Path("gone.bmp"), MakePicture("c.bmp", kBlue)};
    Start();
    Cycle();
    int completed = 0;
    const ControlEvent complete = Control().OnComplete;
    Control().OnComplete = [&](TransitionControl* sender) {
        ++completed;
        complete(sender);
    };
    Cycle();
    EXPECT_EQ(runner->Index(), 1);
    EXPECT_EQ(Loaded(), kRed);
    EXPECT_EQ(completed, 1) << "the transition runs again onto the picture held";
    EXPECT_TRUE(runner->Timer().isActive()) << "the show goes on";
    Cycle();
    EXPECT_EQ(Loaded(), kBlue);
}

// Until the control holds a picture no transition starts and none ends: the
// runner must arm its timer itself, never faster than once a second.
TEST_F(RunnerTest, BrokenOrMissingFirstPicturesAreSkippedAtTheNextTick)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> broken; // "" a missing file, else its bytes
        std::int32_t interval;
        int retryMs;
    };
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
            const std::string path = Path(std::string(c.name) + std::to_string(i) + ".jpg");
            if (!c.broken[i].empty()) {
                QFile file(QString::fromStdString(path));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(c.broken[i].data(), qint64(c.broken[i].size()));
            }
            context.settings.Pictures.push_back(path);
        }
        const bool allBroken = std::string(c.name) == "all broken";
        if (!allBroken)
            context.settings.Pictures.push_back(MakePicture(std::string(c.name) + "good.bmp", kGreen));
        Start();
        for (std::size_t i = 0; i < c.broken.size(); ++i) {
            runner->Tick();
            EXPECT_FALSE(Control().Animating());
            EXPECT_FALSE(Control().Picture().HasGraphic());
            EXPECT_TRUE(runner->Timer().isActive()) << "tick " << i << " arms the next try";
            EXPECT_EQ(runner->Timer().interval(), c.retryMs);
        }
        if (allBroken) {
            runner->Tick();
            EXPECT_TRUE(runner->Timer().isActive()) << "keeps trying, once a round";
            EXPECT_EQ(runner->Index(), 0) << "from the top of the list";
            continue;
        }
        Cycle();
        EXPECT_EQ(Loaded(), kGreen);
        EXPECT_EQ(runner->Index(), int(c.broken.size()));
        EXPECT_EQ(runner->Timer().isActive(), c.interval > 0)
            << "after a real transition the interval rules as before";
    }
}

TEST_F(RunnerTest, TheStyleComesFromThePicturesOwnSetOrTheGlobalOne)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::string effectsSection;
        std::string useeffects;
        std::set<int> styles;
    };
    const Case cases[] = {
        {"own set, brackets dropped from the name", "my[1].bmp", "my1.bmp=7,\r\n", "1,2,3,", {7}},
        {"own set naming two", "b.bmp", "B.BMP=3,140,\r\n", "1,", {3, 140}},
        {"own set that parses empty: no effect", "c.bmp", "c.bmp=abc\r\n", "1,2,", {0}},
        {"another picture's set does not apply", "d.bmp", "x.bmp=9,\r\n", "12,", {12}},
        {"only 0 and 151 allowed: no effect", "e.bmp", "", "0,151,", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.settingsFile.SetText("[effects]\r\n" + c.effectsSection);
        context.settings.useeffects = ParseEffectList(c.useeffects);
        context.settings.Pictures = {MakePicture(c.file, kRed)};
        Start();
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            runner->Tick();
            seen.insert(Control().Style());
        }
        EXPECT_EQ(seen, c.styles);
        Reset();
    }
}

TEST_F(RunnerTest, CaptionsComeFromTheCaptionsSectionOrTheFileName)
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
        runner->Options().caption.text = "left over";
        runner->Tick();
        EXPECT_EQ(runner->Options().caption.text, c.caption);
        EXPECT_EQ(runner->Options().caption.position, c.position);
        Reset();
    }
}

TEST_F(RunnerTest, ImageIntervalZeroStopsTheShowAfterTheFirstTransition)
{
    context.settings.ImageSequence = 0;
    context.settings.ImageInterval = 0;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    runner = std::make_unique<Slideshow>(context, *owner, false);
    ASSERT_TRUE(WaitUntil([&] { return runner->Index() == 0 && !Control().Animating(); }, 5000));
    PumpFor(500);
    EXPECT_EQ(runner->Index(), 0);
    EXPECT_FALSE(runner->Timer().isActive());
}

TEST_F(RunnerTest, TheNextPictureComesImageIntervalAfterATransitionEnds)
{
    context.settings.ImageSequence = 0;
    context.settings.ImageInterval = 1;
    context.settings.Pictures = {MakePicture("a.bmp", kRed), MakePicture("b.bmp", kGreen)};
    runner = std::make_unique<Slideshow>(context, *owner, false);
    ASSERT_TRUE(WaitUntil([&] { return runner->Index() == 0 && !Control().Animating(); }, 5000));
    EXPECT_EQ(runner->Timer().interval(), 1000);
    EXPECT_TRUE(runner->Timer().isActive());
    ASSERT_TRUE(WaitUntil([&] { return runner->Index() == 1; }, 5000));
    EXPECT_EQ(Loaded(), kGreen);
}

TEST_F(RunnerTest, ThePreviewPadsEveryPictureAndUsesNoBackdrop)
{
    context.settings.Back_Mode_UseColor = false;
    context.settings.Back_Image_Filename = MakePicture("back.bmp", kBlue);
    context.settings.Pictures = {MakePicture("a.bmp", kRed)};
    Start(true);
    EXPECT_TRUE(runner->Options().previewMode);
    EXPECT_EQ(runner->Options().backgroundKind, 0);
    runner->Tick();
    EXPECT_GT(Control().Picture().Width(), 64) << "padded beyond the control's size";

    Reset();
    context.settings.Back_Image_UseTiled = false;
    Start(false);
    EXPECT_EQ(runner->Options().backgroundKind, 2);
    ASSERT_FALSE(runner->Options().backgroundPicture.IsEmpty());
    EXPECT_EQ(runner->Options().backgroundPicture.Pixel(0, 0), kBlue);
}

// Pictures stored scrambled (every byte complemented) beside a saver without
// a package are restored into a temporary copy that never stays behind.
class ScrambledPictureTest : public RunnerTest
{
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        context.settings.ImageEncrypt = true;
        const std::string plain = MakePicture("plain.bmp", kGreen);
        QFile in(QString::fromStdString(plain));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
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
        return QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::System);
    }
};

TEST_F(ScrambledPictureTest, IsRestoredBesideTheSaverAndTheCopyRemoved)
{
    Start();
    runner->Tick();
    EXPECT_EQ(Loaded(), kGreen);
    EXPECT_EQ(FilesIn(Path("")), QStringList{"secret.bmp"});
    EXPECT_TRUE(FilesIn(context.workFolder).isEmpty());
}

TEST_F(ScrambledPictureTest, GoesThroughTheWorkFolderWhenTheSaversFolderCannotBeWritten)
{
    context.settings.TempImageFile = Path("read-only/tempimagefile");
    Start();
    runner->Tick();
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
    ASSERT_EQ(::symlink(Path("victim.txt").c_str(), Path("tempimagefile.bmp").c_str()), 0);
    Start();
    runner->Tick();
    EXPECT_EQ(Loaded(), kGreen);
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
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
    context.settings.ImageEncrypt = false;
    context.settings.ImageSequence = 0;
    Start();
    runner->Tick();
    ASSERT_EQ(Loaded(), kRed);
    context.settings.ImageEncrypt = true;
    context.workFolder = Path("missing-work/");
    runner->Tick();
    EXPECT_EQ(Loaded(), kRed) << "the picture held stays; no stale copy is shown instead";
}

} // namespace
} // namespace vantro::test
