/*
 * Reads X11 window ids that a screen-saver host or the lock keeper hands this process through
 * environment variables. Both lookups go through one variable reader and one parser, and any
 * unreadable value counts as no window.
 */
#include "app/HostWindow.h"

#include "lock/KeeperLaunch.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace vantro {

WindowHandle ParseHostWindow(std::string_view text)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t id = 0;
    const char* end = text.data() + text.size();
    // Unsigned parsing takes no sign, so "-5" fails. A value above 32 bits fails as out of range,
    // and trailing text fails the end check: "12abc" and "0x" (left unstripped, read as "0" with
    // "x" over) both give 0.
    const auto [ptr, ec] = std::from_chars(text.data(), end, id, base);
    if (text.empty() || ec != std::errc() || ptr != end)
        return 0;
    return id;
}

namespace {

WindowHandle WindowInVariable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? ParseHostWindow(value) : 0;
}

} // namespace

WindowHandle XScreenSaverHostWindow()
{
    return WindowInVariable("XSCREENSAVER_WINDOW");
}

WindowHandle LockWindowOfShow()
{
    return WindowInVariable(kLockWindowVariable);
}

} // namespace vantro
