#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace vantro {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the GUI thread. Screen-saver
// managers end a saver with SIGTERM; without this the default action would
// kill the process mid-run, skipping the window's close steps (the desktop
// would believe a saver still runs, the cursor would stay hidden) and the
// work-folder clean-up.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

private:
    void Drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vantro
