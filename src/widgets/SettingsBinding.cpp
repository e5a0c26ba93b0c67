/*
 * Each Bind overload pairs a widget with a SettingsRecord field through BindWidget: a closure that
 * puts the field in the widget, one that writes the widget's value back, and the widget's signal
 * for a change. Show runs every show closure with that widget's signals blocked, so only changes a
 * person makes reach Edited and then OnEdit.
 */
#include "widgets/SettingsBinding.h"

#include "text/SettingText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vantro {

using S = SettingsRecord;

void SettingsBinding::Bind(QCheckBox& check, bool S::*field)
{
    BindWidget(
        check, [&check, field](const S& s) { check.setChecked(s.*field); },
        [&check, field](S& s) { s.*field = check.isChecked(); }, &QCheckBox::toggled);
}

void SettingsBinding::Bind(QSpinBox& spin, std::int32_t S::*field)
{
    BindWidget(
        spin, [&spin, field](const S& s) { spin.setValue(s.*field); },
        [&spin, field](S& s) { s.*field = spin.value(); }, &QSpinBox::valueChanged);
}

void SettingsBinding::Bind(QLineEdit& edit, std::string S::*field)
{
    BindWidget(
        edit,
        [&edit, field](const S& s) {
            // Only a changed text is set: setting it moves the cursor of the
            // edit.
            const QString text = FromSettingText(s.*field);
            if (edit.text() != text)
                edit.setText(text);
        },
        [&edit, field](S& s) { s.*field = ToSettingText(edit.text()); }, &QLineEdit::textEdited);
}

void SettingsBinding::Bind(QComboBox& combo, std::uint8_t S::*field)
{
    BindWidget(
        combo, [&combo, field](const S& s) { combo.setCurrentIndex(combo.findData(int(s.*field))); },
        [&combo, field](S& s) {
            const QVariant value = combo.currentData();
            if (value.isValid())
                s.*field = std::uint8_t(value.toInt());
        },
        &QComboBox::currentIndexChanged);
}

void SettingsBinding::Show(const SettingsRecord& settings) const
{
    for (const Entry& entry : entries_) {
        // The blocker lifts at the end of each pass, so each widget is silenced only while it is
        // set.
        const QSignalBlocker quiet(entry.widget);
        entry.show(settings);
    }
}

void SettingsBinding::Store(SettingsRecord& settings) const
{
    for (const Entry& entry : entries_)
        entry.store(settings);
}

void SettingsBinding::Edited(const Edit& store) const
{
    // With no OnEdit set, edits are simply not reported.
    if (OnEdit)
        OnEdit(store);
}

} // namespace vantro
