// What the settings dialog stores: OK writes the settings file and, for a
// packaged saver, the user's preferences; Cancel and the close box nothing.
#include "SettingsDialogFixture.h"

#include "package/UserPreferences.h"

#include <QTest>

namespace vantro::test {
namespace {

// Drives the settings dialog through FillFromSettings, user edits and AcceptChanges. It then reads
// the settings file back with ReadSettings as the next start would, and compares the fake
// registry's recorded writes. OK writes the file, and writes user preferences only when
// packageFound is set; each preference goes under a key ending in the executable's name. Cancel
// and the close box must leave both the file bytes and the registry untouched. kSettings is the
// starting file: CRLF-separated INI text with options, exit rules, a caption place and one picture
// caption.
constexpr const char* kSettings =
    "[Set]\r\nImageInterval=4\r\nEffectSpeed2=2\r\nBackgroundColor=0\r\n"
    "ImageSize=0\r\nImageSequence=1\r\nPlayMusic=1\r\nMouseMove=0\r\n"
    "MousePress=1\r\nKeyboardPress=1\r\n[Caption]\r\nPosition=1\r\nForceHide=0\r\n"
    "[captions]\r\nbeach.jpg=At the beach\r\n";

// The changes a user makes on both pages.
void ChangeEverything(SettingsDialog& f)
{
    f.intervalEdit_.setValue(9);
    f.speedEdit_.setValue(5);
    // Navy is picked by its shown name, and OK stores it as MakeColor(0, 0, 128).
    f.backcolorCb_.setCurrentText("Navy");
    // The size buttons are optimization, original and stretch, stored as 0, 1 and 2, so this
    // stores ImageSize=2. Normalize is sequence 0.
    f.stretchRadio_.setChecked(true);
    f.normalizeRadio_.setChecked(true);
    // Unchecking captions is stored as ForceHide on.
    f.captionCheck_.setChecked(false);
    f.mouseMoveCheck_.setChecked(true);
    f.mousePressCheck_.setChecked(false);
    // Greys the three events out; they are stored as checked all the same.
    f.escKeyCheck_.setChecked(true);
}

TEST_F(SettingsDialogTest, OKStoresTheChoicesInTheSettingsFileAndThePreferencesInOrder)
{
    LoadSettings(kSettings);
    context.packageFound = true;
    // Music must be present, or the PlayMusic check is greyed and stored as false.
    context.settings.Music = {"song.mp3"};
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    ChangeEverything(f);
    f.AcceptChanges();
    EXPECT_EQ(f.result(), QDialog::Accepted);

    const SettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.ImageInterval, 9);
    EXPECT_EQ(stored.EffectSpeed2, 5);
    EXPECT_EQ(stored.BackgroundColor, MakeColor(0, 0, 128));
    EXPECT_EQ(stored.ImageSize, 2);
    EXPECT_EQ(stored.ImageSequence, 0);
    EXPECT_TRUE(stored.ForceHide);
    EXPECT_TRUE(stored.MouseMove);
    EXPECT_FALSE(stored.MousePress);
    EXPECT_TRUE(stored.KeyboardPress);
    EXPECT_TRUE(stored.OnlyEscKeyExit);

