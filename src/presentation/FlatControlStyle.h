#pragma once

#include <QProxyStyle>

#include <optional>

namespace vantro {

// The look of the settings dialog's flat controls on top of the
// application's style: check boxes, radio buttons, group boxes, spin edits
// and drop-down lists keep everything of that style but their border, which
// becomes one grey line (a group's title sits in a gap of it). It also carries the dialog's pause before a
// hint shows, which Qt asks the style of the widget under the pointer for.
class FlatControlStyle : public QProxyStyle
{
public:
    void SetHintPause(int milliseconds) { hintPause_ = milliseconds; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    std::optional<int> hintPause_;
};

} // namespace vantro
