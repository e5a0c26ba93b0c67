#include "builderapp/SettingsPages.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>
#include <variant>

namespace vantro {

namespace {

using P = SettingsPages;
using S = SettingsRecord;

template <class Control, class Field> struct Binding
{
    Control P::*control;
    Field S::*field;
};
using TextBinding = Binding<QLineEdit, std::string>;
using SpinBinding = Binding<QSpinBox, std::int32_t>;
using CheckBinding = Binding<QCheckBox, bool>;
// A drop-down list whose items carry the field's values as their data.
using ChoiceBinding = Binding<QComboBox, std::uint8_t>;
using ColorBinding = Binding<ColorButton, Color>;
using FontBinding = Binding<QFontComboBox, std::string>;
using PlainControl =
    std::variant<TextBinding, SpinBinding, CheckBinding, ChoiceBinding, ColorBinding, FontBinding>;

// The controls that show one field each and store it back as they show it.
constexpr std::array<PlainControl, 23> kPlainControls{{
    TextBinding{&P::titleEdit_, &S::ScrName},
    TextBinding{&P::authorEdit_, &S::Author},
    TextBinding{&P::websiteEdit_, &S::Website},
    TextBinding{&P::emailEdit_, &S::ScrEmail},
    SpinBinding{&P::intervalEdit_, &S::ImageInterval},
    SpinBinding{&P::speedEdit_, &S::EffectSpeed2},
    ChoiceBinding{&P::orderCombo_, &S::ImageSequence},
    ChoiceBinding{&P::sizeCombo_, &S::ImageSize},
    ColorBinding{&P::backgroundButton_, &S::BackgroundColor},
    FontBinding{&P::fontCombo_, &S::FontName},
    SpinBinding{&P::fontSizeEdit_, &S::FontSize},
    CheckBinding{&P::boldCheck_, &S::FontBold},
    CheckBinding{&P::italicCheck_, &S::FontItalic},
    ColorBinding{&P::fontColorButton_, &S::FontColor},
    ChoiceBinding{&P::positionCombo_, &S::Position},
    SpinBinding{&P::xEdit_, &S::X},
    SpinBinding{&P::yEdit_, &S::Y},
    CheckBinding{&P::mouseMoveCheck_, &S::MouseMove},
    CheckBinding{&P::mousePressCheck_, &S::MousePress},
    CheckBinding{&P::keyboardCheck_, &S::KeyboardPress},
    CheckBinding{&P::showCursorCheck_, &S::ShowCursor},
    CheckBinding{&P::escKeyCheck_, &S::OnlyEscKeyExit},
    CheckBinding{&P::noUserSettingCheck_, &S::NoUserSetting},
}};

QString Text(const std::string& bytes)
{
    return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
}

std::string Bytes(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}

void Show(P& pages, const S& s, const TextBinding& b)
{
    // Only a changed text is set: setting it moves the cursor of the edit.
    if ((pages.*b.control).text() != Text(s.*b.field))
        (pages.*b.control).setText(Text(s.*b.field));
}
void Show(P& pages, const S& s, const SpinBinding& b)
{
    (pages.*b.control).setValue(s.*b.field);
}
void Show(P& pages, const S& s, const CheckBinding& b)
{
    (pages.*b.control).setChecked(s.*b.field);
}
void Show(P& pages, const S& s, const ChoiceBinding& b)
{
    QComboBox& combo = pages.*b.control;
    combo.setCurrentIndex(combo.findData(int(s.*b.field)));
}
void Show(P& pages, const S& s, const ColorBinding& b)
{
    (pages.*b.control).SetValue(s.*b.field);
}
void Show(P& pages, const S& s, const FontBinding& b)
{
    (pages.*b.control).setCurrentFont(QFont(Text(s.*b.field)));
}

void Store(const P& pages, S& s, const TextBinding& b)
{
    s.*b.field = Bytes((pages.*b.control).text());
}
void Store(const P& pages, S& s, const SpinBinding& b)
{
    s.*b.field = (pages.*b.control).value();
}
void Store(const P& pages, S& s, const CheckBinding& b)
{
    s.*b.field = (pages.*b.control).isChecked();
}
void Store(const P& pages, S& s, const ChoiceBinding& b)
{
    const QVariant value = (pages.*b.control).currentData();
    if (value.isValid())
        s.*b.field = std::uint8_t(value.toInt());
}
void Store(const P& pages, S& s, const ColorBinding& b)
{
    s.*b.field = (pages.*b.control).Value();
}
void Store(const P& pages, S& s, const FontBinding& b)
{
    s.*b.field = Bytes((pages.*b.control).currentFont().family());
}

// The signal by which each kind of control says the person changed it.
template <class Slot> void OnChange(P& pages, const TextBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &QLineEdit::textEdited, &pages, slot);
}
template <class Slot> void OnChange(P& pages, const SpinBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &QSpinBox::valueChanged, &pages, slot);
}
template <class Slot> void OnChange(P& pages, const CheckBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &QCheckBox::toggled, &pages, slot);
}
template <class Slot> void OnChange(P& pages, const ChoiceBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &QComboBox::currentIndexChanged, &pages, slot);
}
template <class Slot> void OnChange(P& pages, const ColorBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &ColorButton::Picked, &pages, slot);
}
template <class Slot> void OnChange(P& pages, const FontBinding& b, Slot slot)
{
    QObject::connect(&(pages.*b.control), &QFontComboBox::currentFontChanged, &pages, slot);
}

