/*
 * A bounded byte queue guarded by one mutex, which Qt's sound output reads as a QIODevice. The
 * decoding thread blocks in Write on space_ until readData frees room or Abort is called. Finish
 * and Abort mark the end, after which readData returns 0 once less than a frame remains.
 */
#include "presentation/music/PcmQueue.h"

#include <algorithm>
#include <cstring>

namespace vantro {

PcmQueue::PcmQueue(std::size_t capacity, std::size_t frameBytes)
    : capacity_(capacity), frameBytes_(frameBytes)
{
}

bool PcmQueue::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] { return aborted_ || samples_.size() < capacity_; });
        if (aborted_)
            return false;
        // Writes in pieces as room appears: with capacity 100 and 30 queued, a 120-byte write
        // inserts 70, then waits for the reader.
        const std::size_t chunk = std::min(size, capacity_ - samples_.size());
        samples_.insert(samples_.end(), data, data + chunk);
        data += chunk;
        size -= chunk;
    }
    return true;
}

void PcmQueue::Finish()
{
    const std::lock_guard lock(mutex_);
    finished_ = true;
}

void PcmQueue::Abort()
{
    {
        const std::lock_guard lock(mutex_);
        aborted_ = true;
    }
    space_.notify_all();
}

bool PcmQueue::Drained() const
{
    const std::lock_guard lock(mutex_);
    // A tail shorter than one frame can never be read, so it counts as drained.
    return finished_ && samples_.size() < frameBytes_;
}

qint64 PcmQueue::bytesAvailable() const
{
    const std::lock_guard lock(mutex_);
    return qint64(samples_.size()) + QIODevice::bytesAvailable();
}

qint64 PcmQueue::readData(char* data, qint64 maxSize)
{
    // Rounds down to whole frames: with 4-byte frames, maxSize 10 gives 8.
    const std::size_t wanted = std::size_t(maxSize) / frameBytes_ * frameBytes_;
    std::size_t taken = 0;
    {
        const std::lock_guard lock(mutex_);
        taken = std::min(samples_.size(), wanted) / frameBytes_ * frameBytes_;
        if (taken == 0 && (finished_ || aborted_))
            return 0;
        std::copy_n(samples_.begin(), taken, data);
        samples_.erase(samples_.begin(), samples_.begin() + std::ptrdiff_t(taken));
    }
    // Notified outside the lock, waking a writer that waits for the room just freed.
    space_.notify_all();
    if (taken > 0)
        return qint64(taken);
    // The silence fills the whole frame-rounded request, so the output keeps pulling while the
    // decoder catches up.
    std::memset(data, 0, wanted);
    return qint64(wanted);
}

qint64 PcmQueue::writeData(const char* /*data*/, qint64 /*maxSize*/)
{
    // The device is read only, so any write through it fails.
    return -1;
}

} // namespace vantro
