#pragma once
// A list that holds no data: it asks its window for each row's cells when it draws the row
// (rows counted from 1, columns from 1). The window sets the row count, makes a row current,
// asks for a redraw and hears of double-clicks.
//
// A column is at least as wide as the window sets it and grows to fit its header and the texts of
// the rows drawn so far.
//
// The window may change the row count or the current row from inside a row request; the list
// then carries the change out once the request has returned, because a model must not change its
// rows while the view is asking it for data.

#include "VirtualListModel.h"

#include <QList>
#include <QTableView>

#include <functional>

class VirtualList : public QTableView {
    Q_OBJECT

public:
    VirtualList(int columns, QWidget *parent = nullptr);

    void setRowRequest(VirtualListModel::RowRequest request);
    void setHeaderText(int column, const QString &text);
    // The column's least width; it grows to fit its header and texts.
    void setColumnWidthPixels(int column, int pixels);
    void setRowCount(int rows);
    void redraw();
    // The current row from 1; 0 when there is none.
    int currentRow() const;
    void setCurrentRow(int row);
    double widthTwips() const;

signals:
    // A double click on a row, or Enter on the current row.
    void rowDoubleClicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Runs the change now, or once the running row request has returned.
    void whenSafe(const std::function<void()> &change);
    void runDeferred();
    void fitRowHeight();
    // Widens the columns, once the drawing is done, to fit the texts of a row just supplied.
    void fitCells(const VirtualRow &cells);
    void widenPending();

    VirtualListModel *m_model;
    int m_rows = 0; // the row count last set
    QList<std::function<void()>> m_deferred;
    QList<int> m_pendingWidths; // per column, 0 when it needs no widening
    bool m_widenQueued = false;
};
