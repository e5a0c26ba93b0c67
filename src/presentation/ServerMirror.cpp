/*
 * Copies pixels from one X window into another on the X server through Qt's own xcb connection.
 * Create checks for the Render extension at version 0.6 or later and installs the mirror as a
 * native event filter. Copy picks between two paths: a GC copy when sizes and depths match, and a
 * scaled Render composite otherwise. FillBlack paints black through Render. Both drawing methods
 * share the target_ cache that nativeEventFilter compares against, so graphics-exposure events for
 * that window are taken here and passed to OnMissed, while events for any other drawable go on to
 * Qt.
 */
#include "presentation/ServerMirror.h"

#include "lock/X11Connection.h"

#include <QCoreApplication>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/render.h>
#include <xcb/xcb.h>

namespace vantro {

namespace {

// xcb replies are malloc'd blocks that the caller must free, so each one is held with std::free as
// its deleter.
template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Wraps a reply so it is freed on every return path; a null reply, which xcb gives on error, gives
// an empty pointer.
template <typename Reply> ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// A QRegion iterates over its non-overlapping rectangles, and each one becomes one xcb rectangle
// in region order.
std::vector<xcb_rectangle_t> Rectangles(const QRegion& region)
{
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(region.rectCount());
    for (const QRect& r : region)
        rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                              static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    return rectangles;
}

// 16.16 fixed point, as Render's transforms take it.
xcb_render_fixed_t Fixed(double value)
{
    // Scales by 65536 and rounds to nearest, so 2.0 gives 131072, 0.5 gives 32768, and 4/3 gives
    // 87381 (from 87381.33).
    return static_cast<xcb_render_fixed_t>(std::lround(value * 65536.0));
}

// The picture format Render has for a visual, none without one.
xcb_render_pictformat_t FormatOfVisual(const xcb_render_query_pict_formats_reply_t& formats,
                                       xcb_visualid_t visual)
{
    // Walks every screen, then every depth, then every visual that Render lists, and returns the
    // first format whose visual id matches.
    for (auto screens = xcb_render_query_pict_formats_screens_iterator(&formats); screens.rem;
         xcb_render_pictscreen_next(&screens))
        for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
             xcb_render_pictdepth_next(&depths))
            for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
                 xcb_render_pictvisual_next(&visuals))
                if (visuals.data->visual == visual)
                    return visuals.data->format;
    // XCB_NONE is 0, the same value a fresh WindowFormat holds, so callers test for it to skip
    // Render drawing.
    return XCB_NONE;
}

} // namespace

// Each check that fails returns null: no xcb connection (not on X11), Render not present, or no
// version reply.
std::unique_ptr<ServerMirror> ServerMirror::Create()
{
    xcb_connection_t* connection = QtXcbConnection();
    if (!connection)
        return nullptr;
    // The extension data is cached by xcb per connection; present says whether the server has
    // Render at all.
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    if (!render || !render->present)
        return nullptr;
    // Transforms and filters came with Render 0.6.
    const auto version = Owned(
        xcb_render_query_version_reply(connection, xcb_render_query_version(connection, 0, 11), nullptr));
    // The request names 0.11 as the client's version, and the reply carries the version the server
    // agrees to. A major version above 0 passes, and 0.5 or lower fails.
    if (!version || (version->major_version == 0 && version->minor_version < 6))
        return nullptr;
    return std::unique_ptr<ServerMirror>(new ServerMirror(connection));
}

// Once installed, the filter sees every native event Qt reads, for as long as this object lives.
ServerMirror::ServerMirror(xcb_connection_t* connection) : connection_(connection)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ServerMirror::~ServerMirror()
{
    // The application may already be gone at destruction; the filter is removed only while it
    // still exists.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    // A GC is made only by a plain copy; the flush sends the free right away instead of leaving it
    // in the connection's buffer.
    if (copyContext_ != 0) {
        xcb_free_gc(connection_, copyContext_);
        xcb_flush(connection_);
    }
}

