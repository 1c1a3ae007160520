#pragma once
// An object of a server session, known to the server by its id.

#include "Factory.h"

#include <QByteArray>

#include <memory>

namespace server {

class TcpConnection;

class TcpObject : public ServerObject {
public:
    TcpObject(std::shared_ptr<TcpConnection> connection, QByteArray id);

    QString property(const QString &name) override;
    void setProperty(const QString &name, const QString &value) override;
    QString call(const QString &method, const QStringList &args = {}) override;

private:
    std::shared_ptr<TcpConnection> m_connection;
    QByteArray m_id;
};

} // namespace server
