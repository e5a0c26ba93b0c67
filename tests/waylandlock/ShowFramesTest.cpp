/*
 * Tests ShowFrames against a show process's end of its frame channel, with two screens of 32x24
 * and 16x8. A FrameSender opened on duplicated descriptors writes a rectangle into screen 1's
 * frame and sends it. ShowFrames must then report that region through onChanged and paint those
 * pixels, with black elsewhere. Garbage written to the socket must end the channel through onEnded
 * while the last pictures stay, and a new channel can still be opened afterwards.
 */
#include "waylandlock/ShowFrames.h"

#include "framechannel/FrameSender.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QRegion>
#include <QTest>

#include <unistd.h>

namespace vantro {
namespace {

// The show's end as a show process gets it: descriptors of its own.
framechannel::ChannelDescription ShowsCopy(framechannel::ChannelDescription description)
{
    // dup gives the show its own descriptors, so closing them later does not close the ones in the
    // description that was passed in.
    description.socketFd = ::dup(description.socketFd);
    for (framechannel::FrameDescription& frame : description.frames)
        frame.fd = ::dup(frame.fd);
    return description;
}

class ShowFramesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Changed regions are gathered per screen, and changed_ has one slot for each of the two
        // screens.
        frames_.onChanged = [this](std::size_t screen, const QRegion& local) { changed_[screen] += local; };
        // An empty reason is stored as "?" so that a non-empty ended_ always means the channel
        // ended.
        frames_.onEnded = [this](const std::string& reason) { ended_ = reason.empty() ? "?" : reason; };
        std::string error;
        showEnd_ = frames_.OpenForShow(error);
        ASSERT_TRUE(showEnd_) << error;
    }

    // Paints the screen's whole current picture into a fresh RGB32 image of the given size.
    QImage Shown(std::size_t screen, QSize size) const
    {
        QImage picture(size, QImage::Format_RGB32);
        QPainter painter(&picture);
        frames_.Paint(screen, painter, QRegion(picture.rect()));
        return picture;
    }

    ShowFrames frames_{{QSize(32, 24), QSize(16, 8)}};
    std::optional<framechannel::ChannelDescription> showEnd_;
    QRegion changed_[2];
    std::string ended_;
};

TEST_F(ShowFramesTest, ShowsWhatTheShowDrewWhereItSaidAndBlackElsewhere)
{
    std::string error;
    const std::unique_ptr<framechannel::FrameSender> show =
        framechannel::FrameSender::Open(ShowsCopy(*showEnd_), error);
    ASSERT_TRUE(show) << error;
    const framechannel::WritableFrameView frame = show->Frame(1);
    // Each row is stride/4 pixel words. The loops fill x 3..6 and y 2..4, which is the 4x3
    // rectangle at (3,2) reported below.
    for (int y = 2; y < 5; ++y)
        for (int x = 3; x < 7; ++x)
            frame.pixels[y * frame.stride / 4 + x] = 0xffe01010;
    show->Changed(1, {{3, 2, 4, 3}});
    ASSERT_TRUE(show->Send(1));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !changed_[1].isEmpty(); }, 5000));
    EXPECT_EQ(changed_[1], QRegion(3, 2, 4, 3));
    EXPECT_TRUE(changed_[0].isEmpty());
    const QImage shown = Shown(1, QSize(16, 8));
    EXPECT_EQ(shown.pixel(3, 2), qRgb(0xe0, 0x10, 0x10));
    // (6,4) is the last pixel inside the rectangle and (7,4) is the first outside it, which must
    // be black.
    EXPECT_EQ(shown.pixel(6, 4), qRgb(0xe0, 0x10, 0x10));
    EXPECT_EQ(shown.pixel(7, 4), qRgb(0, 0, 0));
    // Taken: the show may draw that frame again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The sender reads its messages so it learns the frame was taken.
            show->ReadMessages();
            return show->CanWrite(1);
        },
        5000));
    EXPECT_TRUE(ended_.empty()) << ended_;
}

TEST_F(ShowFramesTest, AShowThatBreaksTheChannelIsToldOfAndItsLastPicturesStay)
{
    const framechannel::ChannelDescription show = ShowsCopy(*showEnd_);
    const char garbage[] = {1, 2, 3};
    // Three bytes that form no valid message are written straight to the show's socket.
    ASSERT_EQ(::write(show.socketFd, garbage, sizeof garbage), static_cast<ssize_t>(sizeof garbage));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ended_.empty(); }, 5000));
    // Nothing was ever drawn on screen 0, so it shows black after the break.
    EXPECT_EQ(Shown(0, QSize(32, 24)).pixel(5, 5), qRgb(0, 0, 0));
    for (const framechannel::FrameDescription& frame : show.frames)
        ::close(frame.fd);
    ::close(show.socketFd);

    // The next show gets a channel of its own.
    std::string error;
    EXPECT_TRUE(frames_.OpenForShow(error)) << error;
}

} // namespace
} // namespace vantro
