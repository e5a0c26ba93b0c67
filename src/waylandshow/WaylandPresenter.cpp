#include "waylandshow/WaylandPresenter.h"

#include "wayland/CoverSurface.h"
#include "wayland/WaylandDisplay.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vantro {

namespace {

// More pieces than this are copied as one rectangle around them.
constexpr int kMostPieces = 16;

wayland::PixelRect ToPixelRect(const QRect& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

// The shown windows from the bottom up: those that cover a whole screen (the
// show and its covers) under the others (the password dialog, message boxes),
// the active window on top.
std::vector<QWidget*> WindowsInStackingOrder(const std::vector<QRect>& screenBoxes)
{
    std::vector<QWidget*> below;
    std::vector<QWidget*> above;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible() || !widget->windowHandle())
            continue;
        const QRect box = widget->geometry();
        const bool coversAScreen =
            std::any_of(screenBoxes.begin(), screenBoxes.end(), [&box](const QRect& s) { return box.contains(s); });
        (coversAScreen ? below : above).push_back(widget);
    }
    std::stable_partition(above.begin(), above.end(), [](QWidget* w) { return !w->isActiveWindow(); });
    below.insert(below.end(), above.begin(), above.end());
    return below;
}

void AddOwed(std::vector<wayland::PixelRect>& owed, const QRegion& area)
{
    for (const QRect& r : area)
        owed.push_back(ToPixelRect(r));
    if (static_cast<int>(owed.size()) > kMostPieces) {
        wayland::PixelRect around = owed.front();
        for (const wayland::PixelRect& r : owed)
            around = around.United(r);
        owed.assign(1, around);
    }
}

} // namespace

WaylandPresenter::WaylandPresenter(wayland::WaylandDisplay& display, std::vector<OutputScreen> screens)
    : display_(display)
{
    for (const OutputScreen& screen : screens) {
        QImage image(screen.box.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        frames_.push_back({screen.outputGlobal, screen.box, std::move(image)});
    }
    composeSoon_.setSingleShot(true);
    composeSoon_.setInterval(0);
    connect(&composeSoon_, &QTimer::timeout, this, &WaylandPresenter::Compose);
}

WaylandPresenter::~WaylandPresenter()
{
    qApp->removeEventFilter(this);
    display_.onCoverReady = nullptr;
    if (wayland::SeatInput* input = display_.Input()) {
        input->onKey = nullptr;
        input->onPointer = nullptr;
    }
}

bool WaylandPresenter::Start(std::string& error)
{
    if (frames_.empty()) {
        error = "the compositor describes no output to show the screen saver on";
        return false;
    }
    display_.onCoverReady = [this](wayland::CoverSurface& cover) { Present(cover); };
    if (wayland::SeatInput* input = display_.Input()) {
        // Delivered after the dispatch that read them: what they start (the
        // password dialog's own loop) must not run inside the compositor's
        // event handling.
        input->onKey = [this](const wayland::KeyPress& press) {
            QMetaObject::invokeMethod(this, [this, press] { seat_.Key(press); }, Qt::QueuedConnection);
        };
        input->onPointer = [this](const wayland::PointerEvent& event) {
            const wayland::CoverSurface* cover = CoverUnder(event.surface);
            if (!cover)
                return;
            const QPoint at = FrameOf(cover->OutputGlobal()).box.topLeft() +
                              QPoint(static_cast<int>(event.x), static_cast<int>(event.y));
            QMetaObject::invokeMethod(this, [this, event, at] { seat_.Pointer(event, at); }, Qt::QueuedConnection);
        };
    }
    const std::optional<wayland::CoverShell> shell = display_.PreferredShell();
    if (!shell) {
        error = "the compositor offers neither the layer shell nor xdg-shell";
        return false;
    }
    if (!display_.CoverOutputs(*shell)) {
        error = display_.Error();
        return false;
    }
    qApp->installEventFilter(this);
    events_ = std::make_unique<QSocketNotifier>(display_.Fd(), QSocketNotifier::Read);
    connect(events_.get(), &QSocketNotifier::activated, this, &WaylandPresenter::ReadEvents);
    // Requests made while handling Qt's events leave before it sleeps.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (!disconnected_ && !display_.Flush())
            Disconnected();
    });
    Damage(QRegion(0, 0, 1 << 20, 1 << 20));
    ReadEvents();
    return !disconnected_;
}

