#pragma once
// The connection string names the database server and the namespace:
// "cn_iptcp:" HOST "[" PORT "]:" NAMESPACE, e.g. "cn_iptcp:127.0.0.1[1973]:VELTAR".

#include <QString>

#include <optional>

namespace server {

struct ServerAddress {
    QString host;
    quint16 port = 0;
    QString nameSpace;
};

// Nothing for a string of any other form.
std::optional<ServerAddress> parseConnString(const QString &connString);

} // namespace server
