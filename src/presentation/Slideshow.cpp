#include "presentation/Slideshow.h"

#include "package/FileNameChecks.h"
#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/StartupPaths.h"
#include "presentation/RestoredPicture.h"
#include "presentation/SettingText.h"
#include "transition/TransitionControl.h"

#include <QBoxLayout>
#include <QLayout>

#include <algorithm>
#include <climits>

namespace vantro {

namespace {

constexpr int kFirstTickMs = 100;
// How often a show that has nothing on screen yet tries its next picture, at
// the most: a list of broken files must not keep the processor busy.
constexpr int kRetryMs = 1000;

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
        currentFile_.clear();
        index_ = -1;
        timer_.setInterval(kFirstTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
        firstTick_ = true;
    } catch (...) {
        // The half-built runner is what the window gets.
    }
}

Slideshow::~Slideshow()
{
    // The control stays with its window; it must not call back into a runner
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
    timer_.setInterval(std::max(IntervalMs(settings_.ImageInterval), kRetryMs));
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
        if (const std::optional<std::string> splash = SplashPending()) {
            control_->LoadPicture(FromSettingText(*splash), loadOptions_);
        } else if (const int n = static_cast<int>(settings_.Pictures.size()); n >= 1) {
            if (settings_.ImageSequence == 1) {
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
        }
        if (std::optional<std::string> file = ResolveMediaEntry(context_, currentFile_)) {
            currentFile_ = std::move(*file);
            SetCaption();
            if (settings_.ImageEncrypt && !context_.packageFound)
                LoadScrambled();
            else
                control_->LoadPicture(FromSettingText(currentFile_), loadOptions_);
        }
    } catch (...) {
        // The show goes on with what the control holds.
    }
}

void Slideshow::SetCaption()
{
    QString& caption = loadOptions_.caption.text;
    caption.clear();
    const SettingsRecord& settings = settings_;
    if (settings.ForceHide || settings.Position == 0 || preview_)
        return;
    const std::string key = FileNamePart(currentFile_);
    // The name without its extension, cut the way the saver's own name is.
    const IniDocument& file = context_.settingsFile;
    const std::string text =
        file.HasKey("captions", key) ? file.ReadString("captions", key, "") : SaverNameFromPath(key);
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
