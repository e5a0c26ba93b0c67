// vantroscreen-builder: makes a screen saver of one's own pictures.
#include "builderapp/BuilderWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("vantroscreen-builder");
    QApplication::setDesktopFileName("vantroscreen-builder");
    vantro::BuilderWindow window;
    // A saver named on the command line (as a file manager's "Open with" does) is opened.
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        window.OpenSaverFile(arguments.at(1));
    window.show();
    return app.exec();
}
