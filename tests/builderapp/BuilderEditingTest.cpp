// Editing a saver in the builder window: every change undone and done again,
// a large folder added without losing the person's place in the list,
// pictures the saver cannot show marked as they are listed, the page that
// invites the first pictures, and what the window keeps for the next time.
#include "builderapp/BuilderWindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <functional>

namespace {

using namespace vantro;
using vantro::test::WriteBytes;

class BuilderEditingTest : public vantro::test::BuilderWindowTest
{
protected:
    // Everything a person can change, as text to compare.
    static std::string State(const SaverDocument& document)
    {
        std::string state;
        for (const DocumentPicture& picture : document.Pictures())
            state += picture.source.FileName() + "|" + picture.caption + (picture.enabled ? "|on " : "|off ");
        for (const DocumentTrack& track : document.Music())
            state += track.source.FileName() + (track.enabled ? " " : "(off) ");
        const SettingsRecord& settings = document.Settings();
        state += settings.ScrName + " " + std::to_string(settings.ImageInterval) + " " +
                 std::to_string(int(document.Captions()));
        return state;
    }

    static void SelectRows(PicturesPage& page, std::initializer_list<int> rows)
    {
        page.pictureList_.selectionModel()->clearSelection();
        for (int row : rows)
            page.pictureList_.selectionModel()->select(
                page.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// Each kind of change is one step: undone, the document is as before it;
// done again, as after it.
TEST_F(BuilderEditingTest, EveryChangeIsUndoneAndRedoneAsOneStep)
{
    struct Case
    {
        const char* what;
        std::function<void(BuilderWindow&)> change;
    };
    const QString photos = QString::fromStdString(folder / "photos");
    const std::vector<Case> cases = {
        {"a folder added", [&](BuilderWindow& w) { w.picturesPage_.AddPaths({photos}); }},
        {"two rows apart removed",
         [](BuilderWindow& w) {
             SelectRows(w.picturesPage_, {0, 2});
             w.picturesPage_.RemoveSelected();
         }},
        {"two rows dragged to the end",
         [](BuilderWindow& w) {
             w.picturesPage_.Model().MoveRows({0, 1}, 3);
         }},
        {"a caption typed (captions switch on with it)",
         [](BuilderWindow& w) {
             PictureListModel& model = w.picturesPage_.Model();
             model.setData(model.index(1, PictureListModel::CaptionColumn), "Beach", Qt::EditRole);
         }},
        {"a picture left out",
         [](BuilderWindow& w) {
             PictureListModel& model = w.picturesPage_.Model();
             model.setData(model.index(0, PictureListModel::PictureColumn), Qt::Unchecked,
                           Qt::CheckStateRole);
         }},
        {"a title typed key by key",
         [](BuilderWindow& w) { QTest::keyClicks(&w.settingsPages_.titleEdit_, "Summer"); }},
        {"music added",
         [&](BuilderWindow& w) { w.musicPage_.AddTracks({QString::fromStdString(folder / "song.mp3")}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto window = Window();
        if (std::string(c.what) != "a folder added")
            window->picturesPage_.AddPaths({photos});
        window->History().Stack().clear();
        const std::string before = State(window->Document());
        c.change(*window);
        const std::string after = State(window->Document());
        ASSERT_NE(before, after);
        EXPECT_EQ(window->History().Stack().count(), 1);
        window->History().Stack().undo();
        EXPECT_EQ(State(window->Document()), before);
        EXPECT_EQ(window->picturesPage_.Model().rowCount(), int(window->Document().Pictures().size()));
        window->History().Stack().redo();
        EXPECT_EQ(State(window->Document()), after);
        EXPECT_EQ(window->picturesPage_.Model().rowCount(), int(window->Document().Pictures().size()));
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    }
}

// Undone back to the saver as it was built, the window has nothing left to
// build; a change after that marks it again.
TEST_F(BuilderEditingTest, UndoingBackToTheBuiltSaverClearsTheChangedMark)
{
    const auto window = Window();
    window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos")});
    window->BuildTo(QString::fromStdString(folder / "Built.scr"));
    ASSERT_TRUE(WaitForBuild(*window));
    ASSERT_FALSE(window->isWindowModified());
    window->settingsPages_.intervalEdit_.setValue(9);
    EXPECT_TRUE(window->isWindowModified());
    window->History().Stack().undo();
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_FALSE(window->Document().Modified());
    window->History().Stack().redo();
    EXPECT_TRUE(window->isWindowModified());
}

// A thousand pictures added to the end of a long list: the rows selected
// stay selected and the list does not move under the person's eyes.
TEST_F(BuilderEditingTest, AddingAThousandPicturesKeepsTheSelectionAndTheScrollPosition)
{
    std::filesystem::create_directories(folder / "many");
    for (int i = 0; i < 1000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "many/p%04d.jpg", i);
        WriteBytes(folder / name, "x"); // listed by name; judged later, off the window's thread
    }
    const auto window = Window();
    window->resize(900, 600);
    window->show();
    PicturesPage& page = window->picturesPage_;
    page.AddPaths({QString::fromStdString(folder / "many")});
    ASSERT_EQ(page.Model().rowCount(), 1000);
    SelectRows(page, {5, 7});
    page.pictureList_.scrollTo(page.Model().index(500, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
    const int scrolled = page.pictureList_.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    page.AddPaths({QString::fromStdString(folder / "many")});
    QApplication::processEvents();
    ASSERT_EQ(page.Model().rowCount(), 2000);
    EXPECT_EQ(page.pictureList_.verticalScrollBar()->value(), scrolled);
    QList<int> selected;
    for (const QModelIndex& index : page.pictureList_.selectionModel()->selectedRows())
        selected << index.row();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{5, 7}));

    // Added at the top, the same pictures stay selected where they went.
    page.AddPaths({QString::fromStdString(folder / "photos/a.png")}, 0);
    selected.clear();
    for (const QModelIndex& index : page.pictureList_.selectionModel()->selectedRows())
        selected << index.row();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (QList<int>{6, 8}));
}

// A picture the saver cannot show says so in the list as soon as it is
// there: a warning in place of its thumbnail and the reason in its tooltip.
TEST_F(BuilderEditingTest, APictureTheSaverCannotShowIsMarkedAsItIsListed)
{
    WriteBytes(folder / "photos/broken.png", "not a picture at all");
    // A JPEG cut short: Qt's reader shows its top half, the saver refuses it.
    QFile whole(QString::fromStdString(folder / "photos/c.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    WriteBytes(folder / "photos/cut.jpg", bytes.left(bytes.size() / 2).toStdString());
    const auto window = Window();
    window->show();
    PicturesPage& page = window->picturesPage_;
    page.AddPaths({QString::fromStdString(folder / "photos")});
    PictureListModel& model = page.Model();
    ASSERT_EQ(model.rowCount(), 5); // a, b, broken, c, cut
    const auto tooltip = [&](int row) { return model.index(row, 0).data(Qt::ToolTipRole).toString(); };
    // The thumbnails are asked for as the rows are painted; the judgements follow.
    for (int row = 0; row < model.rowCount(); ++row)
        model.index(row, 0).data(Qt::DecorationRole);
    QTRY_VERIFY_WITH_TIMEOUT(tooltip(2).contains("cannot show") && tooltip(4).contains("cannot show"), 10000);
    for (int row : {0, 1, 3})
        EXPECT_FALSE(tooltip(row).contains("cannot show")) << tooltip(row).toStdString();
    const QImage warning = model.index(2, 0).data(Qt::DecorationRole).value<QImage>();
    const QImage thumbnail = model.index(0, 0).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(warning.size(), thumbnail.size()) << "every row is one height";
    EXPECT_NE(warning, thumbnail);
    EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), QColor(Qt::red))
        << "the picture is centred on its cell";
}

// Without pictures the page invites them; the list comes with the first and
// goes with the last. A build with no picture to show says so before it asks
// where to put the saver.
TEST_F(BuilderEditingTest, WithoutPicturesThePageInvitesThemAndNothingIsBuilt)
{
    const auto window = Window();
    PicturesPage& page = window->picturesPage_;
    EXPECT_FALSE(page.ShowsList());
    page.AddPaths({QString::fromStdString(folder / "photos/a.png")});
    EXPECT_TRUE(page.ShowsList());

    bool asked = false;
    window->ChooseSaverFile = [&](const QString&) {
        asked = true;
        return QString();
    };
    window->Document().SetPictureEnabled(0, false);
    window->BuildSaverAs();
    EXPECT_FALSE(asked);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("left out")) << errors[0].toStdString();

    SelectRows(page, {0});
    page.RemoveSelected();
    EXPECT_FALSE(page.ShowsList());
    window->BuildSaverAs();
    EXPECT_FALSE(asked);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains("no pictures")) << errors[1].toStdString();
}

// The savers built or opened are offered again, the last first, in the next
// window too; one that is gone is not. The window opens at its last size.
TEST_F(BuilderEditingTest, RecentSaversAndTheWindowSizeAreKeptForTheNextTime)
{
    QStringList built;
    {
        const auto window = Window();
        window->picturesPage_.AddPaths({QString::fromStdString(folder / "photos")});
        for (const char* name : {"One.scr", "Two.scr", "Gone.scr"}) {
            built << QString::fromStdString(folder / name);
            window->BuildTo(built.back());
            ASSERT_TRUE(WaitForBuild(*window));
        }
        window->OpenSaverFile(built[0]);
        window->resize(700, 520);
        window->close();
    }
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    std::filesystem::remove(built[2].toStdString());
    const auto next = Window();
    EXPECT_EQ(next->RecentSavers(), (QStringList{built[0], built[1]}));
    EXPECT_EQ(next->size(), QSize(700, 520));
}

// A live folder is one row: a few of its pictures, how many it holds now,
// no caption of its own; the saver built from it packs none of them.
TEST_F(BuilderEditingTest, ALiveFolderIsOneRowWithItsPicturesCounted)
{
    const auto window = Window();
    PicturesPage& page = window->picturesPage_;
    page.AddLiveFolder(QString::fromStdString(folder / "photos"));
    PictureListModel& model = page.Model();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, PictureListModel::PictureColumn).data().toString(), "photos");
    const QModelIndex count = model.index(0, PictureListModel::CaptionColumn);
    model.index(0, PictureListModel::PictureColumn).data(Qt::DecorationRole); // painted: counted
    QTRY_COMPARE_WITH_TIMEOUT(count.data().toString(), QString("Live folder: 3 pictures now"), 10000);
    EXPECT_FALSE(model.flags(count) & Qt::ItemIsEditable);
    const QImage mosaic = model.index(0, PictureListModel::PictureColumn).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(mosaic.size(), QSize(ThumbnailLoader::kCell, ThumbnailLoader::kCell));
    EXPECT_EQ(mosaic.pixelColor(mosaic.width() / 4, mosaic.height() / 4), QColor(Qt::red)) << "a.png first";

    window->BuildTo(QString::fromStdString(folder / "Live.scr"));
    ASSERT_TRUE(WaitForBuild(*window));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QString said = window->statusBar()->currentMessage();
    EXPECT_TRUE(said.startsWith("Built Live.scr: 0 pictures, 1 live folder, 0 tracks")) << said.toStdString();
}

} // namespace
