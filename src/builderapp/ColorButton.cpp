#include "builderapp/ColorButton.h"

#include "transition/loading/QtColor.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace vantro {

ColorButton::ColorButton(QWidget* parent) : QPushButton(parent)
{
    setIconSize(QSize(40, 14));
    connect(this, &QPushButton::clicked, this, &ColorButton::Pick);
    SetValue(kBlack);
}

void ColorButton::SetValue(Color value)
{
    value_ = value;
    QPixmap swatch(iconSize());
    swatch.fill(ToQColor(value));
    // A frame in the text's colour: white (or the button's own colour) is
    // still seen as a colour.
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(swatch);
    setText(ToQColor(value).name());
}

void ColorButton::Pick()
{
    const QColor picked = QColorDialog::getColor(ToQColor(value_), this);
    if (!picked.isValid())
        return;
    SetValue(FromQColor(picked));
    emit Picked();
}

} // namespace vantro
