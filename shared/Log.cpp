#include "Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <optional>

namespace cacheapi {

namespace {

// The file-logging threshold, when file logging is switched on.
std::optional<int> threshold()
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue("VELTAR_LOG", &ok);
    if (!ok || value < 0 || value > 255)
        return std::nullopt;
    return value;
}

QString logFolder()
{
    for (const char *variable : {"TEMP", "TMPDIR"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.isEmpty())
            return folder;
    }
    return QStringLiteral("/tmp");
}

QString logFile()
{
    QString title = QCoreApplication::applicationName();
    if (title.isEmpty())
        title = QStringLiteral("Veltar");
    return QDir(logFolder()).filePath(title + QStringLiteral(".nlt"));
}

void appendToFile(const QString &name, const QString &phase, const QString &detail, int level)
{
    const auto limit = threshold();
    if (!limit || level > *limit)
        return;
    QFile file(logFile());
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy HH:mm:ss.zzz"));
    QString line = QStringList{stamp, name, phase, detail, QString::number(level)}.join(QLatin1Char(';'));
    // One line per entry: line breaks inside a text (error reports carry them) are written as \n.
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    file.write('"' + line.toUtf8() + "\"\n");
}

} // namespace

void logeintrag(const QString &name, const QString &phase, const QString &detail, int level)
{
    try {
        appendToFile(name, phase, detail, level);
    } catch (...) {
        // The log must never disturb its caller, not even inside error handling.
    }
}

} // namespace cacheapi
