#pragma once
// What the login and server list windows ask of the server, on the live session inside the
// caller's busy guard: the company's locations and this work place's own, and the entries of the
// server list. Failures are raised (ServerError) for the caller to report.

#include "access/Global.h"

#include <QString>

#include <functional>

namespace cacheapi {

// The locations of the session's company, "CODE name" joined by "`"; sets Standort and
// StandortAlt to this work place's location ("" when the server does not know the work place).
QString standorteLesen();

// The server list's entries in the server's order, each handed to `row` as it arrives.
void serverEintraegeLesen(const std::function<void(const QString &number, const QString &name)> &row);

// Reads the entry into company, branch, server, port and namespace of `values`, one after the
// other, and returns its number. A number outside 0 to 255 raises an overflow (6): the server
// list holds no other.
int serverEintragLesen(const QString &number, global::Connection &values);

// Saves company, branch, server, port and namespace of `values` into the entry, as type 0.
void serverEintragSichern(int number, const global::Connection &values);

} // namespace cacheapi
