#pragma once

#include "raster/Color.h"

#include <QPushButton>

namespace vantro {

// A button that shows a colour as a swatch and lets the person pick another.
class ColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget* parent = nullptr);

    // In the settings' layout (red in the low byte).
    Color Value() const { return value_; }
    // Shows the colour; tells no one.
    void SetValue(Color value);

signals:
    // The person picked a colour.
    void Picked();

private:
    void Pick();

    Color value_ = kBlack;
};

} // namespace vantro
