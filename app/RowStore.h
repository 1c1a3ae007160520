#pragma once
// Journal rows kept as received, one after another in large blocks of text, so that hundreds of
// thousands of rows cost little more than their characters and appending one costs a copy.

#include <QString>
#include <QStringView>

#include <vector>

namespace journal {

class RowStore {
public:
    void append(QStringView row);
    // The row's text; it refers to the stored characters and is valid until clear().
    QString at(qsizetype index) const;
    qsizetype size() const { return qsizetype(m_rows.size()); }
    void clear();

private:
    struct Row {
        quint32 block;
        quint32 start;
        quint32 length;
    };

    QString &blockFor(qsizetype length);

    std::vector<QString> m_blocks;
    std::vector<Row> m_rows;
};

} // namespace journal
