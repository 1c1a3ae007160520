#pragma once
// Message boxes in tests: every box the program shows is answered with OK and kept for the test.

#include "shared/Prompt.h"

#include <QList>

namespace testsupport {

// From now on, every message box is appended to `boxes` and answered with OK.
void answerBoxesWithOk(QList<prompt::Message> &boxes);

} // namespace testsupport
