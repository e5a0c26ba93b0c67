/*
 * Provides the helpers the package tests share: making folders, checking whether a path exists
 * without following links, listing a folder's names, building ZIP archives in memory with libzip,
 * and assembling saver bytes the way the building tool lays them out. A saver is made by calling
 * AddBlob for each blob, then Finish, which puts the marker, the settings name, "**" and the
 * archive after the engine and blobs. StartupTest lays out its folder tree under one scratch
 * folder, points the fake platform and registry at it, and StartUp runs the start-up steps on the
 * shared context.
 */
#include "SaverPackageFixture.h"

#include "package/MediaCatalogue.h"
#include "package/RunContext.h"
#include "package/SaverPackage.h"
#include "package/SaverSettings.h"
#include "package/StartupPaths.h"
#include "package/WorkFolder.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace vantro::packagetest {

std::string Made(const std::string& path)
{
    // For a path with a trailing slash the parent is the folder itself, so Made(tree / "source/")
    // creates source/. The path is returned unchanged so the call can initialise a member.
    fs::create_directories(fs::path(path).parent_path());
    return path;
}

bool Exists(const std::string& path)
{
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link still counts as existing; any error
    // leaves the status unknown, and exists then gives false.
    return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    // Throws if the folder is missing. The iteration order is unspecified, hence the sort.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& members)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer that receives the archive when it is closed.
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("libzip cannot make an archive");
    // Takes an extra reference so that zip_close does not free the buffer and the finished bytes
    // can still be read back.
    zip_source_keep(buffer);
    for (const auto& [name, data] : members) {
        // With freep 0 the source points at data without owning it, so members must outlive
        // zip_close below, as the const reference guarantees.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_RAW) < 0)
            throw std::runtime_error("libzip refuses the member " + name);
    }
    // The archive is written into buffer only now.
    if (zip_close(archive) != 0)
        throw std::runtime_error("libzip cannot write the archive");
    // Reads the whole buffer back: seeking to the end gives the size, then the read starts again
    // from offset 0.
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    std::string bytes(std::size_t(zip_source_tell(buffer)), '\0');
    zip_source_seek(buffer, 0, SEEK_SET);
    zip_source_read(buffer, bytes.data(), bytes.size());
    zip_source_close(buffer);
    // Drops the reference taken by zip_source_keep.
    zip_source_free(buffer);
    return bytes;
}

void SaverBytes::AddBlob(const std::string& key, const std::string& content, bool raw)
{
    // Offsets are absolute positions in the saver, with an exclusive end. With the default
    // 1000-byte engine, a first 7-byte blob records key_1=1000 and key_2=1007.
    const std::size_t start = bytes_.size();
    bytes_ += content;
    zippos +=
        key + "_1=" + std::to_string(start) + "\r\n" + key + "_2=" + std::to_string(bytes_.size()) + "\r\n";
    notzip += key + "=" + (raw ? "1" : "0") + "\r\n";
}

std::string SaverBytes::SettingsText() const
{
    // The settings text is expected to end with a line break, so the blank line separates it from
    // the index sections.
    return settings + "\r\n[zippos]\r\n" + zippos + "[notzip]\r\n" + notzip;
}

std::string SaverBytes::Finish(const std::string& settingsName) const
{
    return Finish(settingsName, Zip({{settingsName, SettingsText()}}));
}

std::string SaverBytes::Finish(const std::string& settingsName, const std::string& archive) const
{
    // Layout: engine and blobs, then "#qorvex#", the settings name, "**" and the archive.
    return bytes_ + "#qorvex#" + settingsName + "**" + archive;
}

StartupTest::StartupTest()
{
    // All three folders end with '/', which the tests rely on when they join names to them.
    appFolder = tree.Path().string() + "/app/";
    tempFolder = tree.Path().string() + "/temp/";
    builderFolder = tree.Path().string() + "/builder/";
    for (const std::string& folder :
         {appFolder, tempFolder, builderFolder, tree.Path().string() + "/system/"})
        fs::create_directories(folder);
    platform.tempFolder = tempFolder;
    platform.systemFolder = tree.Path().string() + "/system/";
    platform.executablePath = appFolder + "Show.scr";
    // The building tool's folder comes from its registry key, not from /opt.
    registry.keys["\\Software\\Tessoral\\VantroPro"][""] = {false, tree.Path().string() + "/builder", 0};
}

std::string StartupTest::InstallSaver(const std::string& bytes, const std::string& name)
{
    // Each call replaces the running program, so one test can install several savers in turn.
    platform.executablePath = appFolder + name;
    WriteBytes(platform.executablePath, bytes);
    return platform.executablePath;
}

void StartupTest::StartUp()
{
    // The steps share one context in the engine's order, and later steps read what earlier ones
    // stored there.
    PrepareWorkFolder(context, platform);
    OpenSaverPackage(context, platform);
    PrepareStartupPaths(context, platform, registry);
    ReadSettings(context);
    BuildMediaCatalogue(context);
}

} // namespace vantro::packagetest
