/*
 * Installs a message-box responder that appends every box to the caller's list, held by reference,
 * and answers OK.
 */
#include "AnsweredBoxes.h"

namespace testsupport {

void answerBoxesWithOk(QList<prompt::Message> &boxes)
{
    prompt::setResponder([&boxes](const prompt::Message &m) {
        boxes << m;
        return prompt::Answer::Ok;
    });
}

} // namespace testsupport
