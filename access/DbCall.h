#pragma once
// Routine lines run on the server through VT.Windows Xecute, each inside the busy guard; a failed
// line is shown with the common error report (Zugriff.h).

#include "Factory.h"
#include "RoutineLine.h"

#include <QStringList>

#include <optional>

namespace cacheapi {

// Runs one routine line and returns what it wrote. On failure: sets `error` (it is never
// cleared here), shows the error report unless `silent`, logs, and returns " ".
QString dbcall(const RoutineLine &line, bool &error, bool silent = false);

// Runs one routine line and cuts its answer at `delimiter` into `fields`, from index 1 (index 0
// is never written). The list grows in steps of ten; entries beyond the last field may keep texts
// of an earlier call. Returns the number of fields. On failure: sets `error`, shows the error
// report, logs, leaves the single text " " in `fields` and returns nothing.
std::optional<int> dbcalld(const RoutineLine &line, QChar delimiter, QStringList &fields, bool &error);

} // namespace cacheapi
