#pragma once

#include <QObject>
#include <QRegion>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

namespace vantro {

class ScreenComposer;

namespace framechannel {
class FrameSender;
} // namespace framechannel

// A locked run's show, handing its screens to the process that keeps the
// lock, which shows them: what the composer changes is copied into the
// output's shared frame once the keeper has taken the frame before, and
// gathered until then.
class FramesToKeeper : public QObject
{
    Q_OBJECT

public:
    // Both must outlive this.
    FramesToKeeper(framechannel::FrameSender& sender, ScreenComposer& composer);
    ~FramesToKeeper() override;

    void Start();

    // The keeper is gone or broke the channel: nobody sees the show any more.
    std::function<void(const std::string& reason)> onEnded;

private:
    void Changed(std::size_t screen, const QRegion& local);
    void Hand(int output);
    void ReadMessages();

    framechannel::FrameSender& sender_;
    ScreenComposer& composer_;
    std::unique_ptr<QSocketNotifier> messages_;
    bool ended_ = false;
};

} // namespace vantro
