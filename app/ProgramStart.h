#pragma once
// What the program does before its main window: the answers to --help and --version, and Qt's
// own translations (print dialogs, standard buttons, text-field menus) in the user's language.

#include <QLocale>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QTextStream;

namespace programstart {

// For a command line that is only "--help" or "--version" (or "-h"): writes the answer and gives
// the exit code. Any other command line is the start-up record and gives nothing.
std::optional<int> informationRequest(const QStringList &arguments, QTextStream &out);

// Loads Qt's translations for `locale` into the application; false when there are none.
bool installQtTranslations(QCoreApplication &app, const QLocale &locale);

} // namespace programstart
