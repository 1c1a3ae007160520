/*
 * Checks processes through /proc and polls until one of them has ended.
 */
#include "Processes.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

namespace testsupport {

bool processAlive(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis
    const QByteArray line = stat.readAll();
    // The process name may itself hold parentheses, so the last ')' is used; +2 skips it and the
    // blank to reach the one-letter state.
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

bool jobEnds(const QString &pid, int ms)
{
    QDeadlineTimer deadline(ms);
    // Polls every 50 ms; a pid text that is not a number becomes 0 and counts as ended.
    while (processAlive(pid.toInt()) && !deadline.hasExpired())
        QThread::msleep(50);
    return !processAlive(pid.toInt());
}

} // namespace testsupport
