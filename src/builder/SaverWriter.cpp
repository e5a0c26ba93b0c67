#include "builder/SaverWriter.h"

#include "package/LiveSettings.h"

#include "builder/BlobNames.h"
#include "builder/PrivateFolder.h"
#include "builder/SaverDocument.h"
#include "package/FileNameChecks.h"
#include "package/PendingFile.h"
#include "package/SaverPacker.h"
#include "package/SettingFields.h"
#include "package/StartupPaths.h"
#include "picture/PhotoDate.h"

#include <stdexcept>
#include <sys/stat.h>

namespace vantro {

namespace {

// The settings dialog shows the read-me under this name.
constexpr const char* kReadmeName = "readme.txt";

// What goes into the saver: the pictures and tracks not left out (a left-out
// one is no part of the saver, neither its entry nor its bytes), the names
// the saver's files take in the package, and whether each picture's caption
// is keyed (not for a picture whose caption the engine finds itself).
struct Plan
{
    // The pictures packed as blobs; the live folders are not.
    std::vector<const DocumentPicture*> pictures;
    // The keys of the picture section, in the document's order: packed
    // pictures by their names, live folders by their paths.
    std::vector<std::string> pictureKeys;
    std::size_t folders = 0;
    std::vector<const DocumentTrack*> tracks;
    std::string settingsName;
    std::vector<std::string> pictureNames;
    std::vector<bool> captionKeyed;
    std::vector<std::string> trackNames;
    std::string splashName;
};

void RequireFile(const MediaSource& source)
{
    if (!source.IsBlob() && !RegularFileExists(source.path))
        throw std::runtime_error(source.path + ": no such file");
}

void RequireCarried(const MediaSource& source)
{
    const std::string problem = CarryProblem(source.FileName());
    if (!problem.empty())
        throw std::runtime_error("the file name '" + source.FileName() + "' (" + source.path +
                                 ") cannot be carried in a saver: " + problem + "; rename the file");
}

std::string SettingsNameFor(const std::string& outPath)
{
    const std::string name = SaverNameFromPath(outPath) + ".ini";
    return CarryProblem(name).empty() && name.find("**") == std::string::npos ? name : "saver.ini";
}

Plan MakePlan(const SaverDocument& document, const std::string& outPath)
{
    Plan plan;
    for (const DocumentPicture& picture : document.Pictures())
        if (picture.enabled && !picture.source.IsFolder())
            plan.pictures.push_back(&picture);
        else if (picture.enabled)
            ++plan.folders;
    for (const DocumentTrack& track : document.Music())
        if (track.enabled)
            plan.tracks.push_back(&track);
    if (plan.pictures.empty() && plan.folders == 0)
        throw std::runtime_error(document.Pictures().empty() ? "the saver has no pictures"
                                                             : "every picture of the saver is left out");
    plan.settingsName = SettingsNameFor(outPath);
    BlobNamer namer;
    namer.Reserve(plan.settingsName);
    // The engine's own folder inside the work folder.
    namer.Reserve("tmp");
    namer.Reserve(kReadmeName);
    // Blobs kept from an opened saver are named by what refers to them.
    for (const MediaSource& blob : document.CarriedBlobs())
        if (!namer.Reserve(blob.FileName()))
            throw std::runtime_error("two files of the saver are named '" + blob.FileName() + "'");

    const CaptionSource captions = document.Captions();
    for (const DocumentPicture* picture : plan.pictures) {
        RequireFile(picture->source);
        RequireCarried(picture->source);
        const std::string wanted = picture->source.FileName();
        // Texts typed for captions that are switched off are kept, unseen.
        const bool textKept = captions == CaptionSource::PerPicture ||
                              (captions == CaptionSource::None && !picture->caption.empty());
        if (textKept && picture->caption.find_first_of("\r\n") != std::string::npos)
            throw std::runtime_error("the caption of " + wanted +
                                     " holds a line break, which a caption cannot");
        // A caption key cannot hold "=": a picture whose caption needs one
        // (or which is renamed anyway) loses its "=".
        const bool keyed = textKept || captions == CaptionSource::PhotoDate;
        const bool renamed = !namer.Free(wanted);
        const std::string name = namer.Claim(wanted, keyed || renamed);
        plan.pictureNames.push_back(name);
        plan.captionKeyed.push_back(keyed || (captions == CaptionSource::FileName &&
                                              SaverNameFromPath(name) != SaverNameFromPath(wanted)));
    }
    std::size_t packed = 0;
    for (const DocumentPicture& picture : document.Pictures())
        if (picture.enabled)
            plan.pictureKeys.push_back(picture.source.IsFolder() ? picture.source.path
                                                                 : plan.pictureNames[packed++]);
    if (const auto& splash = document.Splash()) {
        RequireFile(*splash);
        RequireCarried(*splash);
        plan.splashName = namer.Claim(splash->FileName());
    }
    for (const DocumentTrack* track : plan.tracks) {
        RequireFile(track->source);
        RequireCarried(track->source);
        plan.trackNames.push_back(namer.Claim(track->source.FileName()));
    }
    return plan;
}

// Each planned picture's caption as the document gives it.
std::vector<std::string> CaptionTexts(const SaverDocument& document, const Plan& plan,
                                      const BuildProgress& progress)
{
    const auto& pictures = plan.pictures;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        switch (document.Captions()) {
        case CaptionSource::PerPicture:
        case CaptionSource::None:
            texts.push_back(pictures[i]->caption);
            break;
        case CaptionSource::FileName:
            texts.push_back(SaverNameFromPath(pictures[i]->source.FileName()));
            break;
        case CaptionSource::PhotoDate:
            texts.push_back(PhotoDate(document.LocalPath(pictures[i]->source)));
            if (progress && !progress(BuildStage::ReadingDates, i + 1, pictures.size()))
                throw WorkCancelled();
            break;
        }
    }
    return texts;
}

// Every key the engine reads, in the order of its record, then the media
// sections; saved at settingsPath.
void WriteSettingsFile(const SaverDocument& document, const Plan& plan,
                       const std::vector<std::string>& captions, const std::string& settingsPath)
{
    SettingsRecord settings = document.Settings();
    settings.ForceHide = document.Captions() == CaptionSource::None;
    if (document.Splash()) {
        settings.ShowSplash = true;
        settings.SplashImage = EncodeEntryName(plan.splashName);
    }
    IniDocument file;
    file.Load(settingsPath); // not there yet: an empty file that saves there
    for (const SettingField& field : SaverSettingFields()) {
        if (field.section.empty())
            continue;
        std::string value = FormatSettingValue(settings, field);
        // A style list counts only the items a comma follows.
        if (std::holds_alternative<EffectSet SettingsRecord::*>(field.member) && !value.empty())
            value += ',';
        file.WriteString(field.section, field.name, value);
    }
    for (std::size_t i = 0; i < plan.pictures.size(); ++i)
        if (plan.captionKeyed[i])
            file.WriteString("captions", plan.pictureNames[i], captions[i]);
    for (const std::string& key : plan.pictureKeys)
        file.WriteString("Pictures", EncodeEntryName(key), "1");
    // Pictures found in live folders have no keys: the show reads their dates.
    if (document.Captions() == CaptionSource::PhotoDate)
        file.WriteString(kLiveSection, kLiveCaptionsKey, kLiveCaptionsByDate);
    for (const std::string& name : plan.trackNames)
        file.WriteString("Music", EncodeEntryName(name), "1");
    for (const CarriedLine& line : document.CarriedLines())
        file.WriteString(line.section, line.key, line.value);
    // The engine's own writer has the last word on the keys it writes, and saves.
    WriteSettings(settings, file);
}

std::uint64_t FileSize(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 ? std::uint64_t(status.st_size) : 0;
}

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string CountsText(const BuildSummary& summary)
{
    std::string text = Counted(summary.pictures, "picture", "pictures");
    if (summary.folders > 0)
        text += ", " + Counted(summary.folders, "live folder", "live folders");
    return text + ", " + Counted(summary.tracks, "track", "tracks");
}

BuildSummary BuildSaver(const SaverDocument& document, const BuildRequest& request)
{
    const Plan plan = MakePlan(document, request.outPath);
    const std::vector<std::string> captions = CaptionTexts(document, plan, request.progress);

    PrivateFolder staging;
    const std::string settingsPath = staging.Path() + "/" + plan.settingsName;
    WriteSettingsFile(document, plan, captions, settingsPath);

    std::vector<PackBlob> blobs;
    for (std::size_t i = 0; i < plan.pictures.size(); ++i)
        blobs.push_back({document.LocalPath(plan.pictures[i]->source), true, plan.pictureNames[i]});
    if (const auto& splash = document.Splash())
        blobs.push_back({document.LocalPath(*splash), true, plan.splashName});
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
        blobs.push_back({document.LocalPath(plan.tracks[i]->source), true, plan.trackNames[i]});
    if (!document.Readme().empty()) {
        PendingFile readme(staging.Path());
        readme.Write(document.Readme());
        readme.Commit(kReadmeName);
        blobs.push_back({staging.Path() + "/" + kReadmeName, true, kReadmeName});
    }
    for (const MediaSource& blob : document.CarriedBlobs())
        blobs.push_back({document.LocalPath(blob), blob.raw, blob.FileName()});

    try {
        PackSaver(request.enginePath, settingsPath, blobs, request.outPath,
                  [&](std::size_t done, std::size_t total) {
                      return !request.progress || request.progress(BuildStage::Packing, done, total);
                  });
    } catch (const PackCancelled&) {
        throw WorkCancelled();
    }
    return BuildSummary{plan.pictures.size(), plan.tracks.size(), FileSize(request.outPath), plan.folders};
}

} // namespace vantro
