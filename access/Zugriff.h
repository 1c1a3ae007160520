#pragma once
// The busy guard around a server operation and the common error report of a failed one. A guard
// opens with ZugriffBeginn and closes with ZugriffEnde exactly once; imZugriff runs a piece of
// server work inside a guard and reports its failure.
//
// The error report closes one level of the busy guard itself. A caller that lets its guard close
// as well counts down twice, so the busy count ends one below where it started (the window
// handlers, the login, the journal, the routine-line calls); the searches leave their level to
// the report alone.

#include "Factory.h"

#include <QString>

#include <functional>

namespace cacheapi {

// Shows the failure of a server operation, logs it and ends one level of the busy guard.
void CacheFehlermeldung(const server::ServerError &error, const QString &operation);

// One level of the busy guard: ZugriffBeginn (no hourglass, no endless retry) when it is made,
// ZugriffEnde (pointer left as it is) exactly once, at close() or when the guard goes out of
// scope, also when the work inside it fails. When ZugriffBeginn fails, no level was opened and
// none is closed.
class BusyGuard {
public:
    BusyGuard();
    ~BusyGuard();
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;

    void close();
    // The error report closes this level: the guard closes nothing.
    void leaveToReport();

private:
    bool m_open = true;
};

// Who ends the guard's level when the work fails.
enum class FailureCloses {
    GuardAndReport, // the guard closes its level, then the report closes one more
    ReportOnly,     // the report's own ZugriffEnde is the guard's
};

// A server operation as it is reported when it fails.
struct Operation {
    QString text;                      // the report's operation text, read when the report is shown
    QString logName = {};              // after the report, "Ende mit Fehler" is logged under this name
    int logLevel = 40;                 // window handlers log at 40, module procedures at 0
    FailureCloses closes = FailureCloses::GuardAndReport;
    std::function<void()> failed = {}; // runs after a failure, before the report
    bool connectFirst = false;         // Verbinden before the guard opens
};

// Runs `work` inside a busy guard; true when it went through. A server operation that fails in
// it, or while the session is set up, is reported as `operation` says and gives false.
bool imZugriff(const Operation &operation, const std::function<void()> &work);

} // namespace cacheapi
