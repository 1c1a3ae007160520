/*
 * Serves a view's cell requests without keeping rows. data() turns the view's row from 0 into a
 * row from 1, and cellsOf() calls the window's row request for it and keeps that one answer. A
 * zero-delay timer forgets the answer once control returns to the event loop. setRowCount() moves
 * both the announced count and the request limit, while limitRows() moves only the limit.
 */
#include "VirtualListModel.h"

#include <QBrush>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

VirtualListModel::VirtualListModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(columns)
    , m_headers(columns)
{
}

void VirtualListModel::setHeaderText(int column, const QString &text)
{
    if (column < 1 || column > m_columns)
        return;
    m_headers[column - 1] = text;
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
}

int VirtualListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int VirtualListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant VirtualListModel::data(const QModelIndex &index, int role) const
{
    // The smaller of the announced count and the limit decides: after limitRows(3) inside a
    // request, with 10 rows still announced, rows 3 to 9 (from 0) get no data.
    if (!index.isValid() || index.row() >= std::min(m_rows, m_limit))
        return {};
    if (role != Qt::DisplayRole && role != Qt::BackgroundRole)
        return {};
    const VirtualRow *cells = cellsOf(index.row() + 1);
    if (!cells)
        return {};
    const int column = index.column() + 1;
    if (role == Qt::DisplayRole)
        return cells->text(column);
    const QColor color = cells->backColor(column);
    return color.isValid() ? QVariant(QBrush(color)) : QVariant();
}

// The cells of a row: remembered, or asked for. A request made while another one runs (a
// message box inside a request lets the view paint again) is not served.
const VirtualRow *VirtualListModel::cellsOf(int row) const
{
    if (m_remembered == row)
        return &m_cells;
    // A request asked for while another runs gets nothing, so the window's request never runs
    // inside itself.
    if (m_depth > 0 || !m_request)
        return nullptr;
    VirtualRow cells(m_columns);
    {
        // The rollback restores the depth when the scope ends, even if the request throws.
        QScopedValueRollback<int> depth(m_depth, m_depth + 1);
        m_request(row, cells);
    }
    if (row > m_limit) // the request ended the list before this row
        return nullptr;
    m_cells = cells;
    m_remembered = row;
    forgetLater();
    if (m_supplied)
        m_supplied(m_cells);
    return &m_cells;
}

void VirtualListModel::forgetLater() const
{
    // One timer per event-loop pass, however many rows are asked for in it.
    if (m_forgetQueued)
        return;
    m_forgetQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_forgetQueued = false;
        forget();
    });
}

QVariant VirtualListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns)
        return {};
    return m_headers[section];
}

Qt::ItemFlags VirtualListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void VirtualListModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    m_limit = rows;
    // The remembered answer belongs to the old count, so the next drawing must ask again.
    forget();
    if (rows > m_rows) {
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}
