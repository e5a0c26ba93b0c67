/*
 * Builds the top strip of the settings dialog and fills it from the run's settings. The
 * constructor places and styles the frame, hidden banner, title, links and credit as children of
 * the form. The Show steps then read context_.settings to set texts, hints and visibility.
 * AlignLinks ends by lining the two links' right edges up at kLinksRight once their texts are
 * final. ShowWebsiteLink reads the text ShowNames put in the website label, and ShowEmailLinks may
 * replace it, so the steps depend on the order the header declares.
 */
#include "presentation/SettingsDialogHeader.h"

#include "package/PathResolver.h"
#include "package/RunContext.h"
#include "text/SettingText.h"
#include "transition/loading/QtColor.h"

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

// Changes a copy of the widget's palette and sets it back, so only WindowText changes.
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

SettingsDialogHeader::SettingsDialogHeader(QWidget& form, const RunContext& context)
    : headerFrame_(&form), bannerImage_(&form), titleLabel_(&form), websiteLabel_(&form), authorLabel_(&form),
      creditLabel_(&form), creditLink_(&form), context_(context)
{
    headerFrame_.setGeometry(8, 8, 476, 74);
    headerFrame_.setFrameStyle(QFrame::Box | QFrame::Plain);
    SetTextColor(headerFrame_, kShapePen);

    // Made before the labels, so the title shows in front of it unless the
    // saver asks for the banner to hide it.
    bannerImage_.setGeometry(headerFrame_.geometry());
    bannerImage_.setScaledContents(true);
    bannerImage_.hide();

    QFont titleFont;
    // The nearest installed face stands in where the saver's own is missing.
    titleFont.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
    titleFont.setPixelSize(19);
    titleLabel_.setFont(titleFont);
    titleLabel_.setGeometry(16, 14, 300, 30);

    // Both links start with their left edge at kLinksRight; AlignLinks later moves each left by
    // its own width.
    for (ClickableLabel* label : {&websiteLabel_, &authorLabel_}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    websiteLabel_.move(kLinksRight, 40);
    authorLabel_.move(kLinksRight, 58);
    websiteLabel_.setCursor(Qt::PointingHandCursor);
    Underline(websiteLabel_);
    SetTextColor(websiteLabel_, kLinkColor);

    creditLabel_.setText(QStringLiteral("- Powered by"));
    creditLabel_.move(24, 58);
    // Sizing to the text first makes geometry().right() below the real end of "- Powered by", so
    // the link starts 5 px after it.
    creditLabel_.adjustSize();
    SetTextColor(creditLabel_, kCreditColor);
    creditLink_.setText(QString::fromLatin1(kBuilderWebsite));
    creditLink_.SetHint(QString::fromLatin1(kBuilderWebsite));
    creditLink_.move(creditLabel_.geometry().right() + 5, 58);
    creditLink_.adjustSize();
    SetTextColor(creditLink_, kCreditColor);
    Underline(creditLink_);
    creditLink_.setCursor(Qt::PointingHandCursor);
    // Plain text keeps any markup in setting values from being rendered.
    for (QLabel* label : {&titleLabel_, &creditLabel_, static_cast<QLabel*>(&creditLink_)})
        label->setTextFormat(Qt::PlainText);
}

void SettingsDialogHeader::ShowNames()
{
    titleLabel_.setText(FromSettingText(context_.settings.ScrName));
    authorLabel_.setText(FromSettingText(context_.settings.Author));
    websiteLabel_.setText(FromSettingText(context_.settings.Website));
}

void SettingsDialogHeader::ShowCredits()
{
    creditLink_.setVisible(!context_.settings.HideQorvexText);
    creditLabel_.setVisible(!context_.settings.HideQorvexText);
}

void SettingsDialogHeader::ShowWebsiteLink()
{
    const QString website = websiteLabel_.text();
    websiteLabel_.SetHint(website);
    // The label shows the address without its scheme; a click opens it whole.
    if (website.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        websiteLabel_.setText(website.mid(7, 100));
}

// With both mail and website, the author label takes the web link's look and whatever OnClick
// handler websiteLabel_ holds at this moment. With mail only, the website row becomes the mail
// link. With neither, the author moves up to the website row at y 40.
void SettingsDialogHeader::ShowEmailLinks()
{
    const QString email = FromSettingText(context_.settings.ScrEmail);
    const bool hasEmail = !context_.settings.ScrEmail.empty();
    const bool hasWebsite = !context_.settings.Website.empty();
    if (hasEmail && hasWebsite) {
        // The author's name becomes the mail link, styled like the web link.
        authorLabel_.setFont(websiteLabel_.font());
        authorLabel_.setPalette(websiteLabel_.palette());
        authorLabel_.setCursor(websiteLabel_.cursor());
        authorLabel_.OnClick = websiteLabel_.OnClick;
        authorLabel_.SetHint(QStringLiteral("mailto:") + email);
    } else if (hasEmail) {
        websiteLabel_.SetHint(QStringLiteral("mailto:") + email);
        websiteLabel_.setText(email);
    } else if (!hasWebsite) {
        authorLabel_.move(authorLabel_.x(), websiteLabel_.y());
    }
}

// Leaves the banner hidden when no file resolves, the banner is off, or the image cannot be read.
void SettingsDialogHeader::ShowBanner()
{
    const std::optional<std::string> file = ResolveMediaEntry(context_, context_.settings.Build_BannerImage);
    if (!file || !context_.settings.Build_UseBanner)
        return;
    const QImage picture = QImageReader(FromSettingText(*file)).read();
    if (picture.isNull())
        return;
    bannerImage_.setPixmap(QPixmap::fromImage(picture));
    // Raising puts the banner above the title label, which was created after it and would
    // otherwise draw in front.
    if (context_.settings.Build_HideTitle)
        bannerImage_.raise();
    bannerImage_.SetHint(FromSettingText(context_.settings.Build_BannerTips));
    bannerImage_.show();
    if (!context_.settings.Build_BannerURL.empty())
        bannerImage_.setCursor(Qt::PointingHandCursor);
}

// Must run after the texts are final. For example, a label 120 px wide is moved to x 356, ending
// at 476.
void SettingsDialogHeader::AlignLinks()
{
    for (QLabel* label : {&websiteLabel_, &authorLabel_}) {
        label->adjustSize();
        label->move(kLinksRight - label->width(), label->y());
    }
}

} // namespace vantro
