#include "presentation/PreviewForm.h"

#include <QCoreApplication>

namespace vantro {

TPreviewForm::TPreviewForm(const Platform& platform, QWidget* parent)
    : QWidget(parent), FHost(*this, platform)
{
    DesignPreviewForm(*this);
    FHost.CreateParams();
    FHost.FormCreate();
    FHost.Watch([] { QCoreApplication::exit(0); });
}

TPreviewForm::~TPreviewForm()
{
    FRunner.reset();
    // The native window lives inside the host's stand-in, which goes with
    // FHost: it must go first.
    destroy();
}

void TPreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!FRunner)
        FRunner = std::make_unique<TRunVantroscreen>(*this, true);
}

} // namespace vantro
