#pragma once

#include "platform/Platform.h"
#include "presentation/PreviewHost.h"
#include "presentation/RunVantroscreen.h"

#include <QWidget>

#include <memory>

namespace vantro {

// The live preview: the slideshow, in preview mode, inside the host's preview
// area (ParentWindow). It has no exit conditions and plays no music; it lives
// as long as the host's window does.
class TPreviewForm : public QWidget
{
public:
    explicit TPreviewForm(const Platform& platform, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    TRunVantroscreen* Runner() const { return FRunner.get(); }

protected:
    // FormShow: the first show starts the slideshow.
    void showEvent(QShowEvent* event) override;

private:
    PreviewHost FHost;
    std::unique_ptr<TRunVantroscreen> FRunner;
};

} // namespace vantro
