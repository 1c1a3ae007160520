/*
 * Runs a one-connection test server on its own thread. The constructor starts the thread and
 * blocks until run has bound a loopback port. run then accepts the first client, and serve
 * alternates reading one request with sending the next reply. Blocking waits are cut into 20 ms
 * slices so the destructor's interruption request ends the thread promptly.
 */
#include "ScriptedPeer.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace testsupport {

namespace {

constexpr int kPollMs = 20;
constexpr qsizetype kHeaderSize = 8;

} // namespace

ScriptedPeer::ScriptedPeer(QList<Reply> script)
    : m_script(std::move(script))
{
    start();
    // Blocks until run has set m_port, so port() and connString() are valid once construction
    // returns.
    m_listening.acquire();
}

ScriptedPeer::~ScriptedPeer()
{
    requestInterruption();
    wait();
}

QString ScriptedPeer::connString() const
{
    return QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(m_port);
}

QList<QByteArray> ScriptedPeer::requests() const
{
    const QMutexLocker lock(&m_mutex);
    return m_requests;
}

void ScriptedPeer::run()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    m_port = server.serverPort();
    m_listening.release();
    while (!isInterruptionRequested()) {
        if (server.waitForNewConnection(kPollMs)) {
            m_accepted = true;
            const std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
            serve(*socket);
            // Only the first client is served; the thread ends after it.
            return;
        }
    }
}

void ScriptedPeer::serve(QTcpSocket &socket)
{
    for (const Reply &reply : m_script) {
        // Each reply is sent only after one whole request has arrived.
        if (!readRequest(socket))
            return;
        answer(socket, reply);
        if (reply.closeAfter)
            return;
    }
    // Past the end of the script, requests are still read and recorded until the client leaves or
    // the peer is interrupted.
    while (readRequest(socket)) {
    }
}

bool ScriptedPeer::readRequest(QTcpSocket &socket)
{
    const auto header = readExactly(socket, kHeaderSize);
    // The 8-byte header's text is read as the payload length.
    const auto payload = header ? readExactly(socket, header->toInt()) : std::nullopt;
    if (!payload)
        return false;
    // Locked because requests() is called from the test's thread.
    const QMutexLocker lock(&m_mutex);
    m_requests.append(*header + *payload);
    return true;
}

std::optional<QByteArray> ScriptedPeer::readExactly(QTcpSocket &socket, qsizetype count)
{
    while (socket.bytesAvailable() < count) {
        if (isInterruptionRequested())
            return std::nullopt;
        // A timed-out wait alone does not end reading; only a closed connection or an interruption
        // does.
        if (!socket.waitForReadyRead(kPollMs) && socket.state() != QAbstractSocket::ConnectedState)
            return std::nullopt;
    }
    return socket.read(count);
}

void ScriptedPeer::answer(QTcpSocket &socket, const Reply &reply)
{
    socket.write(reply.bytes);
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(1000)) {
    }
    if (!reply.closeAfter)
        return;
    socket.disconnectFromHost();
    // Waits up to a second so the close is complete before the thread ends.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

} // namespace testsupport
