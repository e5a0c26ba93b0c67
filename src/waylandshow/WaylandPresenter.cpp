/*
 * Connects the compositor's cover surfaces to the composer's pictures. Start sets the callbacks: a
 * composed region becomes damage owed to every cover showing that screen, which is then presented,
 * and a cover that becomes ready is presented. Seat input is queued onto Qt's loop. A socket
 * notifier dispatches compositor events and the loop's aboutToBlock flushes requests; a failure of
 * either calls Disconnected, which reports only once. The destructor clears every callback that
 * captured this.
 */
#include "waylandshow/WaylandPresenter.h"

#include "wayland/CoverSurface.h"
#include "wayland/WaylandDisplay.h"
#include "waylandshow/QtFrames.h"
#include "waylandshow/ScreenComposer.h"

#include <QAbstractEventDispatcher>
#include <QRegion>

namespace vantro {

namespace {

// More pieces than this are owed as one rectangle around them.
constexpr std::size_t kMostPieces = 16;

} // namespace

WaylandPresenter::WaylandPresenter(wayland::WaylandDisplay& display, ScreenComposer& composer)
    : display_(display), composer_(composer)
{
}

WaylandPresenter::~WaylandPresenter()
{
    composer_.onComposed = nullptr;
    display_.onCoverReady = nullptr;
    if (wayland::SeatInput* input = display_.Input()) {
        input->onKey = nullptr;
        input->onPointer = nullptr;
    }
}

void WaylandPresenter::Start()
{
    composer_.onComposed = [this](std::size_t screen, const QRegion& local) { Owe(screen, local); };
    display_.onCoverReady = [this](wayland::CoverSurface& cover) { Present(cover); };
    if (wayland::SeatInput* input = display_.Input()) {
        // The press is captured by value so the queued call still holds it after this callback
        // returns.
        input->onKey = [this](const wayland::KeyPress& press) {
            QMetaObject::invokeMethod(
                this,
                [this, press] {
                    if (onKey)
                        onKey(press);
                    else
                        seat_.Key(press);
                },
                Qt::QueuedConnection);
        };
        input->onPointer = [this](const wayland::PointerEvent& event) {
            // Pointer events on surfaces that are not covers are ignored.
            const wayland::CoverSurface* cover = CoverUnder(event.surface);
            if (!cover)
                return;
            // On an output whose screen box starts at (1920,0), an event at (10.7,5) becomes
            // (1930,5): coordinates are truncated, then offset.
            const QPoint at = composer_.Screen(ScreenOf(cover->OutputGlobal())).box.topLeft() +
                              QPoint(static_cast<int>(event.x), static_cast<int>(event.y));
            QMetaObject::invokeMethod(
                this,
                [this, event, at] {
                    if (onPointer)
                        onPointer(event, at);
                    else
                        seat_.Pointer(event, at);
                },
                Qt::QueuedConnection);
        };
    }
    // The notifier wakes ReadEvents when the display's descriptor has data.
    events_ = std::make_unique<QSocketNotifier>(display_.Fd(), QSocketNotifier::Read);
    connect(events_.get(), &QSocketNotifier::activated, this, &WaylandPresenter::ReadEvents);
    // Requests made while handling Qt's events leave before it sleeps.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (!disconnected_ && !display_.Flush())
            Disconnected();
    });
    composer_.Follow();
    // Dispatches once right away instead of waiting for the first notification.
    ReadEvents();
}

void WaylandPresenter::Owe(std::size_t screen, const QRegion& local)
{
    // Every cover showing this screen owes the region, including covers of outputs Qt has no
    // screen for.
    for (wayland::CoverSurface* cover : display_.Covers()) {
        if (ScreenOf(cover->OutputGlobal()) != screen)
            continue;
        std::vector<wayland::PixelRect>& owed = owed_[cover->OutputGlobal()];
        for (const QRect& r : local)
            owed.push_back(PixelRectOf(r));
        // Past 16 pieces they are merged into one rectangle around all of them.
        if (owed.size() > kMostPieces) {
            wayland::PixelRect around = owed.front();
            for (const wayland::PixelRect& r : owed)
                around = around.United(r);
            owed.assign(1, around);
        }
        // When the cover cannot present yet, the damage stays owed and grows until a later
        // Present.
        Present(*cover);
    }
}

void WaylandPresenter::Present(wayland::CoverSurface& cover)
{
    if (!cover.CanPresent())
        return;
    const std::uint32_t output = cover.OutputGlobal();
    std::vector<wayland::PixelRect>& owed = owed_[output];
    const QSize size(cover.Width(), cover.Height());
    // A surface new or of a new size takes the whole picture (it damages it
    // all itself).
    if (owed.empty() && shownSize_[output] == size)
        return;
    if (cover.Present(FrameOf(composer_.Picture(ScreenOf(output))), owed)) {
        // Damage is forgotten only after a successful present; on failure it is kept for the next
        // attempt.
        owed.clear();
        shownSize_[output] = size;
    }
}

void WaylandPresenter::ReadEvents()
{
    if (disconnected_)
        return;
    // A false result from Dispatch is taken as a broken connection.
    if (!display_.Dispatch(0))
        Disconnected();
}

void WaylandPresenter::Disconnected()
{
    // Both reading and flushing can get here; the guard makes onDisconnected fire once.
    if (disconnected_)
        return;
    disconnected_ = true;
    // Dropping the notifier stops reads on the broken connection.
    events_.reset();
    if (onDisconnected)
        onDisconnected(display_.Error());
}

std::size_t WaylandPresenter::ScreenOf(std::uint32_t outputGlobal) const
{
    for (std::size_t i = 0; i < composer_.ScreenCount(); ++i) {
        if (composer_.Screen(i).outputGlobal == outputGlobal)
            return i;
    }
    return 0;
}

wayland::CoverSurface* WaylandPresenter::CoverUnder(const void* surface) const
{
    // Matched by comparing the surface pointer.
    for (wayland::CoverSurface* cover : display_.Covers()) {
        if (cover->Surface() == surface)
            return cover;
    }
    return nullptr;
}

} // namespace vantro
