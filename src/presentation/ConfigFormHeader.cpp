#include "presentation/ConfigFormHeader.h"

#include "package/PathResolver.h"
#include "package/SaverSettings.h"
#include "presentation/SettingText.h"
#include "transition/QtColor.h"

#include <QImageReader>

namespace vantro {

namespace {

// The building tool's own web site, credited under the title.
constexpr const char* kBuilderWebsite = "http://www.qorvex.example/";

constexpr Color kShapePen = 8421440;    // teal
constexpr Color kLinkColor = 16725815;  // blue
constexpr Color kCreditColor = 8421504; // grey

// Where the right edges of the author and web-site labels line up.
constexpr int kLinksRight = 476;

void SetTextColor(QWidget& widget, Color color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    widget.setPalette(palette);
}

void Underline(QWidget& widget)
{
    QFont font = widget.font();
    font.setUnderline(true);
    widget.setFont(font);
}

} // namespace

ConfigFormHeader::ConfigFormHeader(QWidget& form)
    : Shape1(&form), BannerImage(&form), title_label(&form), WebsiteLabel(&form), AuthorLabel(&form),
      _TextQorvex(&form), _TextWebsite(&form)
{
    Shape1.setGeometry(8, 8, 476, 74);
    Shape1.setFrameStyle(QFrame::Box | QFrame::Plain);
    SetTextColor(Shape1, kShapePen);

    // Made before the labels, so the title shows in front of it unless the
    // saver asks for the banner to hide it.
    BannerImage.setGeometry(Shape1.geometry());
    BannerImage.setScaledContents(true);
    BannerImage.hide();

    QFont titleFont;
    // The nearest installed face stands in where the saver's own is missing.
    titleFont.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    titleFont.setPixelSize(19);
    title_label.setFont(titleFont);
    title_label.setGeometry(16, 14, 300, 30);

    for (ClickableLabel* label : {&WebsiteLabel, &AuthorLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    WebsiteLabel.move(kLinksRight, 40);
    AuthorLabel.move(kLinksRight, 58);
    WebsiteLabel.setCursor(Qt::PointingHandCursor);
    Underline(WebsiteLabel);
    SetTextColor(WebsiteLabel, kLinkColor);

    _TextQorvex.setText(QStringLiteral("- Powered by"));
    _TextQorvex.move(24, 58);
    _TextQorvex.adjustSize();
    SetTextColor(_TextQorvex, kCreditColor);
    _TextWebsite.setText(QString::fromLatin1(kBuilderWebsite));
    _TextWebsite.SetHint(QString::fromLatin1(kBuilderWebsite));
    _TextWebsite.move(_TextQorvex.geometry().right() + 5, 58);
    _TextWebsite.adjustSize();
    SetTextColor(_TextWebsite, kCreditColor);
    Underline(_TextWebsite);
    _TextWebsite.setCursor(Qt::PointingHandCursor);
    for (QLabel* label : {&title_label, &_TextQorvex, static_cast<QLabel*>(&_TextWebsite)})
        label->setTextFormat(Qt::PlainText);
}

void ConfigFormHeader::ShowNames()
{
    title_label.setText(FromSettingText(SaverSettings.ScrName));
    AuthorLabel.setText(FromSettingText(SaverSettings.Author));
    WebsiteLabel.setText(FromSettingText(SaverSettings.Website));
}

void ConfigFormHeader::ShowCredits()
{
    _TextWebsite.setVisible(!SaverSettings.HideQorvexText);
    _TextQorvex.setVisible(!SaverSettings.HideQorvexText);
}

void ConfigFormHeader::ShowWebsiteLink()
{
    const QString website = WebsiteLabel.text();
    WebsiteLabel.SetHint(website);
    // The label shows the address without its scheme; a click opens it whole.
    if (website.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        WebsiteLabel.setText(website.mid(7, 100));
}

void ConfigFormHeader::ShowEmailLinks()
{
    const QString email = FromSettingText(SaverSettings.ScrEmail);
    const bool hasEmail = !SaverSettings.ScrEmail.empty();
    const bool hasWebsite = !SaverSettings.Website.empty();
    if (hasEmail && hasWebsite) {
        // The author's name becomes the mail link, styled like the web link.
        AuthorLabel.setFont(WebsiteLabel.font());
        AuthorLabel.setPalette(WebsiteLabel.palette());
        AuthorLabel.setCursor(WebsiteLabel.cursor());
        AuthorLabel.OnClick = WebsiteLabel.OnClick;
        AuthorLabel.SetHint(QStringLiteral("mailto:") + email);
    } else if (hasEmail) {
        WebsiteLabel.SetHint(QStringLiteral("mailto:") + email);
        WebsiteLabel.setText(email);
    } else if (!hasWebsite) {
        AuthorLabel.move(AuthorLabel.x(), WebsiteLabel.y());
    }
}

void ConfigFormHeader::ShowBanner()
{
    // Resolving a copy: the setting keeps the name the building tool gave.
    std::string entry = SaverSettings.Build_BannerImage;
    if (!ResolveMediaEntry(entry) || !SaverSettings.Build_UseBanner)
        return;
    const QImage picture = QImageReader(FromSettingText(entry)).read();
    if (picture.isNull())
        return;
    BannerImage.setPixmap(QPixmap::fromImage(picture));
    if (SaverSettings.Build_HideTitle)
        BannerImage.raise();
    BannerImage.SetHint(FromSettingText(SaverSettings.Build_BannerTips));
    BannerImage.show();
    if (!SaverSettings.Build_BannerURL.empty())
        BannerImage.setCursor(Qt::PointingHandCursor);
}

void ConfigFormHeader::AlignLinks()
{
    for (QLabel* label : {&WebsiteLabel, &AuthorLabel}) {
        label->adjustSize();
        label->move(kLinksRight - label->width(), label->y());
    }
}

} // namespace vantro