// A page's form: each field at its own size (only text fields grow), the
// labels as the platform aligns them, and the whole at the top of the page
// however tall the window is.
QFormLayout& FormOf(QWidget& page)
{
    auto* form = new QFormLayout(&page);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
    return *form;
}

void AddChoices(QComboBox& combo, std::initializer_list<std::pair<QString, int>> choices)
{
    for (const auto& [text, value] : choices)
        combo.addItem(text, value);
}

} // namespace

SettingsPages::SettingsPages(SaverDocument& document, QObject* parent) : QObject(parent), document_(document)
{
    ChooseSplash = [this] {
        return QFileDialog::getOpenFileName(&showPage_, tr("Splash picture"), {},
                                            tr("Pictures (*.jpg *.jpeg *.png *.bmp *.gif);;All files (*)"));
    };
    DesignSaverPage();
    DesignShowPage();
    DesignCaptionsPage();
    DesignExitPage();
    ConnectControls();
    Attach();
}

SettingsPages::~SettingsPages()
{
    document_.RemoveListener(listener_);
}

void SettingsPages::Attach()
{
    listener_ = document_.AddListener([this](SaverDocument::Change change) {
        if (change == SaverDocument::Change::Settings && !storing_)
            ShowSettings();
    });
    ShowSettings();
}

void SettingsPages::ShowSettings()
{
    showing_ = true;
    const SettingsRecord& settings = document_.Settings();
    for (const PlainControl& control : kPlainControls)
        std::visit([&](const auto& binding) { Show(*this, settings, binding); }, control);
    captionsCombo_.setCurrentIndex(captionsCombo_.findData(int(document_.Captions())));
    if (readmeEdit_.toPlainText() != Text(document_.Readme()))
        readmeEdit_.setPlainText(Text(document_.Readme()));
    const auto& splash = document_.Splash();
    splashLabel_.setText(splash ? Text(splash->FileName()) : tr("None"));
    noSplashButton_.setEnabled(splash.has_value());
    EnableDependents();
    showing_ = false;
}

void SettingsPages::ConnectControls()
{
    for (const PlainControl& control : kPlainControls)
        std::visit(
            [&](const auto& binding) {
                OnChange(*this, binding, [this, binding] {
                    if (showing_)
                        return;
                    storing_ = true;
                    document_.ChangeSettings([&](SettingsRecord& s) { Store(*this, s, binding); });
                    storing_ = false;
                    EnableDependents();
                });
            },
            control);
    connect(&readmeEdit_, &QPlainTextEdit::textChanged, this, &SettingsPages::StoreReadme);
    connect(&captionsCombo_, &QComboBox::currentIndexChanged, this, &SettingsPages::StoreCaptions);
    connect(&splashButton_, &QPushButton::clicked, this, &SettingsPages::PickSplash);
    connect(&noSplashButton_, &QPushButton::clicked, this, [this] { document_.SetSplash(std::nullopt); });
}

