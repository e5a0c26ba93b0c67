/*
 * Turns a saver file into an editable SaverDocument. ReadSaverSettings finds the settings file:
 * unpacked from a package at the file's tail, the file itself when its head reads as settings, or
 * NAME.002 beside it. OpenSaver then uses SectionReader to turn "Pictures" and "Music" entries
 * into items (blobs, disk files or live folders), derives the caption mode, picks up the splash
 * and read-me, and gathers unclaimed blobs and foreign sections as carried data. The document is
 * marked saved only after all of this.
 */
#include "builder/SaverReader.h"

#include "builder/PrivateFolder.h"
#include "builder/SaverEntries.h"
#include "builder/SettingsCheck.h"
#include "package/AsciiCase.h"
#include "package/FileNameChecks.h"
#include "package/LiveSettings.h"
#include "package/PathResolver.h"
#include "package/PendingFile.h"
#include "package/SaverFile.h"
#include "package/SaverPackage.h"
#include "package/SettingValues.h"
#include "package/StartupPaths.h"
#include "package/TextFile.h"
#include "package/WorkFolder.h"
#include "package/ZipArchive.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace vantro {

namespace {

// Enough of a file to tell a settings file from anything else.
constexpr std::uint64_t kSniffLength = 65536;

// The sections the document itself writes; every other one is carried.
constexpr std::string_view kOwnSections[] = {"Set",   "Caption", "captions", "Pictures",
                                             "Music", "zippos",  "notzip",   kLiveSection};

std::string FolderOf(const std::string& path)
{
    const std::string_view folder = FolderPart(path);
    // A bare file name yields "./", so names can still be appended to the result.
    return folder.empty() ? std::string("./") : std::string(folder);
}

IniDocument UnpackSettings(const PackageTail& package, const std::string& path)
{
    // Both checks run before anything is written to disk.
    if (!IsPlainFileName(package.settingsName) || package.archive.empty())
        throw std::runtime_error("the package of " + path + " is damaged: it names no settings file");
    PrivateFolder unpacked;
    {
        // The archive is committed as settings.zip inside its own scope, before extraction reads
        // it.
        PendingFile archive(unpacked.Path());
        archive.Write(package.archive);
        archive.Commit("settings.zip");
    }
    const std::string members = unpacked.Path() + "/members";
    PrivateFolder::MakeFolder(members);
    try {
        ExtractZipArchive(unpacked.Path() + "/settings.zip", members);
    } catch (const std::exception&) {
        throw std::runtime_error("the package of " + path +
                                 " is damaged: its settings archive cannot be read");
    }
    IniDocument file;
    // A true result from Load is taken as failure here.
    if (file.Load(members + "/" + package.settingsName))
        throw std::runtime_error("the package of " + path + " holds no settings file " +
                                 package.settingsName);
    return file;
}

// Reads one media section into the document's lists: entries whose file or
// blob is found become items, the others stay as carried lines.
struct SectionReader
{
    // file and saverPath are references, so what they refer to must outlive the reader.
    const IniDocument& file;
    bool fromPackage;
    const std::string& saverPath;
    std::uint64_t saverSize;
    // Only used for entries of a saver without a package.
    std::string folder;
    // Lower-cased file-name parts of blobs already claimed by an entry; OpenSaver carries only the
    // rest.
    std::set<std::string> usedBlobs;
    std::vector<CarriedLine> carried;

    std::optional<MediaSource> Find(const std::string& entry)
    {
        if (!IsFileEntry(entry))
            return std::nullopt;
        // A package entry is looked up only by its offsets, never on disk, and a plain saver's
        // entry only on disk.
        if (fromPackage) {
            auto blob = BlobOfEntry(file, saverPath, saverSize, entry);
            if (blob)
                usedBlobs.insert(AsciiLower(FileNamePart(entry)));
            return blob;
        }
        if (auto path = FileOfEntry(entry, folder))
            return MediaSource::File(*path);
        return std::nullopt;
    }

    // A live folder: an entry that ends with a folder separator and names a
    // folder of this system by its full path, found or not (it may be on
    // the machine the saver runs on only).
    static std::optional<MediaSource> LiveFolder(std::string entry)
    {
        if (entry.empty() || (entry.back() != '/' && entry.back() != '\\'))
            return std::nullopt;
        RestoreEquals(entry);
        const std::optional<std::string> path = LocalPath(entry);
        // Only absolute or "~/" paths qualify; a relative folder entry falls to Find, which
        // rejects it as no file, so it is carried.
        if (!path || (path->front() != '/' && path->rfind("~/", 0) != 0))
            return std::nullopt;
        return MediaSource::Folder(*path);
    }

    template <class Add> void Read(std::string_view section, Add add, bool folders = false)
    {
        for (const std::string& entry : file.SectionKeys(section)) {
            if (entry.empty())
                continue;
            // The enabled flag defaults to true when the value is missing.
            const bool enabled = file.ReadBool(section, entry, true);
            // Live folders are tried first, and only when folders is set, which only "Pictures"
            // does.
            if (auto liveFolder = folders ? LiveFolder(entry) : std::nullopt)
                add(*liveFolder, enabled);
            else if (auto source = Find(entry))
                add(*source, enabled);
            else
                carried.push_back({std::string(section), entry, file.ReadString(section, entry, "")});
        }
    }
};

CaptionSource CaptionsOf(const SettingsRecord& settings, bool anyKeyed)
{
    // Captions hidden by the settings win; otherwise one keyed caption makes them per picture,
    // else pictures show file names.
    if (!CaptionsShown(settings))
        return CaptionSource::None;
    return anyKeyed ? CaptionSource::PerPicture : CaptionSource::FileName;
}

} // namespace

