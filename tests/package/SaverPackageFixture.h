#pragma once

#include "TestFiles.h"
#include "package/RunContext.h"
#include "platform/Registry.h"
#include "support/FakePlatform.h"
#include "support/FakeRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Fixtures shared by the tests of the saver package, work folder, catalogue
// and resolver: a private folder tree, fakes of the platform and registry, and
// savers built byte by byte.
namespace vantro::packagetest {

using test::ReadBytes;
using test::ScratchFolder;
using test::Snapshot;
using test::WriteBytes;

// path, after making the folders it lies in.
std::string Made(const std::string& path);
bool Exists(const std::string& path);
// The names directly in a folder, sorted.
std::vector<std::string> FolderNames(const std::string& folder);

// A ZIP archive made with libzip itself, member names taken as given (hostile
// ones included), each member deflated.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& members);

using test::FakePlatform;

using test::FakeRegistry;

// A saver put together the way the building tool does it.
class SaverBytes
{
public:
    explicit SaverBytes(std::string engine = std::string(1000, 'E')) : bytes_(std::move(engine)) {}

    // Appends a blob and records its place under key ("notzip" 1 when raw).
    void AddBlob(const std::string& key, const std::string& content, bool raw);
    // Appends raw bytes that are no blob.
    void Append(const std::string& bytes) { bytes_ += bytes; }
    // Lines added to the "zippos" / "notzip" sections as they are.
    std::string zippos;
    std::string notzip;
    // The rest of the settings file.
    std::string settings;

    std::size_t Size() const { return bytes_.size(); }
    // The settings file with the blob index.
    std::string SettingsText() const;
    // The saver with its package: marker, name, "**", the archive given or,
    // by default, a ZIP holding the settings file under that name.
    std::string Finish(const std::string& settingsName) const;
    std::string Finish(const std::string& settingsName, const std::string& archive) const;

private:
    std::string bytes_;
};

// A fresh run context for each test, and a tree laid out: the saver in app/, the private
// temporary folder temp/ (the work folder is temp/Qorvex/), the system folder
// system/, the building tool's folder builder/.
class StartupTest : public testing::Test
{
protected:
    StartupTest();

    // Writes the saver file as app/name and makes it the running program.
    std::string InstallSaver(const std::string& bytes, const std::string& name = "Show.scr");
    // The start-up sequence up to the catalogue, as the engine runs it.
    void StartUp();

    RunContext context;
    ScratchFolder tree;
    FakePlatform platform;
    FakeRegistry registry;
    std::string appFolder;     // ends with '/'
    std::string tempFolder;    // ends with '/'
    std::string builderFolder; // ends with '/'
};

} // namespace vantro::packagetest