    // Every preference name follows this prefix: the key path ending in the executable's file
    // name, then a bar.
    const std::string key = "\\Software\\Tessoral\\Show.scr|";
    // The vector comparison also checks order: exit rules first, then options, then captions.
    // BackgroundColor=8388608 is 128 × 65536, the navy picked above with its blue in the highest
    // of three bytes. ShowCursor was never touched and is written as 0.
    const std::vector<std::string> expected{
        key + "MouseMoveExit=1",   key + "MousePressExit=0", key + "KeyboardPressExit=1",
        key + "ShowCursor=0",      key + "OnlyEscKeyExit=1", key + "BackgroundColor=8388608",
        key + "ImageInterval=9",   key + "ImageSize=2",      key + "ImageSequence=0",
        key + "EffectSpeed2=5",    key + "PlayMusic=1",      key + "CaptionForceHide=1",
        key + "CaptionPosition=1",
    };
    EXPECT_EQ(registry.writes, expected);
}

// A packaged saver's settings file goes with the work folder: the next start
// reads the file as packed, then the preferences. Captions of their own
// without a place are offered at the top, and the next run shows them there.
TEST_F(SettingsDialogTest, TheCaptionPlaceTheDialogShowsIsTheNextRunsPlace)
{
    // Position 0 together with a captions section: the saver has captions of its own but no place
    // for them yet.
    const std::string packed =
        "[Caption]\r\nPosition=0\r\nForceHide=0\r\n[captions]\r\nbeach.jpg=At the beach\r\n";
    LoadSettings(packed);
    context.packageFound = true;
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // The check is on because of the captions section, even though Position is 0.
    ASSERT_TRUE(f.captionCheck_.isChecked());
    f.AcceptChanges();

    // Puts the file back exactly as packed, as the work folder brings it on the next start, so
    // only the preferences can carry the place.
    WriteFile("Show.002", packed);
    IniDocument file;
    file.Load(Path("Show.002"));
    SettingsRecord next;
    ReadSettings(next, file, context.builderFolder);
    ReadUserPreferences(registry, platform.ExecutablePath(), 0, next);
    EXPECT_FALSE(next.ForceHide);
    // The packed Position 0 becomes 4 through the CaptionPosition preference written on OK, and
    // ForceHide stays off.
    EXPECT_EQ(next.Position, 4);
}

TEST_F(SettingsDialogTest, WithoutAPackageOKWritesNoPreferences)
{
    LoadSettings(kSettings);
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    f.intervalEdit_.setValue(11);
    f.AcceptChanges();
    EXPECT_EQ(StoredSettings().ImageInterval, 11);
    // packageFound is left false, so OK writes only the settings file.
    EXPECT_TRUE(registry.writes.empty());
}

TEST_F(SettingsDialogTest, AColourThatIsNotInTheListIsKept)
{
    LoadSettings(kSettings);
    // A colour of no name, and a system colour of the builder's platform.
    for (const Color colour : {MakeColor(0x12, 0x34, 0x56), Color(0x80000005)}) {
        context.settings.BackgroundColor = colour;
        SettingsDialog& f = MakeForm();
        f.FillFromSettings();
        // A colour outside the named list shows as Custom, and OK must store the original value
        // rather than any list entry.
        EXPECT_EQ(f.backcolorCb_.currentText(), "Custom");
        f.AcceptChanges();
        EXPECT_EQ(StoredSettings().BackgroundColor, colour);
    }
}

enum class Leave { Cancel, CloseBox };

// Runs the same checks for both ways out, chosen by the parameter.
class LeavingWithoutOK : public SettingsDialogTest, public testing::WithParamInterface<Leave>
{
};

TEST_P(LeavingWithoutOK, StoresNothing)
{
    LoadSettings(kSettings);
    context.packageFound = true;
    // The file's bytes are compared whole afterwards, so even a rewrite with the same values would
    // change nothing here but any reformatting would fail.
    const std::string before = ReadFile("Show.002");
    SettingsDialog& f = MakeForm();
    f.show();
    ChangeEverything(f);
    // Cancel is a real mouse click on the button; the close box is close(), which must also
    // reject.
    if (GetParam() == Leave::Cancel)
        QTest::mouseClick(&f.cancelButton_, Qt::LeftButton);
    else
        f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(ReadFile("Show.002"), before);
    EXPECT_TRUE(registry.writes.empty());
    // Not even a key may be created, not merely no values written.
    EXPECT_TRUE(registry.keys.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingWithoutOK, testing::Values(Leave::Cancel, Leave::CloseBox));

TEST_F(SettingsDialogTest, ARefusedPreferenceIsShownAndTheDialogStaysOpen)
{
    LoadSettings(kSettings);
    context.packageFound = true;
    // Every value write is refused while key creation still succeeds.
    registry.refuseWrites = true;
    SettingsDialog& f = MakeForm();
    f.show();
    QTest::mouseClick(&f.okButton_, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1u);
    // MouseMoveExit is the first value in the write order, and exactly one error box names it.
    EXPECT_NE(errors[0].find("MouseMoveExit"), std::string::npos) << errors[0];
    EXPECT_TRUE(f.isVisible());
    // OK did not complete, so the dialog stays open and is not accepted.
    EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_F(SettingsDialogTest, AKeyThatCannotBeCreatedIsSkippedSilently)
{
    LoadSettings(kSettings);
    context.packageFound = true;
    // Creating the key fails, so no value is written, no error box appears and OK still completes.
    registry.refuseKeys = true;
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    f.AcceptChanges();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(registry.writes.empty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

} // namespace
} // namespace vantro::test
