#pragma once
// The whole program state back to where a run of the program starts. Every test's init() begins
// with resetProgram(), so no test file keeps a list of its own of what to reset.

namespace testsupport {

// No message-box responder and no modal player; the main, login and server list windows
// unloaded; the server session dropped; every session value (connection record, person, live
// session) cleared; the session's hooks back to the real factory and platform, with no windows
// attached; the search module's values forgotten.
void resetProgram();

} // namespace testsupport
