#pragma once
// The program log: handlers and server-access procedures report their start, end and failures
// here. A call never fails, never blocks and shows nothing.
//
// The log file is off unless the environment variable VELTAR_LOG holds a threshold from 0 to
// 255: entries whose level is at most the threshold are then appended, one line each, to
// "<application name>.nlt" in the folder named by TEMP (else TMPDIR, else /tmp).

#include <QString>

namespace cacheapi {

void logeintrag(const QString &name, const QString &phase, const QString &detail, int level);

} // namespace cacheapi
