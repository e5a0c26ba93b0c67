#pragma once

#include "platform/Platform.h"
#include "presentation/PreviewHost.h"

#include <QLabel>
#include <QWidget>

namespace vantro {

// The static preview: one picture chosen by the building tool
// (Build_StaticImage, already resolved), stretched into a 152 x 112 box near
// the host area's top-left corner; the saver's name in white bold letters
// when the picture cannot be loaded.
class StaticPreviewForm : public QWidget
{
public:
    explicit StaticPreviewForm(const Platform& platform, QWidget* parent = nullptr);
    ~StaticPreviewForm() override;

    QLabel pictureLabel_;
    QLabel nameLabel_;

protected:
    // The first show loads the picture, or shows the name.
    void showEvent(QShowEvent* event) override;

private:
    PreviewHost host_;
    bool shown_ = false;
};

} // namespace vantro
