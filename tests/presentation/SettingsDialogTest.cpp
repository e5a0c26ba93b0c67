// What the settings dialog shows for the settings it is given.
#include "SettingsDialogFixture.h"

#include <QImage>
#include <QTest>

namespace vantro::test {
namespace {

// --- exit conditions -------------------------------------------------------

struct ExitCase
{
    // Checks what FillFromSettings puts into each control for given settings, mostly through
    // parameterised cases whose expectations sit in tables beside each test. Settings come either
    // straight from context.settings or from INI text through LoadSettings. Several tests then
    // call AcceptChanges and read the result back, so each row ties a source value to what the
    // dialog shows and what it stores. Other tests check the fixed design: tab names, colours,
    // borders, link placement, and the banner's visibility and stacking. Clicks never open
    // anything; the fixture records each URL passed to OpenUrl.
    bool showCursor;
    bool escKey;
    bool eventsEnabled;
};

class ExitRule : public SettingsDialogTest, public testing::WithParamInterface<ExitCase>
{
};

// Either the cursor rule or the Esc rule greys the three event checks, and the four cases below
// cover every combination of the two.
TEST_P(ExitRule, TheThreeEventsApplyOnlyWithoutTheCursorAndEscRules)
{
    context.settings.MouseMove = true;
    context.settings.MousePress = false;
    context.settings.KeyboardPress = true;
    context.settings.ShowCursor = GetParam().showCursor;
    context.settings.OnlyEscKeyExit = GetParam().escKey;
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // The failure message names the failing check by its text.
    for (QCheckBox* check : {&f.mouseMoveCheck_, &f.mousePressCheck_, &f.keyboardCheck_})
        EXPECT_EQ(check->isEnabled(), GetParam().eventsEnabled) << check->text().toStdString();
    // Greying out leaves the checks alone.
    EXPECT_TRUE(f.mouseMoveCheck_.isChecked());
    EXPECT_FALSE(f.mousePressCheck_.isChecked());
    EXPECT_TRUE(f.keyboardCheck_.isChecked());
}

// The fields are showCursor, escKey and the expected enabled state; only the case with both rules
// off leaves the events enabled.
INSTANTIATE_TEST_SUITE_P(Cases, ExitRule,
                         testing::Values(ExitCase{false, false, true}, ExitCase{true, false, false},
                                         ExitCase{false, true, false}, ExitCase{true, true, false}));

TEST_F(SettingsDialogTest, ClickingTheCursorOrEscRuleGreysTheEventsAtOnceAndUncheckingBringsThemBack)
{
    context.settings.MouseMove = true;
    SettingsDialog& f = MakeForm();
    f.show();
    // click() toggles the check and emits its signals as a user's click would, so the greying must
    // follow at once without OK.
    f.showCursorCheck_.click();
    EXPECT_FALSE(f.mouseMoveCheck_.isEnabled());
    f.escKeyCheck_.click();
    // Now only Esc is on, and turning the cursor rule off must not re-enable the events.
    f.showCursorCheck_.click();
    EXPECT_FALSE(f.keyboardCheck_.isEnabled()) << "the Esc rule alone still greys them";
    f.escKeyCheck_.click();
    // With both rules off, the events come back with their checks as they were before greying.
    EXPECT_TRUE(f.mouseMoveCheck_.isEnabled());
    EXPECT_TRUE(f.mouseMoveCheck_.isChecked());
    EXPECT_TRUE(f.mousePressCheck_.isChecked());
}

// --- music and captions ----------------------------------------------------

struct MusicCaptionCase
{
    // Used as the suffix of the generated test name.
    const char* name;
    // Whether the settings list any music file.
    bool hasMusic;
    bool playMusic;
    // The Position written into the [Caption] section.
    std::uint8_t position;
    // Whether the file has a [captions] section of per-picture captions.
    bool captionsSection;
    bool forceHide;
    // Expected.
    bool musicEnabled;
    bool musicChecked;
    bool captionEnabled;
    bool captionChecked;
    // The Position expected in the file after OK.
    std::uint8_t storedPosition;
};

class MusicAndCaption : public SettingsDialogTest, public testing::WithParamInterface<MusicCaptionCase>
{
};

TEST_P(MusicAndCaption, EnabledCheckedAndStoredByTheirSources)
{
    const MusicCaptionCase& c = GetParam();
    // Builds this case's INI text: [Caption] first, then [Set], then the optional captions
    // section.
    LoadSettings("[Caption]\r\nPosition=" + std::to_string(c.position) + "\r\nForceHide=" +
                 (c.forceHide ? "1" : "0") + "\r\n[Set]\r\nPlayMusic=" + (c.playMusic ? "1" : "0") + "\r\n" +
                 (c.captionsSection ? "[captions]\r\nbeach.jpg=At the beach\r\n" : ""));
    if (c.hasMusic)
        context.settings.Music = {"song.mp3"};
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    EXPECT_EQ(f.playMusicCheck_.isEnabled(), c.musicEnabled);
    EXPECT_EQ(f.playMusicCheck_.isChecked(), c.musicChecked);
    EXPECT_EQ(f.captionCheck_.isEnabled(), c.captionEnabled);
    EXPECT_EQ(f.captionCheck_.isChecked(), c.captionChecked);

    f.AcceptChanges();
    const SettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.PlayMusic, c.musicChecked);
    // ForceHide is stored as the inverse of the caption check.
    EXPECT_EQ(stored.ForceHide, !c.captionChecked);
    EXPECT_EQ(stored.Position, c.storedPosition);
}

// Without music, the check is greyed and PlayMusic is stored false even though the file says 1.
// Position 0 with no captions section greys and unchecks captions, so ForceHide is stored on and
// Position stays 0. With a captions section, the same 0 is offered checked and stored as 4. A
// forced hide leaves the check enabled but unchecked and keeps Position 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicAndCaption,
    testing::Values(MusicCaptionCase{"NoMusicGreysItAndStoresFalse", false, true, 1, false, false, false,
                                     false, true, true, 1},
                    MusicCaptionCase{"MusicOn", true, true, 1, false, false, true, true, true, true, 1},
                    MusicCaptionCase{"MusicOff", true, false, 1, false, false, true, false, true, true, 1},
                    MusicCaptionCase{"NoCaptionSourceStoresForceHide", true, true, 0, false, false, true,
                                     true, false, false, 0},
                    MusicCaptionCase{"CaptionsOfTheirOwnPlaceThemAtTheTop", true, true, 0, true, false, true,
                                     true, true, true, 4},
                    MusicCaptionCase{"HiddenCaptions", true, true, 2, false, true, true, true, true, false,
                                     2}),
    [](const testing::TestParamInfo<MusicCaptionCase>& testCase) { return std::string(testCase.param.name); });

