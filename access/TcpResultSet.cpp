#include "TcpResultSet.h"

#include "Cp1252.h"
#include "TcpConnection.h"

#include <limits>

namespace server {

namespace {

// A batch of rows (an RSS or RSF answer): OK, state, count, then the values row after row.
constexpr qsizetype kFirstValue = 3;

} // namespace

TcpResultSet::TcpResultSet(std::shared_ptr<TcpConnection> connection, QByteArray id)
    : m_connection(std::move(connection))
    , m_id(std::move(id))
{
}

TcpResultSet::~TcpResultSet()
{
    abandonStream();
}

void TcpResultSet::execute(const QStringList &args)
{
    resetRows();
    QList<QByteArray> request{"RSX", m_id};
    for (const QString &arg : args)
        request.append(cp1252::encode(arg));
    const auto columns = wire::parseNumber(m_connection->call(request, 1).field(1));
    if (!columns || *columns < 1 || *columns > std::numeric_limits<int>::max())
        m_connection->drop(ProtocolViolation, QStringLiteral("Spaltenzahl unlesbar"));
    m_columns = int(*columns);
    m_moreBatches = true;
}

bool TcpResultSet::next()
{
    if (++m_row < m_batchRows)
        return true;
    while (m_moreBatches) {
        takeBatch(m_connection->checked(nextBatch(), -1));
        if (m_batchRows > 0) {
            m_row = 0;
            return true;
        }
    }
    m_row = m_batchRows;
    return false;
}

std::optional<QByteArrayView> TcpResultSet::field(int column) const
{
    if (m_row < 0 || m_row >= m_batchRows || column < 1 || column > m_columns)
        return std::nullopt;
    return m_batch.field(kFirstValue + m_row * m_columns + column - 1);
}

QString TcpResultSet::columnValue(int column) const
{
    const auto value = field(column);
    return value ? cp1252::decode(*value) : QString();
}

void TcpResultSet::readColumn(int column, QString &text) const
{
    const auto value = field(column);
    cp1252::decodeInto(value.value_or(QByteArrayView()), text);
}

void TcpResultSet::close()
{
    resetRows();
    m_connection->call({"RSC", m_id}, 0);
}

// The next answer of the stream: one kept from it earlier, or the next to arrive. The stream is
// opened with the first batch asked for.
wire::Message TcpResultSet::nextBatch()
{
    if (!m_keptBatches.empty()) {
        wire::Message batch = std::move(m_keptBatches.front());
        m_keptBatches.pop_front();
        return batch;
    }
    if (!m_streaming) {
        m_connection->openStream({"RSS", m_id}, [this] { keepRest(); });
        m_streaming = true;
    }
    wire::Message batch = m_connection->nextInStream();
    m_streaming = m_connection->streamOpen();
    return batch;
}

// Another request goes out while the stream is open: its rest is read now and kept, so that no
// row is lost.
void TcpResultSet::keepRest()
{
    while (m_connection->streamOpen())
        m_keptBatches.push_back(m_connection->nextInStream());
    m_streaming = false;
}

// The rows that did not come yet are not wanted: the connection drops them before its next request.
void TcpResultSet::abandonStream()
{
    if (m_streaming)
        m_connection->abandonStream();
    m_streaming = false;
    m_keptBatches.clear();
}

// Takes a batch after checking it against the protocol: an M batch holds as many rows as it
// says (at least one), the E batch's count is the total of the whole result set. A result
// that comes up short is never passed on as a whole one.
void TcpResultSet::takeBatch(wire::Message batch)
{
    const qsizetype values = batch.size() - kFirstValue;
    const bool last = values >= 0 && batch.field(1) == "E";
    const auto count = values >= 0 ? wire::parseNumber(batch.field(2)) : std::nullopt;
    if (!count || (!last && batch.field(1) != "M") || values % m_columns != 0)
        m_connection->drop(ProtocolViolation, QStringLiteral("Zeilenblock unlesbar"));
    const qsizetype rows = values / m_columns;
    if (!last && (rows == 0 || rows != *count))
        m_connection->drop(ProtocolViolation, QStringLiteral("Zeilenzahl des Blocks stimmt nicht"));
    if (last && m_rowsReceived + rows != *count)
        m_connection->drop(ProtocolViolation, QStringLiteral("Ergebnis unvollständig: %1 von %2 Zeilen")
                                                  .arg(m_rowsReceived + rows)
                                                  .arg(*count));
    m_batch = std::move(batch);
    m_batchRows = rows;
    m_rowsReceived += rows;
    m_moreBatches = !last;
}

void TcpResultSet::resetRows()
{
    abandonStream();
    m_batch = {};
    m_batchRows = 0;
    m_row = -1;
    m_rowsReceived = 0;
    m_moreBatches = false;
}

} // namespace server
