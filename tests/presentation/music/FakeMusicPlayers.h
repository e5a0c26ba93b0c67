#pragma once

#include "presentation/music/MusicPlayerMakers.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantro::test {

// Players that play nothing but say what was asked of them. The test ends a
// track by raising the handler that the playing player was made with.
struct FakeMusicPlayers
{
    // "mpeg FILE" / "media FILE" for each track that started, in order.
    std::vector<std::string> played;
    int mpegPlayersMade = 0;
    int mediaPlayersMade = 0;
    int livePlayers = 0;
    // The MPEG players' decoder library does not load.
    bool failLibraryLoad = false;
    // Files that no player can open.
    std::set<std::string> unplayable;
    // The ends of a track of the newest player of each kind.
    std::function<void()> mpegEnd;
    std::function<void()> mediaEnd;
    std::size_t tracksEnded = 0;

    MusicPlayerMakers Makers();
    // Raises the end of the player that plays the latest track, as a player
    // does at a track's end; nothing when that track has ended.
    void EndTrack()
    {
        if (tracksEnded == played.size())
            return;
        tracksEnded = played.size();
        (played.back().starts_with("mpeg") ? mpegEnd : mediaEnd)();
    }
};

class FakeTrackPlayer : public TrackPlayer
{
public:
    FakeTrackPlayer(FakeMusicPlayers& log, std::string kind) : log_(log), kind_(std::move(kind))
    {
        ++log_.livePlayers;
    }
    ~FakeTrackPlayer() override { --log_.livePlayers; }
    void Play(const std::string& fileName) override
    {
        playing_ = false;
        if (kind_ == "mpeg" && log_.failLibraryLoad)
            throw std::runtime_error("Can't load MPEG library");
        if (log_.unplayable.contains(fileName.substr(fileName.find_last_of('/') + 1)))
            throw std::runtime_error("Can't open the media file");
        playing_ = true;
        log_.played.push_back(kind_ + " " + fileName);
    }
    bool IsPlaying() const override { return playing_; }
    void Stop() override { playing_ = false; }

private:
    FakeMusicPlayers& log_;
    const std::string kind_;
    bool playing_ = false;
};

inline MusicPlayerMakers FakeMusicPlayers::Makers()
{
    MusicPlayerMakers makers;
    makers.MakeMpegPlayer = [this](const MpegPlayerSettings&, std::function<void()> onEnd) {
        ++mpegPlayersMade;
        mpegEnd = std::move(onEnd);
        return std::make_unique<FakeTrackPlayer>(*this, "mpeg");
    };
    makers.MakeMediaPlayer = [this](std::function<void()> onEnd) {
        ++mediaPlayersMade;
        mediaEnd = std::move(onEnd);
        return std::make_unique<FakeTrackPlayer>(*this, "media");
    };
    return makers;
}

} // namespace vantro::test
