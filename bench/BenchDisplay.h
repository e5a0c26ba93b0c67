#pragma once

// What the benchmarks that run the built engine share: the build folder,
// running a command, and a private X display whose screen they read.
#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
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

// A private X display of monitors screens of the given size side by side,
// stopped with this object. One monitor is an Xvfb; Xvfb shows Qt a single
// monitor whatever its size, so more are the outputs of an X server on the
// dummy video driver (which wants root), set up through RandR.
class Display
{
public:
    Display(int width, int height, int monitors = 1) : width_(width), height_(height)
    {
        if (monitors > 1)
            WriteDummyConfig(folder_ / "xorg.conf", width * monitors, height);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            throw std::runtime_error("pipe");
        server_ = ::fork();
        if (server_ == 0) {
            ::dup2(pipeFds[1], 1);
            ::close(pipeFds[0]);
            if (monitors > 1) {
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, 2);
                ::execlp("Xorg", "Xorg", "-displayfd", "1", "-config", (folder_ / "xorg.conf").c_str(),
                         "-logfile", (folder_ / "xorg.log").c_str(), "-nolisten", "tcp", "-noreset",
                         "-novtswitch", "-sharevts", static_cast<char*>(nullptr));
            } else {
                const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
                ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", screen.c_str(), "-nolisten",
                         "tcp", static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // The number may come in more than one write; the pipe stays open
        // while the server runs, so that no later write of its fails.
        output_ = pipeFds[0];
        try {
            char c = 0;
            while (::read(output_, &c, 1) == 1 && c != '\n')
                name_ += c;
            if (name_.empty())
                throw std::runtime_error(monitors > 1
                                             ? "Xorg with the dummy driver did not start (it needs root)"
                                             : "Xvfb did not start");
            name_.insert(name_.begin(), ':');
            connection_ = xcb_connect(name_.c_str(), nullptr);
            if (xcb_connection_has_error(connection_))
                throw std::runtime_error("cannot connect to " + name_);
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            if (monitors > 1)
                SetMonitors(monitors);
        } catch (...) {
            // No destructor runs for a display that failed half way.
            Stop();
            throw;
        }
    }

    ~Display() { Stop(); }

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
    void Stop()
    {
        if (connection_ != nullptr)
            xcb_disconnect(connection_);
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
        ::close(output_);
        fs::remove_all(folder_);
    }

    static void WriteDummyConfig(const fs::path& file, int width, int height)
    {
        fs::create_directories(file.parent_path());
        const long videoKb = long(width) * height * 4 / 1024 + 16384;
        // No input devices: the server must not take the machine's keyboard.
        std::ofstream(file)
            << "Section \"ServerFlags\"\n Option \"AutoAddDevices\" \"false\"\n"
               " Option \"AutoEnableDevices\" \"false\"\nEndSection\n"
               "Section \"Device\"\n Identifier \"dummy\"\n Driver \"dummy\"\n VideoRam "
            << videoKb
            << "\nEndSection\nSection \"Monitor\"\n Identifier \"monitor\"\n HorizSync 5-1000\n"
               " VertRefresh 5-200\nEndSection\nSection \"Screen\"\n Identifier \"screen\"\n"
               " Device \"dummy\"\n Monitor \"monitor\"\n DefaultDepth 24\n SubSection \"Display\"\n"
               "  Depth 24\n  Virtual "
            << width << " " << height << "\n EndSubSection\nEndSection\n";
    }

    // The dummy driver's outputs DUMMY0.. side by side, each showing a mode
    // of the monitor's size at 60 Hz.
    void SetMonitors(int monitors) const
    {
        const std::string mode = std::to_string(width_) + "x" + std::to_string(height_) + "_bench";
        const int hTotal = width_ + 160, vTotal = height_ + 62;
        const std::string clock = std::to_string(double(hTotal) * vTotal * 60 / 1e6);
        Run({"env", "DISPLAY=" + name_, "xrandr", "--newmode", mode, clock, std::to_string(width_),
             std::to_string(width_ + 48), std::to_string(width_ + 80), std::to_string(hTotal),
             std::to_string(height_), std::to_string(height_ + 3), std::to_string(height_ + 8),
             std::to_string(vTotal)});
        std::vector<std::string> outputs = {"env", "DISPLAY=" + name_, "xrandr"};
        for (int i = 0; i < monitors; ++i) {
            const std::string output = "DUMMY" + std::to_string(i);
            Run({"env", "DISPLAY=" + name_, "xrandr", "--addmode", output, mode});
            outputs.insert(outputs.end(),
                           {"--output", output, "--mode", mode, "--pos", std::to_string(i * width_) + "x0"});
        }
        Run(outputs);
    }

    int width_;
    int height_;
    // The dummy server's configuration and log.
    fs::path folder_ = fs::temp_directory_path() / ("vantro-display-" + std::to_string(::getpid()));
    pid_t server_ = -1;
    int output_ = -1;
    std::string name_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};

// Points the Qt application this process is about to make at the display,
// one device pixel to a point.
inline void ShowQtOn(const Display& display)
{
    ::setenv("DISPLAY", display.Name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
}

} // namespace bench
