#pragma once
// What the login and server list windows share: their program log entries and the server
// operations they run inside the busy guard.

#include <QString>

#include <functional>

namespace cacheapi {

// A handler's entry in the program log; the windows' handlers log at level 40.
void logHandler(const QString &name, const QString &phase, const QString &detail = {}, int level = 40);

// Runs `work` inside the busy guard (no hourglass) and closes the guard. A failing server
// operation closes the guard, is shown with the common error report under `operation` and
// gives false.
bool imZugriff(const QString &operation, const std::function<void()> &work);

} // namespace cacheapi
