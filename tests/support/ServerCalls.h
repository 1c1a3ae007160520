#pragma once
// Small helpers for tests that talk to the reference server: a connected session, a routine
// line through VT.Windows Xecute, a whole class query as rows, the server's day number.

#include "access/TcpFactory.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace testsupport {

// A session of its own on the server of connString. When it cannot connect, a warning says why
// and the session stays unconnected: the caller's first call on it then fails.
std::unique_ptr<server::TcpFactory> connectedSession(const QString &connString);

// A fresh program state (resetProgram) with the session values of clerk ADM of company 1,
// branch 0 at the location `standort` on the server of `connString`, and no real waiting between
// connection attempts. The first server operation connects.
void clerkSession(const QString &connString, const QString &standort = QStringLiteral("01"));

// Runs one routine line and returns what it wrote; the object is closed with "sys_close".
QString xecute(server::Factory &factory, const QString &line);

// Executes a class query and reads every row's first `columns` columns.
QList<QStringList> queryRows(server::Factory &factory, const QString &className,
                             const QString &query, const QStringList &args, int columns);

// The error number an operation raises, 0 when it raises none.
int errorNumberOf(const std::function<void()> &operation);

// M's day number ($H) of a date.
int horolog(const QDate &date);

} // namespace testsupport
