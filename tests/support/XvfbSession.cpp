/*
 * Runs a private X server for one test and gives the test ways to look at it and drive it. The
 * constructor starts Xvfb for one monitor, or Xorg on the dummy driver with a written
 * configuration when several are asked for. It then reads the display number the server prints,
 * connects over XCB and, with several monitors, lays out the DUMMY outputs side by side through
 * xrandr; when asked, it also starts openbox and waits until it manages. Every helper program runs
 * with Environment(), so it reaches this display and this session's runtime folder. IsRunning
 * follows the XCB connection, which stays null when any start-up step fails; the XCB queries then
 * answer empty or false.
 */
#include "support/XvfbSession.h"

#include "support/StopProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

// How long a program on the display gets to end by itself.
constexpr int kGraceMs = 3000;

namespace {

// The dummy driver's screen, wide enough for every monitor side by side
// and for the modes it starts with (up to 2048x1536); RandR then sizes it to
// the monitors.
void WriteDummyConfig(const QString& path, int width, int height)
{
    // The virtual screen is at least 2048x1536 so the driver's own modes fit; three 800x600
    // monitors ask for 2400x600, which becomes 2400x1536.
    width = std::max(width, 2048);
    height = std::max(height, 1536);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // VideoRam is in kilobytes: four bytes per pixel of the virtual screen plus 16 MiB of
    // headroom, so 2400x1536 gives 14400 + 16384 = 30784.
    const long videoKb = long(width) * height * 4 / 1024 + 16384;
    // No input devices: the server must not take the machine's keyboard.
    file.write(
        QString("Section \"ServerFlags\"\n Option \"AutoAddDevices\" \"false\"\n"
                " Option \"AutoEnableDevices\" \"false\"\nEndSection\n"
                "Section \"Device\"\n Identifier \"dummy\"\n Driver \"dummy\"\n VideoRam %1\nEndSection\n"
                "Section \"Monitor\"\n Identifier \"monitor\"\n HorizSync 5-1000\n VertRefresh 5-200\n"
                "EndSection\nSection \"Screen\"\n Identifier \"screen\"\n Device \"dummy\"\n"
                " Monitor \"monitor\"\n DefaultDepth 24\n SubSection \"Display\"\n  Depth 24\n"
                "  Virtual %2 %3\n EndSubSection\nEndSection\n")
            .arg(videoKb)
            .arg(width)
            .arg(height)
            .toLatin1());
}

} // namespace

XvfbSession::XvfbSession(int width, int height, bool windowManager, int monitors)
{
    // -displayfd 1: the server picks a free display and prints its number
    // once it accepts connections, so parallel sessions never collide.
    if (monitors > 1) {
        // The configuration and the server's log sit in the session's temporary folder and go away
        // with it.
        const QString config = runtimeDir_.filePath("xorg.conf");
        WriteDummyConfig(config, width * monitors, height);
        // -novtswitch and -sharevts keep Xorg from taking over the machine's virtual terminals;
        // -noreset keeps the server up when its last client leaves.
        xvfb_.start("Xorg",
                    {"-displayfd", "1", "-config", config, "-logfile", runtimeDir_.filePath("xorg.log"),
                     "-nolisten", "tcp", "-noreset", "-novtswitch", "-sharevts"});
    } else {
        xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", QString("%1x%2x24").arg(width).arg(height),
                             "-nolisten", "tcp", "-noreset"});
    }
    // Any early return leaves connection_ null, so IsRunning reports false and the destructor
    // stops whatever did start.
    if (!xvfb_.waitForStarted(5000))
        return;
    QByteArray number;
    // The number and its newline may arrive in several reads, so the output is gathered until a
    // newline shows up.
    WaitFor(
        [&] {
            xvfb_.waitForReadyRead(100);
            number += xvfb_.readAllStandardOutput();
            return number.contains('\n');
        },
        std::chrono::seconds(15));
    if (!number.contains('\n'))
        return;
    // A printed "1\n" becomes the display ":1".
    display_ = ":" + QString::fromLatin1(number.trimmed());

    // xcb_connect hands back a connection object even when it fails, so the error is checked
    // separately and the object is still disconnected below.
    connection_ = xcb_connect(display_.toLatin1().constData(), nullptr);
    // A monitor layout that xrandr refuses counts as a session that does not run.
    if (xcb_connection_has_error(connection_) || (monitors > 1 && !SetMonitors(width, height, monitors))) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    if (windowManager) {
        // openbox gets the session environment so that it connects to this display and not to the
        // caller's.
        windowManager_.setProcessEnvironment(Environment());
        windowManager_.start("openbox", {"--sm-disable"});
        windowManager_.waitForStarted(5000);
        // The manager announces itself on the root window once it manages.
        WaitFor([&] { return RootProperty("_NET_SUPPORTING_WM_CHECK").contains("window id"); },
                std::chrono::seconds(10));
    }
}

