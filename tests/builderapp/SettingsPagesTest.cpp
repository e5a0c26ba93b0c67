// The builder's pages laid out as a tidy desktop dialog: fields at their own
// size however wide the window, the form at the top, and one keyboard
// mnemonic per letter on a page, each at the start of a word.
#include "builderapp/MusicPage.h"
#include "builderapp/SettingsPages.h"
#include "builderapp/StylesPage.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

namespace vantro {
namespace {

class PageLayout : public testing::Test
{
protected:
    PageLayout()
    {
        for (QWidget* page : {&settings.showPage_, &settings.captionsPage_, &settings.exitPage_,
                              &settings.saverPage_, static_cast<QWidget*>(&styles), static_cast<QWidget*>(&music)})
            window.addTab(page, page == &styles ? "Styles" : "Page");
    }

    // The page shown in a window of that size, laid out.
    void Show(QWidget& page, QSize size)
    {
        window.resize(size);
        window.setCurrentWidget(&page);
        window.show();
        QApplication::processEvents();
    }

    // The fields and labels the page lays out.
    static std::vector<QWidget*> Visible(QWidget& page)
    {
        std::vector<QWidget*> widgets;
        for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (widget->isVisibleTo(&page))
                widgets.push_back(widget);
        return widgets;
    }

    // Destroyed after the pages it shows, which are not its to delete.
    QTabWidget window;
    SaverDocument document;
    SettingsPages settings{document};
    StylesPage styles{document};
    MusicPage music{document};
};

TEST_F(PageLayout, FieldsKeepTheirOwnSizeAtTheTopOfAWideWindow)
{
    const int charWidth = window.fontMetrics().averageCharWidth();
    for (QWidget* page : {&settings.showPage_, &settings.captionsPage_, &settings.exitPage_, &settings.saverPage_}) {
        Show(*page, QSize(1600, 1000));
        int top = page->height(), bottom = 0;
        for (QWidget* field : Visible(*page)) {
            SCOPED_TRACE(field->metaObject()->className() + (" " + field->objectName()).toStdString());
            if (qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field))
                EXPECT_LE(field->width(), 80 * charWidth) << "a text field is capped";
            else if (!qobject_cast<QLabel*>(field))
                EXPECT_LE(field->width(),
                          std::max(field->sizeHint().width(), field->minimumSizeHint().width()) + 2)
                    << "stretched across the page";
            top = std::min(top, field->y());
            if (!qobject_cast<QPlainTextEdit*>(field))
                bottom = std::max(bottom, field->geometry().bottom());
        }
        EXPECT_LT(top, 40) << "the form starts at the top";
        EXPECT_LT(bottom, page->height() / 2) << "rows are not spread over a tall page";
    }
    // The spin boxes themselves, by name: the ones a person meets first.
    for (QSpinBox* spin : {&settings.intervalEdit_, &settings.speedEdit_, &settings.fontSizeEdit_})
        EXPECT_NEAR(spin->width(), spin->sizeHint().width(), 2);
    EXPECT_NEAR(settings.orderCombo_.width(), settings.orderCombo_.sizeHint().width(), 2);
}

// The letter after a single '&', lower-cased; none when there is none.
std::optional<QChar> Mnemonic(const QString& text, bool& atWordStart)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        atWordStart = i == 0 || text[i - 1] == ' ';
        return text[i + 1].toLower();
    }
    return std::nullopt;
}

TEST_F(PageLayout, EachMnemonicIsUniqueOnItsPageAndStartsAWord)
{
    for (int tab = 0; tab < window.count(); ++tab) {
        QWidget& page = *window.widget(tab);
        std::map<QChar, QString> taken;
        int mnemonics = 0;
        for (QWidget* widget : page.findChildren<QWidget*>()) {
            QString text;
            const auto* label = qobject_cast<QLabel*>(widget);
            if (label)
                text = label->text();
            else if (const auto* button = qobject_cast<QAbstractButton*>(widget))
                text = button->text();
            bool atWordStart = false;
            const std::optional<QChar> letter = Mnemonic(text, atWordStart);
            if (!letter)
                continue;
            ++mnemonics;
            SCOPED_TRACE(text.toStdString());
            EXPECT_TRUE(atWordStart) << "a mnemonic inside a word";
            if (label)
                EXPECT_NE(label->buddy(), nullptr) << "without a field to go to, the label shows its '&'";
            const auto [other, added] = taken.emplace(*letter, text);
            EXPECT_TRUE(added) << "shares its letter with " << other->second.toStdString();
        }
        EXPECT_GE(mnemonics, 2) << "page " << tab;
    }
}

} // namespace
} // namespace vantro
