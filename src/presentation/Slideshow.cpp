#include "presentation/Slideshow.h"

#include "package/FileNameChecks.h"
#include "package/LiveSettings.h"
#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SettingValues.h"
#include "package/StartupPaths.h"
#include "package/WorkFolder.h"
#include "picture/PhotoDate.h"
#include "presentation/RestoredPicture.h"
#include "text/SettingText.h"
#include "transition/TransitionControl.h"

#include "transition/loading/LoaderPictureChecker.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QLayout>

#include <algorithm>
#include <climits>
#include <filesystem>

namespace vantro {

namespace {

constexpr int kFirstTickMs = 100;
// How often a show that has nothing on screen yet tries its next picture, at
// the most: a list of broken files must not keep the processor busy.
constexpr int kRetryMs = 1000;
// The copy of a picture found in a folder that is read when Qt cannot spell
// its name, in the work folder's subfolder of the engine's own files.
constexpr char kFoundPictureCopy[] = "/found-picture";
// How often it looks while its folders are walked and no picture is known
// yet: the first one found goes on screen at once.
constexpr int kWalkRetryMs = 50;
// Pictures removed since the walk found them are passed over, at most this
// many in one tick.
constexpr int kRemovedPassedOver = 64;

// Step (percent per frame) and Delay (ms per frame) for each transition speed
// of the settings; a higher speed number is a slower transition.
struct Speed
{
    std::uint16_t step;
    std::uint16_t delay;
};
constexpr Speed kSpeeds[] = {{10, 1}, {6, 20}, {4, 30}, {2, 30}, {1, 30}};

// The wait after a transition. A timer without a period never fires, so
// ImageInterval 0 (or less) ends the show after its first transition.
int IntervalMs(std::int32_t seconds)
{
    if (seconds <= 0)
        return 0;
    return static_cast<int>(std::min<std::int64_t>(std::int64_t(seconds) * 1000, INT_MAX));
}

bool HasFolderEntry(const std::vector<std::string>& pictures)
{
    return std::any_of(pictures.begin(), pictures.end(), [](const std::string& entry) {
        return !entry.empty() && (entry.back() == '/' || entry.back() == '\\');
    });
}

std::string HomeFolder()
{
    const QString home = QDir::homePath();
    return home.toStdString() + '/';
}

bool IsRegularFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string WithoutBrackets(std::string name)
{
    std::erase_if(name, [](char c) { return c == '[' || c == ']'; });
    return name;
}

} // namespace

Slideshow::Slideshow(const RunContext& context, QWidget& owner, bool preview)
    : context_(context), settings_(context.settings)
{
    try {
        auto* control = new TransitionControl(&owner);
        control_ = control;
        control->SetColor(kBlack);
        control->SetAutoSize(false);
        control->SetBgMode(BackgroundMode::None);
        control->SetCenter(true);
        control->SetStretch(false);
        control->SetStretchFine(false);
        // The control fills its owner: a layout keeps it at the owner's size
        // from now on, and it gets that size at once, before any layout pass.
        QLayout* layout = owner.layout();
        if (layout == nullptr) {
            layout = new QVBoxLayout(&owner);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        layout->addWidget(control);
        control->setGeometry(owner.rect());
        control->show();

        preview_ = preview;
        if (preview)
            loadOptions_.previewMode = true;
        ApplySettings();
        control->OnComplete = [this](TransitionControl*) { TransitionComplete(); };
        if (HasFolderEntry(settings_.Pictures)) {
            live_ = std::make_unique<LivePictures>(
                settings_.Pictures,
                [home = HomeFolder(), base = context_.exeFolder](const std::string& entry) {
                    return LiveFolderOf(entry, home, base);
                },
                [checker = LoaderPictureChecker()](std::string_view name) {
                    return checker.IsPictureName(std::string(name));
                });
        }
        currentFile_.clear();
        index_ = -1;
        timer_.setInterval(kFirstTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
        firstTick_ = true;
    } catch (...) {
        // The half-built slideshow is what the window gets.
    }
}

Slideshow::~Slideshow()
{
    // The control stays with its window; it must not call back into a slideshow
    // that is gone.
    if (control_)
        control_->OnComplete = nullptr;
}

void Slideshow::ApplySettings()
{
    const SettingsRecord& settings = settings_;
    TransitionControl& control = *control_;
    loadOptions_.imageSizeMode = settings.ImageSize;
    control.SetColor(settings.BackgroundColor);
    if (settings.EffectSpeed2 >= 1 && settings.EffectSpeed2 <= 5) {
        const Speed& speed = kSpeeds[settings.EffectSpeed2 - 1];
        control.SetStep(speed.step);
        control.SetDelay(speed.delay);
    }

    Caption& caption = loadOptions_.caption;
    caption.position = settings.Position;
    caption.x = settings.X;
    caption.y = settings.Y;
    QFont font(FromSettingText(settings.FontName));
    if (settings.FontSize > 0)
        font.setPointSize(settings.FontSize);
    font.setBold(settings.FontBold);
    font.setItalic(settings.FontItalic);
    font.setUnderline(settings.FontUnderline);
    font.setStrikeOut(settings.FontStrikeout);
    caption.font = font;
    caption.color = settings.FontColor;

    loadOptions_.backgroundKind = 0;
    const std::optional<std::string> background =
        preview_ || settings.Back_Mode_UseColor ? std::nullopt
                                                : ResolveMediaEntry(context_, settings.Back_Image_Filename);
    if (background) {
        try {
            PictureHolder backdrop;
            control.LoadPictureFile(backdrop, FromSettingText(*background));
            loadOptions_.backgroundPicture = backdrop.AsBitmap().Clone();
            loadOptions_.backgroundKind = settings.Back_Image_UseTiled ? 1 : 2;
        } catch (...) {
            loadOptions_.backgroundKind = 0;
        }
    }

    control.SetTransparentMode(settings.TransparentMode);
    control.SetTransparentColor(settings.TransparentModeColor);
}

void Slideshow::Tick()
{
    timer_.stop();
    timer_.setInterval(IntervalMs(settings_.ImageInterval));
    NextPicture();
    StartTransition();
    RetryWhileNothingShown();
}

void Slideshow::RetryWhileNothingShown()
{
    // A transition re-arms the timer when it ends. Without any picture in the
    // control none starts, and the show would stay black for good because its
    // first files are broken or missing: the next tick tries the next one.
    if (!control_ || settings_.Pictures.empty() || control_->Animating() || control_->Picture().HasGraphic())
        return;
    const bool walking = live_ && live_->Count() == 0 && !live_->FirstWalkEnded();
    timer_.setInterval(walking ? kWalkRetryMs : std::max(IntervalMs(settings_.ImageInterval), kRetryMs));
    timer_.start();
}

void Slideshow::TransitionComplete()
{
    if (timer_.interval() > 0)
        timer_.start();
}

std::optional<std::string> Slideshow::SplashPending() const
{
    if (!firstTick_ || !settings_.ShowSplash)
        return std::nullopt;
    return ResolveMediaEntry(context_, settings_.SplashImage);
}

void Slideshow::NextPicture()
{
    if (!control_)
        return;
    try {
        std::optional<std::string> file;
        if (const std::optional<std::string> splash = SplashPending()) {
            control_->LoadPicture(FromSettingText(*splash), loadOptions_);
            return;
        }
        if (live_) {
            file = NextLivePicture();
        } else if (const int n = static_cast<int>(settings_.Pictures.size()); n >= 1) {
            if (settings_.ImageSequence == Stored(Sequence::Shuffle)) {
                int i = RandomDraw(n);
                for (int redraws = 0; i == index_ && n >= 2 && redraws < 300; ++redraws)
                    i = RandomDraw(n);
                index_ = i;
            } else {
                // In order; "Intelligent Random" shuffled the list itself
                // once at start, so going through it in order shows every
                // picture once per pass.
                index_ = index_ < n - 1 ? index_ + 1 : 0;
            }
            currentFile_ = settings_.Pictures[static_cast<std::size_t>(index_)];
            file = ResolveMediaEntry(context_, currentFile_);
        } else {
            file = ResolveMediaEntry(context_, currentFile_);
        }
        if (file) {
            currentFile_ = std::move(*file);
            SetCaption();
            if (settings_.ImageEncrypt && !context_.packageFound)
                LoadScrambled();
            else
                control_->LoadPicture(currentWalked_ ? ReachableName(currentFile_)
                                                     : FromSettingText(currentFile_),
                                      loadOptions_);
        }
    } catch (...) {
        // The show goes on with what the control holds.
    }
}

std::optional<std::string> Slideshow::NextLivePicture()
{
    for (int tries = 0; tries < kRemovedPassedOver; ++tries) {
        const std::optional<LivePicture> next = live_->Next(Sequence(settings_.ImageSequence), RandomDraw);
        if (!next)
            return std::nullopt;
        currentWalked_ = next->walked;
        if (next->walked) {
            if (IsRegularFile(next->path))
                return next->path;
        } else if (std::optional<std::string> file = ResolveMediaEntry(context_, next->path)) {
            return file;
        }
    }
    return std::nullopt;
}

QString Slideshow::ReachableName(const std::string& path) const
{
    QString name = QFile::decodeName(path.c_str());
    if (QFile::encodeName(name).toStdString() == path || context_.workFolder.empty())
        return name;
    // A name Qt cannot spell (bytes that are no UTF-8, from an older system
    // or another one's disk) is read from a copy under a name it can, in the
    // engine's own part of the work folder, which the end of the run empties.
    const std::string copy = context_.workFolder + kWorkSubfolderName + kFoundPictureCopy +
                             std::string(Extension(FileNamePart(path)));
    std::error_code error;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    return error ? name : QFile::decodeName(copy.c_str());
}

void Slideshow::SetCaption()
{
    QString& caption = loadOptions_.caption.text;
    caption.clear();
    const SettingsRecord& settings = settings_;
    if (!CaptionsShown(settings) || preview_)
        return;
    const std::string key = FileNamePart(currentFile_);
    // The name without its extension, cut the way the saver's own name is.
    const IniDocument& file = context_.settingsFile;
    std::string text;
    if (file.HasKey("captions", key))
        text = file.ReadString("captions", key, "");
    else if (currentWalked_ && file.ReadString(kLiveSection, kLiveCaptionsKey, "") == kLiveCaptionsByDate)
        text = PhotoDate(currentFile_); // read now: the photo was not there when the saver was made
    else
        text = SaverNameFromPath(key);
    caption = FromSettingText(text);
    if (!caption.isEmpty())
        control_->repaint();
}

void Slideshow::LoadScrambled()
{
    const std::string extension(Extension(FileNamePart(currentFile_)));
    // An installed saver's folder is read-only: the copy then goes into the
    // private work folder. A picture whose copy could not be written anywhere
    // is skipped, rather than some other file of that name loaded.
    const RestoredPicture restored(currentFile_, settings_.TempImageFile + extension, context_.workFolder);
    if (!restored.Path().empty())
        control_->LoadPicture(FromSettingText(restored.Path()), loadOptions_);
}

std::uint8_t Slideshow::ChooseStyle()
{
    const std::string key = WithoutBrackets(FileNamePart(currentFile_));
    const IniDocument& file = context_.settingsFile;
    const EffectSet allowed = file.HasKey("effects", key)
                                  ? ParseEffectList(file.ReadString("effects", key, ""))
                                  : settings_.useeffects;
    bool any = false;
    for (int s = 1; s <= 150 && !any; ++s)
        any = allowed.test(static_cast<std::size_t>(s));
    if (!any)
        return 0;
    // Every allowed style equally likely, whatever the last one was.
    int s = 0;
    do
        s = RandomDraw(150) + 1;
    while (!allowed.test(static_cast<std::size_t>(s)));
    return static_cast<std::uint8_t>(s);
}

void Slideshow::StartTransition()
{
    if (settings_.Pictures.empty() || !control_)
        return;
    TransitionControl& control = *control_;
    try {
        if (control.Animating())
            control.Stop();
        if (SplashPending()) {
            control.ClearImage();
            control.repaint();
            control.SetStyle(0);
            control.SetReverse(false);
        } else {
            const std::uint8_t style = ChooseStyle();
            loadOptions_.randomPosition = settings_.RandomPosition;
            control.SetStyle(style);
            if (settings_.ClearOldImage) {
                control.ClearImage();
                control.repaint();
            }
        }
        control.Execute();
    } catch (...) {
        // No transition this time; the control shows what it holds.
    }
    firstTick_ = false;
}

} // namespace vantro
