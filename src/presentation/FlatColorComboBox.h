#pragma once

#include "raster/Color.h"

#include <QComboBox>

namespace vantro {

// A drop-down list of named colours, each shown with a swatch beside its name.
// A colour that the list does not name is added as one "Custom" entry, so a
// value from the settings is never lost by showing it.
class FlatColorComboBox : public QComboBox
{
public:
    explicit FlatColorComboBox(QWidget* parent = nullptr);

    // The selected colour, in the settings' layout (all 32 bits kept).
    Color Value() const;
    void SetValue(Color value);

private:
    void AddColor(const QString& name, Color value);
};

} // namespace vantro