// Order matters: the test's programs and the window manager end while the display still exists,
// and the server goes last.
XvfbSession::~XvfbSession()
{
    for (auto& p : programs_)
        StopProcess(*p, kGraceMs);
    StopProcess(windowManager_, kGraceMs);
    if (connection_)
        xcb_disconnect(connection_);
    StopProcess(xvfb_, kGraceMs);
}

// The connection is dropped first so later queries see null and return at once; kill() sends
// SIGKILL, so the server gets no chance to end cleanly.
void XvfbSession::KillServer()
{
    if (connection_)
        xcb_disconnect(connection_);
    connection_ = nullptr;
    xvfb_.kill();
    xvfb_.waitForFinished(5000);
}

// Removing DBUS_SESSION_BUS_ADDRESS keeps programs off the caller's session bus, and
// QT_QPA_PLATFORM makes Qt programs use X even when the tests run inside Wayland.
QProcessEnvironment XvfbSession::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", runtimeDir_.path());
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    return env;
}

QProcess& XvfbSession::Start(const QString& program, const QStringList& args,
                             const QProcessEnvironment& environment, QProcess::ProcessChannelMode channels)
{
    // Each process lives on the heap, so the reference handed back stays valid when programs_
    // grows.
    programs_.push_back(std::make_unique<QProcess>());
    QProcess& p = *programs_.back();
    // The default, empty environment means the session's own.
    p.setProcessEnvironment(environment.isEmpty() ? Environment() : environment);
    p.setProcessChannelMode(channels);
    p.start(program, args);
    p.waitForStarted(5000);
    return p;
}

QImage XvfbSession::Screenshot() const
{
    if (!connection_)
        return {};
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    // The screen's size as it is now: RandR may have changed it since the
    // connection was made.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, screen->root), nullptr);
    if (!geometry)
        return {};
    // The size is copied out before the reply that holds it is freed.
    const int w = geometry->width, h = geometry->height;
    std::free(geometry);
    // The plane mask ~0u asks for every bit plane of each pixel.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, w, h, ~0u),
        nullptr);
    if (!reply)
        return {};
    // Depth 24 comes as 32 bits per pixel, B G R X.
    QImage image(xcb_get_image_data(reply), w, h, w * 4, QImage::Format_RGB32);
    // The QImage above only wraps the reply's buffer, so it is deep-copied before that buffer is
    // freed.
    QImage copy = image.copy();
    std::free(reply);
    return copy;
}

