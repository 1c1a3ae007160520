#pragma once
// The server session: connecting with retries and messages, preparing a fresh connection for
// the logged-in user, the busy guard around every server operation, closing server objects,
// dropping the session and the orderly end of the program.

#include "Factory.h"
#include "RoutineLine.h"

#include <functional>
#include <memory>

class QWidget;

namespace cacheapi {

// What the session needs from the windows and the platform. The windows fill in their parts as
// they are created; tests replace the platform parts (no real waiting, no real program end).
struct SessionHooks {
    server::FactoryMaker makeFactory;           // "create factory"
    std::function<void()> showServerList;       // the server list window, modally
    std::function<void()> hideServerList;
    std::function<void()> stopLockTimer;        // the idle timer of the server list window
    std::function<void()> loginExit;            // the login window's exit action
    std::function<void(int hundredths)> wait;   // replaces the real wait of Warten when set
    std::function<void()> endProgram;           // ends the program at once
    std::function<QString()> commandLine;       // the program's arguments, joined by spaces
};

SessionHooks &hooks();
// Back to the real factory and platform, no windows attached.
void resetHooks();

void Verbinden(bool keepTrying);
// Runs routine lines on the live session through one VT.Windows object and closes it; raises the
// first failure. A line with a refused value raises before anything is sent.
void runLines(const QList<RoutineLine> &lines);
void ZugriffBeginn(bool hourglass, bool keepTrying);
void ZugriffEnde(bool resetPointer);
// Waits `hundredths` hundredths of a second while the windows stay alive; returns whole seconds.
int Warten(int hundredths);
void ObjektSchliessen(std::unique_ptr<server::ServerObject> &object);
void ObjektSchliessen(std::unique_ptr<server::ResultSet> &resultSet);
void SitzungTrennen();
void ArchivTrennen();
// Every window reports here when it is loaded, so that the end can unload them last to first.
void windowLoaded(QWidget *window);
// Unloads every loaded window, last to first (a window that fails to unload is passed over), and
// ends the program; returns only when a test replaced the program end.
void Ende();

} // namespace cacheapi
