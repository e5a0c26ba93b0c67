// The builder window offscreen, driven as a person drives it: pictures added
// from a folder, dragged into order and captioned in place, settings typed,
// built into a saver and opened again in a new window.
#include "builderapp/BuilderWindow.h"
#include "builder/SaverReader.h"
#include "builderapp/BuilderWindowFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <filesystem>
#include <utility>

namespace {

using namespace vantro;
using vantro::test::BuilderWindowTest;
using vantro::test::WriteBytes;

TEST_F(BuilderWindowTest, PicturesAddedOrderedAndCaptionedInPlaceAreBuiltAndOpenAgain)
{
    const auto window = Window();
    window->show();
    PicturesPage& pictures = window->picturesPage_;
    pictures.AddPaths({QString::fromStdString(folder / "photos")});
    EXPECT_EQ(Names(window->Document()), (std::vector<std::string>{"a.png", "b.png", "c.jpg"}));
    EXPECT_TRUE(window->isWindowModified());

    // c.jpg dragged to the top of the list.
    PictureListModel& model = pictures.Model();
    std::unique_ptr<QMimeData> dragged(model.mimeData({model.index(2, PictureListModel::PictureColumn)}));
    model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, {});
    EXPECT_EQ(Names(window->Document()), (std::vector<std::string>{"c.jpg", "a.png", "b.png"}));
    EXPECT_EQ(model.index(0, PictureListModel::PictureColumn).data().toString(), "c.jpg");

    // The caption of the second row typed into its cell.
    const QModelIndex caption = model.index(1, PictureListModel::CaptionColumn);
    pictures.pictureList_.setCurrentIndex(caption);
    pictures.pictureList_.edit(caption);
    auto* editor = pictures.pictureList_.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor in the caption cell";
    QTest::keyClicks(editor, "Red = roses");
    editor->insert(", Grüße"); // typed with a compose key, which QTest has none of
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits a finished edit when it next runs
    EXPECT_EQ(window->Document().Pictures()[1].caption, "Red = roses, Grüße");
    EXPECT_EQ(window->Document().Captions(), CaptionSource::PerPicture) << "a typed caption is shown";

    // Settings typed and chosen on their pages, music added.
    SettingsPages& settings = window->settingsPages_;
    QTest::keyClick(&settings.titleEdit_, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&settings.titleEdit_, "Summer");
    settings.intervalEdit_.setValue(7);
    settings.orderCombo_.setCurrentIndex(settings.orderCombo_.findData(0));
    settings.positionCombo_.setCurrentIndex(settings.positionCombo_.findData(4));
    window->musicPage_.AddTracks({QString::fromStdString(folder / "song.mp3")});
    const SettingsRecord chosen = window->Document().Settings();
    EXPECT_EQ(chosen.ScrName, "Summer");
    EXPECT_EQ(chosen.ImageInterval, 7);
    EXPECT_EQ(chosen.Position, 4);

    const QString saver = QString::fromStdString(folder / "Summer.scr");
    window->BuildTo(saver);
    ASSERT_TRUE(WaitForBuild(*window));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    ASSERT_TRUE(std::filesystem::exists(saver.toStdString()));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_TRUE(window->windowTitle().startsWith("Summer.scr[*]")) << window->windowTitle().toStdString();