bool XvfbSession::CursorIsBlank() const
{
    if (!connection_)
        return false;
    // XFixes takes no other request from a client until it has asked for the version, so this
    // exchange comes first; its answer itself is not used.
    xcb_xfixes_query_version_reply_t* version = xcb_xfixes_query_version_reply(
        connection_,
        xcb_xfixes_query_version(connection_, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr);
    std::free(version);
    xcb_xfixes_get_cursor_image_reply_t* reply =
        xcb_xfixes_get_cursor_image_reply(connection_, xcb_xfixes_get_cursor_image(connection_), nullptr);
    // No reply counts as not blank.
    if (!reply)
        return false;
    const uint32_t* pixels = xcb_xfixes_get_cursor_image_cursor_image(reply);
    const int count = xcb_xfixes_get_cursor_image_cursor_image_length(reply);
    bool blank = true;
    // The loop stops at the first pixel with any alpha; an image with no pixels counts as blank.
    for (int i = 0; i < count && blank; ++i)
        blank = (pixels[i] >> 24) == 0; // ARGB: no pixel with any opacity
    std::free(reply);
    return blank;
}

bool XvfbSession::KeyboardHeldElsewhere() const
{
    if (!connection_)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // A grab that is refused as ALREADY_GRABBED means another client holds the keyboard; other
    // refusals, such as frozen or not viewable, give false.
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        connection_,
        xcb_grab_keyboard(connection_, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = reply != nullptr && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    // The ungrab is sent only for a grab that was ours, and the flush below sends it at once,
    // since no reply would push it out.
    if (reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    std::free(reply);
    xcb_flush(connection_);
    return held;
}

bool XvfbSession::PointerHeldElsewhere() const
{
    if (!connection_)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
        connection_,
        xcb_grab_pointer(connection_, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
        nullptr);
    const bool held = reply != nullptr && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply != nullptr && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    std::free(reply);
    xcb_flush(connection_);
    return held;
}

QString XvfbSession::XDoTool(const QStringList& args) const
{
    return Run("xdotool", args);
}

// The constructor looks for "window id" in this output to tell that a window manager runs.
QString XvfbSession::RootProperty(const QString& name) const
{
    return Run("xprop", {"-root", name});
}

// Output DUMMYi gets the mode and sits at x = i * width, so three 800-wide monitors start at 0,
// 800 and 1600; all of them are set in one final xrandr call.
bool XvfbSession::SetMonitors(int width, int height, int monitors) const
{
    const QString mode = AddMode(width, height);
    if (mode.isEmpty())
        return false;
    QStringList outputs;
    for (int i = 0; i < monitors; ++i) {
        const QString output = QString("DUMMY%1").arg(i);
        if (!Xrandr({"--addmode", output, mode}))
            return false;
        outputs << "--output" << output << "--mode" << mode << "--pos" << QString("%1x0").arg(i * width);
    }
    return Xrandr(outputs);
}

// Only --mode is given, so the output keeps its position and its left edge stays put.
bool XvfbSession::SetMonitorSize(int monitor, int width, int height) const
{
    const QString mode = AddMode(width, height);
    const QString output = QString("DUMMY%1").arg(monitor);
    return !mode.isEmpty() && Xrandr({"--addmode", output, mode}) &&
           Xrandr({"--output", output, "--mode", mode});
}

QString XvfbSession::AddMode(int width, int height) const
{
    // A mode of that size at 60 Hz, for the dummy driver's outputs.
    const QString mode = QString("%1x%2_test").arg(width).arg(height);
    // The clock in MHz is hTotal * vTotal * 60 / 1e6; for 800x600 that is 960 * 662 * 60 / 1e6 =
    // 38.1312, with horizontal sync from width+48 to width+80 and vertical sync from height+3 to
    // height+8.
    const int hTotal = width + 160, vTotal = height + 62;
    if (!Xrandr({"--newmode", mode, QString::number(double(hTotal) * vTotal * 60 / 1e6),
                 QString::number(width), QString::number(width + 48), QString::number(width + 80),
                 QString::number(hTotal), QString::number(height), QString::number(height + 3),
                 QString::number(height + 8), QString::number(vTotal)}))
        return {};
    return mode;
}

bool XvfbSession::Xrandr(const QStringList& args) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start("xrandr", args);
    // Success needs a normal exit with status 0 within five seconds; a timeout counts as failure.
    return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString XvfbSession::Run(const QString& program, const QStringList& args) const
{
    QProcess p;
    p.setProcessEnvironment(Environment());
    p.start(program, args);
    // A timeout, a failed start and a non-zero status all give an empty string, which looks the
    // same as a program that printed nothing.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The condition is checked before the first wait, so one that already holds returns true even with
// a zero timeout; between checks Qt events are handled, so QProcess output and signals keep
// arriving, and the loop sleeps 20 ms.
bool XvfbSession::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return true;
}