void SettingsPages::EnableDependents()
{
    const bool captions = document_.Captions() != CaptionSource::None;
    for (QWidget* control : std::initializer_list<QWidget*>{
             &fontCombo_, &fontSizeEdit_, &boldCheck_, &italicCheck_, &fontColorButton_, &positionCombo_})
        control->setEnabled(captions);
    const bool atXY = captions && document_.Settings().Position == 5;
    xEdit_.setEnabled(atXY);
    yEdit_.setEnabled(atXY);
    // As in the saver's own settings dialog: with the pointer shown or only
    // Esc ending the show, the other exit events do not apply.
    const bool exitEvents = !document_.Settings().ShowCursor && !document_.Settings().OnlyEscKeyExit;
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_})
        check->setEnabled(exitEvents);
}

void SettingsPages::StoreReadme()
{
    if (showing_)
        return;
    storing_ = true;
    document_.SetReadme(Bytes(readmeEdit_.toPlainText()));
    storing_ = false;
}

void SettingsPages::StoreCaptions()
{
    if (showing_)
        return;
    // Choosing captions may move them where they show: shown again.
    document_.SetCaptions(CaptionSource(captionsCombo_.currentData().toInt()));
}

void SettingsPages::PickSplash()
{
    const QString path = ChooseSplash();
    if (!path.isEmpty())
        document_.SetSplash(MediaSource::File(Bytes(path)));
}

void SettingsPages::DesignSaverPage()
{
    readmeEdit_.setPlaceholderText(tr("Shown on the Readme page of the saver's settings"));
    websiteEdit_.setPlaceholderText(tr("https://"));
    // Wide enough for a long title or address, not the width of the window.
    const int textWidth = 40 * saverPage_.fontMetrics().averageCharWidth();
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
    intervalEdit_.setRange(1, 1000);
    intervalEdit_.setSuffix(tr(" s"));
    speedEdit_.setRange(1, 5);
    AddChoices(orderCombo_, {{tr("In order"), 0}, {tr("Shuffle"), 1}, {tr("Intelligent random"), 2}});
    orderCombo_.setItemData(2, tr("Every picture once a round, in a random order"), Qt::ToolTipRole);
    AddChoices(sizeCombo_,
               {{tr("Fit to the screen"), 0}, {tr("Original size"), 1}, {tr("Stretch to the screen"), 2}});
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
    AddChoices(captionsCombo_, {{tr("None"), int(CaptionSource::None)},
                                {tr("Each picture's own text"), int(CaptionSource::PerPicture)},
                                {tr("The file name"), int(CaptionSource::FileName)},
                                {tr("The day the photo was taken"), int(CaptionSource::PhotoDate)}});
    fontSizeEdit_.setRange(4, 200);
    fontSizeEdit_.setSuffix(tr(" pt"));
    boldCheck_.setText(tr("&Bold"));
    italicCheck_.setText(tr("&Italic"));
    AddChoices(positionCombo_, {{tr("Below the picture"), 1},
                                {tr("Above the picture"), 2},
                                {tr("At the bottom of the screen"), 3},
                                {tr("At the top of the screen"), 4},
                                {tr("At a place of its own (X, Y)"), 5}});
    xEdit_.setRange(0, 10000);
    yEdit_.setRange(0, 10000);
    auto* style = new QHBoxLayout;
    style->addWidget(&fontSizeEdit_);
    style->addWidget(&boldCheck_);
    style->addWidget(&italicCheck_);
    style->addStretch();
    auto* place = new QHBoxLayout;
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
    for (QCheckBox* check : {&mouseMoveCheck_, &mousePressCheck_, &keyboardCheck_, &escKeyCheck_})
        endsOn->addWidget(check, 0, Qt::AlignLeft);
    QFormLayout& form = FormOf(exitPage_);
    form.addRow(tr("The show ends on:"), endsOn);
    form.addRow(tr("Mouse pointer:"), &showCursorCheck_);
    form.addRow(tr("Settings dialog:"), &noUserSettingCheck_);
}

} // namespace vantro
