#pragma once

#include <QString>

namespace testsupport {

// True while the process runs. One that has ended but has not been collected by its parent yet
// (a zombie) counts as ended.
bool processAlive(int pid);
// Waits up to `ms` until the session job with this process id has ended.
bool jobEnds(const QString &pid, int ms = 10000);

} // namespace testsupport
