// A saver document built into a saver and opened again, as the builder window
// and `vantro-tool make` use it, with the engine's own reading of the result.
#include "builder/SaverDocument.h"
#include "builder/SaverReader.h"
#include "builder/SaverWriter.h"
#include "builder/SettingsCheck.h"
#include "package/SettingFields.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace vantro;
using vantro::test::ReadBytes;
using vantro::test::ScratchFolder;
using vantro::test::WriteBytes;

// Each test gets a scratch folder with a 4000-byte engine file and the subfolders one and two, so
// pictures of the same name can sit side by side.
class SaverDocumentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        WriteBytes(engine, std::string(4000, 'E'));
        std::filesystem::create_directories(folder / "one");
        std::filesystem::create_directories(folder / "two");
    }

    // A media file with bytes of its own.
    MediaSource File(const std::string& name)
    {
        const std::string path = folder / name;
        // The padding byte is the name's length, so the contents differ by name even beyond the
        // "bytes of" prefix.
        WriteBytes(path, "bytes of " + name + std::string(300, char(name.size())));
        return MediaSource::File(path);
    }

    BuildSummary Build(const SaverDocument& document, const std::string& out)
    {
        // The progress callback is left empty, so these builds report nothing and cannot be
        // cancelled.
        return BuildSaver(document, BuildRequest{engine, out, {}});
    }

    // Fails the test if the settings were not read from the package inside the saver.
    IniDocument PackedSettings(const std::string& saver)
    {
        bool fromPackage = false;
        IniDocument file = ReadSaverSettings(saver, fromPackage);
        EXPECT_TRUE(fromPackage);
        return file;
    }

    ScratchFolder folder;
    const std::string engine = folder / "engine";
};

// Writes each field that has a section as a name=value line. Two records then compare as text, and
// a mismatch shows which field differs.
std::string Values(const SettingsRecord& settings)
{
    std::string text;
    for (const SettingField& field : SaverSettingFields())
        if (!field.section.empty())
            text += std::string(field.name) + "=" + FormatSettingValue(settings, field) + "\n";
    return text;
}

