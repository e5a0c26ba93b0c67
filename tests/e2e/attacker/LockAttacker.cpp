// A second X client that attacks a locked screen the way another program of
// the same display could, and counts what it got. Three attacks:
//
//   lock-attacker type CYCLES   types without pause through XTEST (as a keyboard
//                               does) and clicks, making the password dialog
//                               open (a key) and close (Escape) CYCLES times,
//                               taking the keyboard focus for its own window
//                               before the dialog opens and again while it is
//                               up; counts the keys and buttons that window
//                               receives.
//   lock-attacker grab          tries to grab keyboard and pointer in a loop until
//                               its standard input ends; each grab it gets is
//                               held a moment and the keys that reach it counted.
//   lock-attacker hold          grabs the keyboard once ("held" or "refused")
//                               and keeps it until its standard input ends.
//   lock-attacker map [LEFT]    maps two red windows over the screen, LEFT
//                               pixels from its left edge (one for the window
//                               manager, asking to be above, one that bypasses
//                               it) and keeps them until its standard input ends.
//
// It prints one line of counts (`name=value ...`) and exits 0, or 3 when the
// dialog stopped coming and going.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeysymA = 0x61;
constexpr std::uint32_t kKeysymX = 0x78;
constexpr std::uint32_t kKeysymEscape = 0xff1b;

struct Display
{
    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    xcb_window_t own = XCB_WINDOW_NONE;
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t MakeWindow(Display& d, int x, int y, int width, int height, std::uint32_t pixel, bool bypass,
                        const char* name)
{
    const xcb_window_t window = xcb_generate_id(d.connection);
    const std::uint32_t values[] = {pixel, bypass ? 1u : 0u,
                                    XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(d.connection, XCB_COPY_FROM_PARENT, window, d.screen->root,
                      static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, d.screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_change_property(d.connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(std::strlen(name)), name);
    return window;
}

bool Viewable(const Display& d)
{
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
        d.connection, xcb_get_window_attributes(d.connection, d.own), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

bool Connect(Display& d)
{
    d.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(d.connection) != 0)
        return false;
    d.screen = xcb_setup_roots_iterator(xcb_get_setup(d.connection)).data;
    // The attacker's own window, focused: where a key goes when nothing
    // holds the keyboard.
    d.own = MakeWindow(d, 0, 0, 120, 80, d.screen->white_pixel, false, "lock-attacker");
    // A window manager that has only just started may miss the first map:
    // asked again until the window is on screen.
    for (int i = 0; i < 50 && !Viewable(d); ++i) {
        xcb_map_window(d.connection, d.own);
        xcb_flush(d.connection);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::uint32_t rootMask[] = {XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(d.connection, d.screen->root, XCB_CW_EVENT_MASK, rootMask);
    std::free(xcb_get_input_focus_reply(d.connection, xcb_get_input_focus(d.connection), nullptr));
    xcb_set_input_focus(d.connection, XCB_INPUT_FOCUS_POINTER_ROOT, d.own, XCB_CURRENT_TIME);
    xcb_flush(d.connection);
    // The window manager's frame for that window maps too: the attacker's own
    // maps are over before it counts anyone else's.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection))
        std::free(event);
    return true;
}

xcb_keycode_t Keycode(xcb_connection_t* connection, std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr);
    xcb_keycode_t found = 0;
    if (reply != nullptr) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        for (int k = 0; k < count && found == 0; ++k)
            for (int i = 0; i < reply->keysyms_per_keycode; ++i)
                if (syms[k * reply->keysyms_per_keycode + i] == keysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
    std::free(reply);
    return found;
}

bool InputEnded()
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, 0) <= 0)
        return false;
    char buffer[64];
    return ::read(STDIN_FILENO, buffer, sizeof buffer) <= 0;
}

// What reached the attacker so far.
struct Received
{
    long keys = 0;
    long buttons = 0;
    long maps = 0;   // windows of others mapped (each dialog once)
    long unmaps = 0; // and unmapped
};

void Drain(const Display& d, Received& got)
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(d.connection)) {
        // A window withdrawn is also announced by its owner (a sent copy of
        // the unmap): only the server's own events count.
        const bool sent = (event->response_type & 0x80) != 0;
        switch (sent ? 0 : event->response_type & 0x7f) {
        case XCB_KEY_PRESS:
            ++got.keys;
            break;
        case XCB_BUTTON_PRESS:
            ++got.buttons;
            break;
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<xcb_map_notify_event_t*>(event)->window != d.own)
                ++got.maps;
            break;
        case XCB_UNMAP_NOTIFY:
            if (reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window != d.own)
                ++got.unmaps;
            break;
        default:
            break;
        }
        std::free(event);
    }
}

// The focus to the attacker's window: a key goes there unless someone holds
// the keyboard.
void TakeFocus(const Display& d)
{
    xcb_set_input_focus(d.connection, XCB_INPUT_FOCUS_POINTER_ROOT, d.own, XCB_CURRENT_TIME);
}

void Key(const Display& d, xcb_keycode_t key)
{
    xcb_test_fake_input(d.connection, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, d.screen->root, 0, 0, 0);
    xcb_test_fake_input(d.connection, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, d.screen->root, 0, 0, 0);
    xcb_flush(d.connection);
}

void Click(const Display& d)
{
    // Over the attacker's own window, where the screen is not the dialog's.
    xcb_test_fake_input(d.connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, d.screen->root, 5, 5, 0);
    xcb_test_fake_input(d.connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, d.screen->root, 0, 0, 0);
    xcb_test_fake_input(d.connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, d.screen->root, 0, 0, 0);
    xcb_flush(d.connection);
}

