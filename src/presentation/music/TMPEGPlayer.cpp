#include "presentation/music/TMPEGPlayer.h"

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

TMPEGPlayer::TMPEGPlayer(const TMPEGPlayerSettings& settings, std::function<void()> onPlayEnd)
    : FSettings(settings), FOnPlayEnd(std::move(onPlayEnd))
{
    FTimer.setInterval(FSettings.TimerFreq);
    connect(&FTimer, &QTimer::timeout, this, &TMPEGPlayer::TimerTick);
}

TMPEGPlayer::~TMPEGPlayer()
{
    Close();
}

void TMPEGPlayer::Initialize()
{
    auto library = std::make_unique<MpegDecoderLibrary>();
    const std::string& path = FSettings.PathToDLL;
    if (!library->Load(QString::fromStdString(path.empty() ? std::string(kMpegDecoderName) : path)))
        throw std::runtime_error("Can't load MPEG library");
    FLibrary = std::move(library);
}

void TMPEGPlayer::Open()
{
    Close();
    if (!FLibrary)
        throw std::runtime_error("Can't load MPEG library");
    FStream = std::make_unique<MpegStream>(*FLibrary, FStreamName);
    if (FSettings.AutoPlay)
        Play();
}

void TMPEGPlayer::Play()
{
    if (!FStream)
        throw std::runtime_error("No MPEG stream is open");
    if (FPlaying)
        return;
    FEndPending = false;
    FDryBefore = false;
    QAudioFormat format;
    format.setSampleRate(FStream->SampleRate());
    format.setChannelCount(FStream->Channels());
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        throw std::runtime_error("No sound output");

    FQueue = std::make_unique<PcmQueue>(kQueueBytes, std::size_t(format.bytesPerFrame()));
    FQueue->open(QIODevice::ReadOnly);
    FDecoder = std::thread(&TMPEGPlayer::Decode, this);
    FSink = std::make_unique<QAudioSink>(output, format);
    // Half a second in the sound system rides out a busy user-interface
    // thread, which feeds it; a stop still drops it at once.
    FSink->setBufferSize(format.bytesForDuration(500000));
    FSink->start(FQueue.get());
    if (FSink->error() != QAudio::NoError) {
        Halt();
        throw std::runtime_error("Can't open the sound output");
    }
    FPlaying = true;
    if (FSettings.UseTimer)
        FTimer.start();
}

void TMPEGPlayer::Stop()
{
    FPlaying = false;
    FEndPending = false;
    Halt();
}

void TMPEGPlayer::Close()
{
    // The decoding thread reads the stream until it has ended.
    Stop();
    FStream.reset();
}

void TMPEGPlayer::Halt()
{
    FTimer.stop();
    if (FQueue)
        FQueue->Abort();
    if (FDecoder.joinable())
        FDecoder.join();
    if (FSink)
        FSink->stop();
    FSink.reset();
    FQueue.reset();
}

void TMPEGPlayer::Decode()
{
    std::vector<char> buffer(kDecodeChunk);
    // A stream that keeps answering with nothing is taken as ended.
    int idleReads = 0;
    while (idleReads < 100) {
        std::size_t done = 0;
        const MpegStream::ReadResult result = FStream->Read(buffer.data(), buffer.size(), done);
        if (done > 0 && !FQueue->Write(buffer.data(), done))
            return;
        if (result == MpegStream::ReadResult::End)
            break;
        idleReads = done > 0 ? 0 : idleReads + 1;
    }
    FQueue->Finish();
}

void TMPEGPlayer::TimerTick()
{
    if (!FPlaying || !FSink)
        return;
    if (FSink->state() == QAudio::StoppedState && FSink->error() != QAudio::NoError) {
        // The output broke off (the sound server went away, say): the track
        // ends unheard, and no end is reported.
        Stop();
        return;
    }
    // Heard to the end: every sample was handed over and the output ran dry
    // a whole tick ago, which leaves the sound system time to play out what
    // it still held.
    const bool dry = FQueue->Drained() && FSink->state() == QAudio::IdleState;
    const bool heard = dry && FDryBefore;
    FDryBefore = dry;
    if (!heard)
        return;
    Stop();
    // Raised from the event loop rather than from inside this tick: the
    // handler may free this player. A stop or a new track in between takes
    // the end back.
    FEndPending = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [player = QPointer<TMPEGPlayer>(this)] {
            if (!player || !player->FEndPending)
                return;
            player->FEndPending = false;
            player->FOnPlayEnd();
        },
        Qt::QueuedConnection);
}

} // namespace vantro
