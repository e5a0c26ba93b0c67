#include "presentation/PreviewForm.h"

#include <QCoreApplication>

namespace vantro {

PreviewForm::PreviewForm(const Platform& platform, QWidget* parent) : QWidget(parent), host_(*this, platform)
{
    DesignPreviewForm(*this);
    host_.AttachToHost();
    host_.PlaceOverHost();
    host_.Watch([] { QCoreApplication::exit(0); });
}

PreviewForm::~PreviewForm()
{
    runner_.reset();
    // The native window lives inside the host's stand-in, which goes with
    // host_: it must go first.
    destroy();
}

void PreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!runner_)
        runner_ = std::make_unique<Slideshow>(*this, true);
}

} // namespace vantro