// A picture or track left out is no part of the saver: not counted, not
// packed, not there when it is opened again.
TEST_F(SaverDocumentTest, OpensAgainWithThePicturesCaptionsMusicAndSettingsItWasBuiltWith)
{
    SaverDocument document;
    // Two pictures named a.jpg in different folders, a name with an equals sign and a non-ASCII
    // name test how names are made unique and escaped. The fifth picture, at index 4, is left out.
    document.AddPicture(File("one/a.jpg"), "First");
    document.AddPicture(File("two/a.jpg"), "Second, of the same name");
    document.AddPicture(File("x=y.png"), "An equals sign = here");
    document.AddPicture(File("Grüße.gif"), "Non-ASCII: Grüße");
    document.AddPicture(File("off.bmp"), "Left out");
    document.SetPictureEnabled(4, false);
    document.AddTrack(File("song.mp3"));
    document.AddTrack(File("one/tune.mp3"));
    // The second track is left out, so one track is expected in the saver.
    document.SetTrackEnabled(1, false);
    document.SetSplash(File("splash.png"));
    document.SetReadme("Read me,\r\nplease.\r\n");
    document.SetCaptions(CaptionSource::PerPicture);
    document.ChangeSettings([](SettingsRecord& s) {
        s.ScrName = "Holiday";
        s.Author = "Ann";
        s.Website = "https://example.org/?a=b";
        s.ScrEmail = "ann@example.org";
        s.ImageInterval = 7;
        s.EffectSpeed2 = 2;
        s.ImageSequence = 0;
        s.ImageSize = 2;
        s.BackgroundColor = MakeColor(1, 2, 3);
        s.useeffects = EffectSet().set(1).set(5).set(150);
        s.FontName = "DejaVu Serif";
        s.FontSize = 31;
        s.FontColor = MakeColor(200, 100, 50);
        s.FontItalic = true;
        s.Position = 5;
        s.X = 40;
        s.Y = 50;
        s.MouseMove = true;
        s.KeyboardPress = false;
        s.OnlyEscKeyExit = true;
        s.NoUserSetting = true;
    });
    // The built saver shows its splash by file name. The expected record therefore adds these two
    // fields to the document's own settings.
    SettingsRecord chosen = document.Settings();
    chosen.ShowSplash = true;
    chosen.SplashImage = "splash.png";

    const BuildSummary summary = Build(document, folder / "Holiday.scr");
    // Only entries left in are counted, 4 of 5 pictures and 1 of 2 tracks. bytes equals the size
    // of the file written.
    EXPECT_EQ(summary.pictures, 4u);
    EXPECT_EQ(summary.tracks, 1u);
    EXPECT_EQ(summary.bytes, std::filesystem::file_size(folder / "Holiday.scr"));
    const std::string saverBytes = ReadBytes(folder / "Holiday.scr");
    // The names of left-out entries must appear nowhere in the saver's bytes.
    for (const char* leftOut : {"off.bmp", "tune.mp3"})
        EXPECT_EQ(saverBytes.find(leftOut), std::string::npos) << leftOut << " is packed";
    std::vector<DocumentPicture> kept = document.Pictures();
    std::erase_if(kept, [](const DocumentPicture& picture) { return !picture.enabled; });

    // The engine's own reading of the packed settings file: exactly the
    // values chosen, every key it knows present, nothing it would misread
    // and every media entry with its blob.
    const IniDocument file = PackedSettings(folder / "Holiday.scr");
    SettingsRecord read;
    ReadSettings(read, file, std::string());
    EXPECT_EQ(Values(read), Values(chosen));
    for (const SettingField& field : SaverSettingFields()) {
        if (!field.section.empty()) {
            EXPECT_TRUE(file.HasKey(field.section, field.name)) << field.name;
        }
    }
    // CheckSettings, given the packed file and a lookup of its media entries, finds nothing to
    // report.
    EXPECT_EQ(CheckSettings(file, SaverMediaLookup(file, true, "")), std::vector<std::string>());

    // Opened and built again (its blobs read out of the first saver), then
    // opened once more: the same document both times.
    const SaverDocument opened = OpenSaver(folder / "Holiday.scr");
    // A freshly opened saver starts unmodified. Building it again reads its blobs out of the first
    // saver.
    EXPECT_FALSE(opened.Modified());
    Build(opened, folder / "Again.scr");
    const SaverDocument again = OpenSaver(folder / "Again.scr");
    for (const SaverDocument* back : {&opened, &again}) {
        EXPECT_EQ(Values(back->Settings()), Values(chosen));
        EXPECT_EQ(back->Captions(), CaptionSource::PerPicture);
        ASSERT_EQ(back->Pictures().size(), kept.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            SCOPED_TRACE(kept[i].source.path);
            EXPECT_EQ(back->Pictures()[i].caption, kept[i].caption);
            EXPECT_TRUE(back->Pictures()[i].enabled);
            // Contents are compared through LocalPath, which gives a readable file for each entry
            // of an opened saver.
            EXPECT_EQ(ReadBytes(back->LocalPath(back->Pictures()[i].source)), ReadBytes(kept[i].source.path));
        }
        // The two a.jpg pictures keep distinct names after the round trip.
        EXPECT_NE(back->Pictures()[0].source.FileName(), back->Pictures()[1].source.FileName());
        ASSERT_EQ(back->Music().size(), 1u);
        EXPECT_TRUE(back->Music()[0].enabled);
        EXPECT_EQ(ReadBytes(back->LocalPath(back->Music()[0].source)),
                  ReadBytes(document.Music()[0].source.path));
        ASSERT_TRUE(back->Splash().has_value());
        EXPECT_EQ(ReadBytes(back->LocalPath(*back->Splash())), ReadBytes(document.Splash()->path));
        EXPECT_EQ(back->Readme(), document.Readme());
    }
}

