// vantroscreen-builder: makes a screen saver of one's own pictures.
#include "builderapp/BuilderCommandLine.h"
#include "builderapp/BuilderWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The help and the version need no display: without any, Qt gets a
    // platform that needs none (it would abort otherwise), and a window is
    // refused once the command line asks for one.
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
                           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noDisplay)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("vantroscreen-builder");
    QApplication::setDesktopFileName("vantroscreen-builder");
    const vantro::BuilderCommandLine commandLine = vantro::ParseBuilderCommandLine(QApplication::arguments());
    if (commandLine.exitStatus) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), *commandLine.exitStatus == 0 ? stdout : stderr);
        return *commandLine.exitStatus;
    }
    if (noDisplay) {
        std::fputs("vantroscreen-builder: no display to show the window on: DISPLAY is not set\n", stderr);
        return 1;
    }
    vantro::BuilderWindow window;
    if (!commandLine.saverPath.isEmpty())
        window.OpenSaverFile(commandLine.saverPath);
    window.show();
    return app.exec();
}
