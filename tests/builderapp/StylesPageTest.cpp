// The styles page: what is checked is what the saver uses, and what was just
// checked or selected is what the preview plays, on a screen of the
// monitor's shape in the saver's background colour.
#include "builderapp/StylesPage.h"
#include "package/TestFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

namespace vantro {
namespace {

using vantro::test::ScratchFolder;

class StylesPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Tall pictures: on a wide screen the background shows beside them.
        for (auto [name, color] : {std::pair{"a.png", Qt::red}, std::pair{"b.png", Qt::green}}) {
            QImage image(40, 80, QImage::Format_RGB32);
            image.fill(color);
            const std::string path = folder / name;
            ASSERT_TRUE(image.save(QString::fromStdString(path)));
            document.AddPicture(MediaSource::File(path));
        }
        page.resize(960, 600);
        page.show();
        QApplication::processEvents();
    }

    bool PreviewPlays(TransitionStyle style)
    {
        return QTest::qWaitFor([&] { return page.preview_.control_.Style() == style; }, 10000);
    }

    EffectSet Chosen() const { return document.Settings().useeffects & AllStyles(); }

    ScratchFolder folder;
    SaverDocument document;
    StylesPage page{document};
};

TEST_F(StylesPageTest, TheStyleJustCheckedOrSelectedIsTheOnePlaying)
{
    page.noneButton_.click();
    QTreeWidgetItem* checked = page.StyleItem(42);
    checked->setCheckState(StylesPage::NumberColumn, Qt::Checked);
    EXPECT_EQ(Chosen(), EffectSet().set(42));
    EXPECT_EQ(page.styleList_.currentItem(), checked);
    EXPECT_TRUE(PreviewPlays(42));
    EXPECT_TRUE(page.playingLabel_.text().contains("42")) << page.playingLabel_.text().toStdString();
    EXPECT_TRUE(page.playingLabel_.text().contains(checked->text(StylesPage::NameColumn)));

    page.styleList_.setCurrentItem(page.StyleItem(7));
    EXPECT_TRUE(PreviewPlays(7));
    EXPECT_TRUE(page.playingLabel_.text().contains(page.StyleItem(7)->text(StylesPage::NameColumn)));

    // Taking a check away, or checking all, moves nothing.
    checked->setCheckState(StylesPage::NumberColumn, Qt::Unchecked);
    page.allButton_.click();
    EXPECT_EQ(Chosen(), AllStyles());
    EXPECT_EQ(page.styleList_.currentItem(), page.StyleItem(7));
    EXPECT_EQ(page.preview_.Style(), 7);
}

TEST_F(StylesPageTest, NumbersSortAsNumbersAndChecksFollowTheirStyleWhereverItIsShown)
{
    QTreeWidget& list = page.styleList_;
    EXPECT_EQ(list.topLevelItem(9)->text(StylesPage::NumberColumn), "10") << "10 follows 9, not 1";
    list.sortByColumn(StylesPage::NumberColumn, Qt::DescendingOrder);
    EXPECT_EQ(list.topLevelItem(0)->text(StylesPage::NumberColumn), "150");
    page.noneButton_.click();
    QTreeWidgetItem* top = list.topLevelItem(0);
    top->setCheckState(StylesPage::NumberColumn, Qt::Checked);
    EXPECT_EQ(Chosen(), EffectSet().set(150));
    EXPECT_EQ(page.countLabel_.text(), "1 of 150 styles chosen");
    EXPECT_TRUE(PreviewPlays(150));
}

TEST_F(StylesPageTest, ThePreviewIsTheScreensShapeAndGrowsWithTheWindow)
{
    const QSize screen = page.screen()->size();
    const auto check = [&](int pageWidth) {
        page.resize(pageWidth, pageWidth * 5 / 8);
        QApplication::processEvents();
        const QRect shown = page.preview_.control_.geometry();
        EXPECT_EQ(shown, page.preview_.ScreenRect());
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(screen.width()) / screen.height(), 0.02);
        EXPECT_TRUE(page.preview_.rect().contains(shown));
        return shown.width();
    };
    const int small = check(960);
    const int large = check(1600);
    EXPECT_GT(large, small + 300) << "the preview takes the room the window gives";
    EXPECT_GT(large, 1600 / 2);
}

// Around a picture that does not fill the screen the preview shows what the
// saver shows there: its background colour, black unless chosen otherwise.
TEST_F(StylesPageTest, ThePreviewShowsTheSaversBackgroundBesideThePicture)
{
    TransitionControl& control = page.preview_.control_;
    const auto showsBesidePicture = [&](const QColor& expected) {
        return QTest::qWaitFor(
            [&] {
                return control.Picture().HasGraphic() && !control.Animating() &&
                       control.grab().toImage().pixelColor(2, control.height() / 2) == expected;
            },
            10000);
    };
    EXPECT_TRUE(showsBesidePicture(Qt::black));

    document.ChangeSettings([](SettingsRecord& s) { s.BackgroundColor = MakeColor(0, 0, 160); });
    page.preview_.Pass();
    EXPECT_TRUE(showsBesidePicture(QColor(0, 0, 160)));
    // The picture itself is in the middle.
    const QColor middle = control.grab().toImage().pixelColor(control.width() / 2, control.height() / 2);
    EXPECT_TRUE(middle == QColor(Qt::red) || middle == QColor(Qt::green)) << middle.name().toStdString();
}

// A saver whose styles are a few plays the first of its own, not style 1.
TEST_F(StylesPageTest, ASaverOpenedPlaysTheFirstOfItsOwnStyles)
{
    SaverDocument opened;
    opened.ChangeSettings([](SettingsRecord& s) { s.useeffects = EffectSet().set(5).set(118); });
    StylesPage openedPage{opened};
    EXPECT_EQ(openedPage.styleList_.currentItem(), openedPage.StyleItem(5));
}

} // namespace
} // namespace vantro
