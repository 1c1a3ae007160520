/*
 * Drives a TCP connection to the server by hand with blocking socket calls. send writes bytes,
 * while drain and closedByServer read until silence or close. answer assembles one frame by
 * peeking at the 8-byte header for the payload length before consuming anything. connect sends the
 * CON frame and takes the job number from the greeting.
 */
#include "RawPeer.h"

#include "access/Wire.h"

#include <QDeadlineTimer>

namespace testsupport {

RawPeer::RawPeer(quint16 port)
{
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.waitForConnected(5000);
}

void RawPeer::send(const QByteArray &bytes)
{
    socket.write(bytes);
    socket.waitForBytesWritten(5000);
}

QByteArray RawPeer::drain(int quietMs)
{
    QByteArray got;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(quietMs))
        got += socket.readAll();
    // A last read picks up bytes still buffered after the connection closed.
    return got + socket.readAll();
}

bool RawPeer::waitFor(qsizetype bytes, int ms)
{
    QDeadlineTimer deadline(ms);
    while (socket.bytesAvailable() < bytes) {
        // Each wait uses only the time left, so the whole call stays within ms.
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

std::optional<QList<QByteArray>> RawPeer::answer(int ms)
{
    QDeadlineTimer deadline(ms);
    if (!waitFor(8, ms))
        return std::nullopt;
    // Peeking leaves the header in the buffer, so an answer that is not yet whole is never half
    // consumed.
    const auto length = server::wire::parseHeader(socket.peek(8));
    if (!length || !waitFor(8 + *length, int(deadline.remainingTime())))
        return std::nullopt;
    socket.skip(8);
    const auto message = server::wire::Message::parse(socket.read(*length));
    if (!message)
        return std::nullopt;
    QList<QByteArray> fields;
    for (qsizetype i = 0; i < message->size(); ++i)
        fields << message->field(i).toByteArray();
    return fields;
}

QString RawPeer::connect()
{
    send(server::wire::frame({"CON", "VELTAR"}));
    const QByteArray hello = drain(500);
    // The job number is the text after the last ':' of everything received.
    return QString::fromLatin1(hello.mid(hello.lastIndexOf(':') + 1));
}

bool RawPeer::closedByServer(int ms)
{
    QDeadlineTimer deadline(ms);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(100);
        socket.readAll();
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

} // namespace testsupport
