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
class TCommercePreviewForm : public QWidget
{
public:
    explicit TCommercePreviewForm(const Platform& platform, QWidget* parent = nullptr);
    ~TCommercePreviewForm() override;

    QLabel Image1;
    QLabel Label1;

protected:
    // FormShow: loads the picture, or shows the name.
    void showEvent(QShowEvent* event) override;

private:
    PreviewHost FHost;
    bool FShown = false;
};

} // namespace vantro
