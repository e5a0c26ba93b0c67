#pragma once

#include <QLabel>

#include <functional>

namespace vantro {

// A label (or picture) that reacts to a click of the left button released
// over it, handing itself to the handler so that one handler can serve
// several labels. Its hint is what the pointer shows and what a link opens.
class ClickableLabel : public QLabel
{
public:
    using QLabel::QLabel;

    std::function<void(ClickableLabel& sender)> OnClick;

    const QString& Hint() const { return hint_; }
    // Shown as it is: markup in the text is not interpreted.
    void SetHint(const QString& hint);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString hint_;
};

} // namespace vantro
