#pragma once

namespace testsupport {

// True while the process runs. One that has ended but has not been collected by its parent yet
// (a zombie) counts as ended.
bool processAlive(int pid);

} // namespace testsupport
