#pragma once
// A raw connection to the reference server that speaks bytes, for what the client library never
// sends: malformed frames, frames cut short, clients that vanish, and for reading answers frame by
// frame. Valid frames come from server::wire::frame; the jobs behind the connections are
// watched with Processes.h.

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <optional>

namespace testsupport {

struct RawPeer {
    QTcpSocket socket;

    explicit RawPeer(quint16 port);
    void send(const QByteArray &bytes);
    // Everything the server sends until it closes the connection or falls silent for `quietMs`.
    QByteArray drain(int quietMs = 1500);
    // The fields of the next answer frame; nothing when none arrives whole within `ms`.
    std::optional<QList<QByteArray>> answer(int ms = 5000);
    // Opens the namespace and returns the session's job number.
    QString connect();
    bool closedByServer(int ms = 5000);

private:
    bool waitFor(qsizetype bytes, int ms);
};

} // namespace testsupport
