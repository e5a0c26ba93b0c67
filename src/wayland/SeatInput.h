#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace vantro::wayland {

// A key pressed: its keysym under the keymap and modifiers of the moment,
// and the text it types (empty for keys that type none).
struct KeyPress
{
    std::uint32_t keysym = 0;
    std::string text;
};

// The pointer moved (to x, y on the surface it is over) or a button changed.
struct PointerEvent
{
    enum class Kind { Motion, Button };
    Kind kind = Kind::Motion;
    double x = 0;
    double y = 0;
    // Linux input event codes (BTN_LEFT...), for Button events.
    std::uint32_t button = 0;
    bool pressed = false;
    // The surface the pointer is over (null before it entered one).
    wl_surface* surface = nullptr;
};

// The keyboard and pointer of one seat, as plain callbacks. Devices come and
// go with the seat's capabilities (a virtual keyboard may be the only one).
// The pointer's cursor is hidden over our surfaces.
class SeatInput
{
public:
    SeatInput(wl_seat* seat, std::uint32_t globalName);
    ~SeatInput();
    SeatInput(const SeatInput&) = delete;
    SeatInput& operator=(const SeatInput&) = delete;

    std::uint32_t GlobalName() const { return globalName_; }

    std::function<void(const KeyPress&)> onKey;
    std::function<void(const PointerEvent&)> onPointer;
    // A keymap the keyboard sent that xkbcommon could not read.
    std::function<void(const std::string&)> onError;

    // Listener entry points; not for callers.
    void SetCapabilities(std::uint32_t capabilities);
    void SetKeymap(int fd, std::uint32_t size);
    void Key(std::uint32_t key, bool pressed);
    void Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void PointerEnter(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, double x, double y);
    void PointerMotion(double x, double y);
    void PointerButton(std::uint32_t button, bool pressed);

private:
    void DropKeyboard();
    void DropPointer();

    wl_seat* seat_;
    std::uint32_t globalName_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    wl_surface* pointerSurface_ = nullptr;
    double pointerX_ = 0;
    double pointerY_ = 0;
};

} // namespace vantro::wayland
