/*
 * Implements Factory on one shared TcpConnection. Each connect replaces it with a fresh session,
 * and every object or result set handle holds the session that was current when it was made. The
 * factory keeps the read timeout itself, so each new session starts with the last value set.
 */
#include "TcpFactory.h"

#include "ConnString.h"
#include "Cp1252.h"
#include "TcpConnection.h"
#include "TcpObject.h"
#include "TcpResultSet.h"

namespace server {

namespace {

constexpr std::chrono::milliseconds kConnectTimeout{5000};
// 120000 ms, that is 120 seconds per answer.
constexpr std::chrono::milliseconds kDefaultReadTimeout{120000};

} // namespace

// m_readTimeout is declared before m_connection, so it is already set when the unconnected session
// is built; member calls never meet a null session.
TcpFactory::TcpFactory()
    : m_readTimeout(kDefaultReadTimeout)
    , m_connection(std::make_shared<TcpConnection>(m_readTimeout))
{
}

TcpFactory::~TcpFactory()
{
    disconnect();
}

bool TcpFactory::connect(const QString &connString)
{
    // The old session says goodbye before it is replaced.
    disconnect();
    // A fresh session: handles of the old one stay bound to it and answer "not connected".
    m_connection = std::make_shared<TcpConnection>(m_readTimeout);
    const auto address = parseConnString(connString);
    if (!address) {
        // The new session stays unopened here, so isConnected() is false.
        m_connectError = QStringLiteral("Ungültige Verbindungsangabe: %1").arg(connString);
        return false;
    }
    const bool opened = m_connection->open(*address, kConnectTimeout);
    // A fresh session has an empty connectError, so a successful connect clears the previous
    // error.
    m_connectError = m_connection->connectError();
    return opened;
}

bool TcpFactory::isConnected() const
{
    return m_connection->isOpen();
}

void TcpFactory::disconnect()
{
    m_connection->close();
}

std::unique_ptr<ServerObject> TcpFactory::newObject(const QString &className)
{
    // When the session is not connected or the server refuses, callForId throws and no handle is
    // made.
    const QByteArray id = m_connection->callForId({"NEW", cp1252::encode(className)});
    return std::make_unique<TcpObject>(m_connection, id);
}

std::unique_ptr<ServerObject> TcpFactory::openObject(const QString &className, const QString &key)
{
    const QByteArray id = m_connection->callForId({"OPN", cp1252::encode(className), cp1252::encode(key)});
    return std::make_unique<TcpObject>(m_connection, id);
}

std::unique_ptr<ResultSet> TcpFactory::resultSet(const QString &className, const QString &query)
{
    const QByteArray id = m_connection->callForId({"RSO", cp1252::encode(className), cp1252::encode(query)});
    return std::make_unique<TcpResultSet>(m_connection, id);
}

QString TcpFactory::jobNumber() const
{
    return m_connection->jobNumber();
}

QString TcpFactory::connectError() const
{
    return m_connectError;
}

quint64 TcpFactory::bytesReceived() const
{
    return m_connection->bytesReceived();
}

void TcpFactory::setReadTimeout(std::chrono::milliseconds timeout)
{
    m_readTimeout = timeout;
    // Applies to the current session, and through m_readTimeout to every later one.
    m_connection->setReadTimeout(timeout);
}

} // namespace server
