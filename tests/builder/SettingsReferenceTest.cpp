// docs/settings.md is what the generator prints from the field table, so
// that the page never drifts from the keys the engine reads.
#include "builder/SettingsReference.h"
#include "package/SettingFields.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(SettingsReference, IsWhatTheDocsHold)
{
    const std::string page = vantro::test::ReadBytes(VANTRO_SOURCE_DIR "/docs/settings.md");
    EXPECT_EQ(page, vantro::SettingsReference())
        << "docs/settings.md is out of date: build/vantro-tool settings --reference > docs/settings.md";
}

TEST(SettingsReference, GivesEveryKeyAMeaning)
{
    const std::string page = vantro::SettingsReference();
    for (const vantro::SettingField& field : vantro::SaverSettingFields()) {
        if (field.section.empty())
            continue;
        EXPECT_FALSE(field.meaning.empty()) << field.name;
        EXPECT_NE(page.find("| `" + std::string(field.name) + "` |"), std::string::npos) << field.name;
    }
}

} // namespace
