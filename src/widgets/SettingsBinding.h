#pragma once

#include "package/SaverSettings.h"

#include <QObject>

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace vantro {

// One table from widgets to the SettingsRecord fields they show, in the
// manner of KDE's KConfigDialogManager: Show puts every field in its widget,
// Store takes every widget's value back, and OnEdit hears of each change a
// person makes to one of them. A field put in its widget by Show is no edit:
// the widgets' signals are blocked while they are set.
class SettingsBinding : public QObject
{
public:
    // Writes one widget's value into a record.
    using Edit = std::function<void(SettingsRecord&)>;
    using ShowField = std::function<void(const SettingsRecord&)>;

    using QObject::QObject;

    void Bind(QCheckBox& check, bool SettingsRecord::*field);
    void Bind(QSpinBox& spin, std::int32_t SettingsRecord::*field);
    // The field's bytes as the edit's text.
    void Bind(QLineEdit& edit, std::string SettingsRecord::*field);
    // A drop-down list whose items carry the field's values as their data; an
    // item without data stores nothing.
    void Bind(QComboBox& combo, std::uint8_t SettingsRecord::*field);

    // A widget with Value() and SetValue() of the field's own type (the
    // colour choosers); changed is the signal by which it says a person
    // changed it, when it has one.
    template <class Widget, class Field, class Signal = std::nullptr_t>
    void BindValue(Widget& widget, Field SettingsRecord::*field, Signal changed = nullptr)
    {
        BindWidget(
            widget, [&widget, field](const SettingsRecord& s) { widget.SetValue(s.*field); },
            [&widget, field](SettingsRecord& s) { s.*field = widget.Value(); }, changed);
    }

    // Any other widget: how it shows its field, how it stores it, and the
    // signal by which it says a person changed it, when it has one.
    template <class Widget, class Signal = std::nullptr_t>
    void BindWidget(Widget& widget, ShowField show, Edit store, Signal changed = nullptr)
    {
        entries_.push_back({&widget, std::move(show), store});
        if constexpr (!std::is_null_pointer_v<Signal>)
            connect(&widget, changed, this, [this, store] { Edited(store); });
    }

    // Shows every bound field in its widget.
    void Show(const SettingsRecord& settings) const;
    // Stores every bound widget's value in its field.
    void Store(SettingsRecord& settings) const;

    // Told of each change a person makes to a bound widget, with the step
    // that stores it.
    std::function<void(const Edit& store)> OnEdit;

private:
    struct Entry
    {
        QWidget* widget;
        ShowField show;
        Edit store;
    };

    void Edited(const Edit& store) const;

    std::vector<Entry> entries_;
};

} // namespace vantro
