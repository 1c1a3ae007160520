#pragma once
// What the login and server list windows share: their program log entries.

#include <QString>

namespace cacheapi {

// A handler's entry in the program log; the windows' handlers log at level 40.
void logHandler(const QString &name, const QString &phase, const QString &detail = {}, int level = 40);

} // namespace cacheapi
