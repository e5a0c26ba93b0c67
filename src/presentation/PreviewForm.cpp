#include "presentation/PreviewForm.h"

#include "package/RunContext.h"
#include "presentation/SaverWindowState.h"

#include <QCoreApplication>

namespace vantro {

void DesignPreviewForm(QWidget& form)
{
    UseBlackBackground(form);
    form.resize(160, 120);
}

PreviewForm::PreviewForm(const RunContext& context, const Platform& platform, QWidget* parent)
    : QWidget(parent), context_(context), host_(*this, platform, context.parentWindow)
{
    DesignPreviewForm(*this);
    host_.EmbedInHost();
    host_.PlaceOverHost();
    host_.Watch([] { QCoreApplication::exit(0); });
}

PreviewForm::~PreviewForm()
{
    slideshow_.reset();
    // The native window lives inside the host's stand-in, which goes with
    // host_: it must go first.
    destroy();
}

void PreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!slideshow_)
        slideshow_ = std::make_unique<Slideshow>(context_, *this, true);
}

} // namespace vantro
