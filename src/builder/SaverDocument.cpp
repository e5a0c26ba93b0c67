/*
 * Holds a saver being edited and tells listeners of each change. Each mutator edits one list or
 * the settings, then calls Changed with the kind of change and a ListEdit naming the rows touched.
 * Changed marks the document modified and calls every listener with lastListEdit_ set to that
 * edit. The BlobCache is held through a shared_ptr, so snapshots use the same blobs already read
 * out.
 */
#include "builder/SaverDocument.h"

#include "builder/BlobCache.h"
#include "package/SettingValues.h"

#include <cassert>

namespace vantro {

namespace {

// Captions near the bottom of the screen, large enough to read from a chair.
constexpr std::uint8_t kShownCaptionPosition = Stored(CaptionPosition::ScreenBottom);
constexpr std::int32_t kReadableFontSize = 20;

// The item is taken out first and then inserted, so to is its index in the final list: moving 0 to
// 2 turns [a,b,c] into [b,c,a].
template <class T> void Move(std::vector<T>& list, std::size_t from, std::size_t to)
{
    assert(from < list.size() && to < list.size() && "a moved item stays in the list");
    T item = std::move(list[from]);
    list.erase(list.begin() + std::ptrdiff_t(from));
    list.insert(list.begin() + std::ptrdiff_t(to), std::move(item));
}

} // namespace

EffectSet AllStyles()
{
    EffectSet styles;
    // Styles are numbered from 1, so position 0 stays clear.
    for (std::size_t style = 1; style <= 150; ++style)
        styles.set(style);
    return styles;
}

// Each new document gets its own cache; only Snapshot shares one.
SaverDocument::SaverDocument() : cache_(std::make_shared<BlobCache>())
{
    settings_.useeffects = AllStyles();
    settings_.Position = kShownCaptionPosition;
    settings_.FontName = "DejaVu Sans";
    settings_.FontSize = kReadableFontSize;
}

SaverDocument::~SaverDocument() = default;
SaverDocument::SaverDocument(SaverDocument&&) noexcept = default;
SaverDocument& SaverDocument::operator=(SaverDocument&&) noexcept = default;

SaverDocument SaverDocument::Snapshot() const
{
    // The copy starts as a new document, so it has no listeners, a listener id of 0 and a reset
    // last edit; its own fresh cache is replaced by the shared one below.
    SaverDocument copy;
    copy.pictures_ = pictures_;
    copy.music_ = music_;
    copy.settings_ = settings_;
    copy.captions_ = captions_;
    copy.splash_ = splash_;
    copy.readme_ = readme_;
    copy.carriedLines_ = carriedLines_;
    copy.carriedBlobs_ = carriedBlobs_;
    copy.modified_ = modified_;
    copy.cache_ = cache_;
    return copy;
}

void SaverDocument::AddPicture(const MediaSource& source, std::string caption)
{
    // Goes through InsertPicture, so one path sends the Inserted edit; a new picture starts
    // enabled.
    InsertPicture(pictures_.size(), DocumentPicture{source, std::move(caption), true});
}

void SaverDocument::InsertPicture(std::size_t at, DocumentPicture picture)
{
    std::vector<DocumentPicture> one;
    one.push_back(std::move(picture));
    InsertPictures(at, std::move(one));
}

void SaverDocument::InsertPictures(std::size_t at, std::vector<DocumentPicture> pictures)
{
    assert(at <= pictures_.size() && "pictures are inserted within the list or at its end");
    // An empty insert returns before Changed, so it neither tells listeners nor marks the document
    // modified.
    if (pictures.empty())
        return;
    const std::size_t count = pictures.size();
    pictures_.insert(pictures_.begin() + std::ptrdiff_t(at), std::make_move_iterator(pictures.begin()),
                     std::make_move_iterator(pictures.end()));
    // One Inserted edit covers all count rows starting at at.
    Changed(Change::Pictures, {ListEdit::Kind::Inserted, at, count});
}

void SaverDocument::RemovePicture(std::size_t index)
{
    assert(index < pictures_.size() && "a removed picture is in the list");
    pictures_.erase(pictures_.begin() + std::ptrdiff_t(index));
    Changed(Change::Pictures, {ListEdit::Kind::Removed, index, 1});
}

void SaverDocument::SetPictures(std::vector<DocumentPicture> pictures)
{
    // Worked out before the move, while the old size is still known: 5 rows replaced by 5 give
    // Changed over rows 0 to 4; 5 replaced by 3 give Reset.
    const ListEdit edit = Replaced(pictures_.size(), pictures.size());
    pictures_ = std::move(pictures);
    Changed(Change::Pictures, edit);
}

void SaverDocument::MovePicture(std::size_t from, std::size_t to)
{
    Move(pictures_, from, to);
    Changed(Change::Pictures, {ListEdit::Kind::Moved, from, 1, to});
}

void SaverDocument::SetCaption(std::size_t index, std::string caption)
{
    // at throws std::out_of_range for a bad index before anything changes or anyone is told.
    pictures_.at(index).caption = std::move(caption);
    Changed(Change::Pictures, {ListEdit::Kind::Changed, index, 1});
}

void SaverDocument::SetPictureEnabled(std::size_t index, bool enabled)
{
    pictures_.at(index).enabled = enabled;
    Changed(Change::Pictures, {ListEdit::Kind::Changed, index, 1});
}

void SaverDocument::AddTrack(const MediaSource& source)
{
    music_.push_back(DocumentTrack{source, true});
    // The new track's row is the last one, size minus one.
    Changed(Change::Music, {ListEdit::Kind::Inserted, music_.size() - 1, 1});
}

void SaverDocument::RemoveTrack(std::size_t index)
{
    assert(index < music_.size() && "a removed track is in the list");
    music_.erase(music_.begin() + std::ptrdiff_t(index));
    Changed(Change::Music, {ListEdit::Kind::Removed, index, 1});
}

void SaverDocument::MoveTrack(std::size_t from, std::size_t to)
{
    Move(music_, from, to);
    Changed(Change::Music, {ListEdit::Kind::Moved, from, 1, to});
}

void SaverDocument::SetTrackEnabled(std::size_t index, bool enabled)
{
    music_.at(index).enabled = enabled;
    Changed(Change::Music, {ListEdit::Kind::Changed, index, 1});
}

void SaverDocument::SetMusic(std::vector<DocumentTrack> music)
{
    const ListEdit edit = Replaced(music_.size(), music.size());
    music_ = std::move(music);
    Changed(Change::Music, edit);
}

ListEdit SaverDocument::Replaced(std::size_t size, std::size_t newSize)
{
    if (size == newSize)
        return {ListEdit::Kind::Changed, 0, size};
    // A default ListEdit is Reset with every field 0.
    return {};
}

void SaverDocument::ChangeSettings(const std::function<void(SettingsRecord&)>& edit)
{
    edit(settings_);
    // Listeners are told even when the edit changed nothing; a settings change carries no rows.
    Changed(Change::Settings);
}

void SaverDocument::SetCaptions(CaptionSource source)
{
    captions_ = source;
    // Choosing any source clears ForceHide and moves a position that IsCaptionPlace rejects to the
    // bottom of the screen; choosing None leaves both settings as they are.
    if (source != CaptionSource::None) {
        settings_.ForceHide = false;
        if (!IsCaptionPlace(settings_.Position))
            settings_.Position = kShownCaptionPosition;
    }
    Changed(Change::Settings);
}

void SaverDocument::SetSplash(std::optional<MediaSource> splash)
{
    splash_ = std::move(splash);
    // Removing the splash also clears ShowSplash and SplashImage; setting a splash does not touch
    // them.
    if (!splash_) {
        settings_.ShowSplash = false;
        settings_.SplashImage.clear();
    }
    Changed(Change::Settings);
}

void SaverDocument::SetReadme(std::string text)
{
    readme_ = std::move(text);
    Changed(Change::Settings);
}

DocumentSettings SaverDocument::AllSettings() const
{
    return {settings_, captions_, splash_, readme_};
}

void SaverDocument::SetAllSettings(DocumentSettings all)
{
    // All four parts are replaced, then listeners are told once.
    settings_ = std::move(all.settings);
    captions_ = all.captions;
    splash_ = std::move(all.splash);
    readme_ = std::move(all.readme);
    Changed(Change::Settings);
}

void SaverDocument::SetCarried(std::vector<CarriedLine> lines, std::vector<MediaSource> blobs)
{
    // Tells no listener and leaves the modified flag as it is.
    carriedLines_ = std::move(lines);
    carriedBlobs_ = std::move(blobs);
}

int SaverDocument::AddListener(Listener listener)
{
    // Ids start at 0 and only grow, so a removed id is never handed out again.
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void SaverDocument::RemoveListener(int id)
{
    // Erasing an unknown id does nothing.
    listeners_.erase(id);
}

std::string SaverDocument::LocalPath(const MediaSource& source) const
{
    // A file or a live folder is returned as its own path, a folder with its trailing '/'.
    return source.IsBlob() ? cache_->PathOf(source) : source.path;
}

void SaverDocument::Changed(Change change, ListEdit edit)
{
    modified_ = true;
    // A listener may remove itself (or another) while being told, or change
    // the document again: each is told of this change's rows.
    const std::map<int, Listener> listeners = listeners_;
    for (const auto& [id, listener] : listeners) {
        // Set again before each listener, because a listener that changes the document runs
        // Changed again and overwrites it; each later listener still sees this change's rows.
        lastListEdit_ = edit;
        listener(change);
    }
}

} // namespace vantro
