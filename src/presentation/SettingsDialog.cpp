/*
 * Builds the settings dialog for a saver's settings and writes the chosen values back. The
 * constructor lays out fixed-position widgets on three tabs and wires the buttons. The first
 * showEvent copies context_.settings into the widgets. OK copies the widget values back into
 * context_.settings, writes the settings and, when a package was found, the user preferences;
 * Cancel only rejects. The exit checkboxes and the interval, speed and colour controls are bound
 * to SettingsRecord fields, so their Show and Store calls move the values both ways, while the
 * radio buttons and the music and caption boxes are handled by hand.
 */
#include "presentation/SettingsDialog.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "package/SettingValues.h"
#include "package/TextFile.h"
#include "package/UserPreferences.h"
#include "presentation/LinkUrl.h"
#include "text/SettingText.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace vantro {

namespace {

// Handed to the flat style's SetHintPause when the dialog is first filled.
constexpr int kHintPauseMs = 100;

// A radio button of an exclusive group cannot be unchecked on its own.
void UncheckAll(std::initializer_list<QRadioButton*> buttons)
{
    for (QRadioButton* button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

} // namespace

// The flags keep only the title bar, system menu and close button that are listed. Each widget
// member is given its parent here: the page, the group box, or the dialog.
SettingsDialog::SettingsDialog(RunContext& context, const Platform& platform, Registry& registry,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      header_(*this, context), pages_(this), imageSizeGroup_(&optionsPage_),
      optimizationRadio_(&imageSizeGroup_), originalRadio_(&imageSizeGroup_), stretchRadio_(&imageSizeGroup_),
      imageSequenceGroup_(&optionsPage_), normalizeRadio_(&imageSequenceGroup_),
      randomizeRadio_(&imageSequenceGroup_), intelliRadio_(&imageSequenceGroup_),
      transitionGroup_(&optionsPage_), backcolorLabel_(&transitionGroup_), backcolorCb_(&transitionGroup_),
      intervalLabel_(&transitionGroup_), intervalEdit_(&transitionGroup_), speedLabel_(&transitionGroup_),
      speedEdit_(&transitionGroup_), playMusicCheck_(&optionsPage_), captionCheck_(&optionsPage_),
      exitGroup_(&exitPage_), mouseMoveCheck_(&exitGroup_), mousePressCheck_(&exitGroup_),
      keyboardCheck_(&exitGroup_), showCursorCheck_(&exitPage_), escKeyCheck_(&exitPage_),
      readmeView_(&readmePage_), okButton_(this), cancelButton_(this), context_(context), platform_(platform),
      registry_(registry)
{
    setWindowTitle(QStringLiteral("Image Saver Setting"));
    // The banner opens Build_BannerURL, and the website and credit labels open their own hint
    // text.
    header_.bannerImage_.OnClick = [this](ClickableLabel&) { OpenBannerLink(); };
    header_.websiteLabel_.OnClick = [this](ClickableLabel& sender) { OpenWebsite(sender); };
    header_.creditLink_.OnClick = [this](ClickableLabel& sender) { OpenWebsite(sender); };
    DesignOptionsPage();
    DesignExitPage();
    DesignReadmePage();
    DesignButtons();
    BindControls();
    // Every geometry above is absolute, so the size is fixed: the buttons end at y 372, within the
    // height of 382.
    setFixedSize(492, 382);

    // findChildren returns only the widgets that exist now, including the readme layout's view. A
    // widget added later would not get the flat style.
    for (QWidget* widget : findChildren<QWidget*>())
        widget->setStyle(&flatStyle_);

    // AcceptChanges reports a failed preference write through this.
    ShowError = [this](const QString& text) {
        QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), text);
    };
    // A 492 x 382 dialog's rect centre is (245, 190). On a 1920 x 1080 screen, whose centre is
    // (959, 539), it moves to (714, 349). With no primary screen it stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void SettingsDialog::DesignOptionsPage()
{
    // The tabs span x 8 to 484 and y 90 to 336, between the header above and the buttons at y 346.
    pages_.setGeometry(8, 90, 476, 246);
    pages_.addTab(&optionsPage_, QStringLiteral("Options"));

    imageSizeGroup_.setTitle(QStringLiteral("Image Size"));
    imageSizeGroup_.setGeometry(8, 6, 150, 92);
    optimizationRadio_.setText(QStringLiteral("Optimization"));
    // The hints speak as the builder and vantro-tool do.
    optimizationRadio_.setToolTip(QStringLiteral("Fit to the screen: a larger picture shrinks to fit"));
    originalRadio_.setText(QStringLiteral("Original Size"));
    stretchRadio_.setText(QStringLiteral("Stretch to Screen"));
    imageSequenceGroup_.setTitle(QStringLiteral("Image Sequence"));
    imageSequenceGroup_.setGeometry(8, 104, 150, 92);
    normalizeRadio_.setText(QStringLiteral("In Order"));
    randomizeRadio_.setText(QStringLiteral("Shuffle"));
    intelliRadio_.setText(QStringLiteral("Intelligent Random"));
    intelliRadio_.setToolTip(QStringLiteral("Show all images in random order"));
    // row % 3 restarts the count for the second group, so each group's three buttons sit at y 20,
    // 43 and 66 inside its box, which is 92 high.
    int row = 0;
    for (QRadioButton* radio : {&optimizationRadio_, &originalRadio_, &stretchRadio_, &normalizeRadio_,
                                &randomizeRadio_, &intelliRadio_})
        radio->setGeometry(10, 20 + 23 * (row++ % 3), 134, 20);
    // These are defaults only; ShowImageChoices replaces them on the first show.
    optimizationRadio_.setChecked(true);
    intelliRadio_.setChecked(true);

    transitionGroup_.setTitle(QStringLiteral("Transition Setting"));
    transitionGroup_.setGeometry(166, 6, 294, 124);
    backcolorLabel_.setText(QStringLiteral("Background Color: "));
    intervalLabel_.setText(QStringLiteral("Redraw interval (sec):"));
    speedLabel_.setText(QStringLiteral("Transition Speed:"));
    // The labels sit at y 24, 56 and 88, in line with the colour box, the interval edit and the
    // speed edit.
    row = 0;
    for (QLabel* label : {&backcolorLabel_, &intervalLabel_, &speedLabel_})
        label->setGeometry(10, 24 + 32 * row++, 150, 22);
    backcolorCb_.setGeometry(160, 24, 124, 22);
    intervalEdit_.setGeometry(160, 56, 70, 22);
    // The spin box clamps values to 1 to 1000, so a stored interval outside that range is shown
    // clamped.
    intervalEdit_.setRange(1, 1000);
    intervalEdit_.setValue(3);
    intervalEdit_.setToolTip(QStringLiteral("Time per picture, in seconds"));
    speedEdit_.setGeometry(160, 88, 70, 22);
    speedEdit_.setRange(1, 5);
    speedEdit_.setValue(4);
    speedEdit_.setToolTip(QStringLiteral("1 fastest, 5 slowest"));

    playMusicCheck_.setText(QStringLiteral("Play background music"));
    playMusicCheck_.setGeometry(172, 142, 280, 20);
    captionCheck_.setText(QStringLiteral("Show Image Caption"));
    captionCheck_.setGeometry(172, 168, 280, 20);
}

void SettingsDialog::DesignExitPage()
{
    pages_.addTab(&exitPage_, QStringLiteral("Exit Conditions"));
    exitGroup_.setTitle(QStringLiteral("Saver Exit Conditions"));
    exitGroup_.setGeometry(8, 6, 452, 98);
    mouseMoveCheck_.setText(QStringLiteral("Mouse Move Event"));
    mousePressCheck_.setText(QStringLiteral("Mouse Button Press"));
    keyboardCheck_.setText(QStringLiteral("Keyboard Button Press"));
    // The three event boxes sit at y 22, 46 and 70 inside the exit group.
    int row = 0;
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_})
        check->setGeometry(12, 22 + 24 * row++, 420, 20);
    // "&&" shows one ampersand.
    showCursorCheck_.setText(QStringLiteral("Show mouse cursor && Ignore mouse events"));
    showCursorCheck_.setGeometry(20, 116, 420, 20);
    escKeyCheck_.setText(QStringLiteral("Exit only when press ESC key "));
    escKeyCheck_.setGeometry(20, 142, 420, 20);
    // Every toggle, including those of the three boxes it enables, re-runs EnableExitEvents with
    // the current states.
    for (QCheckBox* check :
         {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_, &showCursorCheck_, &escKeyCheck_})
        connect(check, &QCheckBox::toggled, this, [this] { EnableExitEvents(); });
}

