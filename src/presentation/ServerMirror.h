#pragma once

#include <QAbstractNativeEventFilter>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>

struct xcb_connection_t;

namespace vantro {

// Puts the pixels of one X window into another inside the X server, on Qt's
// own connection, so that no pixel passes through this process: a plain copy
// when both windows have the same size and depth, otherwise a composite
// through the Render extension that scales to the target's size by nearest
// pixel, without smoothing, as the raster's stretching copy does. Every region
// is in device pixels of the target; only its rectangles are touched. One
// mirror serves one target window.
class ServerMirror : public QAbstractNativeEventFilter
{
public:
    // None when the application does not run on X11 or its server has no
    // Render extension.
    static std::unique_ptr<ServerMirror> Create();
    ~ServerMirror() override;
    ServerMirror(const ServerMirror&) = delete;
    ServerMirror& operator=(const ServerMirror&) = delete;

    // The whole source window (sourceSize) shown on the whole target window
    // (targetSize), within region.
    void Copy(std::uint32_t source, QSize sourceSize, std::uint32_t target, QSize targetSize,
              const QRegion& region);
    void FillBlack(std::uint32_t target, const QRegion& region);

    // The parts of the target that a plain copy left as they were because the
    // source was hidden there (covered by another window, or not mapped), as
    // the server reports them after the copy, from the event loop.
    std::function<void(const QRegion& missed)> OnMissed;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // What a drawing request needs to know of one window.
    struct WindowFormat
    {
        std::uint32_t window = 0;
        std::uint8_t depth = 0;
        std::uint32_t pictFormat = 0; // none when Render has no format for its visual
    };

    explicit ServerMirror(xcb_connection_t* connection);
    // The window's depth and picture format, asked of the server once per
    // window (a window keeps both for its life).
    const WindowFormat& FormatOf(std::uint32_t window, WindowFormat& cache);
    // A Render picture of the window, with region as its clip when not empty.
    std::uint32_t Picture(const WindowFormat& format, const QRegion& clip);
    // A GC for plain copies into windows of the target's depth, with graphics
    // exposures on so that the server reports the parts it could not copy.
    std::uint32_t CopyContext(const WindowFormat& target);

    xcb_connection_t* connection_;
    WindowFormat source_;
    WindowFormat target_;
    std::uint32_t copyContext_ = 0;
    std::uint8_t copyContextDepth_ = 0;
};

} // namespace vantro
