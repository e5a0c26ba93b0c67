#pragma once

#include "platform/Platform.h"
#include "presentation/HostEmbedding.h"
#include "presentation/Slideshow.h"

#include <QWidget>

#include <memory>

namespace vantro {

struct RunContext;

// The preview forms as designed: black, with a client area of 160 x 120 (room
// for the static picture's 152 x 112 box at (4, 4)). A form inside a host is
// then placed over the host's area.
void DesignPreviewForm(QWidget& form);

// The live preview: the slideshow, in preview mode, inside the host's preview
// area (the parent window of the command line). It has no exit conditions and plays no music; it lives
// as long as the host's window does.
class PreviewForm : public QWidget
{
public:
    // The run's context must outlive the form.
    PreviewForm(const RunContext& context, const Platform& platform, QWidget* parent = nullptr);
    ~PreviewForm() override;

    Slideshow* CurrentSlideshow() const { return slideshow_.get(); }

protected:
    // The first show starts the slideshow.
    void showEvent(QShowEvent* event) override;

private:
    const RunContext& context_;
    HostEmbedding host_;
    std::unique_ptr<Slideshow> slideshow_;
};

} // namespace vantro
