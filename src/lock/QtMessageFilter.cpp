#include "lock/QtMessageFilter.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace vantro {

namespace {

// The beginnings of the messages dropped. Qt picks a runtime folder of its
// own and the engine works in it; without a sound server the music is
// silence, as it is for a track that does not play; on Wayland Qt paints
// offscreen, where no window manager takes size hints.
constexpr std::array kUnactionable{
    "QStandardPaths: XDG_RUNTIME_DIR not set",
    "PulseAudioService: pa_context_connect() failed",
    "This plugin does not support propagateSizeHints()",
};

QtMessageHandler previousHandler = nullptr;

void FilterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg)
        for (const char* unactionable : kUnactionable)
            if (message.startsWith(QLatin1String(unactionable)))
                return;
    previousHandler(type, context, message);
}

} // namespace

void InstallQtMessageFilter()
{
    const QtMessageHandler previous = qInstallMessageHandler(FilterMessage);
    // Installed twice, it would pass messages on to itself.
    if (previous != FilterMessage)
        previousHandler = previous;
}

} // namespace vantro
