/*
 * Checks QtRegistry, which keeps registry-style keys as .conf files under a root folder and
 * reports each read with a status and a value. A key such as \Software\<a>\<b> becomes
 * <root>/<a>/<b>.conf, and either separator is accepted. Tests cover creating and finding keys,
 * reading values back through a second instance, values whose stored type does not match the read,
 * and key paths that would reach outside the root.
 */
#include "platform/posix/QtRegistry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace vantro {
namespace {

class QtRegistryTest : public testing::Test
{
protected:
    QTemporaryDir outer;
    // The config folder is not created here; the registry creates it on the first write, which the
    // last test relies on staying absent after refused calls.
    QString root = outer.filePath("config");
    // Members are built in declaration order, so root exists as a string before registry is given
    // it.
    QtRegistry registry{root};
    const std::string key = "\\Software\\Tessoral\\Show.scr";
};

TEST_F(QtRegistryTest, KeepsEachKeyInAnIniFileUnderTheRoot)
{
    EXPECT_FALSE(registry.KeyExists(key));
    ASSERT_TRUE(registry.CreateKey(key));
    EXPECT_TRUE(registry.KeyExists(key));
    EXPECT_TRUE(registry.KeyExists("Software/Tessoral/Show.scr")) << "either separator";
    EXPECT_TRUE(QFileInfo(root + "/Tessoral/Show.scr.conf").isFile());
    // An existing key with an absent value reports Missing, not WrongType.
    EXPECT_EQ(registry.ReadInteger(key, "ImageSize").status, RegistryStatus::Missing);
}

TEST_F(QtRegistryTest, ReadsBackWhatItWrote)
{
    ASSERT_TRUE(registry.WriteInteger(key, "ImageInterval", 12));
    ASSERT_TRUE(registry.WriteInteger(key, "Colour", -1));
    // An empty name addresses the key's default value.
    ASSERT_TRUE(registry.WriteString(key, "", "/opt/qorvex/Maker"));
    ASSERT_TRUE(registry.WriteString(key, "List", "a, b"));

    // A second instance has nothing cached, so these reads come from the file on disk.
    const QtRegistry again(root);
    EXPECT_EQ(again.ReadInteger(key, "ImageInterval").value, 12);
    EXPECT_EQ(again.ReadInteger(key, "Colour").value, -1);
    EXPECT_EQ(again.ReadString(key, "").value, "/opt/qorvex/Maker");
    EXPECT_EQ(again.ReadString(key, "List").value, "a, b");
}

TEST_F(QtRegistryTest, AValueOfAnotherTypeIsReportedAsSuch)
{
    ASSERT_TRUE(QDir().mkpath(root + "/Tessoral"));
    QFile file(root + "/Tessoral/Show.scr.conf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written by hand, as QSettings reads an unquoted comma as a list of strings, unlike the
    // quoted "a, b" WriteString stores.
    file.write("[General]\nText=hello\nList=a, b\nBig=4294967295\nHuge=99999999999\n");
    file.close();

    EXPECT_EQ(registry.ReadInteger(key, "Text").status, RegistryStatus::WrongType);
    EXPECT_EQ(registry.ReadString(key, "List").status, RegistryStatus::WrongType);
    // 4294967295 is 2^32 - 1, so read as a signed 32-bit value it is -1.
    EXPECT_EQ(registry.ReadInteger(key, "Big").value, -1) << "a 32-bit word read back signed";
    // 99999999999 needs more than 32 bits and so is not an integer of the registry.
    EXPECT_EQ(registry.ReadInteger(key, "Huge").status, RegistryStatus::WrongType);
    EXPECT_EQ(registry.ReadString(key, "Text").value, "hello");
}

TEST_F(QtRegistryTest, AKeyPathCannotLeaveTheRoot)
{
    // A path climbing out with .., a bare .., \Software with no key below it, and an empty path.
    for (const char* path : {"\\Software\\..\\..\\escape", "..", "\\Software", ""}) {
        EXPECT_FALSE(registry.CreateKey(path)) << path;
        EXPECT_FALSE(registry.WriteInteger(path, "x", 1)) << path;
        EXPECT_FALSE(registry.KeyExists(path)) << path;
    }
    // The temporary folder must stay empty: not even the config root is made.
    EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{})
        << "nothing made beside or above the root";
}

} // namespace
} // namespace vantro
