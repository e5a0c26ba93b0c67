#include "widgets/SettingsBinding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

namespace vantro {
namespace {

using S = SettingsRecord;

// A stand-in for the colour choosers: Value() and SetValue(), and a signal
// only when a person picks.
class ValueWidget : public QSpinBox
{
public:
    Color Value() const { return Color(value()); }
    void SetValue(Color color) { setValue(int(color)); }
};

// One widget kind bound to one field: how a person changes it, and which
// field and value that change stands for.
struct BindingCase
{
    const char* name;
    // Makes the widget, binds it and returns it.
    std::function<QWidget*(SettingsBinding&)> bind;
    // Sets a record's field to a value other than the default.
    std::function<void(S&)> changeRecord;
    // Whether the record holds that value.
    std::function<bool(const S&)> recordChanged;
    // What a person does to the widget to change the field the same way.
    std::function<void(QWidget&)> personEdits;
};

QComboBox* Choices(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->addItem("none", 0);
    combo->addItem("below", 1);
    combo->addItem("at X, Y", 5);
    return combo;
}

const BindingCase kCases[] = {
    {"check box",
     [](SettingsBinding& b) {
         auto* check = new QCheckBox;
         b.Bind(*check, &S::MouseMove);
         return check;
     },
     [](S& s) { s.MouseMove = true; }, [](const S& s) { return s.MouseMove; },
     [](QWidget& w) { static_cast<QCheckBox&>(w).click(); }},
    {"spin box",
     [](SettingsBinding& b) {
         auto* spin = new QSpinBox;
         spin->setRange(1, 1000);
         b.Bind(*spin, &S::ImageInterval);
         return spin;
     },
     [](S& s) { s.ImageInterval = 42; }, [](const S& s) { return s.ImageInterval == 42; },
     [](QWidget& w) {
         auto& spin = static_cast<QSpinBox&>(w);
         spin.selectAll();
         QTest::keyClicks(&spin, "42");
     }},
    {"line edit",
     [](SettingsBinding& b) {
         auto* edit = new QLineEdit;
         b.Bind(*edit, &S::ScrName);
         return edit;
     },
     [](S& s) { s.ScrName = "Caf\xC3\xA9"; }, [](const S& s) { return s.ScrName == "Caf\xC3\xA9"; },
     [](QWidget& w) {
         auto& edit = static_cast<QLineEdit&>(w);
         edit.selectAll();
         QTest::keyClicks(&edit, "Caf");
         // A key beyond ASCII, as a keyboard layout gives it.
         QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("\xC3\xA9"));
         QApplication::sendEvent(&edit, &accented);
     }},
    {"combo box by item data",
     [](SettingsBinding& b) {
         QComboBox* combo = Choices(nullptr);
         b.Bind(*combo, &S::Position);
         return combo;
     },
     [](S& s) { s.Position = 5; }, [](const S& s) { return s.Position == 5; },
     [](QWidget& w) {
         auto& combo = static_cast<QComboBox&>(w);
         combo.setCurrentIndex(combo.findData(5));
     }},
    {"widget with a value of its own",
     [](SettingsBinding& b) {
         auto* widget = new ValueWidget;
         widget->setRange(0, 0xFFFFFF);
         b.BindValue(*widget, &S::FontColor, &QSpinBox::valueChanged);
         return widget;
     },
     [](S& s) { s.FontColor = 0x123456; }, [](const S& s) { return s.FontColor == 0x123456; },
     [](QWidget& w) { static_cast<ValueWidget&>(w).SetValue(0x123456); }},
};

class SettingsBindingTest : public testing::TestWithParam<BindingCase>
{
protected:
    void SetUp() override
    {
        widget.reset(GetParam().bind(binding));
        binding.OnEdit = [this](const SettingsBinding::Edit& store) {
            ++edits;
            store(edited);
        };
    }

    SettingsBinding binding;
    std::unique_ptr<QWidget> widget;
    // What the edits a person made store, over a default record.
    S edited;
    int edits = 0;
};

TEST_P(SettingsBindingTest, ShowThenStoreGivesTheFieldBack)
{
    S shown;
    GetParam().changeRecord(shown);
    binding.Show(shown);
    S stored;
    ASSERT_FALSE(GetParam().recordChanged(stored));
    binding.Store(stored);
    EXPECT_TRUE(GetParam().recordChanged(stored));
}

TEST_P(SettingsBindingTest, ShowingTheRecordIsNoEdit)
{
    S shown;
    GetParam().changeRecord(shown);
    binding.Show(shown);
    binding.Show(S{});
    EXPECT_EQ(edits, 0);
}

TEST_P(SettingsBindingTest, APersonsChangeIsToldWithItsStoringStep)
{
    GetParam().personEdits(*widget);
    EXPECT_GE(edits, 1);
    // The step stores its own widget's field and no other.
    S expected;
    GetParam().changeRecord(expected);
    EXPECT_TRUE(GetParam().recordChanged(edited));
    EXPECT_EQ(edited.MouseMove, expected.MouseMove);
    EXPECT_EQ(edited.ImageInterval, expected.ImageInterval);
    EXPECT_EQ(edited.ScrName, expected.ScrName);
    EXPECT_EQ(edited.Position, expected.Position);
    EXPECT_EQ(edited.FontColor, expected.FontColor);
}

INSTANTIATE_TEST_SUITE_P(EachWidgetKind, SettingsBindingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BindingCase>& param) {
                             std::string name = param.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(SettingsBindingTest, AComboItemWithoutDataStoresNothing)
{
    SettingsBinding binding;
    QComboBox combo;
    combo.addItem("below", 1);
    combo.addItem("(keep)");
    binding.Bind(combo, &S::Position);
    combo.setCurrentIndex(1);
    S settings;
    settings.Position = 4;
    binding.Store(settings);
    EXPECT_EQ(settings.Position, 4);
}

TEST(SettingsBindingTest, ALineEditKeepsItsCursorWhenTheTextIsTheSame)
{
    SettingsBinding binding;
    QLineEdit edit;
    binding.Bind(edit, &S::Author);
    S settings;
    settings.Author = "Ann Example";
    binding.Show(settings);
    edit.setCursorPosition(3);
    binding.Show(settings);
    EXPECT_EQ(edit.cursorPosition(), 3);
}

} // namespace
} // namespace vantro
