#pragma once
// The model of a virtual list: it keeps no rows. Whenever the view needs a cell it asks the
// window's row request for the row's cells (rows counted from 1), and remembers that one answer
// only until control returns to the event loop, so one painting asks once per row.
//
// A row request may change the row count (the article search fetches further hits while a row
// is drawn). A model must not change its rows while the view is asking for data, so the list
// announces such changes only after the request has returned (see VirtualList); meanwhile rows
// beyond a lowered count are no longer asked for.

#include "VirtualRow.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class VirtualListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using RowRequest = std::function<void(int row, VirtualRow &cells)>;
    using RowSupplied = std::function<void(const VirtualRow &cells)>;

    explicit VirtualListModel(int columns, QObject *parent = nullptr);

    void setRowRequest(RowRequest request) { m_request = std::move(request); }
    // Hears of every row's cells as the window supplied them for drawing.
    void setRowSupplied(RowSupplied supplied) { m_supplied = std::move(supplied); }
    void setHeaderText(int column, const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Announces a new row count to the view. Never while a row request runs.
    void setRowCount(int rows);
    // Rows from this count on are no longer asked for, at once (also inside a row request).
    void limitRows(int rows) { m_limit = rows; }
    // Forgets the remembered row, so that the next drawing asks again.
    void forget() const { m_remembered = 0; }
    // True while a row request runs.
    bool requesting() const { return m_depth > 0; }

private:
    const VirtualRow *cellsOf(int row) const;
    void forgetLater() const;

    int m_columns;
    int m_rows = 0;
    int m_limit = 0;
    QStringList m_headers;
    RowRequest m_request;
    RowSupplied m_supplied;
    mutable int m_depth = 0;
    mutable int m_remembered = 0; // the row whose cells m_cells holds; 0 for none
    mutable VirtualRow m_cells;
    mutable bool m_forgetQueued = false;
};
