/*
 * Parses the connection string with one anchored regular expression into host, port and namespace,
 * and gives nothing for any other form.
 */
#include "ConnString.h"

#include <QRegularExpression>

namespace server {

std::optional<ServerAddress> parseConnString(const QString &connString)
{
    static const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral(R"(cn_iptcp:([A-Za-z0-9.-]+)\[([0-9]{1,5})\]:([A-Za-z0-9]+))")));
    const QRegularExpressionMatch match = form.match(connString);
    if (!match.hasMatch())
        return std::nullopt;
    const uint port = match.captured(2).toUInt();
    // Five digits allow up to 99999, so the ports 0 and above 65535, such as "[70000]", are
    // refused here.
    if (port == 0 || port > 65535)
        return std::nullopt;
    return ServerAddress{match.captured(1), quint16(port), match.captured(3)};
}

} // namespace server
