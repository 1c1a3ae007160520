#pragma once
// A class query's result set in a server session. Its rows come as a stream of batches (RSS),
// the next batch on its way while the program reads the last; each batch is kept as received
// and a column value is decoded only when asked for.

#include "Factory.h"
#include "Wire.h"

#include <QByteArray>

#include <deque>
#include <memory>
#include <optional>

namespace server {

class TcpConnection;

class TcpResultSet : public ResultSet {
public:
    TcpResultSet(std::shared_ptr<TcpConnection> connection, QByteArray id);
    ~TcpResultSet() override;
    TcpResultSet(const TcpResultSet &) = delete;
    TcpResultSet &operator=(const TcpResultSet &) = delete;

    void execute(const QStringList &args = {}) override;
    bool next() override;
    QString columnValue(int column) const override;
    void readColumn(int column, QString &text) const override;
    void close() override;

private:
    // The field of a column of the current row; nothing when there is none.
    std::optional<QByteArrayView> field(int column) const;
    wire::Message nextBatch();
    void keepRest();
    void abandonStream();
    void takeBatch(wire::Message batch);
    void resetRows();

    std::shared_ptr<TcpConnection> m_connection;
    QByteArray m_id;
    int m_columns = 0;
    wire::Message m_batch;
    qsizetype m_batchRows = 0;
    qsizetype m_row = -1;
    qint64 m_rowsReceived = 0;
    bool m_moreBatches = false;
    bool m_streaming = false;                // the stream this result set opened is still open
    std::deque<wire::Message> m_keptBatches; // read from the stream while another request went out
};

} // namespace server
