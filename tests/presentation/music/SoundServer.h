#pragma once

#include "support/PulseSession.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vantro::test {

// The process's one private sound server: Qt connects to a server once per
// process, so every test here shares it. Started on first use, stopped when
// the tests end.
PulseSession& SoundServer();

// The number of threads this process runs now.
int ThreadCount();

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// Runs the event loop for that long.
void Pump(std::chrono::milliseconds time);

// Stops the recording and expects in it one tone of about a second for each
// file played, in order, each at its file's frequency (within 2%).
void ExpectOneSecondTonesInOrder(const std::vector<std::pair<std::string, double>>& played);

// A test that plays sound: the server is up and a folder for tone files.
class SoundTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SoundServer().IsRunning()) << "pulseaudio did not start"; }

    QString File(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

} // namespace vantro::test
