#pragma once
// The stored connection record of the user (settings application "Cache Login", section "Login"),
// the transform under which the password is kept there, and the checks of the start-up record
// that the program's command line may carry.

#include "access/Global.h"

#include <QString>

namespace cacheapi {

// The default address of the database server when none is stored or given.
QString defaultServerAddress();
// The server values when none are stored or given: company 1, branch 0, the default address,
// port 1973, namespace VELTAR.
global::Connection defaultRecord();

// A value of the stored record, or `fallback` when it is not there.
QString storedLogin(const QString &key, const QString &fallback = {});
void storeLogin(const QString &key, const QString &value);

// Reads the stored standard entry: ServerObjekt, and server, company, branch, port and namespace
// with their defaults.
void storedStandardLesen(global::Connection &record);
// Stores the entry's number and the server values of `values` as the user's standard entry.
void storeStandard(const QString &serverObjekt, const global::Connection &values);

// Each character as its code page 1252 code combined with 3 by exclusive or; a character the
// code page cannot hold counts as "?". Applied twice it gives its input back.
QString PasswortCodieren(const QString &text);

// A text that reads as a decimal number (optional sign, the locale's separators or the point).
bool isNumeric(const QString &text);

// A start-up record is used only when it is not empty, company and branch are digits (as the
// routine lines take them) and the personnel code is at most three characters and not a number.
bool startRecordAccepted(const QString &record);

} // namespace cacheapi
