#pragma once
// A raw connection to the reference server that speaks the frames of docs/protocol.md byte for
// byte, for what the client library never sends and for checking answers frame by frame.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTcpSocket>

#include <optional>

namespace testsupport {

// One frame of the wire protocol built from fields.
QByteArray frame(const QList<QByteArray> &fields);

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