TEST_F(SaverDocumentTest, FileNameCaptionsShowEachPicturesOwnNameThoughTheBlobIsRenamed)
{
    SaverDocument document;
    document.AddPicture(File("one/a.jpg"));
    document.AddPicture(File("two/A.jpg"));
    document.AddPicture(File("x=y.png"));
    document.SetCaptions(CaptionSource::FileName);
    Build(document, folder / "Names.scr");

    const IniDocument file = PackedSettings(folder / "Names.scr");
    // Names match without regard to case: the second is renamed, and its
    // caption written out, since the engine would show the new name.
    EXPECT_EQ(file.SectionKeys("Pictures"), (std::vector<std::string>{"a.jpg", "A-2.jpg", "x**y.png"}));
    // Only the renamed picture needs a caption line. The others show their own names, and
    // ForceHide stays off.
    EXPECT_EQ(file.SectionKeys("captions"), std::vector<std::string>{"A-2.jpg"});
    EXPECT_EQ(file.ReadString("captions", "A-2.jpg", ""), "A");
    EXPECT_FALSE(file.ReadBool("Caption", "ForceHide", true));

    const SaverDocument back = OpenSaver(folder / "Names.scr");
    ASSERT_EQ(back.Pictures().size(), 3u);
    // Reopened, each caption is the picture's original name without its extension, x=y included.
    EXPECT_EQ(back.Pictures()[0].caption, "a");
    EXPECT_EQ(back.Pictures()[1].caption, "A");
    EXPECT_EQ(back.Pictures()[2].caption, "x=y");
}

