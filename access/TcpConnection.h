#pragma once
// One server session over TCP: the socket, the request/answer exchange and the rules for
// dropping the session. The factory and every object or result set handle of the session
// share it, so a handle that outlives its session answers "not connected" instead of crashing.

#include "ConnString.h"
#include "Factory.h"
#include "Wire.h"

#include <QTcpSocket>

#include <chrono>
#include <functional>

class QDeadlineTimer;

namespace server {

class TcpConnection {
public:
    explicit TcpConnection(std::chrono::milliseconds readTimeout);

    // Connects and opens the namespace (CON) within the timeout; false on any failure,
    // with the reason in connectError().
    bool open(const ServerAddress &address, std::chrono::milliseconds timeout);
    // Says goodbye (BYE) as far as the server still listens, then closes.
    void close();
    bool isOpen() const;

    // Sends one request and returns its OK answer: field 0 is "OK", the results follow.
    // resultFields is the number of results the answer must carry, or -1 for any number.
    // Raises ServerError for an ER answer and for the client's own errors (10001-10004).
    wire::Message call(const QList<QByteArray> &request, int resultFields);
    // A call whose one result is an object or result set id.
    QByteArray callForId(const QList<QByteArray> &request);
    // An answer as call() accepts it: ER and the client's own errors raise ServerError.
    wire::Message checked(const wire::Message &answer, int resultFields);

    // A request whose answer is a stream of answers (RSS, docs/protocol.md): OK M batches up to
    // the last answer, an OK E batch or an ER answer. The stream is read answer by answer with
    // nextInStream(). It must be read to its end before the next request goes out: when one
    // comes first, `keepRest` is called to read the rest (and keep it for later); a stream whose
    // reader has abandoned it is read and dropped.
    void openStream(const QList<QByteArray> &request, std::function<void()> keepRest);
    // The next answer of the open stream, not yet checked.
    wire::Message nextInStream();
    bool streamOpen() const { return m_streamOpen; }
    void abandonStream() { m_keepRest = {}; }

    // Drops the session and raises the client error: the session is then not connected.
    [[noreturn]] void drop(ClientError error, const QString &detail = {});

    void setReadTimeout(std::chrono::milliseconds timeout) { m_readTimeout = timeout; }
    const QString &jobNumber() const { return m_jobNumber; }
    const QString &connectError() const { return m_connectError; }
    quint64 bytesReceived() const { return m_bytesReceived; }

private:
    wire::Message exchange(const QList<QByteArray> &request, const QDeadlineTimer &deadline);
    void sendRequest(const QList<QByteArray> &request, const QDeadlineTimer &deadline);
    void finishStream();
    [[noreturn]] void raiseServerError(const wire::Message &answer);
    void send(const QByteArray &frame, const QDeadlineTimer &deadline);
    wire::Message receive(const QDeadlineTimer &deadline);
    void expectNothingBehind();
    QByteArray readExactly(qsizetype count, const QDeadlineTimer &deadline);
    [[noreturn]] void dropAfterWait(const QDeadlineTimer &deadline);

    QTcpSocket m_socket;
    std::chrono::milliseconds m_readTimeout;
    QString m_jobNumber;
    QString m_connectError;
    quint64 m_bytesReceived = 0;
    bool m_streamOpen = false;
    std::function<void()> m_keepRest;
};

} // namespace server
