#include "builder/SaverDocument.h"

#include "builder/BlobCache.h"

#include <cassert>

namespace vantro {

namespace {

// Captions near the bottom of the screen, large enough to read from a chair.
constexpr std::uint8_t kShownCaptionPosition = 3;
constexpr std::int32_t kReadableFontSize = 20;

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
    for (std::size_t style = 1; style <= 150; ++style)
        styles.set(style);
    return styles;
}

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
    InsertPicture(pictures_.size(), DocumentPicture{source, std::move(caption), true});
}

void SaverDocument::InsertPicture(std::size_t at, DocumentPicture picture)
{
    assert(at <= pictures_.size() && "a picture is inserted within the list or at its end");
    pictures_.insert(pictures_.begin() + std::ptrdiff_t(at), std::move(picture));
    Changed(Change::Pictures);
}

void SaverDocument::RemovePicture(std::size_t index)
{
    assert(index < pictures_.size() && "a removed picture is in the list");
    pictures_.erase(pictures_.begin() + std::ptrdiff_t(index));
    Changed(Change::Pictures);
}

void SaverDocument::MovePicture(std::size_t from, std::size_t to)
{
    Move(pictures_, from, to);
    Changed(Change::Pictures);
}

void SaverDocument::SetCaption(std::size_t index, std::string caption)
{
    pictures_.at(index).caption = std::move(caption);
    Changed(Change::Pictures);
}

void SaverDocument::SetPictureEnabled(std::size_t index, bool enabled)
{
    pictures_.at(index).enabled = enabled;
    Changed(Change::Pictures);
}

void SaverDocument::AddTrack(const MediaSource& source)
{
    music_.push_back(DocumentTrack{source, true});
    Changed(Change::Music);
}

void SaverDocument::RemoveTrack(std::size_t index)
{
    assert(index < music_.size() && "a removed track is in the list");
    music_.erase(music_.begin() + std::ptrdiff_t(index));
    Changed(Change::Music);
}

void SaverDocument::MoveTrack(std::size_t from, std::size_t to)
{
    Move(music_, from, to);
    Changed(Change::Music);
}

void SaverDocument::SetTrackEnabled(std::size_t index, bool enabled)
{
    music_.at(index).enabled = enabled;
    Changed(Change::Music);
}

void SaverDocument::ChangeSettings(const std::function<void(SettingsRecord&)>& edit)
{
    edit(settings_);
    Changed(Change::Settings);
}

void SaverDocument::SetCaptions(CaptionSource source)
{
    captions_ = source;
    if (source != CaptionSource::None) {
        settings_.ForceHide = false;
        if (settings_.Position < 1 || settings_.Position > 5)
            settings_.Position = kShownCaptionPosition;
    }
    Changed(Change::Settings);
}

void SaverDocument::SetSplash(std::optional<MediaSource> splash)
{
    splash_ = std::move(splash);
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

void SaverDocument::SetCarried(std::vector<CarriedLine> lines, std::vector<MediaSource> blobs)
{
    carriedLines_ = std::move(lines);
    carriedBlobs_ = std::move(blobs);
}

int SaverDocument::AddListener(Listener listener)
{
    listeners_[nextListener_] = std::move(listener);
    return nextListener_++;
}

void SaverDocument::RemoveListener(int id)
{
    listeners_.erase(id);
}

std::string SaverDocument::LocalPath(const MediaSource& source) const
{
    return source.IsBlob() ? cache_->PathOf(source) : source.path;
}

void SaverDocument::Changed(Change change)
{
    modified_ = true;
    // A listener may remove itself (or another) while being told.
    const std::map<int, Listener> listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(change);
}

} // namespace vantro