// Each binding pairs a widget with a SettingsRecord field. Show later fills the widget from the
// field, and Store writes the widget's value back.
void SettingsDialog::BindControls()
{
    using S = SettingsRecord;
    exitConditions_.Bind(mouseMoveCheck_, &S::MouseMove);
    exitConditions_.Bind(mousePressCheck_, &S::MousePress);
    exitConditions_.Bind(keyboardCheck_, &S::KeyboardPress);
    exitConditions_.Bind(showCursorCheck_, &S::ShowCursor);
    exitConditions_.Bind(escKeyCheck_, &S::OnlyEscKeyExit);
    edits_.BindValue(backcolorCb_, &S::BackgroundColor);
    edits_.Bind(intervalEdit_, &S::ImageInterval);
    edits_.Bind(speedEdit_, &S::EffectSpeed2);
}

// The layout lets the readme view fill the whole tab with no margin, and both scroll bars always
// show.
void SettingsDialog::DesignReadmePage()
{
    pages_.addTab(&readmePage_, QStringLiteral("Readme"));
    auto* fill = new QVBoxLayout(&readmePage_);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(&readmeView_);
    readmeView_.setFrameShape(QFrame::NoFrame);
    readmeView_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    readmeView_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// OK is the default button. OK spans x 316 to 396 and Cancel 404 to 484, which lines Cancel up
// with the tabs' right edge.
void SettingsDialog::DesignButtons()
{
    okButton_.setText(QStringLiteral("&OK"));
    okButton_.setGeometry(316, 346, 80, 26);
    okButton_.setDefault(true);
    connect(&okButton_, &QPushButton::clicked, this, [this] { AcceptChanges(); });
    cancelButton_.setText(QStringLiteral("&Cancel"));
    cancelButton_.setGeometry(404, 346, 80, 26);
    connect(&cancelButton_, &QPushButton::clicked, this, [this] { DiscardChanges(); });
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    // std::exchange returns the old flag, so only the first show fills the widgets. A later show
    // keeps what the user has changed.
    if (!std::exchange(shown_, true)) {
        FillFromSettings();
        cancelButton_.setFocus();
    }
    QDialog::showEvent(event);
}

// The order matters. The readme loads before ApplyNoUserSetting, which hides its tab when the text
// is empty. EnableMusicAndCaption runs before ShowMusicAndCaption, which reads the enabled states.
// The options tab is selected first, and ApplyNoUserSetting may switch away from it.
void SettingsDialog::FillFromSettings()
{
    pages_.setCurrentWidget(&optionsPage_);
    header_.ShowNames();
    LoadReadme();
    ShowImageChoices();
    ShowEdits();
    EnableMusicAndCaption();
    ShowMusicAndCaption();
    ShowExitConditions();
    header_.ShowCredits();
    ApplyNoUserSetting();
    flatStyle_.SetHintPause(kHintPauseMs);
    header_.ShowWebsiteLink();
    header_.ShowEmailLinks();
    header_.ShowBanner();
    header_.AlignLinks();
}

void SettingsDialog::LoadReadme()
{
    std::optional<std::string> path;
    // With a package the readme is resolved among its media entries; otherwise it is looked for in
    // the builder folder.
    if (context_.packageFound)
        path = ResolveMediaEntry(context_, "readme.txt");
    else
        path = FindFile(context_.builderFolder + "readme.txt");
    std::string bytes;
    // Shown as plain text whatever it holds; a missing file leaves the page
    // empty.
    if (path && !ReadFileBytes(*path, bytes))
        readmeView_.setPlainText(FromSettingText(bytes));
    readmeView_.setFont(font());
}

void SettingsDialog::ShowImageChoices()
{
    // The size radios are cleared first, so a stored size out of range leaves none of them
    // checked. The sequence radios are not cleared, so an out-of-range sequence keeps the checked
    // default, Intelligent Random.
    UncheckAll({&optimizationRadio_, &originalRadio_, &stretchRadio_});
    // In the order of the values they stand for.
    const std::array sizes{&optimizationRadio_, &originalRadio_, &stretchRadio_};
    // The stored value indexes the array: 1 checks Original Size, and 3 or more checks nothing.
    if (context_.settings.ImageSize < sizes.size())
        sizes[context_.settings.ImageSize]->setChecked(true);
    const std::array sequences{&normalizeRadio_, &randomizeRadio_, &intelliRadio_};
    if (context_.settings.ImageSequence < sequences.size())
        sequences[context_.settings.ImageSequence]->setChecked(true);
}

void SettingsDialog::ShowEdits()
{
    edits_.Show(context_.settings);
}

void SettingsDialog::EnableMusicAndCaption()
{
    // Music can be chosen only when a music entry is named; captions need a placement other than
    // None, or keys in a "captions" section.
    playMusicCheck_.setEnabled(!context_.settings.Music.empty());
    captionCheck_.setEnabled(context_.settings.Position != Stored(CaptionPosition::None));
    // Without a placement, captions of their own still make the choice
    // worth offering.
    if (!captionCheck_.isEnabled() && !context_.settingsFile.SectionKeys("captions").empty())
        captionCheck_.setEnabled(true);
}

void SettingsDialog::ShowMusicAndCaption()
{
    // The change to ScreenTop is made in context_.settings as soon as the dialog fills, before OK
    // or Cancel.
    if (captionCheck_.isEnabled()) {
        // Captions near the top of the screen; OK stores it.
        if (context_.settings.Position == Stored(CaptionPosition::None))
            context_.settings.Position = Stored(CaptionPosition::ScreenTop);
        if (!context_.settings.ForceHide)
            captionCheck_.setChecked(true);
    }
    // A disabled box stays unchecked even when PlayMusic is set.
    if (playMusicCheck_.isEnabled() && context_.settings.PlayMusic)
        playMusicCheck_.setChecked(true);
}

void SettingsDialog::ShowExitConditions()
{
    exitConditions_.Show(context_.settings);
    EnableExitEvents();
}

void SettingsDialog::ApplyNoUserSetting()
{
    // Only the readme tab can remain, and only when it has text; the last index then selects it.
    if (!context_.settings.NoUserSetting)
        return;
    pages_.setTabVisible(pages_.indexOf(&optionsPage_), false);
    pages_.setTabVisible(pages_.indexOf(&exitPage_), false);
    if (readmeView_.document()->isEmpty())
        pages_.setTabVisible(pages_.indexOf(&readmePage_), false);
    pages_.setCurrentIndex(pages_.count() - 1);
}

void SettingsDialog::EnableExitEvents()
{
    // The three event boxes are enabled only when ExitEventsApply returns true for the cursor and
    // Esc boxes' states.
    const bool exitEvents = ExitEventsApply(showCursorCheck_.isChecked(), escKeyCheck_.isChecked());
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_})
        check->setEnabled(exitEvents);
}

