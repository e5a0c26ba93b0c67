#pragma once

#include "transition/TransitionControl.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace vantro {

// Passes between two pictures, again and again, with one style, through the
// engine's own transition control: what the saver will show, small. Runs
// only while it is visible.
class StylePreview : public QWidget
{
public:
    explicit StylePreview(QWidget* parent = nullptr);

    // The two pictures (files); fewer than two shows a hint instead. They
    // are read once, into copies of the preview's size: a photo of many
    // megapixels is not decoded again for every pass.
    void SetPictures(const QStringList& pictures);
    void SetStyle(TransitionStyle style);
    // The next transition, now.
    void Pass();

    TransitionControl control_;
    QLabel hintLabel_;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QStackedLayout layout_;
    QTimer passTimer_;
    QStringList sources_;
    QTemporaryDir copiesFolder_;
    QStringList copies_;
    int shown_ = 0;
    TransitionStyle style_ = 1;
};

} // namespace vantro
