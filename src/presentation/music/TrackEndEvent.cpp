#include "presentation/music/TrackEndEvent.h"

#include <QCoreApplication>
#include <QPointer>

namespace vantro {

void TrackEndEvent::Post()
{
    pending_ = true;
    // Queued on the application rather than on this event, which the handler
    // may delete while its call is still running.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [event = QPointer<TrackEndEvent>(this)] {
            if (!event || !event->pending_)
                return;
            event->pending_ = false;
            // A copy: the handler may free the event that holds it.
            const std::function<void()> handler = event->handler_;
            handler();
        },
        Qt::QueuedConnection);
}

} // namespace vantro