    // Opened in a new window: the same pictures, order, captions and
    // settings, shown on its pages.
    const auto opened = Window();
    opened->OpenSaverFile(saver);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const SaverDocument& document = opened->Document();
    EXPECT_EQ(Names(document), (std::vector<std::string>{"c.jpg", "a.png", "b.png"}));
    EXPECT_EQ(document.Pictures()[1].caption, "Red = roses, Grüße");
    EXPECT_EQ(document.Captions(), CaptionSource::PerPicture);
    ASSERT_EQ(document.Music().size(), 1u);
    EXPECT_EQ(document.Music()[0].source.FileName(), "song.mp3");
    EXPECT_EQ(document.Settings().ScrName, "Summer");
    EXPECT_EQ(document.Settings().ImageInterval, 7);
    EXPECT_EQ(document.Settings().ImageSequence, 0);
    EXPECT_EQ(document.Settings().Position, 4);
    EXPECT_FALSE(opened->isWindowModified());
    PictureListModel& openedModel = opened->picturesPage_.Model();
    ASSERT_EQ(openedModel.rowCount(), 3);
    EXPECT_EQ(openedModel.index(1, PictureListModel::CaptionColumn).data().toString(), "Red = roses, Grüße");
    EXPECT_EQ(opened->settingsPages_.titleEdit_.text(), "Summer");
    EXPECT_EQ(opened->settingsPages_.intervalEdit_.value(), 7);
    EXPECT_EQ(opened->musicPage_.trackList_.count(), 1);
}

