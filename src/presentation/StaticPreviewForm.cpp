/*
 * Shows a single-picture preview embedded in a host window. The constructor lays out a stretched
 * picture label and a hidden white name label, embeds the widget in the host and has the host's
 * watch end the application. The first show event reads the picture file and shows the saver's
 * name only when no image comes of it.
 */
#include "presentation/StaticPreviewForm.h"

#include "package/RunContext.h"
#include "presentation/PreviewForm.h"
#include "text/SettingText.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QPixmap>

namespace vantro {

StaticPreviewForm::StaticPreviewForm(const RunContext& context, const Platform& platform, std::string picture,
                                     QWidget* parent)
    : QWidget(parent), pictureLabel_(this), nameLabel_(this), host_(*this, platform, context.parentWindow),
      picture_(std::move(picture)), saverName_(context.saverName)
{
    DesignPreviewForm(*this);
    // The box sits 4 px in from the top-left, and scaled contents stretch any image to exactly 152
    // x 112, whatever its aspect ratio.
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
    // The name stays hidden unless the first show finds the picture unreadable.
    nameLabel_.hide();

    host_.EmbedInHost();
    host_.PlaceOverHost();
    // Whatever the watch reports ends the whole application with exit code 0, not just this form.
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
    // std::exchange returns the old flag, so only the first show loads anything; later shows after
    // a hide return here.
    if (std::exchange(shown_, true))
        return;
    QImageReader reader(FromSettingText(picture_));
    const QImage picture = reader.read();
    // A missing, unreadable or undecodable file all give a null image and fall through to the
    // name.
    if (!picture.isNull()) {
        pictureLabel_.setPixmap(QPixmap::fromImage(picture));
        return;
    }
    nameLabel_.setText(FromSettingText(saverName_));
    // The label was never given a size, so it is fitted to the text here.
    nameLabel_.adjustSize();
    nameLabel_.show();
}

} // namespace vantro
