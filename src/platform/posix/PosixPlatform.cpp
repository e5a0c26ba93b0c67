#include "platform/posix/PosixPlatform.h"

#include "platform/posix/ModuleFolder.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QScreen>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace vantro {

namespace {

// A folder that only this user can reach, or empty when that cannot be had.
// The folder is opened without following a symlink and checked through the
// open descriptor, so what is checked is what is there. A folder found in
// place is taken as it is (never chmod-ed: someone else may have put it
// there); only one made just now gets its mode set, through the descriptor.
std::string PrivateFolder(std::string path)
{
    // A trailing '/' would make the kernel follow a symlink in the last place.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const bool created = ::mkdir(path.c_str(), 0700) == 0;
    if (!created && errno != EEXIST)
        return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {}; // a symlink or no folder at all
    struct stat status = {};
    bool usable = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    if (usable && created)
        usable = ::fchmod(fd, 0700) == 0; // the umask may have taken the owner's own bits
    else if (usable)
        usable = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    ::close(fd);
    if (!usable)
        return {};
    return path == "/" ? path : path + '/';
}

// One short-lived connection to the X server named by DISPLAY.
struct XcbDisplay
{
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection{nullptr, &xcb_disconnect};
    xcb_window_t root = XCB_WINDOW_NONE;

    XcbDisplay()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            return;
        int screenNumber = 0;
        connection.reset(xcb_connect(display, &screenNumber));
        if (xcb_connection_has_error(connection.get()) != 0) {
            connection.reset();
            return;
        }
        auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
        for (int i = 0; roots.rem > 0; ++i, xcb_screen_next(&roots)) {
            if (i == screenNumber) {
                root = roots.data->root;
                break;
            }
        }
    }

    bool Usable() const { return connection != nullptr && root != XCB_WINDOW_NONE; }

    // The atom of that name when the server knows it (a window manager that
    // supports the name has made it); XCB_ATOM_NONE otherwise.
    xcb_atom_t ExistingAtom(const char* name) const
    {
        const auto cookie =
            xcb_intern_atom(connection.get(), 1, static_cast<std::uint16_t>(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection.get(), cookie, nullptr), &std::free);
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
};

constexpr const char* kScreenSaverService = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kScreenSaverInterface = "org.freedesktop.ScreenSaver";
// The desktop is told and the run goes on: it must not wait on a slow bus.
constexpr int kDBusTimeoutMs = 500;

// Without a known session bus the bus library may start one of its own (X11
// autolaunch); no desktop screen saver would listen there.
bool SessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat status = {};
    return !runtime.isEmpty() && ::stat((runtime + "/bus").constData(), &status) == 0 &&
           S_ISSOCK(status.st_mode);
}

QDBusMessage CallScreenSaver(const QString& method, const QVariantList& arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath, kScreenSaverInterface, method);
    message.setArguments(arguments);
    // Only a service that is already there counts; none is started for this.
    message.setAutoStartService(false);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, kDBusTimeoutMs);
}

} // namespace

PosixPlatform::PosixPlatform() : PosixPlatform(VANTRO_MODULE_DIR) {}

PosixPlatform::PosixPlatform(std::string moduleFolder) : moduleFolder_(std::move(moduleFolder)) {}

PosixPlatform::~PosixPlatform()
{
    if (lockFile_ >= 0)
        ::close(lockFile_);
}

std::string PosixPlatform::ExecutablePath() const
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string PosixPlatform::TempFolder() const
{
    // A relative runtime folder is no runtime folder: its meaning would depend
    // on the current folder.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/')
        return PrivateFolder(runtime);
    return PrivateFolder("/tmp/vantroscreen-" + std::to_string(::geteuid()));
}

std::string PosixPlatform::SystemFolder() const
{
    return ModuleFolderFor(ExecutablePath(), moduleFolder_);
}

bool PosixPlatform::AcquireSingleInstance(const std::string& name)
{
    assert(!name.empty() && name.find('/') == std::string::npos &&
           "the single-instance name must be a plain file name");
    if (lockFile_ >= 0)
        return true;
    // The lock file lies in the private folder, so no other user can take
    // the name first. Where no lock can be made the engine runs unguarded,
    // as it does when the system cannot create the guard at all.
    const std::string folder = TempFolder();
    if (folder.empty())
        return true;
    const std::string path = folder + name + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldElsewhere;
    }
    lockFile_ = fd;
    return true;
}

