#include "presentation/music/MpegPlayer.h"

#include "package/SaverPackage.h"
#include "presentation/music/MpegDecoderLibrary.h"
#include "presentation/music/MpegStream.h"
#include "presentation/music/PcmQueue.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vantro {

namespace {

// Two seconds of CD-quality sound: plenty to ride out a busy moment of the
// machine, little enough that a stop is heard at once.
constexpr std::size_t kQueueBytes = 2 * 44100 * 4;
constexpr std::size_t kDecodeChunk = 16384;
// Beyond what the output says it still holds: the sound server's own way
// from its buffer to the speaker.
constexpr int kPlayOutMarginMs = 30;

} // namespace

MpegPlayer::MpegPlayer(const MpegPlayerSettings& settings, std::function<void()> onPlayEnd)
    : settings_(settings), end_(std::move(onPlayEnd))
{
    timer_.setInterval(settings_.TimerFreq);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { TimerTick(); });
    playOut_.setSingleShot(true);
    QObject::connect(&playOut_, &QTimer::timeout, &playOut_, [this] { PlayedOut(); });
}

MpegPlayer::~MpegPlayer()
{
    Stop();
}

void MpegPlayer::Play(const std::string& fileName)
{
    Stop();
    if (!library_)
        LoadDecoder();
    Open(fileName);
    Start();
}

void MpegPlayer::LoadDecoder()
{
    auto library = std::make_unique<MpegDecoderLibrary>();
    const std::string& path = settings_.PathToDLL;
    if (!library->Load(QString::fromStdString(path.empty() ? std::string(kMpegDecoderName) : path)))
        throw std::runtime_error("Can't load MPEG library");
    library_ = std::move(library);
}

void MpegPlayer::Open(const std::string& fileName)
{
    stream_ = std::make_unique<MpegStream>(*library_, fileName);
    if (settings_.AutoPlay)
        Start();
}

void MpegPlayer::Start()
{
    if (playing_)
        return;
    QAudioFormat format;
    format.setSampleRate(stream_->SampleRate());
    format.setChannelCount(stream_->Channels());
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        throw std::runtime_error("No sound output");

    queue_ = std::make_unique<PcmQueue>(kQueueBytes, std::size_t(format.bytesPerFrame()));
    queue_->open(QIODevice::ReadOnly);
    decoder_ = std::thread(&MpegPlayer::Decode, this);
    sink_ = std::make_unique<QAudioSink>(output, format);
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, &playOut_, [this](QAudio::State state) {
        if (state == QAudio::IdleState)
            WatchPlayOut();
    });
    // Half a second in the sound system rides out a busy user-interface
    // thread, which feeds it; a stop still drops it at once.
    sink_->setBufferSize(format.bytesForDuration(500000));
    sink_->start(queue_.get());
    if (sink_->error() != QAudio::NoError) {
        Halt();
        throw std::runtime_error("Can't open the sound output");
    }
    playing_ = true;
    if (settings_.UseTimer)
        timer_.start();
}

void MpegPlayer::Stop()
{
    playing_ = false;
    end_.Cancel();
    // The decoding thread reads the stream until it has ended.
    Halt();
    stream_.reset();
}

void MpegPlayer::Halt()
{
    timer_.stop();
    playOut_.stop();
    if (queue_)
        queue_->Abort();
    if (decoder_.joinable())
        decoder_.join();
    if (sink_)
        sink_->stop();
    sink_.reset();
    queue_.reset();
}

void MpegPlayer::Decode()
{
    std::vector<char> buffer(kDecodeChunk);
    // A stream that keeps answering with nothing is taken as ended.
    int idleReads = 0;
    while (idleReads < 100) {
        std::size_t done = 0;
        const MpegStream::ReadResult result = stream_->Read(buffer.data(), buffer.size(), done);
        if (done > 0 && !queue_->Write(buffer.data(), done))
            return;
        if (result == MpegStream::ReadResult::End)
            break;
        idleReads = done > 0 ? 0 : idleReads + 1;
    }
    queue_->Finish();
}

void MpegPlayer::TimerTick()
{
    if (!playing_ || !sink_)
        return;
    if (sink_->state() == QAudio::StoppedState && sink_->error() != QAudio::NoError) {
        // The output broke off (the sound server went away, say): the track
        // ends unheard, and no end is reported.
        Stop();
        return;
    }
    WatchPlayOut();
}

void MpegPlayer::WatchPlayOut()
{
    if (!playing_ || playOut_.isActive() || !queue_->Drained() || sink_->state() != QAudio::IdleState)
        return;
    // The output has taken every sample; what it has not played yet is
    // what its buffer still holds.
    const qsizetype held = std::max<qsizetype>(sink_->bufferSize() - sink_->bytesFree(), 0);
    playOut_.start(int(sink_->format().durationForBytes(qint32(held)) / 1000) + kPlayOutMarginMs);
}

void MpegPlayer::PlayedOut()
{
    Stop();
    end_.Post();
}

} // namespace vantro
