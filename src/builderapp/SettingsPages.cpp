/*
 * Builds the saver's four settings pages as forms and keeps their controls and the document in
 * step both ways. Most controls are bound through SettingsBinding to fields of SettingsRecord: the
 * binding shows a record in the controls and hands each edit to OnEdit, which stores it in the
 * document. The read-me, caption source and splash picture are stored by their own methods. The
 * document's listener shows the settings again on every Settings change except the page's own
 * stores, marked by storing_, so an edit is not undone by its own echo; EnableDependents then
 * enables the controls that depend on the caption source, the position and the exit settings.
 */
#include "builderapp/SettingsPages.h"

#include "package/SettingValues.h"
#include "text/SettingText.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vantro {

namespace {

// A page's form: each field at its own size (only text fields grow), the
// labels as the platform aligns them, and the whole at the top of the page
// however tall the window is.
QFormLayout& FormOf(QWidget& page)
{
    // The form becomes the page's layout, so the page owns it and the returned reference stays
    // valid.
    auto* form = new QFormLayout(&page);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    return *form;
}

void AddChoices(QComboBox& combo, std::initializer_list<std::pair<QString, int>> choices)
{
    // Each item carries its stored value as data, so findData maps a value back to its item.
    for (const auto& [text, value] : choices)
        combo.addItem(text, value);
}

} // namespace

