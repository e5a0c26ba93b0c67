#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

// A private PulseAudio sound server for one test: a null sink as the only
// output, reachable through a socket in a private runtime folder, and a
// recorder on that sink's monitor to hear what was played. Everything it
// starts is stopped by the destructor.
class PulseSession
{
public:
    // The rate and channel count of recordings.
    static constexpr int kRecordRate = 44100;

    PulseSession();
    ~PulseSession();
    PulseSession(const PulseSession&) = delete;
    PulseSession& operator=(const PulseSession&) = delete;

    bool IsRunning() const { return daemon_.state() == QProcess::Running; }
    // The address clients reach it at (the value of PULSE_SERVER).
    QString Server() const;
    // Points this process's sound output at this server; call before the
    // first use of sound in the process.
    void UseInThisProcess() const;
    // The environment plus PULSE_SERVER for this server.
    QProcessEnvironment Environment(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) const;

    // The server goes away, as when a sound daemon dies.
    void StopServer();

    // Records the sink's monitor, mono 16-bit at kRecordRate.
    bool StartRecording();
    // Stops the recorder; every sample it heard.
    std::vector<std::int16_t> StopRecording();
    // Seconds heard so far (the recorder keeps running).
    double RecordedSeconds() const;

private:
    QString RecordingPath() const;

    QTemporaryDir runtimeDir_;
    QProcess daemon_;
    QProcess recorder_;
};
