/*
 * Fills a drop-down with sixteen named colours, each an item whose icon is a framed swatch and
 * whose item data holds the colour as an unsigned integer. SetValue finds a colour by that data,
 * and Value reads the current item's data back. A colour with no matching item gets a single extra
 * entry at the end, which the next such colour replaces.
 */
#include "presentation/FlatColorComboBox.h"

#include "transition/loading/QtColor.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace vantro {

namespace {

struct NamedColor
{
    const char* name;
    Color value;
};

// The sixteen colours every palette of the building tool's platform names.
constexpr std::array kNamedColors{
    NamedColor{"Black", MakeColor(0, 0, 0)},        NamedColor{"Maroon", MakeColor(128, 0, 0)},
    NamedColor{"Green", MakeColor(0, 128, 0)},      NamedColor{"Olive", MakeColor(128, 128, 0)},
    NamedColor{"Navy", MakeColor(0, 0, 128)},       NamedColor{"Purple", MakeColor(128, 0, 128)},
    NamedColor{"Teal", MakeColor(0, 128, 128)},     NamedColor{"Gray", MakeColor(128, 128, 128)},
    NamedColor{"Silver", MakeColor(192, 192, 192)}, NamedColor{"Red", MakeColor(255, 0, 0)},
    NamedColor{"Lime", MakeColor(0, 255, 0)},       NamedColor{"Yellow", MakeColor(255, 255, 0)},
    NamedColor{"Blue", MakeColor(0, 0, 255)},       NamedColor{"Fuchsia", MakeColor(255, 0, 255)},
    NamedColor{"Aqua", MakeColor(0, 255, 255)},     NamedColor{"White", MakeColor(255, 255, 255)},
};

constexpr QSize kSwatchSize(20, 12);

QIcon Swatch(Color value)
{
    // Every swatch has the same size as the icon size set in the constructor, so none is scaled.
    QPixmap swatch(kSwatchSize);
    swatch.fill(ToQColor(value));
    // A thin frame keeps white and the list's own background apart.
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // Shrinking by one pixel keeps the one-pixel pen inside the pixmap: on a 20-pixel-wide swatch
    // the frame covers pixels 0 to 19.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    return QIcon(swatch);
}

} // namespace

FlatColorComboBox::FlatColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setIconSize(kSwatchSize);
    for (const NamedColor& named : kNamedColors)
        AddColor(QString::fromLatin1(named.name), named.value);
    SetValue(kBlack);
}

Color FlatColorComboBox::Value() const
{
    return currentData().toUInt();
}

void FlatColorComboBox::SetValue(Color value)
{
    int index = findData(value);
    if (index < 0) {
        // One custom entry at the end, taking the latest colour.
        if (count() > static_cast<int>(kNamedColors.size()))
            removeItem(count() - 1);
        AddColor(QStringLiteral("Custom"), value);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

void FlatColorComboBox::AddColor(const QString& name, Color value)
{
    addItem(Swatch(value), name, QVariant::fromValue<uint>(value));
}

} // namespace vantro
