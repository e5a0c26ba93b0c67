/*
 * Turns one Wayland seat's keyboard and pointer events into KeyPress and PointerEvent callbacks.
 * Static listener tables pass each protocol event, with the SeatInput as user data, on to a
 * member. SetCapabilities creates or drops the keyboard and pointer as the seat announces them.
 * The keymap arrives as a file descriptor and is compiled with xkbcommon into a keymap and state.
 * Modifiers keeps that state current, and Key reads it to get a keysym and text. Pointer events
 * carry the surface and position last seen, because motion and button events in the protocol name
 * no surface.
 */
#include "wayland/SeatInput.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

namespace vantro::wayland {
namespace {

// Recovers the object given as listener data. It is valid only while that SeatInput lives.
SeatInput* Of(void* data)
{
    return static_cast<SeatInput*>(data);
}

const wl_seat_listener kSeatListener = {
    .capabilities = [](void* data, wl_seat*,
                       uint32_t capabilities) { Of(data)->SetCapabilities(capabilities); },
    .name = [](void*, wl_seat*, const char*) {},
};

const wl_keyboard_listener kKeyboardListener = {
    .keymap =
        [](void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
            // A keymap of another format is not read, but the descriptor still has to be closed.
            if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
                Of(data)->SetKeymap(fd, size);
            else
                close(fd);
        },
    .enter = [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    .leave = [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    .key = [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key,
              uint32_t state) { Of(data)->Key(key, state == WL_KEYBOARD_KEY_STATE_PRESSED); },
    .modifiers = [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                    uint32_t group) { Of(data)->Modifiers(depressed, latched, locked, group); },
    .repeat_info = [](void*, wl_keyboard*, int32_t, int32_t) {},
};

const wl_pointer_listener kPointerListener = {
    .enter =
        [](void* data, wl_pointer* pointer, uint32_t serial, wl_surface* surface, wl_fixed_t x,
           wl_fixed_t y) {
            Of(data)->PointerEnter(pointer, serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
        },
    .leave = [](void*, wl_pointer*, uint32_t, wl_surface*) {},
    .motion = [](void* data, wl_pointer*, uint32_t, wl_fixed_t x,
                 wl_fixed_t y) { Of(data)->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y)); },
    .button =
        [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
            Of(data)->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
        },
    .axis = [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    .frame = [](void*, wl_pointer*) {},
    .axis_source = [](void*, wl_pointer*, uint32_t) {},
    .axis_stop = [](void*, wl_pointer*, uint32_t, uint32_t) {},
    .axis_discrete = [](void*, wl_pointer*, uint32_t, int32_t) {},
    .axis_value120 = [](void*, wl_pointer*, uint32_t, int32_t) {},
};

} // namespace

// The xkb context made here lasts for the object's life and is released in the destructor.
SeatInput::SeatInput(wl_seat* seat, std::uint32_t globalName)
    : seat_(seat), globalName_(globalName), xkb_(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    wl_seat_add_listener(seat_, &kSeatListener, this);
}

SeatInput::~SeatInput()
{
    // The devices were created from the seat, so they are released before it.
    DropKeyboard();
    DropPointer();
    xkb_context_unref(xkb_);
    // The release request exists only from a given version on; older binds only drop the proxy on
    // this side.
    if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION)
        wl_seat_release(seat_);
    else
        wl_seat_destroy(seat_);
}

void SeatInput::SetCapabilities(std::uint32_t capabilities)
{
    const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    const bool hasPointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    // Capabilities can be announced more than once. The null check keeps a repeat from creating a
    // second keyboard or listener.
    if (hasKeyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
    } else if (!hasKeyboard) {
        DropKeyboard();
    }
    if (hasPointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &kPointerListener, this);
    } else if (!hasPointer) {
        DropPointer();
    }
}

void SeatInput::SetKeymap(int fd, std::uint32_t size)
{
    // A read-only private mapping. The descriptor is closed at once because the mapping stays
    // valid without it.
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) {
        if (onError)
            onError("cannot map the keyboard's keymap");
        return;
    }
    xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text),
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The compiled keymap no longer needs the text, so the mapping goes on either path.
    munmap(text, size);
    if (!keymap) {
        if (onError)
            onError("cannot read the keyboard's keymap");
        return;
    }
    // The old keymap and state are replaced only after the new keymap compiled, so a failed keymap
    // leaves the previous one working.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    // The new state starts with no modifiers until the next modifiers event updates it.
    state_ = xkb_state_new(keymap_);
}

void SeatInput::Key(std::uint32_t key, bool pressed)
{
    // Releases, keys that arrive before any keymap, and keys with no listener are dropped.
    if (!pressed || !state_ || !onKey)
        return;
    // Wayland sends evdev codes; xkb's keycodes are those plus 8.
    const xkb_keycode_t code = key + 8;
    KeyPress press;
    // xkbcommon gives NoSymbol when the key produces no symbol or several.
    press.keysym = xkb_state_key_get_one_sym(state_, code);
    char text[64] = {};
    // The buffer is zero-filled and xkbcommon writes NUL-terminated UTF-8, so text is at most 63
    // bytes, or empty for keys that type nothing.
    xkb_state_key_get_utf8(state_, code, text, sizeof text);
    press.text = text;
    onKey(press);
}

void SeatInput::Modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                          std::uint32_t group)
{
    // Depressed and latched layouts are passed as 0, and the compositor's group goes in as the
    // locked layout.
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void SeatInput::PointerEnter(wl_pointer* pointer, std::uint32_t serial, wl_surface* surface, double x,
                             double y)
{
    // A screen saver shows no cursor.
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    // Stored because later motion and button events name no surface.
    pointerSurface_ = surface;
    pointerX_ = x;
    pointerY_ = y;
}

void SeatInput::PointerMotion(double x, double y)
{
    // Kept so that a button event can report where it happened.
    pointerX_ = x;
    pointerY_ = y;
    if (onPointer)
        onPointer({PointerEvent::Kind::Motion, x, y, 0, false, pointerSurface_});
}

void SeatInput::PointerButton(std::uint32_t button, bool pressed)
{
    if (onPointer)
        onPointer({PointerEvent::Kind::Button, pointerX_, pointerY_, button, pressed, pointerSurface_});
}

void SeatInput::DropKeyboard()
{
    if (keyboard_) {
        if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
            wl_keyboard_release(keyboard_);
        else
            wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
    // The keymap and state go with the keyboard, so Key does nothing until a new keyboard sends
    // its keymap.
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    state_ = nullptr;
    keymap_ = nullptr;
}

void SeatInput::DropPointer()
{
    if (!pointer_)
        return;
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer_);
    else
        wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
}

} // namespace vantro::wayland
