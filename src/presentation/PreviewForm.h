#pragma once

#include "platform/Platform.h"
#include "presentation/PreviewHost.h"
#include "presentation/Slideshow.h"

#include <QWidget>

#include <memory>

namespace vantro {

// The live preview: the slideshow, in preview mode, inside the host's preview
// area (ParentWindow). It has no exit conditions and plays no music; it lives
// as long as the host's window does.
class PreviewForm : public QWidget
{
public:
    explicit PreviewForm(const Platform& platform, QWidget* parent = nullptr);
    ~PreviewForm() override;

    Slideshow* Runner() const { return runner_.get(); }

protected:
    // The first show starts the slideshow.
    void showEvent(QShowEvent* event) override;

private:
    PreviewHost host_;
    std::unique_ptr<Slideshow> runner_;
};

} // namespace vantro
