#pragma once

#include "platform/Platform.h"
#include "platform/Registry.h"
#include "presentation/ClickableLabel.h"
#include "presentation/ConfigFormHeader.h"
#include "presentation/FlatColorComboBox.h"
#include "presentation/FlatControlStyle.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include <functional>

namespace vantro {

// The settings dialog: the saver's title, author and links as the building
// tool set them, an optional banner, and the pages Options, Exit Conditions
// and Readme. OK stores the choices in the settings file and, for a packaged
// saver, in the user's preferences (what outlives the run: the settings file
// of a package lives in the work folder); Cancel and the close box store
// nothing. FormShow fills it when it is first shown.
class TDistributeConfigForm : public QDialog
{
public:
    explicit TDistributeConfigForm(const Platform& platform, Registry& registry, QWidget* parent = nullptr);

    // Fills the dialog from the settings.
    void FormShow();
    // The three exit events apply only while neither the cursor nor the Esc
    // key rule is chosen; their checks stay as they are.
    void ShowCursorCheckClick();
    // Opens the clicked label's hint.
    void _TextWebsiteClick(const ClickableLabel& sender);
    void BannerImageClick();
    // Stores the choices and closes; stays open when a preference value
    // cannot be written.
    void _BtnOKClick();
    void Button1Click();

    // How a link is opened; tests put a recorder here.
    std::function<bool(const QUrl&)> OpenUrl = &QDesktopServices::openUrl;
    // Shows the platform's standard error box with that text.
    std::function<void(const QString& text)> ShowError;

private:
    // Every control below is drawn with it: declared first, it goes last.
    FlatControlStyle FFlatStyle;

public:
    ConfigFormHeader Header;

    QTabWidget PageControl1;

    QWidget TabSheet1;
    QGroupBox ImageSizeGroup;
    QRadioButton OptimizationRadio;
    QRadioButton OriginalRadio;
    QRadioButton StretchRadio;
    QGroupBox ImageSequenceGroup;
    QRadioButton NormalizeRadio;
    QRadioButton RandomizeRadio;
    QRadioButton IntelliRadio;
    QGroupBox TransitionGroup;
    QLabel BackcolorLabel;
    FlatColorComboBox BackcolorCb;
    QLabel IntervalLabel;
    QSpinBox IntervalEdit;
    QLabel SpeedLabel;
    QSpinBox SpeedEdit;
    QCheckBox PlayMusicCheck;
    QCheckBox CaptionCheck;

    QWidget TabSheet4;
    QGroupBox ExitGroup;
    QCheckBox MouseMoveCheck;
    QCheckBox MousePressCheck;
    QCheckBox KeyboardCheck;
    QCheckBox ShowCursorCheck;
    QCheckBox EscKeyCheck;

    QWidget TabSheet2;
    QPlainTextEdit memo1;

    QPushButton _BtnOK;
    QPushButton Button1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DesignOptionsPage();
    void DesignExitPage();
    void DesignReadmePage();
    void DesignButtons();

    // The steps of FormShow for the pages, in their order (the header has
    // its own).
    void LoadReadme();
    void ShowImageChoices();
    void ShowEdits();
    void EnableMusicAndCaption();
    void ShowMusicAndCaption();
    void ShowExitConditions();
    void ApplyNoUserSetting();

    // The steps of OK, in their order.
    void StoreExitConditions();
    void StoreEdits();
    void StoreImageChoices();
    void StoreMusicAndCaption();
    void WriteUserPreferences();

    void OpenLink(const QString& target);

    const Platform& FPlatform;
    Registry& FRegistry;
    bool FShown = false;
};

} // namespace vantro