IniDocument ReadSaverSettings(const std::string& path, bool& fromPackage)
{
    SaverFile saver;
    if (!saver.Open(path))
        throw std::runtime_error("cannot open " + path);
    // The package's archive is a view into these bytes: they outlive it.
    const std::string tail = saver.ReadTail(kPackageSearchLength);
    // Only the last kPackageSearchLength bytes are searched for a package.
    const PackageTail package = FindPackage(tail);
    fromPackage = package.found;
    if (package.found)
        return UnpackSettings(package, path);

    std::string start;
    {
        std::ifstream head(path, std::ios::binary);
        start.resize(kSniffLength);
        head.read(start.data(), std::streamsize(start.size()));
        // gcount trims the buffer, so a file shorter than 64 KiB is judged by its real bytes.
        start.resize(std::size_t(head.gcount()));
    }
    IniDocument file;
    // An empty reason means the head looks like settings, so the file itself is loaded.
    if (NotSettingsReason(start).empty()) {
        file.Load(path);
        return file;
    }
    // An engine without a package runs from NAME.002 beside it.
    const std::string beside = FolderOf(path) + SaverNameFromPath(path) + ".002";
    if (file.Load(beside))
        throw std::runtime_error(path + " holds no saver package, and there is no settings file " + beside);
    return file;
}

SaverDocument OpenSaver(const std::string& path)
{
    bool fromPackage = false;
    const IniDocument file = ReadSaverSettings(path, fromPackage);
    // Reopened only for its size, which bounds every blob's end offset.
    SaverFile saver;
    saver.Open(path);
    SectionReader reader{
        file, fromPackage, path, saver.Size(), FolderOf(fromPackage ? path : file.FileName()), {}, {}};

    SettingsRecord settings;
    // Settings are read into a record first, then copied into the document in one change.
    ReadSettings(settings, file, std::string());
    SaverDocument document;
    document.ChangeSettings([&](SettingsRecord& record) { record = settings; });

    // The engine looks a caption up by the name the file has when shown.
    std::vector<std::optional<std::string>> keyedCaptions;
    // Pictures are held back because the caption mode depends on all of them.
    std::vector<DocumentPicture> pictures;
    reader.Read(
        "Pictures",
        [&](const MediaSource& source, bool enabled) {
            const std::string name = source.FileName();
            // Folders never get keyed captions; the key is the file name the source shows.
            keyedCaptions.push_back(!source.IsFolder() && file.HasKey("captions", name)
                                        ? std::optional(file.ReadString("captions", name, ""))
                                        : std::nullopt);
            pictures.push_back(DocumentPicture{source, {}, enabled});
        },
        true);
    const bool anyKeyed = std::any_of(keyedCaptions.begin(), keyedCaptions.end(),
                                      [](const auto& caption) { return caption.has_value(); });
    CaptionSource captions = CaptionsOf(settings, anyKeyed);
    // Dates asked for by the day each photo was taken are read again when built.
    if (captions != CaptionSource::None &&
        file.ReadString(kLiveSection, kLiveCaptionsKey, "") == kLiveCaptionsByDate)
        captions = CaptionSource::PhotoDate;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // A picture without its own caption shows its name: kept as its text.
        if (keyedCaptions[i])
            pictures[i].caption = *keyedCaptions[i];
        else if (captions == CaptionSource::PerPicture && !pictures[i].source.IsFolder())
            pictures[i].caption = SaverNameFromPath(pictures[i].source.FileName());
        document.InsertPicture(i, std::move(pictures[i]));
    }
    document.SetCaptions(captions);

    reader.Read("Music", [&](const MediaSource& source, bool enabled) {
        document.AddTrack(source);
        document.SetTrackEnabled(document.Music().size() - 1, enabled);
    });
    // The splash resolves like any entry, so a package's splash comes from its blobs and is marked
    // used.
    if (settings.ShowSplash)
        if (auto splash = reader.Find(settings.SplashImage))
            document.SetSplash(*splash);
    if (fromPackage)
        if (auto readme = reader.Find("readme.txt")) {
            std::string text;
            ReadFileBytes(document.LocalPath(*readme), text);
            document.SetReadme(text);
        }

    std::vector<MediaSource> blobs;
    // Each KEY_1 not yet claimed becomes a carried blob, and the insert also marks it, so keys
    // differing only in case yield one blob.
    for (const std::string& key : file.SectionKeys("zippos")) {
        // The size test keeps compare within the key.
        if (key.size() < 2 || key.compare(key.size() - 2, 2, "_1") != 0)
            continue;
        const std::string name = key.substr(0, key.size() - 2);
        if (reader.usedBlobs.insert(AsciiLower(name)).second)
            if (auto blob = BlobOfEntry(file, path, saver.Size(), name))
                blobs.push_back(*blob);
    }
    std::set<std::string> sections;
    // Own sections are preloaded lower-cased, so the insert below rejects them and repeats
    // differing only in case.
    for (const std::string_view own : kOwnSections)
        sections.insert(AsciiLower(own));
    for (const std::string& section : file.SectionNames()) {
        if (!sections.insert(AsciiLower(section)).second)
            continue;
        for (const std::string& key : file.SectionKeys(section))
            if (!key.empty())
                reader.carried.push_back({section, key, file.ReadString(section, key, "")});
    }
    document.SetCarried(std::move(reader.carried), std::move(blobs));
    // Marked last, so the changes made while loading do not count as unsaved edits.
    document.MarkSaved();
    return document;
}

} // namespace vantro
