#include "SoundServer.h"

#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace vantro::test {

namespace {

std::unique_ptr<PulseSession> server;

class StopSoundServer : public testing::Environment
{
public:
    void TearDown() override { server.reset(); }
};

const testing::Environment* const stopSoundServer = testing::AddGlobalTestEnvironment(new StopSoundServer);

} // namespace

PulseSession& SoundServer()
{
    if (!server) {
        server = std::make_unique<PulseSession>();
        server->UseInThisProcess();
    }
    return *server;
}

int ThreadCount()
{
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return XvfbSession::WaitFor(condition, timeout);
}

void Pump(std::chrono::milliseconds time)
{
    WaitFor([] { return false; }, time);
}

} // namespace vantro::test