// What is wrong with a document is said before anything is written.
TEST_F(SaverDocumentTest, RefusesWhatTheEngineCouldNotCarryBeforeWritingAnything)
{
    // Each case makes a document and expects a runtime_error whose text names the problem, with no
    // saver file left behind.
    struct Case
    {
        const char* what;
        std::function<void(SaverDocument&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"no pictures", [](SaverDocument&) {}, "no pictures"},
        {"a colon", [&](SaverDocument& d) { d.AddPicture(File("a:b.jpg")); }, "'a:b.jpg'"},
        {"a backslash", [&](SaverDocument& d) { d.AddPicture(File("a\\b.jpg")); }, "'a\\b.jpg'"},
        {"a leading ;", [&](SaverDocument& d) { d.AddPicture(File(";a.jpg")); }, "';a.jpg'"},
        {"brackets", [&](SaverDocument& d) { d.AddPicture(File("[a]")); }, "'[a]'"},
        {"two stars", [&](SaverDocument& d) { d.AddPicture(File("a**b.jpg")); }, "'a**b.jpg'"},
        {"a star by =", [&](SaverDocument& d) { d.AddPicture(File("a*=b.jpg")); }, "'a*=b.jpg'"},
        {"an entry kind", [&](SaverDocument& d) { d.AddPicture(File("(File) a.jpg")); }, "'(File) a.jpg'"},
        {"a track's name",
         [&](SaverDocument& d) {
             d.AddPicture(File("a.jpg"));
             d.AddTrack(File("b:c.mp3"));
         },
         "'b:c.mp3'"},
        {"a missing file", [&](SaverDocument& d) { d.AddPicture(MediaSource::File(folder / "gone.jpg")); },
         "gone.jpg: no such file"},
        {"a caption's line break",
         [&](SaverDocument& d) {
             d.AddPicture(File("a.jpg"), "two\nlines");
             d.SetCaptions(CaptionSource::PerPicture);
         },
         "line break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverDocument document;
        c.make(document);
        try {
            Build(document, folder / "Refused.scr");
            ADD_FAILURE() << "built";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
        // Checked after every case, so an error raised partway through a write still counts as a
        // failure.
        EXPECT_FALSE(std::filesystem::exists(folder / "Refused.scr"));
    }
}

TEST_F(SaverDocumentTest, CancellingLeavesNoSaver)
{
    SaverDocument document;
    document.AddPicture(File("a.jpg"));
    document.AddPicture(File("b.jpg"));
    std::size_t told = 0;
    BuildRequest request{engine, folder / "Cancelled.scr",
                         [&](BuildStage stage, std::size_t done, std::size_t) {
                             EXPECT_EQ(stage, BuildStage::Packing);
                             ++told;
                             return done < 1;
                         }};
    EXPECT_THROW(BuildSaver(document, request), WorkCancelled);
    EXPECT_EQ(told, 2u);
    EXPECT_FALSE(std::filesystem::exists(folder / "Cancelled.scr"));
    // The engine, the two pictures and the fixture's two folders: no half-written saver beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 5);
}

TEST_F(SaverDocumentTest, OpensASaverWithoutAPackageFromTheSettingsFileBesideIt)
{
    WriteBytes(folder / "Show.scr", std::string(5000, 'E'));
    File("a.jpg");
    std::filesystem::create_directories(folder / "sample");
    File("sample/b.jpg");
    // A saver without a package is read from the settings file of the same stem beside it. a.jpg
    // is found in the saver's folder and b.jpg in its sample subfolder. missing.jpg is found
    // nowhere.
    WriteBytes(folder / "Show.002",
               "[Set]\r\nImageInterval=9\r\nFlashSize=4\r\n[Caption]\r\nPosition=3\r\n"
               "[Pictures]\r\na.jpg=1\r\nb.jpg=0\r\nmissing.jpg=1\r\n[Flash]\r\nf.swf=1\r\n");

    const SaverDocument document = OpenSaver(folder / "Show.scr");
    ASSERT_EQ(document.Pictures().size(), 2u);
    EXPECT_EQ(document.Pictures()[0].source.path, folder / "a.jpg");
    EXPECT_EQ(document.Pictures()[1].source.path, folder / "sample/b.jpg");
    EXPECT_FALSE(document.Pictures()[1].enabled);
    // A saver read this way is opened with file-name captions.
    EXPECT_EQ(document.Captions(), CaptionSource::FileName);
    EXPECT_EQ(document.Settings().ImageInterval, 9);

    // Built into a package, it keeps what it could not show as it was; the
    // picture left out stays out.
    Build(document, folder / "Packed.scr");
    const IniDocument file = PackedSettings(folder / "Packed.scr");
    // The disabled b.jpg is not packed. missing.jpg, with the Flash line and FlashSize, is carried
    // over as it was.
    EXPECT_EQ(file.SectionKeys("Pictures"), (std::vector<std::string>{"a.jpg", "missing.jpg"}));
    EXPECT_EQ(file.ReadString("Flash", "f.swf", ""), "1");
    EXPECT_EQ(file.ReadInteger("Set", "FlashSize", 0), 4);
}

TEST_F(SaverDocumentTest, TellsItsListenersOfEachChange)
{
    SaverDocument document;
    std::vector<SaverDocument::Change> told;
    // Each edit tells the listener once with the kind of list or settings it changed. Moving a
    // picture counts as a Pictures change.
    const int id = document.AddListener([&](SaverDocument::Change change) { told.push_back(change); });
    EXPECT_FALSE(document.Modified());
    document.AddPicture(File("a.jpg"));
    document.AddPicture(File("b.jpg"));
    document.MovePicture(1, 0);
    document.AddTrack(File("c.mp3"));
    document.ChangeSettings([](SettingsRecord& s) { s.ImageInterval = 5; });
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.Pictures()[0].source.FileName(), "b.jpg");
    using C = SaverDocument::Change;
    EXPECT_EQ(told, (std::vector<C>{C::Pictures, C::Pictures, C::Pictures, C::Music, C::Settings}));
    // Once removed, the listener hears nothing more. MarkSaved clears Modified, and the next edit
    // sets it again.
    document.RemoveListener(id);
    document.MarkSaved();
    document.RemovePicture(0);
    EXPECT_EQ(told.size(), 5u);
    EXPECT_TRUE(document.Modified());
}

// Listeners of a list learn which rows changed, so that a view can follow
// without starting over; a list replaced whole keeps its rows when its size
// is kept.
TEST_F(SaverDocumentTest, TellsWhichRowsOfAListChanged)
{
    using K = ListEdit::Kind;
    struct Case
    {
        const char* what;
        std::function<void(SaverDocument&)> change;
        K kind;
        std::size_t first, count, to;
    };
    const auto three = [this] {
        std::vector<DocumentPicture> pictures;
        for (const char* name : {"x.jpg", "y.jpg", "z.jpg"})
            pictures.push_back({File(name), {}, true});
        return pictures;
    };
    // Every case starts from four pictures. A to of 0 is what edits other than a move report.
    const std::vector<Case> cases = {
        {"three inserted at 1", [&](SaverDocument& d) { d.InsertPictures(1, three()); }, K::Inserted, 1, 3,
         0},
        {"one removed", [](SaverDocument& d) { d.RemovePicture(2); }, K::Removed, 2, 1, 0},
        {"one moved", [](SaverDocument& d) { d.MovePicture(0, 3); }, K::Moved, 0, 1, 3},
        {"a caption", [](SaverDocument& d) { d.SetCaption(1, "c"); }, K::Changed, 1, 1, 0},
        {"left out", [](SaverDocument& d) { d.SetPictureEnabled(3, false); }, K::Changed, 3, 1, 0},
        {"replaced, as many",
         [&](SaverDocument& d) {
             // A replacement of the same length is reported as all four rows changed. One that
             // changes the length becomes a Reset with zero rows.
             d.SetPictures({three()[0], three()[1], three()[2], three()[0]});
         },
         K::Changed, 0, 4, 0},
        {"replaced, fewer", [&](SaverDocument& d) { d.SetPictures(three()); }, K::Reset, 0, 0, 0},
        {"a track added", [this](SaverDocument& d) { d.AddTrack(File("t.mp3")); }, K::Inserted, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaverDocument document;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
            document.AddPicture(File(name));
        std::vector<ListEdit> told;
        // LastListEdit is read inside the listener, while it still describes the change just made.
        document.AddListener([&](SaverDocument::Change) { told.push_back(document.LastListEdit()); });
        c.change(document);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].kind, c.kind);
        EXPECT_EQ(told[0].first, c.first);
        EXPECT_EQ(told[0].count, c.count);
        EXPECT_EQ(told[0].to, c.to);
    }
}

