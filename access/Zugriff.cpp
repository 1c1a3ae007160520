/*
 * Links server failures to the application's busy count. BusyGuard opens one level through
 * ZugriffBeginn and closes it at most once. imZugriff runs work inside such a guard and turns any
 * ServerError into the common report, after the guard has been dealt with.
 */
#include "Zugriff.h"

#include "Session.h"
#include "shared/Log.h"
#include "shared/Prompt.h"

#include <optional>

namespace cacheapi {

void CacheFehlermeldung(const server::ServerError &error, const QString &operation)
{
    const QString number = QString::number(error.number());
    prompt::show({QStringLiteral("Caché Zugriffsfehler"),
                  QStringLiteral("Vorgang: ") + operation + QStringLiteral(".\r\n\r\nFehler: ") + number
                      + QStringLiteral("\r\n") + error.description() + QStringLiteral("\r\n\r\n"),
                  prompt::Icon::Exclamation});
    logeintrag(QStringLiteral("cacheapi.CacheFehlermeldung"), operation,
               QStringLiteral("Fehler #") + number + QLatin1Char(' ') + error.description(), 0);
    // This ZugriffEnde is the report's own level, apart from any guard.
    ZugriffEnde(true);
}

BusyGuard::BusyGuard()
{
    ZugriffBeginn(false, false);
}

BusyGuard::~BusyGuard()
{
    close();
}

void BusyGuard::close()
{
    if (m_open)
        ZugriffEnde(false);
    m_open = false;
}

void BusyGuard::leaveToReport()
{
    m_open = false;
}

bool imZugriff(const Operation &operation, const std::function<void()> &work)
{
    // An optional, so that a failure in Verbinden or in ZugriffBeginn leaves no guard to close.
    std::optional<BusyGuard> guard;
    try {
        if (operation.connectFirst)
            Verbinden(false);
        guard.emplace();
        work();
        guard.reset();
        return true;
    } catch (const server::ServerError &error) {
        // With ReportOnly, the guard's reset closes nothing, and the report's ZugriffEnde ends the
        // level.
        if (guard && operation.closes == FailureCloses::ReportOnly)
            guard->leaveToReport();
        // The guard's level closes before the failed callback and the report run.
        guard.reset();
        if (operation.failed)
            operation.failed();
        CacheFehlermeldung(error, operation.text);
        if (!operation.logName.isEmpty())
            logeintrag(operation.logName, QStringLiteral("Ende mit Fehler"), QString(), operation.logLevel);
        return false;
    }
}

} // namespace cacheapi
