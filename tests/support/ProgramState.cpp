/*
 * Returns the program to its starting state. It clears the prompt hooks, unloads the windows,
 * drops the session, and then resets the global values, session hooks and search module.
 */
#include "ProgramState.h"

#include "access/Global.h"
#include "access/Session.h"
#include "app/FMStart.h"
#include "login/FMPass.h"
#include "login/FMServer.h"
#include "search/VeltarSu.h"
#include "shared/Prompt.h"
#include "shared/SingleWindow.h"

namespace testsupport {

void resetProgram()
{
    prompt::setResponder({});
    prompt::setPlayer({});
    SingleWindow<FMStart>::unload();
    FMPass::unload();
    FMServer::unload();
    cacheapi::SitzungTrennen();
    global::reset();
    cacheapi::resetHooks();
    VeltarSu::module() = VeltarSu::Module();
}

} // namespace testsupport
