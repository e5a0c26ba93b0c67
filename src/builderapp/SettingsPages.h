#pragma once

#include "builder/SaverDocument.h"
#include "builderapp/ColorButton.h"
#include "widgets/SettingsBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include <functional>

namespace vantro {

// The document's settings on four pages: the saver (title, author, links,
// read-me), the show (interval, speed, order, size, background, splash),
// captions, and how the show ends. The plain controls are bound to their
// settings field through one table; each change a person makes goes to the
// document at once, and every change of the document shows here.
class SettingsPages : public QObject
{
    Q_OBJECT

public:
    explicit SettingsPages(SaverDocument& document, QObject* parent = nullptr);
    ~SettingsPages() override;

    // Follows the document again after it was replaced by another.
    void Attach();
    // Shows every setting of the document.
    void ShowSettings();

    // Asks for the splash picture; tests put their own answer here.
    std::function<QString()> ChooseSplash;

    QWidget saverPage_;
    QLineEdit titleEdit_;
    QLineEdit authorEdit_;
    QLineEdit websiteEdit_;
    QLineEdit emailEdit_;
    QPlainTextEdit readmeEdit_;

    QWidget showPage_;
    QSpinBox intervalEdit_;
    QSpinBox speedEdit_;
    QComboBox orderCombo_;
    QComboBox sizeCombo_;
    ColorButton backgroundButton_;
    QLabel splashLabel_;
    QPushButton splashButton_;
    QPushButton noSplashButton_;

    QWidget captionsPage_;
    QComboBox captionsCombo_;
    QFontComboBox fontCombo_;
    QSpinBox fontSizeEdit_;
    QCheckBox boldCheck_;
    QCheckBox italicCheck_;
    ColorButton fontColorButton_;
    QComboBox positionCombo_;
    QSpinBox xEdit_;
    QSpinBox yEdit_;

    QWidget exitPage_;
    QCheckBox mouseMoveCheck_;
    QCheckBox mousePressCheck_;
    QCheckBox keyboardCheck_;
    QCheckBox showCursorCheck_;
    QCheckBox escKeyCheck_;
    QCheckBox noUserSettingCheck_;

private:
    void DesignSaverPage();
    void DesignShowPage();
    void DesignCaptionsPage();
    void DesignExitPage();
    void BindControls();
    void ConnectControls();
    // The controls that apply only with others: the caption's font and place,
    // the exit events.
    void EnableDependents();
    void StoreReadme();
    void StoreCaptions();
    void PickSplash();

    SaverDocument& document_;
    int listener_ = -1;
    SettingsBinding binding_;
    // A control is storing its value: the document's echo needs no showing.
    bool storing_ = false;
};

} // namespace vantro
