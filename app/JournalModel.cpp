/*
 * Rows are kept as the server sent them in m_rows, and m_published counts how many of them the
 * views know about. append() stores a row beyond that count, publish() announces every stored but
 * unannounced row in one insertion, and clear() resets both in one model reset. Cell texts are
 * built only on request, by cellText on the raw row.
 */
#include "JournalModel.h"

#include "JournalRow.h"

namespace journal {

int JournalModel::rowCount(const QModelIndex &parent) const
{
    // The journal is a flat table, so any valid parent has no children.
    return parent.isValid() ? 0 : m_published;
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    // This rejects indexes of other models and rows beyond m_published, because checkIndex
    // measures against rowCount.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(columns()[size_t(index.column())].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections keep the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromUtf8(columns()[size_t(section)].header);
    case Qt::TextAlignmentRole:
        return int(columns()[size_t(section)].alignment | Qt::AlignVCenter);
    default:
        return {};
    }
}

void JournalModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_published = 0;
    endResetModel();
}

void JournalModel::append(QStringView row)
{
    m_rows.append(row);
}

void JournalModel::publish()
{
    const int total = int(m_rows.size());
    // With nothing pending there is no insertion, because beginInsertRows with last below first is
    // not a valid range.
    if (total == m_published)
        return;
    // With 1000 rows published and 1256 stored, rows 1000 to 1255 reach the views in a single
    // insertion.
    beginInsertRows({}, m_published, total - 1);
    m_published = total;
    endInsertRows();
}

QString JournalModel::text(int row, int column) const
{
    // Rows that are appended but not yet published read as empty, so print and list see the same
    // rows.
    if (row < 0 || row >= m_published)
        return {};
    return cellText(m_rows.at(row), column);
}

} // namespace journal
