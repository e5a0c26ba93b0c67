#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QEvent;

namespace vantro {

// Which input ends a full-screen run (through the password, when one is in
// force). The lock keeper gets them on its command line, so they are plain
// values here.
struct ExitRules
{
    bool onlyEscKey = false;
    bool showCursor = false;
    bool keyboardPress = true;
    bool mouseMove = false;
    bool mousePress = true;

    // No way to end the run is set: any key still ends it.
    bool NoneSet() const { return !mouseMove && !mousePress && !keyboardPress && !onlyEscKey; }

    bool operator==(const ExitRules&) const = default;
};

// The rules as one command-line word ("keyboard,mouse-move,..."; "none" when
// every one is off) and back; nothing for a word that is not such a list.
std::string EncodeExitRules(const ExitRules& rules);
std::optional<ExitRules> ParseExitRules(std::string_view word);

// Judges input events by the rules. A few mouse moves are always let by
// (pointers jitter); the allowance comes back every few seconds and after
// every exit request.
class ExitJudge
{
public:
    static constexpr std::int32_t kMouseMoveAllowance = 20;

    explicit ExitJudge(const ExitRules& rules) : rules_(rules) {}

    // True when the event asks to end the run; handled is set when the event
    // must not reach its window as well. Qt hands a key press that no widget
    // took to its window once more after a nested event loop ran inside its
    // delivery (the password dialog's): the same press, with the same time,
    // never asks a second time.
    bool AsksToEnd(const QEvent& event, bool& handled);

    void ResetMouseMoveAllowance() { mouseMoveAllowance_ = kMouseMoveAllowance; }
    std::int32_t MouseMoveAllowance() const { return mouseMoveAllowance_; }
    void SetMouseMoveAllowance(std::int32_t allowance) { mouseMoveAllowance_ = allowance; }
    const ExitRules& Rules() const { return rules_; }

private:
    // The press judged last, to know it when it comes again.
    bool Repeated(const QEvent& event);

    ExitRules rules_;
    std::int32_t mouseMoveAllowance_ = kMouseMoveAllowance;
    unsigned long long lastPressTimestamp_ = 0;
    int lastPressType_ = 0;
};

} // namespace vantro
