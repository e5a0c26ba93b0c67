#pragma once

#include "support/FakePlatform.h"

#include "package/RunContext.h"
#include "presentation/SaverWindowState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWindow>

namespace vantro::test {

// Sees, as the last application event filter, the events that every earlier
// filter let through to a window: an event the saver window handled never
// arrives here.
class DeliveryProbe : public QObject
{
public:
    std::vector<QEvent::Type> delivered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWindowType())
            delivered.push_back(event->type());
        return false;
    }
};

// A run context of its own for every test; the probe is installed before any
// saver window, so the window's filter runs before it.
class SaverWindowTest : public testing::Test
{
protected:
    void SetUp() override { qApp->installEventFilter(&probe); }

    void TearDown() override
    {
        qApp->removeEventFilter(&probe);
        DeleteFreedWindows();
    }

    // What the event loop would do on its next turn: delete the windows that
    // were freed while an event was still on its way to them.
    static void DeleteFreedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    bool Delivered(QEvent::Type type) const
    {
        return std::find(probe.delivered.begin(), probe.delivered.end(), type) != probe.delivered.end();
    }

    RunContext context;
    DeliveryProbe probe;
};

} // namespace vantro::test