WindowHandle PosixPlatform::ForegroundWindow() const
{
    const XcbDisplay display;
    if (!display.Usable())
        return 0;
    const xcb_atom_t activeWindow = display.ExistingAtom("_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE)
        return 0;
    const auto cookie =
        xcb_get_property(display.connection.get(), 0, display.root, activeWindow, XCB_ATOM_WINDOW, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(display.connection.get(), cookie, nullptr), &std::free);
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

void PosixPlatform::SetForegroundWindow(WindowHandle window)
{
    if (window == 0 || window > 0xFFFFFFFFu)
        return;
    const XcbDisplay display;
    if (!display.Usable())
        return;
    const xcb_atom_t activeWindow = display.ExistingAtom("_NET_ACTIVE_WINDOW");
    if (activeWindow == XCB_ATOM_NONE)
        return;
    // The window manager does the switch when asked on the root window.
    // Source 2 ("pager"): the user's own window is given back on the user's
    // behalf, which focus-stealing prevention must not refuse.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = activeWindow;
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(display.connection.get(), 0, display.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // A round trip: the request has reached the server before the connection
    // closes.
    std::free(xcb_get_input_focus_reply(display.connection.get(),
                                        xcb_get_input_focus(display.connection.get()), nullptr));
}

void PosixPlatform::SetScreenSaverRunning(bool running)
{
    if (running) {
        if (inhibitCookie_ || !SessionBusKnown() || !QDBusConnection::sessionBus().isConnected())
            return;
        const QDBusMessage reply = CallScreenSaver(
            "Inhibit", {QStringLiteral("vantroscreen"), QStringLiteral("A screen saver is running")});
        bool converted = false;
        const std::uint32_t cookie =
            reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1
                ? reply.arguments().front().toUInt(&converted)
                : 0;
        if (converted)
            inhibitCookie_ = cookie;
        return;
    }
    if (!inhibitCookie_)
        return;
    CallScreenSaver("UnInhibit", {QVariant::fromValue(*inhibitCookie_)});
    inhibitCookie_.reset();
}

int PosixPlatform::ShowCursor(bool show)
{
    const bool wasVisible = cursorCount_ >= 0;
    cursorCount_ += show ? 1 : -1;
    const bool visible = cursorCount_ >= 0;
    if (visible != wasVisible && qGuiApp != nullptr) {
        if (visible)
            QGuiApplication::restoreOverrideCursor();
        else
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
    return cursorCount_;
}

std::vector<Monitor> PosixPlatform::Monitors() const
{
    std::vector<Monitor> monitors;
    if (qGuiApp == nullptr)
        return monitors;
    const auto toMonitor = [](const QScreen* screen) {
        const QRect g = screen->geometry();
        return Monitor{Rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}};
    };
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        monitors.push_back(toMonitor(primary));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            monitors.push_back(toMonitor(screen));
    }
    return monitors;
}

std::uint32_t PosixPlatform::TickCount() const
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Wraps after about 49 days, as a 32-bit millisecond count does.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

std::optional<Rect> PosixPlatform::WindowRect(WindowHandle window) const
{
    if (window == 0 || window > 0xFFFFFFFFu)
        return std::nullopt;
    const XcbDisplay display;
    if (!display.Usable())
        return std::nullopt;
    xcb_connection_t* connection = display.connection.get();
    const auto id = static_cast<xcb_window_t>(window);
    // Both requests fail (no reply) for a window that does not exist.
    const auto geometryCookie = xcb_get_geometry(connection, id);
    const auto originCookie = xcb_translate_coordinates(connection, id, display.root, 0, 0);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr), &std::free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(connection, originCookie, nullptr), &std::free);
    if (!geometry || !origin)
        return std::nullopt;
    return Rect{origin->dst_x, origin->dst_y, origin->dst_x + geometry->width,
                origin->dst_y + geometry->height};
}

} // namespace vantro
