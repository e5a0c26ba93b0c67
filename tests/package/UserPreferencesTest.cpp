/*
 * Tests the per-saver preferences store over a FakeRegistry. The key is named from the saver
 * file's name. Reading copies stored integers into a SettingsRecord only for the rows that belong
 * to the given saver kind, and stops at the first value of another type. Writing records each
 * dialog value in a fixed order. Each test fills the fake's keys map directly, runs
 * ReadUserPreferences or WriteUserPreferences, and compares the resulting settings or the fake's
 * list of writes.
 */
#include "package/UserPreferences.h"
#include "support/FakeRegistry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vantro {
namespace {

using test::FakeRegistry;

// The key that every test here stores under; UserPreferencesKey gives it for any path whose file
// name is Show.scr.
const std::string kKey = "\\Software\\Tessoral\\Show.scr";

// The entry {true, {}, value} is the form these tests use for an integer; the type test below
// stores text with false instead.
void SetInteger(FakeRegistry& registry, const std::string& name, std::int32_t value)
{
    registry.keys[kKey][name] = {true, {}, value};
}

TEST(UserPreferencesKey, IsTheSaverFilesNameWithItsExtension)
{
    // Only the file name counts: the folder part is dropped, the extension is kept, and a space in
    // the name stays as it is.
    EXPECT_EQ(UserPreferencesKey("/home/u/savers/Show.scr"), kKey);
    EXPECT_EQ(UserPreferencesKey("Show.scr"), kKey);
    EXPECT_EQ(UserPreferencesKey("/x/My Saver.exe"), "\\Software\\Tessoral\\My Saver.exe");
}

TEST(ReadUserPreferences, NoKeyLeavesTheSettingsFileValues)
{
    FakeRegistry registry;
    SetInteger(registry, "ImageInterval", 9);
    SettingsRecord settings;
    settings.ImageInterval = 5;
    // The value sits under kKey, but Renamed.scr looks under its own key, which holds nothing, so
    // the 5 set before the call survives.
    ReadUserPreferences(registry, "/x/Renamed.scr", 0, settings);
    EXPECT_EQ(settings.ImageInterval, 5) << "another file name has no key";
}

// Every value the picture saver's dialog writes, each set to something no
// default has, and what each becomes in the settings by saver kind.
TEST(ReadUserPreferences, ReadsOnlyTheRowsOfTheSaversKind)
{
    FakeRegistry registry;
    SetInteger(registry, "MouseMoveExit", 1);
    SetInteger(registry, "KeyboardPressExit", 0);
    SetInteger(registry, "BackgroundColor", 0x123456);
    SetInteger(registry, "ImageInterval", 42);
    SetInteger(registry, "ImageSize", 258);
    SetInteger(registry, "ImageSequence", 0);
    SetInteger(registry, "EffectSpeed2", 5);
    SetInteger(registry, "PlayMusic", 0);
    SetInteger(registry, "CaptionForceHide", 7);
    SetInteger(registry, "VideoSequence", 0x102);
    SetInteger(registry, "VideoMute", 1);
    SetInteger(registry, "WebInterval", 33);
    SetInteger(registry, "FlashSize", 4);

    // kind is the saver kind passed to ReadUserPreferences; each flag says whether that kind takes
    // the matching group of rows.
    struct Case
    {
        std::uint8_t kind;
        bool pictureRows, flashRows, videoRows, webRows, playMusic;
    };
    // Kinds 0 and 3 both read PlayMusic. Only kind 0 reads the picture rows, kind 1 reads
    // FlashSize, kind 2 the video rows and kind 3 WebInterval.
    const Case cases[] = {
        {0, true, false, false, false, true},
        {1, false, true, false, false, false},
        {2, false, false, true, false, false},
        {3, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SaverKind " + std::to_string(c.kind));
        SettingsRecord settings;
        // A default-made record gives the value each field keeps when its row is not read.
        const SettingsRecord defaults;
        ReadUserPreferences(registry, "/savers/Show.scr", c.kind, settings);
        // The exit rows apply to every kind.
        EXPECT_TRUE(settings.MouseMove);
        EXPECT_FALSE(settings.KeyboardPress);
        EXPECT_EQ(settings.MousePress, defaults.MousePress) << "an absent value changes nothing";

        EXPECT_EQ(settings.ImageInterval, c.pictureRows ? 42 : defaults.ImageInterval);
        EXPECT_EQ(settings.BackgroundColor, c.pictureRows ? 0x123456u : defaults.BackgroundColor);
        EXPECT_EQ(settings.ImageSize, c.pictureRows ? 2 : defaults.ImageSize) << "low 8 bits of 258";
        EXPECT_EQ(settings.ImageSequence, c.pictureRows ? 0 : defaults.ImageSequence);
        EXPECT_EQ(settings.EffectSpeed2, c.pictureRows ? 5 : defaults.EffectSpeed2);
        EXPECT_EQ(settings.ForceHide, c.pictureRows ? true : defaults.ForceHide) << "non-zero is true";
        // PlayMusic is stored as 0, so a kind that reads it ends with false.
        EXPECT_EQ(settings.PlayMusic, c.playMusic ? false : defaults.PlayMusic);
        EXPECT_EQ(settings.FlashSize, c.flashRows ? 4 : defaults.FlashSize);
        // VideoSequence 0x102 also keeps only its low byte, 2.
        EXPECT_EQ(settings.VideoSequence, c.videoRows ? 2 : defaults.VideoSequence);
        EXPECT_EQ(settings.VideoMute, c.videoRows ? true : defaults.VideoMute);
        EXPECT_EQ(settings.WebInterval, c.webRows ? 33 : defaults.WebInterval);
    }
}

TEST(ReadUserPreferences, AValueOfAnotherTypeEndsTheReadingThere)
{
    FakeRegistry registry;
    SetInteger(registry, "MouseMoveExit", 1);
    // The text value sits at ImageInterval. BackgroundColor comes before it in the reading order
    // and is taken; EffectSpeed2 comes after it and keeps its default.
    registry.keys[kKey]["ImageInterval"] = {false, "forty", 0};
    SetInteger(registry, "BackgroundColor", 255);
    SetInteger(registry, "EffectSpeed2", 1);
    SettingsRecord settings;
    ReadUserPreferences(registry, "/x/Show.scr", 0, settings);
    EXPECT_TRUE(settings.MouseMove) << "read before the bad value";
    EXPECT_EQ(settings.BackgroundColor, 255u) << "read before the bad value";
    EXPECT_EQ(settings.ImageInterval, SettingsRecord{}.ImageInterval);
    EXPECT_EQ(settings.EffectSpeed2, SettingsRecord{}.EffectSpeed2) << "after the bad value";
}

// The caption position came later than the other values: a store without it
// leaves the settings file's position, and a stored one applies to picture
// savers only.
TEST(ReadUserPreferences, TheCaptionPositionAppliesOnlyWhenStored)
{
    struct Case
    {
        const char* name;
        std::optional<std::int32_t> stored;
        std::uint8_t kind;
        std::uint8_t expected;
    };
    // Each case starts from Position 2 and ForceHide true, with CaptionForceHide stored as 0, so
    // an expected 2 means the position was left alone.
    const Case cases[] = {
        {"absent", std::nullopt, 0, 2},
        {"top", 4, 0, 4},
        {"none", 0, 0, 0},
        {"out of range reads as none", 9, 0, 0},
        {"a video saver ignores it", 4, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeRegistry registry;
        SetInteger(registry, "CaptionForceHide", 0);
        if (c.stored)
            SetInteger(registry, "CaptionPosition", *c.stored);
        SettingsRecord settings;
        settings.Position = 2;
        settings.ForceHide = true;
        ReadUserPreferences(registry, "/x/Show.scr", c.kind, settings);
        EXPECT_EQ(settings.Position, c.expected);
        // Only picture kind 0 reads CaptionForceHide and clears ForceHide; the other kinds keep
        // the true set before the call.
        EXPECT_EQ(settings.ForceHide, c.kind != 0);
    }
}

TEST(WriteUserPreferences, WritesTheDialogsValuesInOrderAndReadsThemBack)
{
    FakeRegistry registry;
    SettingsRecord chosen;
    chosen.MouseMove = true;
    chosen.MousePress = false;
    chosen.KeyboardPress = true;
    chosen.ShowCursor = false;
    chosen.OnlyEscKeyExit = true;
    chosen.BackgroundColor = 0xFF8000;
    chosen.ImageInterval = 17;
    chosen.ImageSize = 2;
    chosen.ImageSequence = 0;
    chosen.EffectSpeed2 = 1;
    chosen.PlayMusic = false;
    chosen.ForceHide = true;
    chosen.Position = 3;
    WriteUserPreferences(registry, "/x/Show.scr", chosen);
    // The fake records each write as key|name=value in call order; 0xFF8000 appears as its decimal
    // 16744448.
    const std::vector<std::string> expected = {
        kKey + "|MouseMoveExit=1",   kKey + "|MousePressExit=0", kKey + "|KeyboardPressExit=1",
        kKey + "|ShowCursor=0",      kKey + "|OnlyEscKeyExit=1", kKey + "|BackgroundColor=16744448",
        kKey + "|ImageInterval=17",  kKey + "|ImageSize=2",      kKey + "|ImageSequence=0",
        kKey + "|EffectSpeed2=1",    kKey + "|PlayMusic=0",      kKey + "|CaptionForceHide=1",
        kKey + "|CaptionPosition=3",
    };
    EXPECT_EQ(registry.writes, expected);

    SettingsRecord next;
    // Reading back through the same fake, as kind 0, must give each chosen value again.
    ReadUserPreferences(registry, "/x/Show.scr", 0, next);
    EXPECT_TRUE(next.MouseMove);
    EXPECT_FALSE(next.MousePress);
    EXPECT_TRUE(next.OnlyEscKeyExit);
    EXPECT_EQ(next.BackgroundColor, 0xFF8000u);
    EXPECT_EQ(next.ImageInterval, 17);
    EXPECT_EQ(next.ImageSize, 2);
    EXPECT_EQ(next.ImageSequence, 0);
    EXPECT_EQ(next.EffectSpeed2, 1);
    EXPECT_FALSE(next.PlayMusic);
    EXPECT_TRUE(next.ForceHide);
    EXPECT_EQ(next.Position, 3);
}

TEST(WriteUserPreferences, AKeyThatCannotBeOpenedWritesNothingAndARefusedValueIsReported)
{
    FakeRegistry registry;
    // With refuseKeys the key cannot be opened and the write gives up quietly. With refuseWrites
    // the key opens but each value is refused, and that is reported as PreferenceWriteError.
    registry.refuseKeys = true;
    EXPECT_NO_THROW(WriteUserPreferences(registry, "/x/Show.scr", SettingsRecord{}));
    EXPECT_TRUE(registry.writes.empty());

    registry.refuseKeys = false;
    registry.refuseWrites = true;
    EXPECT_THROW(WriteUserPreferences(registry, "/x/Show.scr", SettingsRecord{}), PreferenceWriteError);
}

} // namespace
} // namespace vantro
