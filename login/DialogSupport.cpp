#include "DialogSupport.h"

#include "access/DbCall.h"
#include "access/Session.h"
#include "shared/Log.h"

namespace cacheapi {

void logHandler(const QString &name, const QString &phase, const QString &detail, int level)
{
    logeintrag(name, phase, detail, level);
}

bool imZugriff(const QString &operation, const std::function<void()> &work)
{
    bool begun = false;
    try {
        ZugriffBeginn(false, false);
        begun = true;
        work();
        ZugriffEnde(false);
        return true;
    } catch (const server::ServerError &e) {
        if (begun)
            ZugriffEnde(false);
        CacheFehlermeldung(e, operation);
        return false;
    }
}

} // namespace cacheapi
