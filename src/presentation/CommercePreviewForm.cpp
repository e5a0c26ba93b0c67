#include "presentation/CommercePreviewForm.h"

#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "presentation/SettingText.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>

namespace vantro {

TCommercePreviewForm::TCommercePreviewForm(const Platform& platform, QWidget* parent)
    : QWidget(parent), Image1(this), Label1(this), FHost(*this, platform)
{
    DesignPreviewForm(*this);
    Image1.setGeometry(4, 4, 152, 112);
    Image1.setScaledContents(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    Label1.setFont(font);
    QPalette white = Label1.palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1.setPalette(white);
    Label1.move(8, 8);
    Label1.hide();

    FHost.CreateParams();
    FHost.FormCreate();
    FHost.Watch([] { QCoreApplication::exit(0); });
}

TCommercePreviewForm::~TCommercePreviewForm()
{
    // The native window lives inside the host's stand-in, which goes with
    // FHost: it must go first.
    destroy();
}

void TCommercePreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(FShown, true))
        return;
    const std::string& path = SaverSettings.Build_StaticImage;
    QImageReader reader(FromSettingText(path));
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        Image1.setPixmap(QPixmap::fromImage(picture));
        return;
    }
    // The same name the saver goes by everywhere: its file's name without
    // the extension.
    Label1.setText(FromSettingText(SaverName));
    Label1.adjustSize();
    Label1.show();
}

} // namespace vantro
