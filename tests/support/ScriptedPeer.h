#pragma once
// A stand-in for the database server in unit tests: in its own thread it accepts one connection
// on a loopback port, records every request frame and answers each with the next scripted reply.
// When the script runs out it stays silent until the client goes away.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <optional>

class QTcpSocket;

namespace testsupport {

class ScriptedPeer : public QThread {
public:
    struct Reply {
        QByteArray bytes;         // sent as they are: a frame, part of one, or garbage
        bool closeAfter = false;  // close the connection after sending them
    };

    explicit ScriptedPeer(QList<Reply> script);
    ~ScriptedPeer() override;

    quint16 port() const { return m_port; }
    QString connString() const;
    bool accepted() const { return m_accepted; }
    // The request frames received so far, header and payload as they came.
    QList<QByteArray> requests() const;

protected:
    void run() override;

private:
    void serve(QTcpSocket &socket);
    bool readRequest(QTcpSocket &socket);
    std::optional<QByteArray> readExactly(QTcpSocket &socket, qsizetype count);
    static void answer(QTcpSocket &socket, const Reply &reply);

    const QList<Reply> m_script;
    quint16 m_port = 0;
    QSemaphore m_listening;
    std::atomic_bool m_accepted{false};
    mutable QMutex m_mutex;
    QList<QByteArray> m_requests;
};

} // namespace testsupport
