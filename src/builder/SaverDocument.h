#pragma once

#include "builder/MediaSource.h"
#include "package/SaverSettings.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantro {

class BlobCache;

// Where the caption of each picture comes from.
enum class CaptionSource {
    None,       // no captions
    PerPicture, // each picture's own text
    FileName,   // the file name without its extension
    PhotoDate,  // the day the photo was taken, from its Exif block, read when the saver is built
};

struct DocumentPicture
{
    MediaSource source;
    // Shown with CaptionSource::PerPicture.
    std::string caption;
    bool enabled = true;
};

struct DocumentTrack
{
    MediaSource source;
    bool enabled = true;
};

// How a list of the document (pictures or music) changed: rows inserted,
// removed, moved one place to another, or changed in place; Reset when the
// whole list was replaced.
struct ListEdit
{
    enum class Kind { Reset, Inserted, Removed, Moved, Changed };
    Kind kind = Kind::Reset;
    std::size_t first = 0;
    std::size_t count = 0;
    // Moved: where the row ends up.
    std::size_t to = 0;
};

// The parts of a document that are not lists, as one value: kept to be put
// back when an edit is undone.
struct DocumentSettings
{
    SettingsRecord settings;
    CaptionSource captions = CaptionSource::None;
    std::optional<MediaSource> splash;
    std::string readme;
};

// A line of the settings file that the document keeps without showing it:
// per-picture style lists, the flash, video and web lists, resource entries.
struct CarriedLine
{
    std::string section;
    std::string key;
    std::string value;
};

// A saver being made or edited: its pictures, music and settings. The builder
// window and `vantro-tool make` both work on it; BuildSaver (SaverWriter.h)
// turns it into a saver file and OpenSaver (SaverReader.h) reads one back.
// Every change is told to the listeners, so that a window can follow the
// document it shows. Not thread-safe, except LocalPath (also of snapshots).
class SaverDocument
{
public:
    enum class Change {
        Pictures,
        Music,
        Settings,
    };
    using Listener = std::function<void(Change)>;

    // A new saver: the engine's defaults, except all 150 styles, captions
    // (once chosen) near the bottom of the screen in a readable size.
    SaverDocument();
    ~SaverDocument();
    SaverDocument(SaverDocument&&) noexcept;
    SaverDocument& operator=(SaverDocument&&) noexcept;

    // The document as it is now, for work on another thread while this one
    // goes on changing: no listeners, the blobs read out shared.
    SaverDocument Snapshot() const;

    const std::vector<DocumentPicture>& Pictures() const { return pictures_; }
    void AddPicture(const MediaSource& source, std::string caption = {});
    void InsertPicture(std::size_t at, DocumentPicture picture);
    // Inserts all of them as one change.
    void InsertPictures(std::size_t at, std::vector<DocumentPicture> pictures);
    void RemovePicture(std::size_t index);
    // Replaces the whole list, as one change.
    void SetPictures(std::vector<DocumentPicture> pictures);
    // Moves one picture so that it ends up at index to.
    void MovePicture(std::size_t from, std::size_t to);
    void SetCaption(std::size_t index, std::string caption);
    void SetPictureEnabled(std::size_t index, bool enabled);

    const std::vector<DocumentTrack>& Music() const { return music_; }
    void AddTrack(const MediaSource& source);
    void RemoveTrack(std::size_t index);
    void MoveTrack(std::size_t from, std::size_t to);
    void SetTrackEnabled(std::size_t index, bool enabled);
    void SetMusic(std::vector<DocumentTrack> music);

    // Every setting the engine knows: title (ScrName), Author, Website,
    // ScrEmail, ImageInterval, EffectSpeed2, ImageSequence, ImageSize,
    // BackgroundColor, useeffects, the caption's font and Position, the exit
    // conditions, NoUserSetting... ForceHide, ShowSplash and SplashImage
    // follow Captions() and Splash() when the saver is built.
    const SettingsRecord& Settings() const { return settings_; }
    void ChangeSettings(const std::function<void(SettingsRecord&)>& edit);

    CaptionSource Captions() const { return captions_; }
    // Choosing captions when the position hides them puts them where they show.
    void SetCaptions(CaptionSource source);

    const std::optional<MediaSource>& Splash() const { return splash_; }
    void SetSplash(std::optional<MediaSource> splash);

    // The read-me text the settings dialog shows; empty for none.
    const std::string& Readme() const { return readme_; }
    void SetReadme(std::string text);

    // Settings, captions, splash and read-me together.
    DocumentSettings AllSettings() const;
    void SetAllSettings(DocumentSettings all);

    // What an opened saver held that the document does not show.
    const std::vector<CarriedLine>& CarriedLines() const { return carriedLines_; }
    const std::vector<MediaSource>& CarriedBlobs() const { return carriedBlobs_; }
    void SetCarried(std::vector<CarriedLine> lines, std::vector<MediaSource> blobs);

    // Listeners are called after each change; the id removes one.
    int AddListener(Listener listener);
    // While a listener is told of a change to the pictures or the music:
    // which rows changed.
    const ListEdit& LastListEdit() const { return lastListEdit_; }
    void RemoveListener(int id);

    // Changed since it was made, opened or last built.
    bool Modified() const { return modified_; }
    void MarkSaved() { modified_ = false; }

    // A file on disk with the source's bytes: the file itself, or the blob
    // read out of its saver into the document's private folder the first
    // time it is asked for (and kept there while the document lives). May be
    // called from any thread. Throws std::runtime_error when the blob cannot
    // be read.
    std::string LocalPath(const MediaSource& source) const;

private:
    void Changed(Change change, ListEdit edit = {});
    // The edit that tells a list of size rows that it was replaced by one of
    // newSize rows: changed in place where the size is kept.
    static ListEdit Replaced(std::size_t size, std::size_t newSize);

    std::vector<DocumentPicture> pictures_;
    std::vector<DocumentTrack> music_;
    SettingsRecord settings_;
    CaptionSource captions_ = CaptionSource::None;
    std::optional<MediaSource> splash_;
    std::string readme_;
    std::vector<CarriedLine> carriedLines_;
    std::vector<MediaSource> carriedBlobs_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 0;
    bool modified_ = false;
    ListEdit lastListEdit_;
    std::shared_ptr<BlobCache> cache_;
};

// The style set of "all styles": 1 to 150.
EffectSet AllStyles();

} // namespace vantro
