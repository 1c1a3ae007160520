#pragma once
// Acting on windows in tests as the user would: finding a control by its name or a button by its
// caption, typing into a field, reading a drop-down list, pressing a close box, clicking a row of a
// list.

#include <QObject>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QComboBox;
class QPushButton;
class QWidget;

namespace testsupport {

// Ends the test program with a message: a test whose control is missing cannot go on.
[[noreturn]] void missingControl(const QString &what);

// The control of that name inside `parent`.
template <typename Control>
Control &child(const QObject &parent, const QString &name)
{
    auto *found = parent.findChild<Control *>(name);
    if (!found)
        missingControl(name);
    return *found;
}

// The push button with that caption.
QPushButton &button(const QWidget &window, const QString &caption);

// Types the text key by key, letters beyond ASCII too.
void type(QWidget &field, const QString &text);

// The texts of a drop-down list's items, in order.
QStringList items(const QComboBox &box);

// The window's close box, as the window system reports it (a close request from outside).
void pressCloseBox(QWidget &window);
// The window system makes the window the active one, or, with none, another program's.
void activate(QWidget *window);

// Clicks the cell of a list with the button; a double click with the left button.
void clickCell(QAbstractItemView &view, int row, int column, Qt::MouseButton mouseButton = Qt::LeftButton);
void doubleClickCell(QAbstractItemView &view, int row, int column);

} // namespace testsupport
