/*
 * Keeps one sound server for the whole test process: the first call to SoundServer creates it and
 * makes this process use it, and a global gtest environment destroys it after the last test. The
 * other functions run the Qt event loop through XvfbSession's wait, count this process's threads,
 * and check a recording. ExpectOneSecondTonesInOrder stops the shared recording itself, so it must
 * follow a StartRecording.
 */
#include "SoundServer.h"

#include "support/HeardTones.h"
#include "support/XvfbSession.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

namespace vantro::test {

namespace {

// Only SoundServer creates this, and the environment below resets it.
std::unique_ptr<PulseSession> server;

class StopSoundServer : public testing::Environment
{
public:
    void TearDown() override { server.reset(); }
};

// Registered during static initialisation, so gtest calls TearDown once after all tests; gtest
// takes ownership of the environment.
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
    // On Linux each entry under /proc/self/task is one thread of this process.
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    return XvfbSession::WaitFor(condition, timeout);
}

void Pump(std::chrono::milliseconds time)
{
    // A condition that never holds makes WaitFor run the event loop for the whole time.
    WaitFor([] { return false; }, time);
}

void ExpectOneSecondTonesInOrder(const std::vector<std::pair<std::string, double>>& played)
{
    const std::vector<HeardTone> tones = HeardTones(SoundServer().StopRecording(), PulseSession::kRecordRate);
    testing::Test::RecordProperty("heard", Describe(tones));
    ASSERT_EQ(tones.size(), played.size()) << Describe(tones);
    for (std::size_t i = 0; i < played.size(); ++i) {
        const auto& [name, frequency] = played[i];
        EXPECT_NEAR(tones[i].frequency, frequency, frequency * 0.02) << name;
        // Each tone must also last 1 s within 0.15 s.
        EXPECT_NEAR(tones[i].end - tones[i].start, 1.0, 0.15) << name << ": " << Describe(tones);
    }
}

} // namespace vantro::test
