#pragma once

#include "presentation/music/MusicPlayerMakers.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro::test {

// Players that play nothing but say what was asked of them. The test ends a
// track by raising the handler that the playing player was made with.
struct FakeMusicPlayers
{
    // "mpeg FILE" / "mci FILE" for each track that started, in order.
    std::vector<std::string> played;
    int mpegPlayersMade = 0;
    int mciPlayersMade = 0;
    int livePlayers = 0;
    bool failLibraryLoad = false;
    // The end events of the newest player of each kind.
    std::function<void()> mpegEnd;
    std::function<void()> mciNotify;
    std::size_t tracksEnded = 0;
    // What the media player reports to the poll.
    MediaPlayerMode mciMode = MediaPlayerMode::Playing;
    bool mciFailed = false;

    MusicPlayerMakers Makers();
    // Raises the end event of the player that plays the latest track, as a
    // player does at a track's end; nothing when that track has ended.
    void EndTrack()
    {
        if (tracksEnded == played.size())
            return;
        tracksEnded = played.size();
        (played.back().starts_with("mpeg") ? mpegEnd : mciNotify)();
    }
};

class FakeMpegPlayer : public MpegPlayback
{
public:
    explicit FakeMpegPlayer(FakeMusicPlayers& log) : log_(log) { ++log_.livePlayers; }
    ~FakeMpegPlayer() override { --log_.livePlayers; }
    void Initialize() override
    {
        if (log_.failLibraryLoad)
            throw std::runtime_error("Can't load MPEG library");
        loaded_ = true;
    }
    void SetStreamName(const std::string& fileName) override { name_ = fileName; }
    void Open() override
    {
        if (!loaded_)
            throw std::runtime_error("Can't load MPEG library");
    }
    void Play() override
    {
        playing_ = true;
        log_.played.push_back("mpeg " + name_);
    }
    bool IsPlaying() const override { return playing_; }
    void Stop() override { playing_ = false; }
    void Close() override {}

private:
    FakeMusicPlayers& log_;
    std::string name_;
    bool loaded_ = false;
    bool playing_ = false;
};

class FakeMciPlayer : public MciPlayback
{
public:
    explicit FakeMciPlayer(FakeMusicPlayers& log) : log_(log) { ++log_.livePlayers; }
    ~FakeMciPlayer() override { --log_.livePlayers; }
    void Close() override {}
    void SetFileName(const std::string& fileName) override { name_ = fileName; }
    void Open() override {}
    void Play() override { log_.played.push_back("mci " + name_); }
    MediaPlayerMode Mode() const override { return log_.mciMode; }
    std::int64_t Position() const override { return 0; }
    std::int64_t Length() const override { return 1000; }
    bool Failed() const override { return log_.mciFailed; }
    void Stop() override {}

private:
    FakeMusicPlayers& log_;
    std::string name_;
};

inline MusicPlayerMakers FakeMusicPlayers::Makers()
{
    MusicPlayerMakers makers;
    makers.MakeMpegPlayer = [this](const MpegPlayerSettings&, std::function<void()> onPlayEnd) {
        ++mpegPlayersMade;
        mpegEnd = std::move(onPlayEnd);
        return std::make_unique<FakeMpegPlayer>(*this);
    };
    makers.MakeMciPlayer = [this](std::function<void()> onNotify) {
        ++mciPlayersMade;
        mciNotify = std::move(onNotify);
        return std::make_unique<FakeMciPlayer>(*this);
    };
    return makers;
}

} // namespace vantro::test
