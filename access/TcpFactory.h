#pragma once
// The factory that speaks the wire protocol of docs/protocol.md over TCP. It blocks on its
// socket (no event loop needed): connect gives up after 5 seconds, every answer after the
// read timeout.

#include "Factory.h"

#include <chrono>

namespace server {

class TcpConnection;

class TcpFactory : public Factory {
public:
    TcpFactory();
    ~TcpFactory() override;

    bool connect(const QString &connString) override;
    bool isConnected() const override;
    void disconnect() override;
    std::unique_ptr<ServerObject> newObject(const QString &className) override;
    std::unique_ptr<ServerObject> openObject(const QString &className, const QString &key) override;
    std::unique_ptr<ResultSet> resultSet(const QString &className, const QString &query) override;

    // The server session's job number ($J), for logs; empty before the first connect.
    QString jobNumber() const;
    // Why the last connect answered false.
    QString connectError() const;
    // Payload and header bytes received in this session.
    quint64 bytesReceived() const;
    // How long to wait for each answer (default 120 seconds).
    void setReadTimeout(std::chrono::milliseconds timeout);

private:
    std::chrono::milliseconds m_readTimeout;
    std::shared_ptr<TcpConnection> m_connection;
    QString m_connectError;
};

} // namespace server