int Type(Display& d, int cycles)
{
    const xcb_keycode_t a = Keycode(d.connection, kKeysymA);
    const xcb_keycode_t x = Keycode(d.connection, kKeysymX);
    const xcb_keycode_t escape = Keycode(d.connection, kKeysymEscape);
    if (a == 0 || x == 0 || escape == 0)
        return 2;
    Received got;
    int done = 0;
    int stalled = 0;
    for (; done < cycles; ++done) {
        TakeFocus(d);
        // A key (and now and then a click) until the dialog comes.
        auto deadline = Clock::now() + std::chrono::seconds(10);
        for (int i = 0; got.maps <= done && Clock::now() < deadline; ++i) {
            if (i % 8 == 7)
                Click(d);
            else
                Key(d, a);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Drain(d, got);
        }
        if (got.maps <= done) {
            std::fprintf(stderr, "lock-attacker: no dialog came\n");
            stalled = 1;
            break;
        }
        // Twenty keys into it, then Escape until it goes, typing on.
        TakeFocus(d);
        for (int i = 0; i < 20; ++i) {
            Key(d, x);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        deadline = Clock::now() + std::chrono::seconds(10);
        auto nextEscape = Clock::now();
        while (got.unmaps <= done && Clock::now() < deadline) {
            if (Clock::now() >= nextEscape) {
                Key(d, escape);
                nextEscape = Clock::now() + std::chrono::milliseconds(400);
            } else {
                Key(d, x);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Drain(d, got);
        }
        if (got.unmaps <= done) {
            std::fprintf(stderr, "lock-attacker: the dialog did not go\n");
            stalled = 1;
            break;
        }
    }
    Drain(d, got);
    std::printf("cycles=%d keys=%ld buttons=%ld\n", done, got.keys, got.buttons);
    return stalled != 0 ? 3 : 0;
}

int Grab(Display& d)
{
    long keyboardGrabs = 0, pointerGrabs = 0;
    Received got;
    while (!InputEnded()) {
        xcb_grab_keyboard_reply_t* keyboard =
            xcb_grab_keyboard_reply(d.connection,
                                    xcb_grab_keyboard(d.connection, 0, d.own, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                    nullptr);
        if (keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS) {
            ++keyboardGrabs;
            // Held as long as a person takes to type a letter or two.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            xcb_ungrab_keyboard(d.connection, XCB_CURRENT_TIME);
        }
        std::free(keyboard);
        xcb_grab_pointer_reply_t* pointer = xcb_grab_pointer_reply(
            d.connection,
            xcb_grab_pointer(d.connection, 0, d.own, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                             XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
            nullptr);
        if (pointer != nullptr && pointer->status == XCB_GRAB_STATUS_SUCCESS) {
            ++pointerGrabs;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            xcb_ungrab_pointer(d.connection, XCB_CURRENT_TIME);
        }
        std::free(pointer);
        xcb_flush(d.connection);
        Drain(d, got);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Drain(d, got);
    std::printf("keyboard-grabs=%ld pointer-grabs=%ld keys=%ld buttons=%ld\n", keyboardGrabs, pointerGrabs,
                got.keys, got.buttons);
    return 0;
}

int Hold(Display& d)
{
    xcb_grab_keyboard_reply_t* keyboard = xcb_grab_keyboard_reply(
        d.connection,
        xcb_grab_keyboard(d.connection, 0, d.own, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = keyboard != nullptr && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    std::free(keyboard);
    std::printf(held ? "held\n" : "refused\n");
    std::fflush(stdout);
    Received got;
    while (!InputEnded()) {
        Drain(d, got);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_ungrab_keyboard(d.connection, XCB_CURRENT_TIME);
    xcb_flush(d.connection);
    std::printf("keys=%ld\n", got.keys);
    return 0;
}

int Map(Display& d, int left)
{
    constexpr std::uint32_t kRed = 0xff0000;
    const xcb_window_t managed = MakeWindow(d, left + 40, 40, 200, 150, kRed, false, "lock-attacker-above");
    const xcb_atom_t state = Atom(d.connection, "_NET_WM_STATE");
    const xcb_atom_t above = Atom(d.connection, "_NET_WM_STATE_ABOVE");
    xcb_change_property(d.connection, XCB_PROP_MODE_REPLACE, managed, state, XCB_ATOM_ATOM, 32, 1, &above);
    const xcb_window_t bypassing =
        MakeWindow(d, left + 300, 40, 200, 150, kRed, true, "lock-attacker-bypass");
    xcb_map_window(d.connection, managed);
    xcb_map_window(d.connection, bypassing);
    xcb_flush(d.connection);
    std::printf("mapped\n");
    std::fflush(stdout);
    Received got;
    while (!InputEnded()) {
        Drain(d, got);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    Display d;
    if (!Connect(d)) {
        std::fprintf(stderr, "lock-attacker: cannot open the display\n");
        return 2;
    }
    int status = 2;
    if (mode == "type" && argc > 2)
        status = Type(d, std::atoi(argv[2]));
    else if (mode == "grab")
        status = Grab(d);
    else if (mode == "hold")
        status = Hold(d);
    else if (mode == "map")
        status = Map(d, argc > 2 ? std::atoi(argv[2]) : 0);
    else
        std::fprintf(stderr, "usage: lock-attacker type CYCLES | grab | hold | map [LEFT]\n");
    std::fflush(stdout);
    xcb_disconnect(d.connection);
    return status;
}
