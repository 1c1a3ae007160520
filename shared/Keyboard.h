#pragma once
// What the windows share for working without a mouse: a tab order, and telling Enter.

#include <QList>

class QEvent;
class QWidget;

namespace keyboard {

// Tab moves through the controls in this order.
void tabOrder(const QList<QWidget *> &order);
// The event is a press of Enter or Return.
bool isEnter(const QEvent &event);

} // namespace keyboard
