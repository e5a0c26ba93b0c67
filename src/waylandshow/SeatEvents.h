#pragma once

#include "wayland/SeatInput.h"

#include <QPoint>

#include <cstdint>

class QWindow;

namespace vantro {

// Qt's key code for an xkb keysym: letters as their capitals, the keys
// dialogs and the exit rules know by name (Escape, Return, arrows...) as
// theirs; Qt::Key_unknown for the rest, whose text still types.
int QtKeyOf(std::uint32_t keysym);

// Qt's button for a Linux input button code; Qt::NoButton for one Qt has no
// name for.
Qt::MouseButton QtButtonOf(std::uint32_t code);

// Hands the seat's input to Qt as if its platform had seen it, so that the
// application's event filter (the exit rules) and the widgets under it get
// it as on X11. Each press gets a time of its own.
class SeatEvents
{
public:
    // A key press (and its release) to the window with the focus.
    void Key(const wayland::KeyPress& press);
    // The pointer at `at` on Qt's desktop: a move, or a button change, to the
    // window under it.
    void Pointer(const wayland::PointerEvent& event, QPoint at);

private:
    std::uint64_t NextTimestamp();

    std::uint64_t lastTimestamp_ = 0;
    Qt::MouseButtons buttons_;
};

} // namespace vantro
