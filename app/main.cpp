// Veltar Warenzugangsprotokoll: the goods-receipt journal of the Veltar merchandise management
// system. Opens the main window, which logs the user in first.

#include "FMStart.h"
#include "login/UserLogin.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltar"));
    // The program ends only through the main window's closing, never because a dialog was the
    // last window on screen.
    QApplication::setQuitOnLastWindowClosed(false);
    cacheapi::installSessionHooks();
    FMStart::instance().show();
    return app.exec();
}
