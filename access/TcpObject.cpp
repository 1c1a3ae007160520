/*
 * Turns each property read, property write and method call into one request on the shared session,
 * carrying the object's id. GET and CAL must answer with exactly one result, and SET with none.
 */
#include "TcpObject.h"

#include "Cp1252.h"
#include "TcpConnection.h"

namespace server {

TcpObject::TcpObject(std::shared_ptr<TcpConnection> connection, QByteArray id)
    : m_connection(std::move(connection))
    , m_id(std::move(id))
{
}

QString TcpObject::property(const QString &name)
{
    return m_connection->call({"GET", m_id, cp1252::encode(name)}, 1).text(1);
}

void TcpObject::setProperty(const QString &name, const QString &value)
{
    m_connection->call({"SET", m_id, cp1252::encode(name), cp1252::encode(value)}, 0);
}

QString TcpObject::call(const QString &method, const QStringList &args)
{
    QList<QByteArray> request{"CAL", m_id, cp1252::encode(method)};
    // Each argument becomes its own field, in order, after the method name.
    for (const QString &arg : args)
        request.append(cp1252::encode(arg));
    return m_connection->call(request, 1).text(1);
}

} // namespace server
