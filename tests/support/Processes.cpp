#include "Processes.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

bool processAlive(int pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the state follows the name's closing parenthesis
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace testsupport
