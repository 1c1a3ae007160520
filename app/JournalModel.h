#pragma once
// The goods-receipt journal list: rows kept as the server sent them, shown in 17 columns whose
// texts are made only when a cell is shown or printed. Rows are appended to a pending part and
// published to the views in one insertion, so a journal of a million rows costs the views one
// update, not a million.

#include "RowStore.h"

#include <QAbstractTableModel>

namespace journal {

class JournalModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Removes every row, published or pending.
    void clear();
    // Keeps a journal row as received; views see it after the next publish().
    void append(QStringView row);
    // Shows the rows appended since the last publish to the views, in one insertion.
    void publish();

    // The text of a published cell as the list shows it.
    QString text(int row, int column) const;

private:
    RowStore m_rows;
    int m_published = 0;
};

} // namespace journal
