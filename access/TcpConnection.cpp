/*
 * Runs one blocking request/answer session on a QTcpSocket. Each request passes through
 * sendRequest, which first reads any open stream to its end. Each answer passes through receive,
 * which reads the 8-digit header and then the payload. One QDeadlineTimer bounds the send and the
 * receive of an exchange together. Every transport or protocol failure ends in drop, which aborts
 * the socket, clears the stream state and throws ServerError, leaving the session not connected.
 * An ER answer throws without dropping. A stream stays open from openStream until nextInStream
 * meets an answer that is not OK M.
 */
#include "TcpConnection.h"

#include "Cp1252.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace server {

namespace {

// Bounds the whole BYE exchange in close(), independent of the read timeout.
constexpr std::chrono::milliseconds kGoodbyeTimeout{2000};

int remainingMs(const QDeadlineTimer &deadline)
{
    // Turns the time left into the int milliseconds the socket waits take, capped at INT_MAX so
    // the cast cannot overflow.
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

// The texts of the errors the transport raises itself.
QString describe(ClientError error)
{
    // Every other ClientError, ProtocolViolation among them, gets the invalid-answer text.
    switch (error) {
    case NotConnected:
        return QStringLiteral("Keine Verbindung zum Datenbankserver");
    case ConnectionLost:
        return QStringLiteral("Die Verbindung zum Datenbankserver ist abgebrochen");
    case AnswerTimeout:
        return QStringLiteral("Der Datenbankserver antwortet nicht");
    default:
        return QStringLiteral("Ungültige Antwort des Datenbankservers");
    }
}

} // namespace

TcpConnection::TcpConnection(std::chrono::milliseconds readTimeout)
    : m_readTimeout(readTimeout)
{
}

bool TcpConnection::open(const ServerAddress &address, std::chrono::milliseconds timeout)
{
    // One deadline covers both the TCP connect and the CON exchange: with 5000 ms and a connect
    // taking 1200 ms, CON has 3800 ms left.
    const QDeadlineTimer deadline(timeout);
    m_socket.connectToHost(address.host, address.port);
    if (!m_socket.waitForConnected(remainingMs(deadline))) {
        m_connectError = m_socket.errorString();
        // Aborting leaves the socket unconnected, so isOpen() is false after a failed open.
        m_socket.abort();
        return false;
    }
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    try {
        const QList<QByteArray> request{"CON", cp1252::encode(address.nameSpace)};
        // The CON answer must carry exactly one result, the job number; an ER answer or a
        // malformed one raises ServerError, caught below.
        m_jobNumber = checked(exchange(request, deadline), 1).text(1);
        return true;
    } catch (const ServerError &error) {
        // Both server ER texts and the transport's own texts end up in connectError().
        m_connectError = QString::fromUtf8(error.what());
        m_socket.abort();
        return false;
    }
}

void TcpConnection::close()
{
    // A session that never opened or was already dropped gets no BYE.
    if (!isOpen())
        return;
    if (m_streamOpen) {
        // No goodbye behind the rest of a stream: the server ends the session when it cannot
        // send any more.
        m_socket.abort();
        m_streamOpen = false;
        return;
    }
    try {
        // exchange does not run checked(), so any well-framed answer to BYE is accepted.
        exchange({"BYE"}, QDeadlineTimer(kGoodbyeTimeout));
    } catch (const ServerError &) {
        // The session ends either way; a server that is already gone needs no goodbye.
    }
    m_socket.abort();
}

bool TcpConnection::isOpen() const
{
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

wire::Message TcpConnection::call(const QList<QByteArray> &request, int resultFields)
{
    // Each call gets a fresh deadline of the read timeout for its send and its answer together.
    return checked(exchange(request, QDeadlineTimer(m_readTimeout)), resultFields);
}

QByteArray TcpConnection::callForId(const QList<QByteArray> &request)
{
    const wire::Message answer = call(request, 1);
    // An id that is not plain digits drops the whole session, not just this call.
    if (!wire::parseNumber(answer.field(1)))
        drop(ProtocolViolation, QStringLiteral("Kennung ist keine Zahl"));
    return answer.field(1).toByteArray();
}

void TcpConnection::openStream(const QList<QByteArray> &request, std::function<void()> keepRest)
{
    // The stream is marked open only after its request went out; sending first finishes any
    // earlier stream.
    sendRequest(request, QDeadlineTimer(m_readTimeout));
    m_streamOpen = true;
    m_keepRest = std::move(keepRest);
}

wire::Message TcpConnection::nextInStream()
{
    if (!m_streamOpen)
        drop(ProtocolViolation, QStringLiteral("kein offener Strom"));
    wire::Message answer = receive(QDeadlineTimer(m_readTimeout));
    // The OK E batch, an ER answer, or an answer too short to tell all end the stream, and after
    // it the socket must hold nothing more.
    if (answer.size() < 2 || answer.field(0) != "OK" || answer.field(1) != "M") {
        m_streamOpen = false;
        m_keepRest = {};
        expectNothingBehind();
    }
    return answer;
}

// Reads the open stream to its end: into its reader's keeping, or dropped.
void TcpConnection::finishStream()
{
    // std::exchange clears m_keepRest before it runs, so a keeper cannot be called twice; whatever
    // it leaves unread, or everything when there is no keeper, the loop reads and discards.
    if (auto keepRest = std::exchange(m_keepRest, {}))
        keepRest();
    while (m_streamOpen)
        nextInStream();
}

void TcpConnection::drop(ClientError error, const QString &detail)
{
    m_socket.abort();
    m_streamOpen = false;
    m_keepRest = {};
    const QString text = describe(error);
    // With a detail the text reads "description: detail"; an empty detail leaves the description
    // alone.
    throw ServerError(error, detail.isEmpty() ? text : text + QStringLiteral(": ") + detail);
}

wire::Message TcpConnection::exchange(const QList<QByteArray> &request,
                                      const QDeadlineTimer &deadline)
{
    sendRequest(request, deadline);
    wire::Message answer = receive(deadline);
    expectNothingBehind();
    return answer;
}

void TcpConnection::sendRequest(const QList<QByteArray> &request, const QDeadlineTimer &deadline)
{
    if (!isOpen())
        throw ServerError(NotConnected, describe(NotConnected));
    // Without this, answers left in an open stream would be read as this request's answer.
    finishStream();
    const QByteArray frame = wire::frame(request);
    // Only the payload counts toward the limit, not the 8 header bytes; this throws without
    // dropping, so the session stays usable.
    if (frame.size() - wire::HeaderSize > wire::MaxRequestPayload)
        throw ServerError(1, QStringLiteral("Anfrage länger als %1 Bytes").arg(wire::MaxRequestPayload));
    send(frame, deadline);
}

wire::Message TcpConnection::checked(const wire::Message &answer, int resultFields)
{
    // An ER answer keeps the session; only a malformed answer drops it.
    if (answer.size() > 0 && answer.field(0) == "ER")
        raiseServerError(answer);
    if (answer.size() == 0 || answer.field(0) != "OK")
        drop(ProtocolViolation, QStringLiteral("weder OK noch ER"));
    // resultFields counts the fields after OK: 0 accepts only a bare OK, 1 accepts OK plus exactly
    // one field.
    if (resultFields >= 0 && answer.size() != resultFields + 1)
        drop(ProtocolViolation, QStringLiteral("%1 Felder statt %2").arg(answer.size() - 1).arg(resultFields));
    return answer;
}

void TcpConnection::raiseServerError(const wire::Message &answer)
{
    // An ER answer must be exactly ER, number, text; anything else counts as a protocol violation.
    const auto number = answer.size() == 3 ? wire::parseNumber(answer.field(1)) : std::nullopt;
    if (!number || *number > std::numeric_limits<int>::max())
        drop(ProtocolViolation, QStringLiteral("Fehlermeldung ohne Nummer"));
    throw ServerError(int(*number), answer.text(2));
}

void TcpConnection::send(const QByteArray &frame, const QDeadlineTimer &deadline)
{
    if (m_socket.write(frame) != frame.size())
        drop(ConnectionLost, m_socket.errorString());
    // Loops because one waitForBytesWritten may return with part of the buffer still unwritten.
    while (m_socket.bytesToWrite() > 0) {
        if (!m_socket.waitForBytesWritten(remainingMs(deadline)))
            dropAfterWait(deadline);
    }
}

wire::Message TcpConnection::receive(const QDeadlineTimer &deadline)
{
    const auto length = wire::parseHeader(readExactly(wire::HeaderSize, deadline));
    if (!length)
        drop(ProtocolViolation, QStringLiteral("Kopf ist keine achtstellige Länge"));
    QByteArray payload = readExactly(*length, deadline);
    // Counts header and payload before parsing: a 120-byte payload adds 128.
    m_bytesReceived += quint64(wire::HeaderSize + *length);
    auto message = wire::Message::parse(std::move(payload));
    if (!message)
        drop(ProtocolViolation, QStringLiteral("Felder nicht lesbar"));
    return std::move(*message);
}

// The server sends nothing unasked: bytes behind the last answer to a request are garbage.
void TcpConnection::expectNothingBehind()
{
    if (m_socket.bytesAvailable() > 0)
        drop(ProtocolViolation, QStringLiteral("Daten hinter der Antwort"));
}

QByteArray TcpConnection::readExactly(qsizetype count, const QDeadlineTimer &deadline)
{
    // Bytes beyond count stay in the socket buffer for the next read.
    while (m_socket.bytesAvailable() < count) {
        if (!m_socket.waitForReadyRead(remainingMs(deadline)))
            dropAfterWait(deadline);
    }
    return m_socket.read(count);
}

void TcpConnection::dropAfterWait(const QDeadlineTimer &deadline)
{
    // An expired deadline is a timeout; any other failed wait counts as a lost connection.
    if (deadline.hasExpired())
        drop(AnswerTimeout);
    drop(ConnectionLost, m_socket.errorString());
}

} // namespace server
