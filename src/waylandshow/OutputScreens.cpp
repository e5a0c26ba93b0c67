/*
 * Turns Wayland outputs into screens for Qt's offscreen platform: outputs are lined up left to
 * right, written as a JSON config, and QT_QPA_PLATFORM points at that file.
 */
#include "waylandshow/OutputScreens.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace vantro {

namespace {

// Captions are set at the size the dialog and the show expect on a plain
// monitor: the compositor does any scaling.
constexpr int kScreenDpi = 96;

QString ScreenName(const OutputScreen& screen, std::size_t index)
{
    // Unnamed screens get their position in the list, e.g. output-2.
    return screen.name.empty() ? QStringLiteral("output-%1").arg(index) : QString::fromStdString(screen.name);
}

} // namespace

std::vector<OutputScreen> LayOutOutputs(const std::vector<const wayland::Output*>& outputs)
{
    std::vector<OutputScreen> screens;
    int left = 0;
    // Outputs of 1920x1080 and 2560x1440 give boxes (0,0,1920,1080) and (1920,0,2560,1440);
    // outputs without a positive size are skipped and take no room.
    for (const wayland::Output* output : outputs) {
        if (output->width <= 0 || output->height <= 0)
            continue;
        screens.push_back({output->globalName, output->name, QRect(left, 0, output->width, output->height)});
        left += output->width;
    }
    return screens;
}

QByteArray OffscreenScreensConfig(const std::vector<OutputScreen>& screens)
{
    QJsonArray list;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QRect& box = screens[i].box;
        list.append(QJsonObject{{"name", ScreenName(screens[i], i)},
                                {"x", box.x()},
                                {"y", box.y()},
                                {"width", box.width()},
                                {"height", box.height()},
                                {"logicalDpi", kScreenDpi},
                                {"logicalBaseDpi", kScreenDpi}});
    }
    // Frames would offset every window by a title bar that is not there.
    return QJsonDocument(QJsonObject{{"windowFrameMargins", false}, {"screens", list}}).toJson();
}

std::string UseOffscreenScreens(const std::vector<OutputScreen>& screens, const std::string& folder,
                                std::string& error)
{
    // Fixed name in the folder, truncated on each call.
    const QString path = QString::fromStdString(folder) + "/wayland-screens.json";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(OffscreenScreensConfig(screens)) < 0 || !file.flush()) {
        error = "cannot write " + path.toStdString() + ": " + file.errorString().toStdString();
        // An empty path means failure, with the reason in error.
        return {};
    }
    // Qt reads this when the application object is made, so this call must come before it.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    return path.toStdString();
}

} // namespace vantro
