#include "presentation/music/MpegPlayer.h"

#include "package/SaverPackage.h"
#include "presentation/music/MpegDecoderLibrary.h"
#include "presentation/music/MpegStream.h"
#include "presentation/music/PcmQueue.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>

#include <stdexcept>
#include <vector>

namespace vantro {

namespace {

// Two seconds of CD-quality sound: plenty to ride out a busy moment of the
// machine, little enough that a stop is heard at once.
constexpr std::size_t kQueueBytes = 2 * 44100 * 4;
constexpr std::size_t kDecodeChunk = 16384;

} // namespace

MpegPlayer::MpegPlayer(const MpegPlayerSettings& settings, std::function<void()> onPlayEnd)
    : settings_(settings), onPlayEnd_(std::move(onPlayEnd))
{
    timer_.setInterval(settings_.TimerFreq);
    connect(&timer_, &QTimer::timeout, this, &MpegPlayer::TimerTick);
}

MpegPlayer::~MpegPlayer()
{
    Close();
}

void MpegPlayer::Initialize()
{
    auto library = std::make_unique<MpegDecoderLibrary>();
    const std::string& path = settings_.PathToDLL;
    if (!library->Load(QString::fromStdString(path.empty() ? std::string(kMpegDecoderName) : path)))
        throw std::runtime_error("Can't load MPEG library");
    library_ = std::move(library);
}

void MpegPlayer::Open()
{
    Close();
    if (!library_)
        throw std::runtime_error("Can't load MPEG library");
    stream_ = std::make_unique<MpegStream>(*library_, streamName_);
    if (settings_.AutoPlay)
        Play();
}

void MpegPlayer::Play()
{
    if (!stream_)
        throw std::runtime_error("No MPEG stream is open");
    if (playing_)
        return;
    endPending_ = false;
    dryBefore_ = false;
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
    endPending_ = false;
    Halt();
}

void MpegPlayer::Close()
{
    // The decoding thread reads the stream until it has ended.
    Stop();
    stream_.reset();
}

void MpegPlayer::Halt()
{
    timer_.stop();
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
    // Heard to the end: every sample was handed over and the output ran dry
    // a whole tick ago, which leaves the sound system time to play out what
    // it still held.
    const bool dry = queue_->Drained() && sink_->state() == QAudio::IdleState;
    const bool heard = dry && dryBefore_;
    dryBefore_ = dry;
    if (!heard)
        return;
    Stop();
    // Raised from the event loop rather than from inside this tick: the
    // handler may free this player. A stop or a new track in between takes
    // the end back.
    endPending_ = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [player = QPointer<MpegPlayer>(this)] {
            if (!player || !player->endPending_)
                return;
            player->endPending_ = false;
            player->onPlayEnd_();
        },
        Qt::QueuedConnection);
}

} // namespace vantro
