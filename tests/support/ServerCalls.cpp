/*
 * Helpers for integration tests against a real server. They open a TCP factory, fill in a clerk's
 * session values, run one routine line, read query rows, catch a server error number and turn a
 * date into a day count.
 */
#include "ServerCalls.h"

#include "ProgramState.h"
#include "access/Global.h"
#include "access/Session.h"

#include <QtTest>

namespace testsupport {

std::unique_ptr<server::TcpFactory> connectedSession(const QString &connString)
{
    auto factory = std::make_unique<server::TcpFactory>();
    if (!factory->connect(connString))
        qWarning("connect to %s failed: %s", qPrintable(connString), qPrintable(factory->connectError()));
    return factory;
}

void clerkSession(const QString &connString, const QString &standort)
{
    resetProgram();
    // The wait hook returns at once so tests do not sleep.
    cacheapi::hooks().wait = [](int) {};
    global::Connection &c = global::connection();
    global::Person &p = global::person();
    c.ConnString = connString;
    c.Firma = QStringLiteral("1");
    c.Filiale = QStringLiteral("0");
    c.PersonalCode = QStringLiteral("ADM");
    p.Standort = standort;
}

QString xecute(server::Factory &factory, const QString &line)
{
    auto windows = factory.newObject(QStringLiteral("VT.Windows"));
    const QString written = windows->call(QStringLiteral("Xecute"), {line});
    // Each line uses a fresh VT.Windows object, closed with sys_close after the call.
    windows->call(QStringLiteral("sys_close"));
    return written;
}

QList<QStringList> queryRows(server::Factory &factory, const QString &className,
                             const QString &query, const QStringList &args, int columns)
{
    auto rs = factory.resultSet(className, query);
    rs->execute(args);
    QList<QStringList> rows;
    while (rs->next()) {
        QStringList row;
        // Columns are numbered from 1 up to the count the caller gives.
        for (int c = 1; c <= columns; ++c)
            row << rs->columnValue(c);
        rows << row;
    }
    rs->close();
    return rows;
}

int errorNumberOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const server::ServerError &error) {
        return error.number();
    }
    // Returns 0 when no ServerError is thrown; other exceptions pass through.
    return 0;
}

int horolog(const QDate &date)
{
    // Counts days after 1840-12-31, so 1841-01-01 gives 1.
    return int(QDate(1840, 12, 31).daysTo(date));
}

} // namespace testsupport
