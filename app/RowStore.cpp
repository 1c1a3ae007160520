#include "RowStore.h"

#include <algorithm>

namespace journal {

namespace {

// Characters per block: large enough that the blocks cost nothing per row, small enough that the
// unused end of the last one does not matter.
constexpr qsizetype kBlockChars = 256 * 1024;

} // namespace

// The block the next row of `length` characters goes into; a new one when the last is full.
// Blocks never grow beyond the capacity they were made with, so their text never moves.
QString &RowStore::blockFor(qsizetype length)
{
    if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < length) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlockChars, length));
    }
    return m_blocks.back();
}

// A row is one value of an answer frame, so its length fits the 32 bits kept for it.
void RowStore::append(QStringView row)
{
    QString &block = blockFor(row.size());
    m_rows.push_back({quint32(m_blocks.size() - 1), quint32(block.size()), quint32(row.size())});
    block.append(row);
}

QString RowStore::at(qsizetype index) const
{
    const Row &row = m_rows[size_t(index)];
    return QString::fromRawData(m_blocks[row.block].constData() + row.start, row.length);
}

void RowStore::clear()
{
    m_rows = {};
    m_blocks = {};
}

} // namespace journal
