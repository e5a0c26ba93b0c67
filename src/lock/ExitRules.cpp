/*
 * Converts exit rules to and from one command-line word and decides whether an input event ends a
 * full-screen run. kRuleNames ties each word to a field, so encoding and parsing share one table
 * and one order. ExitJudge filters out a press delivered twice, then applies the rules per event
 * type, counting mouse moves down from an allowance.
 */
#include "lock/ExitRules.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <array>
#include <utility>

namespace vantro {

namespace {

using RuleField = bool ExitRules::*;
// Table order fixes the encoded order: keyboardPress and mousePress give "keyboard,mouse-press".
constexpr std::array<std::pair<std::string_view, RuleField>, 5> kRuleNames{{
    {"esc-only", &ExitRules::onlyEscKey},
    {"show-cursor", &ExitRules::showCursor},
    {"keyboard", &ExitRules::keyboardPress},
    {"mouse-move", &ExitRules::mouseMove},
    {"mouse-press", &ExitRules::mousePress},
}};

constexpr std::string_view kNoRule = "none";

} // namespace

std::string EncodeExitRules(const ExitRules& rules)
{
    std::string word;
    for (const auto& [name, field] : kRuleNames) {
        if (!(rules.*field))
            continue;
        if (!word.empty())
            word += ',';
        word += name;
    }
    return word.empty() ? std::string(kNoRule) : word;
}

std::optional<ExitRules> ParseExitRules(std::string_view word)
{
    // Every field starts off, overriding ExitRules' defaults, so a name left out of the word stays
    // off.
    ExitRules rules;
    for (const auto& [name, field] : kRuleNames)
        rules.*field = false;
    if (word == kNoRule)
        return rules;
    for (;;) {
        const std::size_t comma = word.find(',');
        const std::string_view name = word.substr(0, comma);
        bool known = false;
        for (const auto& [ruleName, field] : kRuleNames) {
            if (name == ruleName) {
                rules.*field = true;
                known = true;
            }
        }
        // An empty word, a trailing comma ("keyboard,"), or "none" inside a list yields an empty
        // or unknown name and fails; a repeated name is accepted.
        if (!known)
            return std::nullopt;
        if (comma == std::string_view::npos)
            break;
        word.remove_prefix(comma + 1);
    }
    return rules;
}

bool ExitJudge::Repeated(const QEvent& event)
{
    if (event.type() != QEvent::KeyPress && event.type() != QEvent::MouseButtonPress)
        return false;
    const auto& input = static_cast<const QInputEvent&>(event);
    // A timestamp of 0 never counts as a repeat, and a key press and a mouse press with the same
    // time differ by type.
    if (input.timestamp() != 0 && input.timestamp() == lastPressTimestamp_ && input.type() == lastPressType_)
        return true;
    lastPressTimestamp_ = input.timestamp();
    lastPressType_ = input.type();
    return false;
}

bool ExitJudge::AsksToEnd(const QEvent& event, bool& handled)
{
    if (Repeated(event))
        return false;
    switch (event.type()) {
    case QEvent::KeyPress:
        if (rules_.onlyEscKey)
            return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
        // Without esc-only, any key ends the run under show-cursor, keyboard, or when no rule is
        // set.
        return rules_.showCursor || rules_.keyboardPress || rules_.NoneSet();
    case QEvent::MouseMove:
        if (rules_.showCursor || rules_.onlyEscKey || !rules_.mouseMove)
            return false;
        // With the allowance at 20, the 21st move ends the run.
        if (mouseMoveAllowance_ > 0) {
            --mouseMoveAllowance_;
            return false;
        }
        return true;
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<const QMouseEvent&>(event).button();
        // The middle button (and the wheel, another event) never ends a run.
        if (button != Qt::LeftButton && button != Qt::RightButton)
            return false;
        if (rules_.showCursor || rules_.onlyEscKey || !rules_.mousePress)
            return false;
        // Set so the click that ends the run does not also reach the window.
        handled = true;
        return true;
    }
    default:
        return false;
    }
}

} // namespace vantro