// --- picture choices and edits --------------------------------------------

struct ChoiceCase
{
    std::uint8_t imageSize;
    std::uint8_t imageSequence;
    int checkedSize; // -1: none
    int checkedSequence;
    // Values expected in context.settings after OK, not read from the file.
    std::uint8_t storedSize;
    std::uint8_t storedSequence;
};

class PictureChoices : public SettingsDialogTest, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(PictureChoices, ShowTheSettingAndStoreTheButtons)
{
    const ChoiceCase& c = GetParam();
    context.settings.ImageSize = c.imageSize;
    context.settings.ImageSequence = c.imageSequence;
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // The array order matches the stored values 0, 1 and 2, so index equals value.
    const std::array sizes{&f.optimizationRadio_, &f.originalRadio_, &f.stretchRadio_};
    const std::array sequences{&f.normalizeRadio_, &f.randomizeRadio_, &f.intelliRadio_};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sizes[i]->isChecked(), i == c.checkedSize) << i;
        EXPECT_EQ(sequences[i]->isChecked(), i == c.checkedSequence) << i;
    }
    f.AcceptChanges();
    // AcceptChanges also updates context.settings, so the stored choice is read there directly.
    EXPECT_EQ(context.settings.ImageSize, c.storedSize);
    EXPECT_EQ(context.settings.ImageSequence, c.storedSequence);
}

// A known value checks the button at its index and is stored back unchanged. In the last row, size
// 7 checks no button and is kept as 7, while sequence 9 shows the third button and is stored as 2.
INSTANTIATE_TEST_SUITE_P(Cases, PictureChoices,
                         testing::Values(ChoiceCase{0, 0, 0, 0, 0, 0}, ChoiceCase{1, 1, 1, 1, 1, 1},
                                         ChoiceCase{2, 2, 2, 2, 2, 2},
                                         // Unknown values: no size button, the
                                         // design's sequence button.
                                         ChoiceCase{7, 9, -1, 2, 7, 2}));