bool WaylandPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Paint:
        Damage(static_cast<QPaintEvent*>(event)->region().translated(widget->mapToGlobal(QPoint(0, 0))));
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // A window that comes, goes or moves uncovers what was under it.
        if (widget->isWindow())
            Damage(QRegion(0, 0, 1 << 20, 1 << 20));
        break;
    default:
        break;
    }
    return false;
}

void WaylandPresenter::Damage(const QRegion& area)
{
    damage_ += area;
    // After the paint: the offscreen store has the pixels once Qt flushed it.
    composeSoon_.start();
}

void WaylandPresenter::Compose()
{
    const QRegion area = std::exchange(damage_, QRegion());
    std::vector<QRect> boxes;
    for (const ScreenFrame& frame : frames_)
        boxes.push_back(frame.box);
    const std::vector<QWidget*> windows = WindowsInStackingOrder(boxes);
    for (ScreenFrame& frame : frames_)
        ComposeFrame(frame, area & frame.box, windows);
    PresentAll();
}

void WaylandPresenter::ComposeFrame(ScreenFrame& frame, const QRegion& area, const std::vector<QWidget*>& windows)
{
    if (area.isEmpty())
        return;
    QPainter painter(&frame.image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.translate(-frame.box.topLeft());
    for (const QRect& r : area)
        painter.fillRect(r, Qt::black);
    for (QWidget* window : windows) {
        const QRect box = window->geometry();
        const QRegion part = area & box;
        if (part.isEmpty())
            continue;
        const auto grab = [&](const QRect& r) {
            const QPixmap pixels =
                window->screen()->grabWindow(window->winId(), r.x() - box.x(), r.y() - box.y(), r.width(), r.height());
            if (!pixels.isNull())
                painter.drawPixmap(r.topLeft(), pixels);
        };
        if (part.rectCount() > kMostPieces)
            grab(part.boundingRect());
        else
            for (const QRect& r : part)
                grab(r);
    }
    painter.end();
    const QRegion local = area.translated(-frame.box.topLeft());
    for (wayland::CoverSurface* cover : display_.Covers()) {
        if (&FrameOf(cover->OutputGlobal()) == &frame)
            AddOwed(owed_[cover->OutputGlobal()], local);
    }
}

void WaylandPresenter::PresentAll()
{
    for (wayland::CoverSurface* cover : display_.Covers())
        Present(*cover);
}

void WaylandPresenter::Present(wayland::CoverSurface& cover)
{
    if (!cover.CanPresent())
        return;
    const std::uint32_t output = cover.OutputGlobal();
    std::vector<wayland::PixelRect>& owed = owed_[output];
    const QSize size(cover.Width(), cover.Height());
    // A surface new or of a new size takes the whole frame (it damages it all
    // itself).
    if (owed.empty() && shownSize_[output] == size)
        return;
    const QImage& image = FrameOf(output).image;
    const wayland::FrameView view{reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                  static_cast<std::size_t>(image.bytesPerLine()), image.width(), image.height()};
    if (cover.Present(view, owed)) {
        owed.clear();
        shownSize_[output] = size;
    }
}

void WaylandPresenter::ReadEvents()
{
    if (disconnected_)
        return;
    if (!display_.Dispatch(0))
        Disconnected();
}

void WaylandPresenter::Disconnected()
{
    if (disconnected_)
        return;
    disconnected_ = true;
    events_.reset();
    if (onDisconnected)
        onDisconnected(display_.Error());
}

WaylandPresenter::ScreenFrame& WaylandPresenter::FrameOf(std::uint32_t outputGlobal)
{
    for (ScreenFrame& frame : frames_) {
        if (frame.outputGlobal == outputGlobal)
            return frame;
    }
    return frames_.front();
}

wayland::CoverSurface* WaylandPresenter::CoverUnder(const void* surface) const
{
    for (wayland::CoverSurface* cover : display_.Covers()) {
        if (cover->Surface() == surface)
            return cover;
    }
    return nullptr;
}

} // namespace vantro
