#include "presentation/StaticPreviewForm.h"

#include "package/SaverSettings.h"
#include "package/StartupState.h"
#include "presentation/SettingText.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>

namespace vantro {

StaticPreviewForm::StaticPreviewForm(const Platform& platform, QWidget* parent)
    : QWidget(parent), pictureLabel_(this), nameLabel_(this), host_(*this, platform)
{
    DesignPreviewForm(*this);
    pictureLabel_.setGeometry(4, 4, 152, 112);
    pictureLabel_.setScaledContents(true);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(13);
    font.setBold(true);
    nameLabel_.setFont(font);
    QPalette white = nameLabel_.palette();
    white.setColor(QPalette::WindowText, Qt::white);
    nameLabel_.setPalette(white);
    nameLabel_.move(8, 8);
    nameLabel_.hide();

    host_.AttachToHost();
    host_.PlaceOverHost();
    host_.Watch([] { QCoreApplication::exit(0); });
}

StaticPreviewForm::~StaticPreviewForm()
{
    // The native window lives inside the host's stand-in, which goes with
    // host_: it must go first.
    destroy();
}

void StaticPreviewForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(shown_, true))
        return;
    const std::string& path = SaverSettings.Build_StaticImage;
    QImageReader reader(FromSettingText(path));
    const QImage picture = reader.read();
    if (!picture.isNull()) {
        pictureLabel_.setPixmap(QPixmap::fromImage(picture));
        return;
    }
    // The same name the saver goes by everywhere: its file's name without
    // the extension.
    nameLabel_.setText(FromSettingText(SaverName));
    nameLabel_.adjustSize();
    nameLabel_.show();
}

} // namespace vantro
