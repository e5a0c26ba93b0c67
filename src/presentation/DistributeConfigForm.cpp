/*
 * Runs the saver's settings dialog: a header, Options, Exit Conditions and Readme tabs, and OK and
 * Cancel buttons. On the first show FormShow copies the global SaverSettings into the controls in
 * a fixed order. OK copies them back, writes the settings and, when a package was found, writes
 * the user preferences through the registry. If that write throws, the dialog stays open. Controls
 * that mirror one field each are driven by the kPlainControls table of member pointers, so one
 * Show and Store overload per control type serves all of them.
 */
#include "presentation/DistributeConfigForm.h"

#include "package/PathResolver.h"
#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "package/TextFile.h"
#include "package/UserPreferences.h"
#include "presentation/LinkUrl.h"
#include "presentation/SettingText.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <array>
#include <variant>

namespace vantro {

namespace {

using F = TDistributeConfigForm;
using S = SettingsRecord;

// Delay before hints appear, handed to the flat style in FormShow.
constexpr int kHintPauseMs = 100;

// Pairs a control member of the form with the SaverSettings field it mirrors, both as member
// pointers, so one table row ties them together.
template <class Control, class Field> struct Binding
{
    Control F::*control;
    Field S::*field;
};
using CheckBinding = Binding<QCheckBox, bool>;
using SpinBinding = Binding<QSpinBox, std::int32_t>;
using ColorBinding = Binding<FlatColorComboBox, Color>;
using PlainControl = std::variant<CheckBinding, SpinBinding, ColorBinding>;

// The controls that show one field each and store it back as they show it.
constexpr std::array<PlainControl, 8> kPlainControls{{
    CheckBinding{&F::MouseMoveCheck, &S::MouseMove},
    CheckBinding{&F::MousePressCheck, &S::MousePress},
    CheckBinding{&F::KeyboardCheck, &S::KeyboardPress},
    CheckBinding{&F::ShowCursorCheck, &S::ShowCursor},
    CheckBinding{&F::EscKeyCheck, &S::OnlyEscKeyExit},
    ColorBinding{&F::BackcolorCb, &S::BackgroundColor},
    SpinBinding{&F::IntervalEdit, &S::ImageInterval},
    SpinBinding{&F::SpeedEdit, &S::EffectSpeed2},
}};

// Show overloads copy the field of the global SaverSettings into the control; the Store overloads
// below do the reverse. std::visit picks the overload by the binding's type.
void Show(F& form, const CheckBinding& b)
{
    (form.*b.control).setChecked(SaverSettings.*b.field);
}
void Show(F& form, const SpinBinding& b)
{
    (form.*b.control).setValue(SaverSettings.*b.field);
}
void Show(F& form, const ColorBinding& b)
{
    (form.*b.control).SetValue(SaverSettings.*b.field);
}
void Store(const F& form, const CheckBinding& b)
{
    SaverSettings.*b.field = (form.*b.control).isChecked();
}
void Store(const F& form, const SpinBinding& b)
{
    SaverSettings.*b.field = (form.*b.control).value();
}
void Store(const F& form, const ColorBinding& b)
{
    SaverSettings.*b.field = (form.*b.control).Value();
}

// The plain check boxes (checks true) or the plain edits (checks false).
void ShowPlainControls(F& form, bool checks)
{
    // The flag splits the table in two, so exit conditions and edits are shown and stored at
    // separate steps: checks false visits only the colour box and the two spin boxes.
    for (const PlainControl& control : kPlainControls)
        if (std::holds_alternative<CheckBinding>(control) == checks)
            std::visit([&](const auto& binding) { Show(form, binding); }, control);
}
void StorePlainControls(const F& form, bool checks)
{
    for (const PlainControl& control : kPlainControls)
        if (std::holds_alternative<CheckBinding>(control) == checks)
            std::visit([&](const auto& binding) { Store(form, binding); }, control);
}

// A radio button of an exclusive group cannot be unchecked on its own.
void UncheckAll(std::initializer_list<QRadioButton*> buttons)
{
    // Exclusivity is switched off just long enough to clear the button, then back on so the group
    // still allows one choice.
    for (QRadioButton* button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace

TDistributeConfigForm::TDistributeConfigForm(const Platform& platform, Registry& registry, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      Header(*this), PageControl1(this), ImageSizeGroup(&TabSheet1), OptimizationRadio(&ImageSizeGroup),
      OriginalRadio(&ImageSizeGroup), StretchRadio(&ImageSizeGroup), ImageSequenceGroup(&TabSheet1),
      NormalizeRadio(&ImageSequenceGroup), RandomizeRadio(&ImageSequenceGroup),
      IntelliRadio(&ImageSequenceGroup), TransitionGroup(&TabSheet1), BackcolorLabel(&TransitionGroup),
      BackcolorCb(&TransitionGroup), IntervalLabel(&TransitionGroup), IntervalEdit(&TransitionGroup),
      SpeedLabel(&TransitionGroup), SpeedEdit(&TransitionGroup), PlayMusicCheck(&TabSheet1),
      CaptionCheck(&TabSheet1), ExitGroup(&TabSheet4), MouseMoveCheck(&ExitGroup),
      MousePressCheck(&ExitGroup), KeyboardCheck(&ExitGroup), ShowCursorCheck(&TabSheet4),
      EscKeyCheck(&TabSheet4), memo1(&TabSheet2), _BtnOK(this), Button1(this), FPlatform(platform),
      FRegistry(registry)
{
    setWindowTitle(QStringLiteral("Image Saver Setting"));
    // The header's clickable labels report to this form; the two link labels share one handler
    // that opens whatever hint the sender carries.
    Header.BannerImage.OnClick = [this](ClickableLabel&) { BannerImageClick(); };
    Header.WebsiteLabel.OnClick = [this](ClickableLabel& sender) { _TextWebsiteClick(sender); };
    Header._TextWebsite.OnClick = [this](ClickableLabel& sender) { _TextWebsiteClick(sender); };
    DesignOptionsPage();
    DesignExitPage();
    DesignReadmePage();
    DesignButtons();
    setFixedSize(492, 382);

    // Only widgets that exist at this point get the flat style; any made later keep the default
    // style.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setStyle(&FFlatStyle);

    // Errors raised by OK go through ShowError, here a critical message box titled with the
    // application's display name.
    ShowError = [this](const QString& text) {
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), text);
    };
    // Centres the dialog on the primary screen; with no screen it keeps its default place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TDistributeConfigForm::DesignOptionsPage()
{
    PageControl1.setGeometry(8, 90, 476, 246);
    PageControl1.addTab(&TabSheet1, QStringLiteral("Options"));

    ImageSizeGroup.setTitle(QStringLiteral("Image Size"));
    ImageSizeGroup.setGeometry(8, 6, 150, 92);
    OptimizationRadio.setText(QStringLiteral("Optimization"));
    OriginalRadio.setText(QStringLiteral("Original Size"));
    StretchRadio.setText(QStringLiteral("Stretch to Screen"));
    ImageSequenceGroup.setTitle(QStringLiteral("Image Sequence"));
    ImageSequenceGroup.setGeometry(8, 104, 150, 92);
    NormalizeRadio.setText(QStringLiteral("In Order"));
    RandomizeRadio.setText(QStringLiteral("Shuffle"));
    IntelliRadio.setText(QStringLiteral("Intelligent Random"));
    IntelliRadio.setToolTip(QStringLiteral("Show all images in random order"));
    int row = 0;
    // row++ % 3 restarts at the second group, so each group's three buttons sit at y 20, 43 and
    // 66.
    for (QRadioButton* radio :
         {&OptimizationRadio, &OriginalRadio, &StretchRadio, &NormalizeRadio, &RandomizeRadio, &IntelliRadio})
        radio->setGeometry(10, 20 + 23 * (row++ % 3), 134, 20);
    // Defaults only: ShowImageChoices replaces them from the settings on first show.
    OptimizationRadio.setChecked(true);
    IntelliRadio.setChecked(true);

    TransitionGroup.setTitle(QStringLiteral("Transition Setting"));
    TransitionGroup.setGeometry(166, 6, 294, 124);
    BackcolorLabel.setText(QStringLiteral("Background Color: "));
    IntervalLabel.setText(QStringLiteral("Redraw interval (sec):"));
    SpeedLabel.setText(QStringLiteral("Transition Speed:"));
    row = 0;
    for (QLabel* label : {&BackcolorLabel, &IntervalLabel, &SpeedLabel})
        label->setGeometry(10, 24 + 32 * row++, 150, 22);
    BackcolorCb.setGeometry(160, 24, 124, 22);
    IntervalEdit.setGeometry(160, 56, 70, 22);
    // QSpinBox clamps to these ranges, so a stored interval of 0 shows as 1 and is stored back as
    // 1 on OK.
    IntervalEdit.setRange(1, 1000);
    IntervalEdit.setValue(3);
    SpeedEdit.setGeometry(160, 88, 70, 22);
    SpeedEdit.setRange(1, 5);
    SpeedEdit.setValue(4);

    PlayMusicCheck.setText(QStringLiteral("Play background music"));
    PlayMusicCheck.setGeometry(172, 142, 280, 20);
    CaptionCheck.setText(QStringLiteral("Show Image Caption"));
    CaptionCheck.setGeometry(172, 168, 280, 20);
}

void TDistributeConfigForm::DesignExitPage()
{
    PageControl1.addTab(&TabSheet4, QStringLiteral("Exit Conditions"));
    ExitGroup.setTitle(QStringLiteral("Saver Exit Conditions"));
    ExitGroup.setGeometry(8, 6, 452, 98);
    MouseMoveCheck.setText(QStringLiteral("Mouse Move Event"));
    MousePressCheck.setText(QStringLiteral("Mouse Button Press"));
    KeyboardCheck.setText(QStringLiteral("Keyboard Button Press"));
    int row = 0;
    for (QCheckBox* check : {&MouseMoveCheck, &MousePressCheck, &KeyboardCheck})
        check->setGeometry(12, 22 + 24 * row++, 420, 20);
    // "&&" shows one ampersand.
    ShowCursorCheck.setText(QStringLiteral("Show mouse cursor && Ignore mouse events"));
    ShowCursorCheck.setGeometry(20, 116, 420, 20);
    EscKeyCheck.setText(QStringLiteral("Exit only when press ESC key "));
    EscKeyCheck.setGeometry(20, 142, 420, 20);
    // Any toggle rechecks which exit events may be chosen.
    for (QCheckBox* check :
         {&MouseMoveCheck, &MousePressCheck, &KeyboardCheck, &ShowCursorCheck, &EscKeyCheck})
        connect(check, &QCheckBox::toggled, this, [this] { ShowCursorCheckClick(); });
}

void TDistributeConfigForm::DesignReadmePage()
{
    PageControl1.addTab(&TabSheet2, QStringLiteral("Readme"));
    // The layout, owned by the page, makes the text fill the whole Readme page.
    auto* fill = new QVBoxLayout(&TabSheet2);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(&memo1);
    memo1.setFrameShape(QFrame::NoFrame);
    memo1.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TDistributeConfigForm::DesignButtons()
{
    _BtnOK.setText(QStringLiteral("&OK"));
    _BtnOK.setGeometry(316, 346, 80, 26);
    _BtnOK.setDefault(true);
    connect(&_BtnOK, &QPushButton::clicked, this, [this] { _BtnOKClick(); });
    Button1.setText(QStringLiteral("&Cancel"));
    Button1.setGeometry(404, 346, 80, 26);
    connect(&Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TDistributeConfigForm::showEvent(QShowEvent* event)
{
    // FormShow runs on the first show only; a later show keeps whatever the user has left in the
    // controls. Focus then starts on Cancel.
    if (!std::exchange(FShown, true)) {
        FormShow();
        Button1.setFocus();
    }
    QDialog::showEvent(event);
}

void TDistributeConfigForm::FormShow()
{
    // Order matters: ShowWebsiteLink reads the text ShowNames set, ShowEmailLinks may overwrite
    // that hint and text, AlignLinks needs the final texts, ShowMusicAndCaption reads the enabled
    // states, and ApplyNoUserSetting reads the readme just loaded.
    PageControl1.setCurrentWidget(&TabSheet1);
    Header.ShowNames();
    LoadReadme();
    ShowImageChoices();
    ShowEdits();
    EnableMusicAndCaption();
    ShowMusicAndCaption();
    ShowExitConditions();
    Header.ShowCredits();
    ApplyNoUserSetting();
    FFlatStyle.SetHintPause(kHintPauseMs);
    Header.ShowWebsiteLink();
    Header.ShowEmailLinks();
    Header.ShowBanner();
    Header.AlignLinks();
}

void TDistributeConfigForm::LoadReadme()
{
    std::optional<std::string> path;
    // With a package the readme is a media entry; otherwise it is looked up in the building tool's
    // folder.
    if (PackageFound) {
        std::string entry = "readme.txt";
        if (ResolveMediaEntry(entry))
            path = entry;
    } else {
        path = FindFile(BuilderFolder + "readme.txt");
    }
    std::string bytes;
    // Shown as plain text whatever it holds; a missing file leaves the page
    // empty.
    if (path && !ReadFileBytes(*path, bytes))
        memo1.setPlainText(FromSettingText(bytes));
    // The readme takes the dialog's font.
    memo1.setFont(font());
}

void TDistributeConfigForm::ShowImageChoices()
{
    UncheckAll({&OptimizationRadio, &OriginalRadio, &StretchRadio});
    const std::array sizes{&OptimizationRadio, &OriginalRadio, &StretchRadio};
    // An index out of range leaves every button of that group unchecked. OK then keeps ImageSize
    // as it was, but stores ImageSequence as 2.
    if (SaverSettings.ImageSize < sizes.size())
        sizes[SaverSettings.ImageSize]->setChecked(true);
    const std::array sequences{&NormalizeRadio, &RandomizeRadio, &IntelliRadio};
    if (SaverSettings.ImageSequence < sequences.size())
        sequences[SaverSettings.ImageSequence]->setChecked(true);
}

void TDistributeConfigForm::ShowEdits()
{
    ShowPlainControls(*this, false);
}

void TDistributeConfigForm::EnableMusicAndCaption()
{
    PlayMusicCheck.setEnabled(!SaverSettings.Music.empty());
    // A Position of 0 means no caption placement is set.
    CaptionCheck.setEnabled(SaverSettings.Position != 0);
    // Without a placement, captions of their own still make the choice
    // worth offering.
    if (!CaptionCheck.isEnabled() && !SettingsFile.SectionKeys("captions").empty())
        CaptionCheck.setEnabled(true);
}

void TDistributeConfigForm::ShowMusicAndCaption()
{
    if (CaptionCheck.isEnabled()) {
        // Captions near the top of the screen; OK stores it.
        if (SaverSettings.Position == 0)
            SaverSettings.Position = 4;
        if (!SaverSettings.ForceHide)
            CaptionCheck.setChecked(true);
    }
    if (PlayMusicCheck.isEnabled() && SaverSettings.PlayMusic)
        PlayMusicCheck.setChecked(true);
}

void TDistributeConfigForm::ShowExitConditions()
{
    ShowPlainControls(*this, true);
    // Brings the enabled states in line with the boxes just shown, since toggled fires only on a
    // change.
    ShowCursorCheckClick();
}

void TDistributeConfigForm::ApplyNoUserSetting()
{
    if (!SaverSettings.NoUserSetting)
        return;
    // Hides Options and Exit Conditions, and Readme too when it is empty, then selects the last
    // tab, which is Readme.
    PageControl1.setTabVisible(PageControl1.indexOf(&TabSheet1), false);
    PageControl1.setTabVisible(PageControl1.indexOf(&TabSheet4), false);
    if (memo1.document()->isEmpty())
        PageControl1.setTabVisible(PageControl1.indexOf(&TabSheet2), false);
    PageControl1.setCurrentIndex(PageControl1.count() - 1);
}

void TDistributeConfigForm::ShowCursorCheckClick()
{
    // Either Show cursor or Esc-only greys out the three event boxes; their ticks stay and are
    // still stored.
    const bool exitEvents = !ShowCursorCheck.isChecked() && !EscKeyCheck.isChecked();
    for (QCheckBox* check : {&MouseMoveCheck, &MousePressCheck, &KeyboardCheck})
        check->setEnabled(exitEvents);
}

void TDistributeConfigForm::_TextWebsiteClick(const ClickableLabel& sender)
{
    OpenLink(sender.Hint());
}

void TDistributeConfigForm::BannerImageClick()
{
    if (!SaverSettings.Build_BannerURL.empty())
        OpenLink(FromSettingText(SaverSettings.Build_BannerURL));
}

void TDistributeConfigForm::OpenLink(const QString& target)
{
    // LinkUrl returns nothing for a target it does not accept, and then nothing opens.
    if (const std::optional<QUrl> url = LinkUrl(target))
        OpenUrl(*url);
}

void TDistributeConfigForm::_BtnOKClick()
{
    // Controls go into SaverSettings before WriteSettings, so a failing preference write leaves
    // both the settings in memory and the written settings already changed.
    StoreExitConditions();
    StoreEdits();
    StoreImageChoices();
    StoreMusicAndCaption();
    WriteSettings();
    if (PackageFound) {
        try {
            WriteUserPreferences();
        } catch (const PreferenceWriteError& error) {
            // The user may try again, or cancel.
            ShowError(QString::fromUtf8(error.what()));
            return;
        }
    }
    accept();
}

void TDistributeConfigForm::StoreExitConditions()
{
    // Greyed-out boxes count as they are checked.
    StorePlainControls(*this, true);
}

void TDistributeConfigForm::StoreEdits()
{
    StorePlainControls(*this, false);
}

void TDistributeConfigForm::StoreImageChoices()
{
    // With no size button checked, ImageSize keeps its previous value.
    if (OptimizationRadio.isChecked())
        SaverSettings.ImageSize = 0;
    else if (OriginalRadio.isChecked())
        SaverSettings.ImageSize = 1;
    else if (StretchRadio.isChecked())
        SaverSettings.ImageSize = 2;
    // Neither of the first two checked falls through to 2, Intelligent Random.
    SaverSettings.ImageSequence = NormalizeRadio.isChecked() ? 0 : RandomizeRadio.isChecked() ? 1 : 2;
}

void TDistributeConfigForm::StoreMusicAndCaption()
{
    // A greyed-out box is unchecked: no music means PlayMusic false, no
    // caption source means ForceHide true.
    SaverSettings.PlayMusic = PlayMusicCheck.isChecked();
    SaverSettings.ForceHide = !CaptionCheck.isChecked();
}

void TDistributeConfigForm::WriteUserPreferences()
{
    // The preferences are filed under the running executable's path.
    vantro::WriteUserPreferences(FRegistry, FPlatform.ExecutablePath(), SaverSettings);
}

void TDistributeConfigForm::Button1Click()
{
    // Cancel writes nothing, though ShowMusicAndCaption may already have set Position to 4 in
    // SaverSettings.
    reject();
}

} // namespace vantro
