/*
 * Implements the header's helpers. Controls are found by searching the window's child objects, and
 * text is typed one key event at a time through QTest. Close and activation requests go through
 * the window-system interface with synchronous delivery. Cell clicks aim at the cell's centre in
 * viewport coordinates.
 */
#include "Widgets.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace testsupport {

void missingControl(const QString &what)
{
    qFatal("no control %s", qPrintable(what));
}

QPushButton &button(const QWidget &window, const QString &caption)
{
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return *b;
    }
    // missingControl never returns, so nothing follows the loop; with two equal captions, the
    // first that findChildren lists wins.
    missingControl(caption);
}

void type(QWidget &field, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &field, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

QStringList items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

void pressCloseBox(QWidget &window)
{
    // Synchronous delivery: the close event has been handled when the call returns.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window.windowHandle());
}

void activate(QWidget *window)
{
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
        window ? window->windowHandle() : nullptr);
}

namespace {

QPoint centre(const QAbstractItemView &view, int row, int column)
{
    return view.visualRect(view.model()->index(row, column)).center();
}

} // namespace

void clickCell(QAbstractItemView &view, int row, int column, Qt::MouseButton mouseButton)
{
    QTest::mouseClick(view.viewport(), mouseButton, {}, centre(view, row, column));
}

void doubleClickCell(QAbstractItemView &view, int row, int column)
{
    // A real double click follows a first press and release, so the cell is clicked once before
    // the double click.
    clickCell(view, row, column);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre(view, row, column));
}

} // namespace testsupport
