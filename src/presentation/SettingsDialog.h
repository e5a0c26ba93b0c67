#pragma once

#include "platform/Platform.h"
#include "platform/Registry.h"
#include "presentation/ClickableLabel.h"
#include "presentation/FlatColorComboBox.h"
#include "presentation/FlatControlStyle.h"
#include "presentation/SettingsDialogHeader.h"
#include "widgets/SettingsBinding.h"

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

struct RunContext;

// The settings dialog: the saver's title, author and links as the building
// tool set them, an optional banner, and the pages Options, Exit Conditions
// and Readme. OK stores the choices in the settings file and, for a packaged
// saver, in the user's preferences (what outlives the run: the settings file
// of a package lives in the work folder); Cancel and the close box store
// nothing. FillFromSettings fills it when it is first shown.
class SettingsDialog : public QDialog
{
public:
    // Shows and changes the run's settings; context must outlive the dialog.
    SettingsDialog(RunContext& context, const Platform& platform, Registry& registry,
                   QWidget* parent = nullptr);

    // Fills the dialog from the settings.
    void FillFromSettings();
    // The three exit events apply only while neither the cursor nor the Esc
    // key rule is chosen; their checks stay as they are.
    void EnableExitEvents();
    // Opens the clicked label's hint.
    void OpenWebsite(const ClickableLabel& sender);
    void OpenBannerLink();
    // Stores the choices and closes; stays open when a preference value
    // cannot be written.
    void AcceptChanges();
    void DiscardChanges();

    // How a link is opened; tests put a recorder here.
    std::function<bool(const QUrl&)> OpenUrl = &QDesktopServices::openUrl;
    // Shows the platform's standard error box with that text.
    std::function<void(const QString& text)> ShowError;

private:
    // Every control below is drawn with it: declared first, it goes last.
    FlatControlStyle flatStyle_;

public:
    SettingsDialogHeader header_;

    QTabWidget pages_;

    QWidget optionsPage_;
    QGroupBox imageSizeGroup_;
    QRadioButton optimizationRadio_;
    QRadioButton originalRadio_;
    QRadioButton stretchRadio_;
    QGroupBox imageSequenceGroup_;
    QRadioButton normalizeRadio_;
    QRadioButton randomizeRadio_;
    QRadioButton intelliRadio_;
    QGroupBox transitionGroup_;
    QLabel backcolorLabel_;
    FlatColorComboBox backcolorCb_;
    QLabel intervalLabel_;
    QSpinBox intervalEdit_;
    QLabel speedLabel_;
    QSpinBox speedEdit_;
    QCheckBox playMusicCheck_;
    QCheckBox captionCheck_;

    QWidget exitPage_;
    QGroupBox exitGroup_;
    QCheckBox mouseMoveCheck_;
    QCheckBox mousePressCheck_;
    QCheckBox keyboardCheck_;
    QCheckBox showCursorCheck_;
    QCheckBox escKeyCheck_;

    QWidget readmePage_;
    QPlainTextEdit readmeView_;

    QPushButton okButton_;
    QPushButton cancelButton_;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void DesignOptionsPage();
    void DesignExitPage();
    void DesignReadmePage();
    void DesignButtons();
    // The plain check boxes and edits, each bound to its field.
    void BindControls();

    // The steps of FillFromSettings for the pages, in their order (the header has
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

    RunContext& context_;
    const Platform& platform_;
    Registry& registry_;
    // The exit conditions' check boxes, and the edits of the Options page.
    SettingsBinding exitConditions_;
    SettingsBinding edits_;
    bool shown_ = false;
};

} // namespace vantro
