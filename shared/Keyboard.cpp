/*
 * Chains each control to the next in the given list for Tab, and tells Enter or Return presses
 * from other events.
 */
#include "Keyboard.h"

#include <QKeyEvent>
#include <QWidget>

namespace keyboard {

void tabOrder(const QList<QWidget *> &order)
{
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

bool isEnter(const QEvent &event)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    // The cast is reached only after the type check proves a key press.
    const int key = static_cast<const QKeyEvent &>(event).key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace keyboard
