// Veltar Warenzugangsprotokoll: the goods-receipt journal of the Veltar merchandise management
// system. Opens the main window, which logs the user in first.

#include "FMStart.h"
#include "ProgramStart.h"
#include "login/UserLogin.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --help and --version answer without a window, also where no display is.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    if (const auto exitCode = programstart::informationRequest(arguments, out))
        return *exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltar"));
    QApplication::setApplicationVersion(QStringLiteral(VELTAR_VERSION));
    programstart::installQtTranslations(app, QLocale::system());
    // The program ends only through the main window's closing, never because a dialog was the
    // last window on screen.
    QApplication::setQuitOnLastWindowClosed(false);
    cacheapi::installSessionHooks();
    FMStart::instance().show();
    return app.exec();
}
