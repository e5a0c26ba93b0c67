#pragma once

// What the benchmarks that run the built engine share: the build folder,
// running a command, and a private Xvfb display whose screen they read.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

inline fs::path BuildDir()
{
    // The bench lives in <build>/bench/.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Runs the command (its output discarded); throws when it fails.
inline void Run(const std::vector<std::string>& arguments)
{
    std::string command;
    for (const std::string& a : arguments)
        command += "'" + a + "' ";
    if (std::system((command + ">/dev/null").c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

// The command that packs folder/Saver.ini with the built engine into
// folder/Show.scr; the caller adds the blobs.
inline std::vector<std::string> PackCommand(const fs::path& folder)
{
    return {(BuildDir() / "vantro-tool").string(),
            "pack",
            "--engine",
            (BuildDir() / "vantroscreen").string(),
            "--settings",
            (folder / "Saver.ini").string(),
            "--out",
            (folder / "Show.scr").string()};
}

// Starts the saver full screen on that display with that private runtime
// folder (its work folder lies there); returns its process id.
inline pid_t StartSaver(const fs::path& saver, const std::string& display, const fs::path& runtime)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
        ::execl(saver.c_str(), saver.c_str(), "/s", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return child;
}

// A private Xvfb of the given size, stopped with this object.
class Display
{
public:
    Display(int width, int height) : width_(width), height_(height)
    {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("pipe");
        server_ = ::fork();
        if (server_ == 0) {
            ::dup2(pipeFds[1], 1);
            ::close(pipeFds[0]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // The number may come in more than one write; the pipe stays open
        // while the server runs, so that no later write of its fails.
        output_ = pipeFds[0];
        char c = 0;
        while (::read(output_, &c, 1) == 1 && c != '\n')
            name_ += c;
        if (name_.empty())
            throw std::runtime_error("Xvfb did not start");
        name_.insert(name_.begin(), ':');
        connection_ = xcb_connect(name_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_))
            throw std::runtime_error("cannot connect to " + name_);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }

    ~Display()
    {
        xcb_disconnect(connection_);
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        ::close(output_);
    }

    const std::string& Name() const { return name_; }

    // The pixel at the screen's centre, 0xRRGGBB.
    std::uint32_t CentrePixel() const { return Pixel(width_ / 2, height_ / 2); }

    std::uint32_t Pixel(int x, int y) const
    {
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x),
                                              std::int16_t(y), 1, 1, ~0u),
                                nullptr);
        if (!reply)
            return 0;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(reply), 4);
        std::free(reply);
        return pixel & 0xFFFFFF;
    }

private:
    int width_;
    int height_;
    pid_t server_ = -1;
    int output_ = -1;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

} // namespace bench