TEST_F(SettingsDialogTest, EditsShowTheirFieldsWithinTheirRanges)
{
    // 5000 lies beyond the interval edit's range, and the edit shows 1000.
    context.settings.ImageInterval = 5000;
    context.settings.EffectSpeed2 = 2;
    context.settings.BackgroundColor = MakeColor(255, 0, 0);
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    EXPECT_EQ(f.intervalEdit_.value(), 1000);
    EXPECT_EQ(f.speedEdit_.value(), 2);
    // A colour in the list is shown by its name.
    EXPECT_EQ(f.backcolorCb_.currentText(), "Red");
}

// --- read-me and pages -----------------------------------------------------

TEST_F(SettingsDialogTest, APackagedSaversReadmeIsShownAsPlainText)
{
    context.packageFound = true;
    // Markup, an ampersand and CRLF line ends check that the text is shown without HTML parsing.
    WriteFile("work/readme.txt", "<b>Hello</b> & welcome\r\n<img src=\"x.png\">\r\n");
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // Tags and the ampersand appear literally, and each CRLF becomes a single newline.
    EXPECT_EQ(f.readmeView_.toPlainText(), "<b>Hello</b> & welcome\n<img src=\"x.png\">\n");
    // When the user may change settings, a readme does not switch pages; the options page stays
    // current.
    EXPECT_EQ(f.pages_.currentWidget(), &f.optionsPage_);
}

TEST_F(SettingsDialogTest, WithoutAPackageTheReadmeComesFromTheBuildersFolderOnly)
{
    // exeFolder is the temporary folder's root, beside the executable path, and a readme there
    // must be ignored.
    WriteFile("readme.txt", "beside the saver");
    SettingsDialog& first = MakeForm();
    first.FillFromSettings();
    EXPECT_TRUE(first.readmeView_.toPlainText().isEmpty());

    WriteFile("builder/readme.txt", "from the builder");
    // A fresh dialog, since the readme is read while filling.
    SettingsDialog& second = MakeForm();
    second.FillFromSettings();
    EXPECT_EQ(second.readmeView_.toPlainText(), "from the builder");
}

struct NoUserSettingCase
{
    bool readme;
    bool readmeTabVisible;
};

class NoUserSetting : public SettingsDialogTest, public testing::WithParamInterface<NoUserSettingCase>
{
};

TEST_P(NoUserSetting, HidesTheChoicesAndShowsTheReadmePage)
{
    context.settings.NoUserSetting = true;
    if (GetParam().readme)
        WriteFile("builder/readme.txt", "Enjoy.");
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // Tabs 0 and 1 are Options and Exit Conditions, both hidden when the user may not change
    // settings.
    EXPECT_FALSE(f.pages_.isTabVisible(0));
    EXPECT_FALSE(f.pages_.isTabVisible(1));
    EXPECT_EQ(f.pages_.isTabVisible(2), GetParam().readmeTabVisible);
    // The readme page is made current even when its tab is hidden for lack of a readme.
    EXPECT_EQ(f.pages_.currentWidget(), &f.readmePage_);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoUserSetting,
                         testing::Values(NoUserSettingCase{true, true}, NoUserSettingCase{false, false}));

TEST_F(SettingsDialogTest, PagesAndButtonsAsDesigned)
{
    SettingsDialog& f = MakeForm();
    ASSERT_EQ(f.pages_.count(), 3);
    EXPECT_EQ(f.pages_.tabText(0), "Options");
    EXPECT_EQ(f.pages_.tabText(1), "Exit Conditions");
    EXPECT_EQ(f.pages_.tabText(2), "Readme");
    EXPECT_EQ(f.windowTitle(), "Image Saver Setting");
    // OK is the default button, so Enter accepts, while Cancel takes the first focus once shown.
    EXPECT_TRUE(f.okButton_.isDefault());
    f.show();
    EXPECT_EQ(f.focusWidget(), &f.cancelButton_) << "Cancel has the focus at first";
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "a fixed-size dialog";
}

TEST_F(SettingsDialogTest, CreditsHideWithHideQorvexText)
{
    context.settings.HideQorvexText = true;
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    // The one setting hides both the credit link and its label.
    EXPECT_TRUE(f.header_.creditLink_.isHidden());
    EXPECT_TRUE(f.header_.creditLabel_.isHidden());
}

// --- names and links -------------------------------------------------------

struct LinkCase
{
    const char* website;
    const char* email;
    const char* websiteText;
    const char* websiteHint;
    const char* authorHint;
    const char* websiteOpens; // empty: nothing
    const char* authorOpens;
};

class Links : public SettingsDialogTest, public testing::WithParamInterface<LinkCase>
{
};