// Closing a window with changes not built asks: Cancel keeps it open, Discard
// closes it, Save builds the saver and then closes. Without changes it closes
// without asking.
TEST_F(BuilderWindowTest, ClosingWithChangesNotBuiltAsksFirst)
{
    struct Case
    {
        bool changed;
        QMessageBox::StandardButton answer;
        bool asked;
        bool closes;
        bool built;
    };
    for (const Case& c : {Case{false, QMessageBox::Cancel, false, true, false},
                          Case{true, QMessageBox::Cancel, true, false, false},
                          Case{true, QMessageBox::Discard, true, true, false},
                          Case{true, QMessageBox::Save, true, true, true}}) {
        SCOPED_TRACE(int(c.answer) + c.changed);
        const std::string saver = folder / "Closing.scr";
        std::filesystem::remove(saver);
        const auto window = Window();
        bool asked = false;
        window->AskToSave = [&] {
            asked = true;
            return c.answer;
        };
        window->ChooseSaverFile = [&](const QString&) { return QString::fromStdString(saver); };
        window->show();
        if (c.changed)
            window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos/a.png")});
        window->close();
        ASSERT_TRUE(WaitForBuild(*window));
        QApplication::processEvents();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(!window->isVisible(), c.closes);
        EXPECT_EQ(std::filesystem::exists(saver), c.built);
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

TEST_F(BuilderWindowTest, TheStylesPageWritesTheDocumentsStyleSetAndPreviewsTheStyleInFocus)
{
    const auto window = Window();
    window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos")});
    StylesPage& styles = window->stylesPage_;
    window->show();
    window->pages_.setCurrentWidget(&styles);

    styles.noneButton_.click();
    EXPECT_EQ((window->Document().Settings().useeffects & AllStyles()).count(), 0u);
    for (int style : {5, 17, 150})
        styles.StyleItem(style)->setCheckState(StylesPage::NumberColumn, Qt::Checked);
    EXPECT_EQ(window->Document().Settings().useeffects & AllStyles(), EffectSet().set(5).set(17).set(150));
    EXPECT_EQ(styles.countLabel_.text(), "3 of 150 styles chosen");
    styles.StyleItem(5)->setCheckState(StylesPage::NumberColumn, Qt::Unchecked);
    EXPECT_EQ(window->Document().Settings().useeffects & AllStyles(), EffectSet().set(17).set(150));
    styles.allButton_.click();
    EXPECT_EQ(window->Document().Settings().useeffects & AllStyles(), AllStyles());
    EXPECT_EQ(styles.StyleItem(5)->checkState(StylesPage::NumberColumn), Qt::Checked);

    // The preview runs the engine's control with the style in focus, between
    // the saver's own pictures.
    styles.styleList_.setCurrentItem(styles.StyleItem(17));
    EXPECT_TRUE(QTest::qWaitFor([&] { return styles.preview_.control_.Style() == 17; }, 10000));
    EXPECT_TRUE(styles.preview_.control_.Picture().HasGraphic());
}

// The build reads a snapshot taken when it starts, on the window's thread:
// changes made while it runs (before its progress shows) are not in the
// saver, and the window still counts them as changes not built.
TEST_F(BuilderWindowTest, ABuildHasTheDocumentAsItWasWhenItStarted)
{
    const auto window = Window();
    window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos")});
    window->Document().ChangeSettings([](SettingsRecord& s) { s.ScrName = "Before"; });
    window->Document().SetCaptions(CaptionSource::PerPicture);
    QSemaphore started;
    QSemaphore goOn;
    QObject::connect(
        &window->Build(), &BuildJob::Progress, &window->Build(),
        [&, first = true](const QString&, int, int) mutable {
            if (!std::exchange(first, false))
                return;
            started.release();
            goOn.acquire();
        },
        Qt::DirectConnection);
    const QString saver = QString::fromStdString(folder / "Snapshot.scr");
    window->BuildTo(saver);
    ASSERT_TRUE(started.tryAcquire(1, 60000));
    window->Document().ChangeSettings([](SettingsRecord& s) { s.ScrName = "After"; });
    window->Document().SetCaption(0, "typed while building");
    goOn.release();
    ASSERT_TRUE(WaitForBuild(*window));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    const SaverDocument built = OpenSaver(saver.toStdString());
    EXPECT_EQ(built.Settings().ScrName, "Before");
    ASSERT_EQ(built.Pictures().size(), 3u);
    EXPECT_NE(built.Pictures()[0].caption, "typed while building");
    EXPECT_TRUE(window->isWindowModified()) << "the changes made while building are not built";
    EXPECT_EQ(window->SaverPath(), saver);
}

// The status line counts what the saver holds (a picture left out is not in
// it), in words that agree with the number, and says nothing of an earlier
// saver once another is made or opened.
TEST_F(BuilderWindowTest, TheStatusLineCountsWhatWasBuiltAndClearsForAnotherSaver)
{
    WriteBytes(folder / "photos/broken.png", "not a picture at all");
    const auto window = Window();
    window->Confirm = [](const QString&) { return true; }; // leave the broken one out
    window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos")});
    ASSERT_EQ(window->Document().Pictures().size(), 4u);
    window->Document().SetPictureEnabled(0, false);
    window->musicPage_.AddTracks({QString::fromStdString(folder / "song.mp3")});
    const QString saver = QString::fromStdString(folder / "Counted.scr");
    window->BuildTo(saver);
    ASSERT_TRUE(WaitForBuild(*window));
    ASSERT_TRUE(WaitForBuild(*window)); // the build again without the broken picture
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString said = window->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith("Built Counted.scr: 2 pictures, 1 track, ")) << said.toStdString();
    EXPECT_EQ(OpenSaver(saver.toStdString()).Pictures().size(), 2u);

    window->NewSaver();
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
    window->statusBar()->showMessage("Built something before");
    window->OpenSaverFile(saver);
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(window->statusBar()->currentMessage(), "");
}

// Cancelled while packing, after the first blob went into the saver file:
// no saver file, and nothing else, is left beside the pictures.
TEST_F(BuilderWindowTest, ACancelledBuildLeavesNoFile)
{
    SaverDocument document;
    for (const char* name : {"a.png", "b.png", "c.jpg"})
        document.AddPicture(MediaSource::File(folder / ("photos/" + std::string(name))));
    BuildJob job(document);
    // Told on the build's own thread, so the build sees the cancel at its next step.
    QObject::connect(
        &job, &BuildJob::Progress, &job,
        [&](const QString& what, int done) {
            if (what == "Packing" && done >= 1)
                job.Cancel();
        },
        Qt::DirectConnection);
    QSignalSpy finished(&job, &BuildJob::Finished);
    const std::string saver = folder / "Cancelled.scr";
    const auto before = vantro::test::Snapshot(folder.Path().string());
    job.Start(QString::fromStdString(engine), QString::fromStdString(saver));
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(job.Outcome().result, BuildOutcome::Result::Cancelled) << job.Outcome().message.toStdString();
    EXPECT_FALSE(std::filesystem::exists(saver));
    EXPECT_EQ(vantro::test::Snapshot(folder.Path().string()), before);
}

} // namespace