SettingsPages::SettingsPages(SaverDocument& document, QObject* parent) : QObject(parent), document_(document)
{
    ChooseSplash = [this] {
        // Held in a member so another chooser can take its place; an empty result means no picture
        // was chosen.
        return QFileDialog::getOpenFileName(&showPage_, tr("Splash picture"), {},
                                            tr("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    };
    // The controls are laid out, bound and connected before Attach shows the document's values in
    // them.
    DesignSaverPage();
    DesignShowPage();
    DesignCaptionsPage();
    DesignExitPage();
    BindControls();
    ConnectControls();
    Attach();
}

SettingsPages::~SettingsPages()
{
    document_.RemoveListener(listener_);
}

void SettingsPages::Attach()
{
    // Changes stored by this object set storing_, so the controls that made them are not reset
    // while they are being edited.
    listener_ = document_.AddListener([this](SaverDocument::Change change) {
        if (change == SaverDocument::Change::Settings && !storing_)
            ShowSettings();
    });
    ShowSettings();
}

void SettingsPages::ShowSettings()
{
    // The binding fills every bound control from the record.
    binding_.Show(document_.Settings());
    {
        // Blocking signals keeps setting the combo from calling StoreCaptions and storing the
        // value back.
        const QSignalBlocker quiet(captionsCombo_);
        captionsCombo_.setCurrentIndex(captionsCombo_.findData(int(document_.Captions())));
    }
    // The text is replaced only when it differs, so showing the settings during read-me typing
    // leaves the editor's cursor and undo history alone.
    if (const QString readme = FromSettingText(document_.Readme()); readmeEdit_.toPlainText() != readme) {
        const QSignalBlocker quiet(readmeEdit_);
        readmeEdit_.setPlainText(readme);
    }
    const auto& splash = document_.Splash();
    // Without a splash picture the label reads None and its Remove button is disabled.
    splashLabel_.setText(splash ? FromSettingText(splash->FileName()) : tr("None"));
    noSplashButton_.setEnabled(splash.has_value());
    EnableDependents();
}

void SettingsPages::BindControls()
{
    using S = SettingsRecord;
    binding_.Bind(titleEdit_, &S::ScrName);
    binding_.Bind(authorEdit_, &S::Author);
    binding_.Bind(websiteEdit_, &S::Website);
    binding_.Bind(emailEdit_, &S::ScrEmail);
    binding_.Bind(intervalEdit_, &S::ImageInterval);
    binding_.Bind(speedEdit_, &S::EffectSpeed2);
    binding_.Bind(orderCombo_, &S::ImageSequence);
    binding_.Bind(sizeCombo_, &S::ImageSize);
    // Colour buttons are bound by value, with the signal that reports a new pick.
    binding_.BindValue(backgroundButton_, &S::BackgroundColor, &ColorButton::Picked);
    // The font has no stock binding: the first function shows the stored family name, the second
    // stores the chosen family, and currentFontChanged sets off the store.
    binding_.BindWidget(
        fontCombo_, [this](const S& s) { fontCombo_.setCurrentFont(QFont(FromSettingText(s.FontName))); },
        [this](S& s) { s.FontName = ToSettingText(fontCombo_.currentFont().family()); },
        &QFontComboBox::currentFontChanged);
    binding_.Bind(fontSizeEdit_, &S::FontSize);
    binding_.Bind(boldCheck_, &S::FontBold);
    binding_.Bind(italicCheck_, &S::FontItalic);
    binding_.BindValue(fontColorButton_, &S::FontColor, &ColorButton::Picked);
    binding_.Bind(positionCombo_, &S::Position);
    binding_.Bind(xEdit_, &S::X);
    binding_.Bind(yEdit_, &S::Y);
    binding_.Bind(mouseMoveCheck_, &S::MouseMove);
    binding_.Bind(mousePressCheck_, &S::MousePress);
    binding_.Bind(keyboardCheck_, &S::KeyboardPress);
    binding_.Bind(showCursorCheck_, &S::ShowCursor);
    binding_.Bind(escKeyCheck_, &S::OnlyEscKeyExit);
    binding_.Bind(noUserSettingCheck_, &S::NoUserSetting);
    binding_.OnEdit = [this](const SettingsBinding::Edit& store) {
        {
            // storing_ returns to its old value when the block ends, even if ChangeSettings
            // throws, so the listener skips only this store.
            const QScopedValueRollback storing(storing_, true);
            document_.ChangeSettings(store);
        }
        // The listener skipped this change, so the dependent controls are updated here.
        EnableDependents();
    };
}

void SettingsPages::ConnectControls()
{
    connect(&readmeEdit_, &QPlainTextEdit::textChanged, this, &SettingsPages::StoreReadme);
    connect(&captionsCombo_, &QComboBox::currentIndexChanged, this, &SettingsPages::StoreCaptions);
    connect(&splashButton_, &QPushButton::clicked, this, &SettingsPages::PickSplash);
    // Removing the splash passes no picture to the document.
    connect(&noSplashButton_, &QPushButton::clicked, this, [this] { document_.SetSplash(std::nullopt); });
}

void SettingsPages::EnableDependents()
{
    // Every caption style control is disabled while the saver shows no captions.
    const bool captions = document_.Captions() != CaptionSource::None;
    for (QWidget* control : std::initializer_list<QWidget*>{
             &fontCombo_, &fontSizeEdit_, &boldCheck_, &italicCheck_, &fontColorButton_, &positionCombo_})
        control->setEnabled(captions);
    // X and Y apply only to captions at a place of their own, compared in the stored form.
    const bool atXY = captions && document_.Settings().Position == Stored(CaptionPosition::AtXY);
    xEdit_.setEnabled(atXY);
    yEdit_.setEnabled(atXY);
    // As in the saver's own settings dialog.
    const bool exitEvents = ExitEventsApply(document_.Settings());
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_})
        check->setEnabled(exitEvents);
}

void SettingsPages::StoreReadme()
{
    const QScopedValueRollback storing(storing_, true);
    // storing_ keeps each keystroke's store from showing the settings again.
    document_.SetReadme(ToSettingText(readmeEdit_.toPlainText()));
}

void SettingsPages::StoreCaptions()
{
    // Choosing captions may move them where they show: shown again.
    document_.SetCaptions(CaptionSource(captionsCombo_.currentData().toInt()));
}

void SettingsPages::PickSplash()
{
    // An empty path, as from a cancelled dialog, leaves the splash as it was.
    const QString path = ChooseSplash();
    if (!path.isEmpty())
        document_.SetSplash(MediaSource::File(ToSettingText(path)));
}

void SettingsPages::DesignSaverPage()
{
    readmeEdit_.setPlaceholderText(tr("Shown on the Readme page of the saver's settings"));
    websiteEdit_.setPlaceholderText(tr("https://"));
    // Wide enough for a long title or address, not the width of the window.
    const int textWidth = 40 * saverPage_.fontMetrics().averageCharWidth();
    // With an average character of 7 pixels, the text fields stop at 280 pixels.
    for (QLineEdit* edit : {&titleEdit_, &authorEdit_, &websiteEdit_, &emailEdit_})
        edit->setMaximumWidth(textWidth);
    // A line of the read-me as the settings dialog shows it, with its margins.
    readmeEdit_.setMaximumWidth(72 * readmeEdit_.fontMetrics().averageCharWidth());
    QFormLayout& form = FormOf(saverPage_);
    form.addRow(tr("&Title:"), &titleEdit_);
    form.addRow(tr("&Author:"), &authorEdit_);
    form.addRow(tr("&Web address:"), &websiteEdit_);
    form.addRow(tr("&E-mail:"), &emailEdit_);
    form.addRow(tr("&Read-me:"), &readmeEdit_);
}

void SettingsPages::DesignShowPage()
{
    // The ranges bound what the spin boxes can store: 1 to 1000 seconds a picture, speed 1 to 5.
    intervalEdit_.setRange(1, 1000);
    intervalEdit_.setSuffix(tr(" s"));
    speedEdit_.setRange(1, 5);
    AddChoices(orderCombo_, {{tr("In order"), Stored(Sequence::InOrder)},
                             {tr("Shuffle"), Stored(Sequence::Shuffle)},
                             {tr("Intelligent random"), Stored(Sequence::IntelligentRandom)}});
    // The tooltip goes to whichever item holds the intelligent random value, found by its data
    // rather than its position.
    orderCombo_.setItemData(orderCombo_.findData(int(Stored(Sequence::IntelligentRandom))), tr("Every picture once a round, in a random order"), Qt::ToolTipRole);
    AddChoices(sizeCombo_, {{tr("Fit to the screen"), Stored(ImageSizeMode::Optimization)},
                            {tr("Original size"), Stored(ImageSizeMode::OriginalSize)},
                            {tr("Stretch to the screen"), Stored(ImageSizeMode::StretchToScreen)}});
    splashButton_.setText(tr("&Choose..."));
    noSplashButton_.setText(tr("&Remove"));
    auto* splashRow = new QHBoxLayout;
    splashRow->addWidget(&splashLabel_);
    splashRow->addWidget(&splashButton_);
    splashRow->addWidget(&noSplashButton_);
    splashRow->addStretch();
    QFormLayout& form = FormOf(showPage_);
    form.addRow(tr("&Time per picture:"), &intervalEdit_);
    form.addRow(tr("Transition &speed (1 fastest, 5 slowest):"), &speedEdit_);
    form.addRow(tr("&Order:"), &orderCombo_);
    form.addRow(tr("&Picture size:"), &sizeCombo_);
    form.addRow(tr("&Background colour:"), &backgroundButton_);
    form.addRow(tr("Splash picture:"), splashRow);
}

void SettingsPages::DesignCaptionsPage()
{
    // This combo holds the CaptionSource value itself, not a Stored value, as ShowSettings and
    // StoreCaptions read and write it.
    AddChoices(captionsCombo_, {{tr("None"), int(CaptionSource::None)},
                                {tr("Each picture's own text"), int(CaptionSource::PerPicture)},
                                {tr("The file name"), int(CaptionSource::FileName)},
                                {tr("The day the photo was taken"), int(CaptionSource::PhotoDate)}});
    fontSizeEdit_.setRange(4, 200);
    fontSizeEdit_.setSuffix(tr(" pt"));
    boldCheck_.setText(tr("&Bold"));
    italicCheck_.setText(tr("&Italic"));
    AddChoices(positionCombo_, {{tr("Below the picture"), Stored(CaptionPosition::BelowPicture)},
                                {tr("Above the picture"), Stored(CaptionPosition::AbovePicture)},
                                {tr("At the bottom of the screen"), Stored(CaptionPosition::ScreenBottom)},
                                {tr("At the top of the screen"), Stored(CaptionPosition::ScreenTop)},
                                {tr("At a place of its own (X, Y)"), Stored(CaptionPosition::AtXY)}});
    xEdit_.setRange(0, 10000);
    yEdit_.setRange(0, 10000);
    auto* style = new QHBoxLayout;
    style->addWidget(&fontSizeEdit_);
    style->addWidget(&boldCheck_);
    style->addWidget(&italicCheck_);
    style->addStretch();
    auto* place = new QHBoxLayout;
    // X and Y each get a label whose mnemonic focuses its own spin box.
    for (auto [text, edit] : {std::pair{tr("&X:"), &xEdit_}, std::pair{tr("&Y:"), &yEdit_}}) {
        auto* label = new QLabel(text);
        label->setBuddy(edit);
        place->addWidget(label);
        place->addWidget(edit);
    }
    place->addStretch();
    QFormLayout& form = FormOf(captionsPage_);
    form.addRow(tr("&Text:"), &captionsCombo_);
    form.addRow(tr("&Font:"), &fontCombo_);
    // A row of several fields: its label takes the first one's keyboard
    // focus, as the form gives none to a row that is no single field.
    auto* sizeLabel = new QLabel(tr("&Size:"));
    sizeLabel->setBuddy(&fontSizeEdit_);
    form.addRow(sizeLabel, style);
    form.addRow(tr("&Colour:"), &fontColorButton_);
    form.addRow(tr("&Position:"), &positionCombo_);
    // An empty label puts the X and Y row under the position field.
    form.addRow(QString(), place);
}

void SettingsPages::DesignExitPage()
{
    mouseMoveCheck_.setText(tr("&Moving the mouse"));
    mousePressCheck_.setText(tr("A mouse &click"));
    keyboardCheck_.setText(tr("A &key"));
    escKeyCheck_.setText(tr("Only the &Esc key"));
    showCursorCheck_.setText(tr("Show the mouse &pointer (only a key ends the show)"));
    noUserSettingCheck_.setText(tr("&No user setting: the saver's settings dialog shows only the read-me"));
    auto* endsOn = new QVBoxLayout;
    // Left-aligned, each check box keeps its own width instead of stretching across the form.
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_, &escKeyCheck_})
        endsOn->addWidget(check, 0, Qt::AlignLeft);
    QFormLayout& form = FormOf(exitPage_);
    form.addRow(tr("The show ends on:"), endsOn);
    form.addRow(tr("Mouse pointer:"), &showCursorCheck_);
    form.addRow(tr("Settings dialog:"), &noUserSettingCheck_);
}

} // namespace vantro
