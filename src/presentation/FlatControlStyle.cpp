/*
 * Draws check boxes, radio buttons, spin boxes and drop-downs with the base style, then paints a
 * grey line over the edge of each one's rectangle (round for radio buttons). Group boxes have
 * their title drawn by the base style without its frame, then get a grey frame that starts at the
 * title's middle height, with a gap cut out around the title. subControlRect moves group titles
 * right, and the gap follows because it uses that shifted rectangle. styleHint returns the stored
 * hint pause, once one is set, in place of the base style's tooltip delay.
 */
#include "presentation/FlatControlStyle.h"

#include "raster/Color.h"
#include "transition/loading/QtColor.h"

#include <QPainter>
#include <QStyleOption>

namespace vantro {

namespace {

// The border of every flat control, as the building tool's platform stores
// colours (a mid grey).
constexpr Color kFlatBorder = 9408399;
constexpr int kGroupTitleIndent = 6;

// Paints the grey line over the outermost pixels of the control's rectangle.
void DrawBorder(QPainter& painter, const QRect& rect, bool round)
{
    painter.save();
    painter.setPen(ToQColor(kFlatBorder));
    painter.setBrush(Qt::NoBrush);
    if (round) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The half-pixel insets centre the antialiased one-pixel stroke on the outermost pixel
        // centres, so the circle stays inside the rectangle.
        painter.drawEllipse(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

} // namespace

void FlatControlStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        DrawBorder(*painter, option->rect, false);
        return;
    case PE_IndicatorRadioButton:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        DrawBorder(*painter, option->rect, true);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FlatControlStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    const auto* group = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && group) {
        // The title sits in a gap of the line, at the height of its middle.
        QStyleOptionGroupBox titleOnly(*group);
        // Clearing the frame bit leaves the title and any check box for the base style to draw,
        // while this style draws the frame itself.
        titleOnly.subControls &= ~SC_GroupBoxFrame;
        QProxyStyle::drawComplexControl(control, &titleOnly, painter, widget);
        const QRect title = subControlRect(control, group, SC_GroupBoxLabel, widget);
        QRect frame = group->rect;
        // With no title, the frame starts at the box's top edge.
        frame.setTop(title.isEmpty() ? frame.top() : title.center().y());
        painter->save();
        // The cut-out is the title widened by 2 pixels on each side, so the line stops just short
        // of the text.
        painter->setClipRegion(QRegion(group->rect).subtracted(title.adjusted(-2, 0, 2, 0)));
        DrawBorder(*painter, frame, false);
        painter->restore();
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_SpinBox || control == CC_ComboBox)
        DrawBorder(*painter, option->rect, false);
}

QRect FlatControlStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl subControl, const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    // The title starts a little way along the line rather than at its corner.
    if (control == CC_GroupBox && (subControl == SC_GroupBoxLabel || subControl == SC_GroupBoxCheckBox))
        rect.translate(kGroupTitleIndent, 0);
    return rect;
}

int FlatControlStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    // While no pause has been set, the hint falls through to the base style.
    if (hint == SH_ToolTip_WakeUpDelay && hintPause_)
        return *hintPause_;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace vantro
