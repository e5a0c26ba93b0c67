#include "presentation/music/PcmQueue.h"

#include <algorithm>
#include <cstring>

namespace vantro {

PcmQueue::PcmQueue(std::size_t capacity, std::size_t frameBytes)
    : FCapacity(capacity), FFrameBytes(frameBytes)
{
}

bool PcmQueue::Write(const char* data, std::size_t size)
{
    while (size > 0) {
        std::unique_lock lock(FMutex);
        FSpace.wait(lock, [&] { return FAborted || FSamples.size() < FCapacity; });
        if (FAborted)
            return false;
        const std::size_t chunk = std::min(size, FCapacity - FSamples.size());
        FSamples.insert(FSamples.end(), data, data + chunk);
        data += chunk;
        size -= chunk;
    }
    return true;
}

void PcmQueue::Finish()
{
    const std::lock_guard lock(FMutex);
    FFinished = true;
}

void PcmQueue::Abort()
{
    {
        const std::lock_guard lock(FMutex);
        FAborted = true;
    }
    FSpace.notify_all();
}

bool PcmQueue::Drained() const
{
    const std::lock_guard lock(FMutex);
    return FFinished && FSamples.size() < FFrameBytes;
}

qint64 PcmQueue::bytesAvailable() const
{
    const std::lock_guard lock(FMutex);
    return qint64(FSamples.size()) + QIODevice::bytesAvailable();
}

qint64 PcmQueue::readData(char* data, qint64 maxSize)
{
    const std::size_t wanted = std::size_t(maxSize) / FFrameBytes * FFrameBytes;
    std::size_t taken = 0;
    {
        const std::lock_guard lock(FMutex);
        taken = std::min(FSamples.size(), wanted) / FFrameBytes * FFrameBytes;
        if (taken == 0 && (FFinished || FAborted))
            return 0;
        std::copy_n(FSamples.begin(), taken, data);
        FSamples.erase(FSamples.begin(), FSamples.begin() + std::ptrdiff_t(taken));
    }
    FSpace.notify_all();
    if (taken > 0)
        return qint64(taken);
    std::memset(data, 0, wanted);
    return qint64(wanted);
}

qint64 PcmQueue::writeData(const char* /*data*/, qint64 /*maxSize*/)
{
    return -1;
}

} // namespace vantro
