/*
 * Passes each login and server list handler entry unchanged to the program log, keeping name,
 * phase, detail and level.
 */
#include "DialogSupport.h"

#include "shared/Log.h"

namespace cacheapi {

void logHandler(const QString &name, const QString &phase, const QString &detail, int level)
{
    logeintrag(name, phase, detail, level);
}

} // namespace cacheapi
