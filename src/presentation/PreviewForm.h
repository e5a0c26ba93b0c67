#pragma once

#include "platform/Platform.h"
#include "presentation/PreviewHost.h"
#include "presentation/Slideshow.h"

#include <QWidget>

#include <memory>

namespace vantro {

struct RunContext;

// The live preview: the slideshow, in preview mode, inside the host's preview
// area (the parent window of the command line). It has no exit conditions and plays no music; it lives
// as long as the host's window does.
class PreviewForm : public QWidget
{
public:
    // The run's context must outlive the form.
    PreviewForm(const RunContext& context, const Platform& platform, QWidget* parent = nullptr);
    ~PreviewForm() override;

    Slideshow* Runner() const { return runner_.get(); }

protected:
    // The first show starts the slideshow.
    void showEvent(QShowEvent* event) override;

private:
    const RunContext& context_;
    PreviewHost host_;
    std::unique_ptr<Slideshow> runner_;
};

} // namespace vantro
