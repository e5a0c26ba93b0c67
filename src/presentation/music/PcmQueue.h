#pragma once

#include <QIODevice>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>

namespace vantro {

// The samples between the decoding thread, which writes them, and the sound
// output, which pulls them on the user-interface thread. Bounded: the writer
// waits while it is full, until the reader takes some or the queue is aborted.
// The reader gets whole sample frames only (the sound output takes no less).
class PcmQueue : public QIODevice
{
public:
    PcmQueue(std::size_t capacity, std::size_t frameBytes);

    // From the decoding thread. False once the queue was aborted: the writer
    // then stops.
    bool Write(const char* data, std::size_t size);
    // From the decoding thread: no more samples follow.
    void Finish();
    // Wakes and turns away the writer for good.
    void Abort();
    // Every sample written has been read and no more follow.
    bool Drained() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    // Never blocks. While more samples are on their way but none are here
    // (the decoder fell behind) it hands out silence, so that the output
    // keeps asking; only at the real end does it return 0.
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    const std::size_t capacity_;
    const std::size_t frameBytes_;
    mutable std::mutex mutex_;
    std::condition_variable space_;
    std::deque<char> samples_;
    bool finished_ = false;
    bool aborted_ = false;
};

} // namespace vantro
