/*
 * Sets up the program log for a test. The constructor points TEMP at a fresh temporary folder,
 * turns logging on and sets the application name. The log therefore lands in that folder under the
 * name file() builds, which clear, lines and entries all use.
 */
#include "ProgramLog.h"

#include <QCoreApplication>
#include <QFile>

namespace testsupport {

namespace {

const QString kApplication = QStringLiteral("veltar-test");

} // namespace

ProgramLog::ProgramLog()
{
    qputenv("TEMP", m_dir.path().toLocal8Bit());
    qputenv("VELTAR_LOG", "255");
    QCoreApplication::setApplicationName(kApplication);
}

void ProgramLog::clear()
{
    QFile::remove(file());
}

QStringList ProgramLog::lines() const
{
    QFile f(file());
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList ProgramLog::entries() const
{
    QStringList result = lines();
    for (QString &line : result)
        line = line.mid(1, line.size() - 2).section(QLatin1Char(';'), 1);
    return result;
}

QString ProgramLog::file() const
{
    return m_dir.filePath(kApplication + QStringLiteral(".nlt"));
}

} // namespace testsupport
