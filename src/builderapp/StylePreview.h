#pragma once

#include "raster/Color.h"
#include "transition/TransitionControl.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace vantro {

// Passes between two pictures, again and again, with one style, through the
// engine's own transition control: what the saver will show, on a screen of
// the monitor's shape, as large as the preview's space allows, in the
// saver's background colour. Runs only while it is visible.
class StylePreview : public QWidget
{
public:
    explicit StylePreview(QWidget* parent = nullptr);

    // The two pictures (files); fewer than two shows a hint instead. They
    // are read into copies of the screen's size, again when it grows or
    // shrinks: a photo of many megapixels is not decoded again for every
    // pass.
    void SetPictures(const QStringList& pictures);
    void SetStyle(TransitionStyle style);
    TransitionStyle Style() const { return style_; }
    // The saver's background colour: around a picture that does not fill the
    // screen, and behind the hint.
    void SetBackground(Color color);
    // The next transition, now.
    void Pass();

    // Where the saver's screen is drawn: the largest rectangle of the
    // monitor's shape, at the top, in the middle.
    QRect ScreenRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    TransitionControl control_;
    QLabel hintLabel_;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QSize ScreenShape() const;
    void MakeCopies();
    void ShowControlOrHint();

    QTimer passTimer_;
    // A resize settles before the copies are made again at the new size.
    QTimer resizeTimer_;
    QStringList sources_;
    QTemporaryDir copiesFolder_;
    QStringList copies_;
    QSize copiesSize_;
    int shown_ = 0;
    TransitionStyle style_ = 1;
};

} // namespace vantro