TEST_P(Links, ShowTheAddressesOpenThemAndLineUpAtTheRightEdge)
{
    const LinkCase& c = GetParam();
    context.settings.ScrName = "Holiday Pictures";
    context.settings.Author = "Jane Doe";
    context.settings.Website = c.website;
    context.settings.ScrEmail = c.email;
    SettingsDialog& f = MakeForm();
    f.show();
    EXPECT_EQ(f.header_.titleLabel_.text(), "Holiday Pictures");
    EXPECT_EQ(f.header_.authorLabel_.text(), "Jane Doe");
    // The website label drops an http scheme from its text, while its hint keeps the address as
    // given.
    EXPECT_EQ(f.header_.websiteLabel_.text(), c.websiteText);
    EXPECT_EQ(f.header_.websiteLabel_.Hint(), c.websiteHint);
    EXPECT_EQ(f.header_.authorLabel_.Hint(), c.authorHint);
    // The author is underlined only when there is a mailto hint for it.
    EXPECT_EQ(f.header_.authorLabel_.font().underline(), *c.authorHint != '\0')
        << "the author link looks like a link";
    for (QLabel* label :
         {static_cast<QLabel*>(&f.header_.websiteLabel_), static_cast<QLabel*>(&f.header_.authorLabel_)})
        EXPECT_EQ(label->x() + label->width(), 476);
    // The author takes the website's row only when there is neither website nor email.
    EXPECT_EQ(f.header_.authorLabel_.y() == f.header_.websiteLabel_.y(), !*c.website && !*c.email)
        << "the author moves up only when there are no links";

    QTest::mouseClick(&f.header_.websiteLabel_, Qt::LeftButton);
    EXPECT_EQ(opened,
              *c.websiteOpens ? std::vector<std::string>{c.websiteOpens} : std::vector<std::string>{});
    opened.clear();
    QTest::mouseClick(&f.header_.authorLabel_, Qt::LeftButton);
    EXPECT_EQ(opened, *c.authorOpens ? std::vector<std::string>{c.authorOpens} : std::vector<std::string>{});
}

// An uppercase http scheme is dropped from the text, and in the opened address both scheme and
// host are lowered; https stays in the text. With an email alone, the website label carries the
// mailto link and the author has none. With both, the author gets it. With neither, nothing opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    testing::Values(LinkCase{"http://www.example.com", "", "www.example.com", "http://www.example.com", "",
                             "http://www.example.com", ""},
                    LinkCase{"HTTP://Example.com/a", "", "Example.com/a", "HTTP://Example.com/a", "",
                             "http://example.com/a", ""},
                    LinkCase{"https://example.com", "", "https://example.com", "https://example.com", "",
                             "https://example.com", ""},
                    LinkCase{"http://www.example.com", "jane@example.com", "www.example.com",
                             "http://www.example.com", "mailto:jane@example.com", "http://www.example.com",
                             "mailto:jane@example.com"},
                    LinkCase{"", "jane@example.com", "jane@example.com", "mailto:jane@example.com", "",
                             "mailto:jane@example.com", ""},
                    LinkCase{"", "", "", "", "", "", ""}));

TEST_F(SettingsDialogTest, LinksAreDrawnInTheirColoursAndTheHintPauseIsShort)
{
    SettingsDialog& f = MakeForm();
    f.FillFromSettings();
    EXPECT_EQ(f.header_.websiteLabel_.palette().color(QPalette::WindowText), QColor(0x37, 0x37, 0xFF));
    // Pixel (0,0) of the header frame shows its background, which must be teal.
    const QImage frame = f.header_.headerFrame_.grab().toImage();
    EXPECT_EQ(QColor(frame.pixel(0, 0)), QColor(0x40, 0x80, 0x80)) << "teal frame";
    // Asking the label's own style proves that the 100 ms tooltip pause applies to this widget.
    EXPECT_EQ(f.header_.websiteLabel_.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr,
                                                         &f.header_.websiteLabel_),
              100);
}

