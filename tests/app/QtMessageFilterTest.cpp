// Qt's messages after the engine's filter: the ones nobody at the screen can
// act on are dropped, every other one reaches the handler that was there.
#include "lock/QtMessageFilter.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vantro {
namespace {

QStringList passed;

void Record(QtMsgType, const QMessageLogContext&, const QString& message)
{
    passed << message;
}

TEST(QtMessageFilter, DropsOnlyTheMessagesNobodyCanActOn)
{
    const QtMessageHandler original = qInstallMessageHandler(Record);
    InstallQtMessageFilter();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-someone'");
    qWarning("PulseAudioService: pa_context_connect() failed");
    qWarning("QStandardPaths: wrong permissions on runtime directory /run/user/1000, 0777 instead of 0700");
    qWarning("QXcbConnection: XCB error: 3 (BadWindow)");
    qInstallMessageHandler(original);
    EXPECT_EQ(passed, QStringList({
                          "QStandardPaths: wrong permissions on runtime directory /run/user/1000, 0777 "
                          "instead of 0700",
                          "QXcbConnection: XCB error: 3 (BadWindow)",
                      }));
}

} // namespace
} // namespace vantro