void SettingsDialog::OpenWebsite(const ClickableLabel& sender)
{
    // The label's hint text is the link that is opened.
    OpenLink(sender.Hint());
}

void SettingsDialog::OpenBannerLink()
{
    if (!context_.settings.Build_BannerURL.empty())
        OpenLink(FromSettingText(context_.settings.Build_BannerURL));
}

void SettingsDialog::OpenLink(const QString& target)
{
    // When LinkUrl gives no URL for the text, nothing is opened.
    if (const std::optional<QUrl> url = LinkUrl(target))
        OpenUrl(*url);
}

// Widget values reach context_.settings before WriteSettings, so the file gets the choices. User
// preferences are written only for a found package.
void SettingsDialog::AcceptChanges()
{
    StoreExitConditions();
    StoreEdits();
    StoreImageChoices();
    StoreMusicAndCaption();
    WriteSettings(context_);
    if (context_.packageFound) {
        try {
            WriteUserPreferences();
        } catch (const PreferenceWriteError& error) {
            // The user may try again, or cancel.
            ShowError(QString::fromUtf8(error.what()));
            // The settings file is already written at this point; the dialog stays open without
            // accepting.
            return;
        }
    }
    accept();
}

void SettingsDialog::StoreExitConditions()
{
    // Greyed-out boxes count as they are checked.
    exitConditions_.Store(context_.settings);
}