TEST_F(SettingsDialogTest, FlatControlsHaveAGreyBorder)
{
    SettingsDialog& f = MakeForm();
    f.show();
    QStyleOptionButton option;
    option.initFrom(&f.mouseMoveCheck_);
    // The indicator rectangle's top-left is where the flat control's grey border must be drawn.
    const QRect indicator =
        f.mouseMoveCheck_.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &f.mouseMoveCheck_);
    const QImage check = f.mouseMoveCheck_.grab().toImage();
    EXPECT_EQ(QColor(check.pixel(indicator.topLeft())), QColor(0x8F, 0x8F, 0x8F));
    const QImage spin = f.intervalEdit_.grab().toImage();
    // The spin box's left edge at half height lies on its border.
    EXPECT_EQ(QColor(spin.pixel(0, spin.height() / 2)), QColor(0x8F, 0x8F, 0x8F));
    // Pixel (0,12) of OK must differ, since buttons keep their own frame.
    EXPECT_NE(QColor(f.okButton_.grab().toImage().pixel(0, 12)), QColor(0x8F, 0x8F, 0x8F))
        << "buttons are not flat controls";
}

// --- banner ----------------------------------------------------------------

enum class BannerFile { Missing, Picture, Broken };

// Each row gives the banner file's state, whether the banner is requested, its address, and
// whether it shows and what a click opens.
struct BannerCase
{
    const char* name;
    bool useBanner;
    BannerFile file;
    const char* url;
    bool visible;
    const char* opens;
};

class Banner : public SettingsDialogTest, public testing::WithParamInterface<BannerCase>
{
};

TEST_P(Banner, ShowsWhenAskedForAndLoadableAndOpensItsAddress)
{
    const BannerCase& c = GetParam();
    if (c.file == BannerFile::Picture) {
        QImage picture(60, 20, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        // Saved as a real JPG under the file name the settings keep for the banner.
        ASSERT_TRUE(picture.save(QString::fromStdString(Path("builder/qorvexbanner.jpg")), "JPG"));
    } else if (c.file == BannerFile::Broken) {
        // The right name, but content that cannot be decoded.
        WriteFile("builder/qorvexbanner.jpg", "not a picture at all");
    }
    context.settings.Build_UseBanner = c.useBanner;
    context.settings.Build_BannerURL = c.url;
    context.settings.Build_BannerTips = "Visit us";
    SettingsDialog& f = MakeForm();
    f.show();
    EXPECT_EQ(f.header_.bannerImage_.isVisible(), c.visible);
    // Whatever state the file is in, the banner image setting keeps the same file name.
    EXPECT_EQ(context.settings.Build_BannerImage, "qorvexbanner.jpg") << "the setting keeps its name";
    if (!c.visible)
        return;
    EXPECT_EQ(f.header_.bannerImage_.Hint(), "Visit us");
    // The pointing hand appears only when there is an address to open.
    EXPECT_EQ(f.header_.bannerImage_.cursor().shape(), *c.url ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QTest::mouseClick(&f.header_.bannerImage_, Qt::LeftButton);
    EXPECT_EQ(opened, *c.opens ? std::vector<std::string>{c.opens} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Banner,
    testing::Values(BannerCase{"WithAnAddressWithoutScheme", true, BannerFile::Picture,
                               "www.example.com/offer", true, "http://www.example.com/offer"},
                    BannerCase{"WithAFullAddress", true, BannerFile::Picture, "https://example.com", true,
                               "https://example.com"},
                    BannerCase{"WithoutAddress", true, BannerFile::Picture, "", true, ""},
                    BannerCase{"NeverOpensAProgram", true, BannerFile::Picture, "file:///bin/sh", true, ""},
                    BannerCase{"NotAskedFor", false, BannerFile::Picture, "", false, ""},
                    BannerCase{"Missing", true, BannerFile::Missing, "", false, ""},
                    BannerCase{"CannotBeLoaded", true, BannerFile::Broken, "", false, ""}),
    [](const testing::TestParamInfo<BannerCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(SettingsDialogTest, ABannerThatHidesTheTitleLiesInFrontOfIt)
{
    QImage picture(60, 20, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(QString::fromStdString(Path("builder/qorvexbanner.jpg")), "JPG"));
    context.settings.Build_UseBanner = true;
    // Builds a new dialog for each value; MakeForm drops the previous one.
    for (const bool hideTitle : {false, true}) {
        context.settings.Build_HideTitle = hideTitle;
        SettingsDialog& f = MakeForm();
        f.FillFromSettings();
        // children() lists widgets in stacking order, back to front, so a higher index lies in
        // front.
        const QObjectList& order = f.children(); // back to front
        // The banner comes after the title only when the title is hidden.
        EXPECT_EQ(order.indexOf(&f.header_.bannerImage_) > order.indexOf(&f.header_.titleLabel_), hideTitle);
    }
}

} // namespace
} // namespace vantro::test
