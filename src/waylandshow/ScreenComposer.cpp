/*
 * Keeps one RGB32 picture per screen, black at first, and redraws only the parts Qt reports as
 * changed. Follow installs an application-wide event filter: widget paints add their region, in
 * desktop coordinates, to damage_, and a window being shown, hidden, moved or resized damages
 * everything. Each Damage restarts a zero-interval single-shot timer, so a burst of paints ends in
 * one Compose. Compose takes the whole damage, orders the windows, and per screen paints the
 * background, then each window's pixels from its image store or a grab, then calls onComposed.
 */
#include "waylandshow/ScreenComposer.h"

#include <QApplication>
#include <QBackingStore>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vantro {

namespace {

// More pieces than this are taken as one rectangle around them.
constexpr int kMostPieces = 16;

// Anything on any screen.
const QRegion kEverywhere(0, 0, 1 << 20, 1 << 20);

// The window's offscreen store, read where it lies: Qt's offscreen platform
// paints into an image of the window's size. Null where the store is
// something else (then the window is grabbed, a copy at a time).
const QImage* StoreOf(QWidget& window)
{
    QBackingStore* store = window.backingStore();
    if (!store)
        return nullptr;
    QPaintDevice* device = store->paintDevice();
    // Only an image device can be read in place; checking devType first is what makes the
    // static_cast below valid.
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    const auto* image = static_cast<const QImage*>(device);
    // A store whose size differs from the window's would not line up with its geometry, so the
    // window is grabbed instead.
    return image->size() == window.size() ? image : nullptr;
}

// Windows are returned bottom to top. Those whose box contains a whole screen come first, for
// instance a 0,0 1920x1080 window on a screen of that box; a 400x300 dialog goes after them.
std::vector<QWidget*> WindowsInStackingOrder(const std::vector<OutputScreen>& screens)
{
    std::vector<QWidget*> below;
    std::vector<QWidget*> above;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden windows and those without a native window are not drawn.
        if (!widget->isVisible() || !widget->windowHandle())
            continue;
        const QRect box = widget->geometry();
        const bool coversAScreen = std::any_of(screens.begin(), screens.end(),
                                               [&box](const OutputScreen& s) { return box.contains(s.box); });
        (coversAScreen ? below : above).push_back(widget);
    }
    // The partition keeps the inactive windows' order and moves the active one last, so it is
    // painted over the rest.
    std::stable_partition(above.begin(), above.end(), [](QWidget* w) { return !w->isActiveWindow(); });
    below.insert(below.end(), above.begin(), above.end());
    return below;
}

} // namespace

ScreenComposer::ScreenComposer(const std::vector<OutputScreen>& screens) : screens_(screens)
{
    for (const OutputScreen& screen : screens_) {
        QImage picture(screen.box.size(), QImage::Format_RGB32);
        picture.fill(Qt::black);
        frames_.push_back(std::move(picture));
    }
    // Restarting a pending zero-interval timer leaves a single timeout, so many Damage calls give
    // one Compose.
    composeSoon_.setSingleShot(true);
    composeSoon_.setInterval(0);
    connect(&composeSoon_, &QTimer::timeout, this, &ScreenComposer::Compose);
}

ScreenComposer::~ScreenComposer()
{
    if (following_)
        qApp->removeEventFilter(this);
}

void ScreenComposer::Follow()
{
    // The flag keeps the filter from being installed twice; the full damage gives every screen a
    // first compose.
    if (!following_)
        qApp->installEventFilter(this);
    following_ = true;
    Damage(kEverywhere);
}

bool ScreenComposer::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Paint:
        // The paint region is in the widget's own coordinates: a widget at desktop (100,50)
        // painting (0,0,10,10) damages (100,50,10,10).
        Damage(static_cast<QPaintEvent*>(event)->region().translated(widget->mapToGlobal(QPoint(0, 0))));
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
        // A window that comes, goes or moves uncovers what was under it.
        if (widget->isWindow())
            Damage(kEverywhere);
        break;
    default:
        break;
    }
    // Returning false lets every event go on to its widget.
    return false;
}

void ScreenComposer::Damage(const QRegion& area)
{
    damage_ += area;
    // After the paint: the offscreen store has the pixels once Qt flushed it.
    composeSoon_.start();
}

void ScreenComposer::DamageScreen(std::size_t index, const QRegion& local)
{
    // Precondition: index < ScreenCount(). On a screen at (1920,0), local (10,10,5,5) becomes
    // (1930,10,5,5).
    Damage(local.translated(screens_[index].box.topLeft()));
}

void ScreenComposer::Compose()
{
    // Damage is cleared before composing, so damage added while composing, such as by onComposed,
    // schedules another round.
    const QRegion area = std::exchange(damage_, QRegion());
    const std::vector<QWidget*> windows = WindowsInStackingOrder(screens_);
    for (std::size_t i = 0; i < frames_.size(); ++i)
        ComposeScreen(i, area & screens_[i].box, windows);
}

void ScreenComposer::ComposeScreen(std::size_t index, const QRegion& area,
                                   const std::vector<QWidget*>& windows)
{
    if (area.isEmpty())
        return;
    const QPoint corner = screens_[index].box.topLeft();
    const QRegion local = area.translated(-corner);
    QPainter painter(&frames_[index]);
    // Source mode replaces the old pixels instead of blending over them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (paintBackground) {
        paintBackground(index, painter, local);
    } else {
        for (const QRect& r : local)
            painter.fillRect(r, Qt::black);
    }
    // Background is drawn in screen coordinates before this; the windows are drawn in desktop
    // coordinates after it.
    painter.translate(-corner);
    for (QWidget* window : windows) {
        const QRect box = window->geometry();
        const QRegion part = area & box;
        if (part.isEmpty())
            continue;
        const QImage* store = StoreOf(*window);
        const auto take = [&](const QRect& r) {
            const QRect inWindow = r.translated(-box.topLeft());
            if (store) {
                painter.drawImage(r.topLeft(), *store, inWindow);
                return;
            }
            // Without a readable store, only the needed rectangle is grabbed; a null grab leaves
            // the background there.
            const QPixmap pixels = window->screen()->grabWindow(window->winId(), inWindow.x(), inWindow.y(),
                                                                inWindow.width(), inWindow.height());
            if (!pixels.isNull())
                painter.drawPixmap(r.topLeft(), pixels);
        };
        // Past 16 pieces one draw of the bounding rectangle is made, copying more pixels in fewer
        // calls.
        if (part.rectCount() > kMostPieces) {
            take(part.boundingRect());
        } else {
            for (const QRect& r : part)
                take(r);
        }
    }
    painter.end();
    if (onComposed)
        onComposed(index, local);
}

} // namespace vantro