// The cache holds one window: asking for another window replaces it. A window id of 0 matches a
// fresh cache, so it yields depth 0 and no format, and neither drawing path runs for it.
const ServerMirror::WindowFormat& ServerMirror::FormatOf(std::uint32_t window, WindowFormat& cache)
{
    if (cache.window == window)
        return cache;
    cache = WindowFormat{window};
    // All three requests go out before any reply is awaited, so the server answers them in one
    // round trip.
    const auto geometryCookie = xcb_get_geometry(connection_, window);
    const auto attributesCookie = xcb_get_window_attributes(connection_, window);
    const auto formatsCookie = xcb_render_query_pict_formats(connection_);
    const auto geometry = Owned(xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    const auto attributes = Owned(xcb_get_window_attributes_reply(connection_, attributesCookie, nullptr));
    const auto formats = Owned(xcb_render_query_pict_formats_reply(connection_, formatsCookie, nullptr));
    // A failed reply leaves that field at 0. Depth 0 blocks the plain copy, and no format blocks
    // Render.
    if (geometry)
        cache.depth = geometry->depth;
    if (attributes && formats)
        cache.pictFormat = FormatOfVisual(*formats, attributes->visual);
    return cache;
}

std::uint32_t ServerMirror::Picture(const WindowFormat& format, const QRegion& clip)
{
    // The picture is made on the window itself, so drawing into it changes the window's pixels.
    const xcb_render_picture_t picture = xcb_generate_id(connection_);
    xcb_render_create_picture(connection_, picture, format.window, format.pictFormat, 0, nullptr);
    // The clip origin is 0,0, so clip rectangles are in the window's own coordinates.
    if (!clip.isEmpty()) {
        const std::vector<xcb_rectangle_t> rectangles = Rectangles(clip);
        xcb_render_set_picture_clip_rectangles(
            connection_, picture, 0, 0, static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    }
    return picture;
}

std::uint32_t ServerMirror::CopyContext(const WindowFormat& target)
{
    // X lets a GC draw only into drawables of the depth it was made for, so a GC is reused while
    // the depth stays the same and is replaced when it changes.
    if (copyContext_ != 0 && copyContextDepth_ == target.depth)
        return copyContext_;
    if (copyContext_ != 0)
        xcb_free_gc(connection_, copyContext_);
    copyContext_ = xcb_generate_id(connection_);
    copyContextDepth_ = target.depth;
    // The value 1 turns graphics exposures on, which the server needs before it sends the events
    // nativeEventFilter handles.
    const std::uint32_t exposures = 1;
    xcb_create_gc(connection_, copyContext_, target.window, XCB_GC_GRAPHICS_EXPOSURES, &exposures);
    return copyContext_;
}

void ServerMirror::Copy(std::uint32_t source, QSize sourceSize, std::uint32_t target, QSize targetSize,
                        const QRegion& region)
{
    // Parts of region outside the target are dropped first. For a 100 x 50 target, a region
    // rectangle (90, 40, 30, 30) shrinks to (90, 40, 10, 10).
    const QRegion within = region & QRect(QPoint(0, 0), targetSize);
    if (within.isEmpty() || sourceSize.isEmpty())
        return;
    const WindowFormat& from = FormatOf(source, source_);
    const WindowFormat& to = FormatOf(target, target_);
    const QRect bounds = within.boundingRect();
    // The plain path needs equal sizes, equal depths and a known (nonzero) depth; everything else
    // goes to Render.
    if (sourceSize == targetSize && from.depth == to.depth && to.depth != 0) {
        // One copy of the changed parts' bounds, clipped to the parts.
        const xcb_gcontext_t context = CopyContext(to);
        // For rectangles (0, 0, 10, 10) and (50, 50, 10, 10) the bounds are (0, 0, 60, 60). The
        // clip keeps the copy of those bounds to the two rectangles alone.
        const std::vector<xcb_rectangle_t> rectangles = Rectangles(within);
        xcb_set_clip_rectangles(connection_, XCB_CLIP_ORDERING_UNSORTED, context, 0, 0,
                                static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
        xcb_copy_area(connection_, source, target, context, static_cast<std::int16_t>(bounds.x()),
                      static_cast<std::int16_t>(bounds.y()), static_cast<std::int16_t>(bounds.x()),
                      static_cast<std::int16_t>(bounds.y()), static_cast<std::uint16_t>(bounds.width()),
                      static_cast<std::uint16_t>(bounds.height()));
    } else if (from.pictFormat != XCB_NONE && to.pictFormat != XCB_NONE) {
        // The transform takes a target pixel's centre to where it lies in the
        // source, and the nearest filter takes the source pixel there. The
        // server takes a point on a pixel's edge to the pixel before it: one
        // fixed-point step further keeps it in the pixel after, as the raster's
        // stretching copy does.
        const xcb_render_picture_t sourcePicture = Picture(from, QRegion());
        // The target picture is clipped to within, so the composite over the bounds only changes
        // the region's rectangles.
        const xcb_render_picture_t targetPicture = Picture(to, within);
        const xcb_render_fixed_t step = 1;
        // Worked example with a 1920-wide source and a 960-wide target: the scale is Fixed(2.0).
        // The centre 10.5 of target pixel 10 maps to 21.0 plus one step, which gives source pixel
        // 21 rather than 20.
        const xcb_render_transform_t scale = {Fixed(double(sourceSize.width()) / targetSize.width()),
                                              0,
                                              step,
                                              0,
                                              Fixed(double(sourceSize.height()) / targetSize.height()),
                                              step,
                                              0,
                                              0,
                                              Fixed(1)};
        xcb_render_set_picture_transform(connection_, sourcePicture, scale);
        const char nearest[] = "nearest";
        // The filter name is passed with its length and without the terminating zero.
        xcb_render_set_picture_filter(connection_, sourcePicture, std::strlen(nearest), nearest, 0, nullptr);
        // PICT_OP_SRC replaces the target pixels rather than blending them, and no mask picture is
        // used.
        xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, sourcePicture, XCB_NONE, targetPicture,
                             static_cast<std::int16_t>(bounds.x()), static_cast<std::int16_t>(bounds.y()), 0,
                             0, static_cast<std::int16_t>(bounds.x()), static_cast<std::int16_t>(bounds.y()),
                             static_cast<std::uint16_t>(bounds.width()),
                             static_cast<std::uint16_t>(bounds.height()));
        // Both pictures are made and freed within each call; only the GC outlives a copy.
        xcb_render_free_picture(connection_, sourcePicture);
        xcb_render_free_picture(connection_, targetPicture);
    }
    // Reached even when neither path drew anything; queued requests go to the server now, not at
    // Qt's next flush.
    xcb_flush(connection_);
}

void ServerMirror::FillBlack(std::uint32_t target, const QRegion& region)
{
    // FillBlack shares the target_ cache with Copy, so filling a different window replaces the
    // cached target and changes which exposures nativeEventFilter claims.
    const WindowFormat& to = FormatOf(target, target_);
    if (region.isEmpty() || to.pictFormat == XCB_NONE)
        return;
    const xcb_render_picture_t picture = Picture(to, QRegion());
    const std::vector<xcb_rectangle_t> rectangles = Rectangles(region);
    // Alpha 0xffff makes the black fully opaque; with PICT_OP_SRC it overwrites whatever the
    // window showed.
    xcb_render_fill_rectangles(connection_, XCB_RENDER_PICT_OP_SRC, picture,
                               xcb_render_color_t{0, 0, 0, 0xffff},
                               static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_render_free_picture(connection_, picture);
    xcb_flush(connection_);
}

bool ServerMirror::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    // Every plain copy ends in one of these two events: a part it could not
    // copy, or nothing missed. Both are ours alone.
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask clears the high bit that marks events sent through SendEvent, so those events match
    // the same cases.
    switch (event->response_type & 0x7f) {
    case XCB_GRAPHICS_EXPOSURE: {
        const auto* missed = static_cast<const xcb_graphics_exposure_event_t*>(message);
        // Exposures for any other drawable, or while no target is known, are left for Qt.
        if (missed->drawable != target_.window || target_.window == XCB_NONE)
            return false;
        if (OnMissed)
            OnMissed(QRegion(missed->x, missed->y, missed->width, missed->height));
        return true;
    }
    case XCB_NO_EXPOSURE:
        // A NoExposure event for the target carries nothing to report; it is consumed only so Qt
        // does not handle it.
        return static_cast<const xcb_no_exposure_event_t*>(message)->drawable == target_.window &&
               target_.window != XCB_NONE;
    default:
        return false;
    }
}

} // namespace vantro
