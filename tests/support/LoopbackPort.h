#pragma once

#include <QtGlobal>

namespace testsupport {

// A loopback TCP port that nothing listens on right now (bound to port 0, read, closed).
quint16 freeLoopbackPort();

} // namespace testsupport
