/*
 * Answers the two information options before any Qt application exists, and installs Qt's own
 * translations once one does. informationRequest looks only at a command line of exactly one
 * argument, so a start-up record with more fields always falls through to the normal start.
 * installQtTranslations needs a live application, which becomes the translator's parent.
 */
#include "ProgramStart.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTextStream>
#include <QTranslator>

namespace programstart {

namespace {

// A raw string, so the help text's line breaks are written exactly as typed; it is read as UTF-8
// because it holds German letters.
constexpr auto kHelp = R"(Aufruf: veltar [FIRMA FILIALE CODE PASSWORT SERVER PORT NAMENSRAUM [WJ [X]]]

Zeigt das Warenzugangsprotokoll des Warenwirtschaftssystems Veltar.

Ohne Argumente meldet sich das Programm mit den gespeicherten Anmeldedaten an; fehlen sie,
fragt das Anmeldefenster nach Passwort und Standort.

Mit einem Startsatz (neun durch Leerzeichen getrennte Felder) meldet es sich direkt an:
  FIRMA       Firmennummer (Ziffern)
  FILIALE     Filialnummer (Ziffern)
  CODE        Personalcode, höchstens drei Zeichen
  PASSWORT    Passwort der Person
  SERVER      Adresse des Datenbankservers
  PORT        Port des Datenbankservers
  NAMENSRAUM  Namensraum auf dem Server
  WJ          Wirtschaftsjahr (wahlweise)
  X           wird nicht ausgewertet
Wird der Startsatz abgewiesen, erscheint das Anmeldefenster.

Beispiel: veltar 1 0 ADM geheim 127.0.0.1 1973 VELTAR

Optionen:
  -h, --help     diese Hilfe anzeigen und beenden
      --version  Versionsangabe anzeigen und beenden

Einstellungen: ~/.config/Cache Login.ini (Anmeldung), ~/.config/RazodorOD.ini (Fensterpositionen).
Protokolldatei: VELTAR_LOG=Stufe schreibt Einträge nach $TEMP/Veltar.nlt.
)";

} // namespace

std::optional<int> informationRequest(const QStringList &arguments, QTextStream &out)
{
    // arguments[0] is the program name, so size 2 means exactly one option; "-h --version", or an
    // option followed by a start-up record, gives nullopt.
    if (arguments.size() != 2)
        return std::nullopt;
    const QString &option = arguments.at(1);
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
        out << QString::fromUtf8(kHelp);
        return 0;
    }
    if (option == QLatin1String("--version")) {
        out << QStringLiteral("veltar (Veltar Warenzugangsprotokoll) %1\n").arg(QStringLiteral(VELTAR_VERSION));
        return 0;
    }
    return std::nullopt;
}

bool installQtTranslations(QCoreApplication &app, const QLocale &locale)
{
    // Parented to the application, so an installed translator lives as long as the application
    // does; on a failed load it is deleted at once because nothing else refers to it.
    auto *translator = new QTranslator(&app);
    if (!translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Gives installTranslator's own result, so a file that loaded but was not installed also gives
    // false.
    return QCoreApplication::installTranslator(translator);
}

} // namespace programstart