void SettingsDialog::StoreEdits()
{
    edits_.Store(context_.settings);
}

void SettingsDialog::StoreImageChoices()
{
    SettingsRecord& settings = context_.settings;
    // When no size radio is checked, after an out-of-range stored size, ImageSize keeps its old
    // value.
    if (optimizationRadio_.isChecked())
        settings.ImageSize = Stored(ImageSizeMode::Optimization);
    else if (originalRadio_.isChecked())
        settings.ImageSize = Stored(ImageSizeMode::OriginalSize);
    else if (stretchRadio_.isChecked())
        settings.ImageSize = Stored(ImageSizeMode::StretchToScreen);
    // The sequence is always stored: with no radio checked it becomes IntelligentRandom.
    settings.ImageSequence = Stored(normalizeRadio_.isChecked()    ? Sequence::InOrder
                                    : randomizeRadio_.isChecked() ? Sequence::Shuffle
                                                                  : Sequence::IntelligentRandom);
}

void SettingsDialog::StoreMusicAndCaption()
{
    // A greyed-out box is unchecked: no music means PlayMusic false, no
    // caption source means ForceHide true.
    context_.settings.PlayMusic = playMusicCheck_.isChecked();
    context_.settings.ForceHide = !captionCheck_.isChecked();
}

void SettingsDialog::WriteUserPreferences()
{
    // The namespace qualifier calls the free function of the same name rather than this member.
    vantro::WriteUserPreferences(registry_, platform_.ExecutablePath(), context_.settings);
}

void SettingsDialog::DiscardChanges()
{
    // The widget values are dropped without being stored; changes already made to
    // context_.settings while filling stay in it.
    reject();
}

} // namespace vantro