// A live folder is written where it stands in the list, by its path, and
// packs nothing; the saver says how it captions the pictures found there,
// and opens again with the folder in its place.
TEST_F(SaverDocumentTest, ALiveFolderIsWrittenByItsPathInItsPlaceAndOpensAgain)
{
    // The folder name holds an equals sign, to show the escaping on paths as well.
    std::filesystem::create_directories(folder / "photos=2024");
    SaverDocument document;
    document.AddPicture(File("one/a.jpg"));
    document.AddPicture(MediaSource::Folder(folder / "photos=2024"));
    document.AddPicture(File("two/b.jpg"));
    document.SetCaptions(CaptionSource::PhotoDate);
    const std::string saver = folder / "Live.scr";
    const BuildSummary summary = Build(document, saver);
    // The live folder is counted apart from pictures. CountsText gives pictures, live folders and
    // tracks in that order.
    EXPECT_EQ(summary.pictures, 2u);
    EXPECT_EQ(summary.folders, 1u);
    EXPECT_EQ(CountsText(summary), "2 pictures, 1 live folder, 0 tracks");

    const IniDocument file = PackedSettings(saver);
    // The folder is written in its list position as its full path, with "=" turned into "**" and a
    // trailing slash. date captions go to the Live section.
    EXPECT_EQ(file.SectionKeys("Pictures"),
              (std::vector<std::string>{"a.jpg", folder / "photos**2024/", "b.jpg"}));
    EXPECT_EQ(file.ReadString("Live", "Captions", ""), "date");
    // No packed blob in the zippos section comes from the folder.
    for (const std::string& key : file.SectionKeys("zippos"))
        EXPECT_EQ(key.find("photos"), std::string::npos) << "the folder packs nothing: " << key;

    const SaverDocument opened = OpenSaver(saver);
    ASSERT_EQ(opened.Pictures().size(), 3u);
    EXPECT_TRUE(opened.Pictures()[1].source.IsFolder());
    // Reopened, the folder's path keeps the trailing slash, while FileName drops it. No lines are
    // carried as unknown.
    EXPECT_EQ(opened.Pictures()[1].source.path, folder / "photos=2024/");
    EXPECT_EQ(opened.Pictures()[1].source.FileName(), "photos=2024");
    EXPECT_EQ(opened.Captions(), CaptionSource::PhotoDate);
    EXPECT_TRUE(opened.CarriedLines().empty());

    // A saver of a live folder alone is a saver.
    SaverDocument folderOnly;
    // A saver that holds only a live folder builds, though a document with nothing in it is
    // refused.
    folderOnly.AddPicture(MediaSource::Folder(folder / "photos=2024"));
    EXPECT_EQ(Build(folderOnly, folder / "Only.scr").folders, 1u);
}

} // namespace
