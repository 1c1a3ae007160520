#pragma once
// The real transport to the reference server with what the program asks of it recorded on the
// way, and routine lines that can be made to fail without reaching the server.

#include "access/TcpFactory.h"

#include <QStringList>

namespace testsupport {

struct Recording {
    QStringList lines;   // routine lines sent through Xecute, in order
    QStringList calls;   // every method called on an object: "method arg|arg|..."
    QStringList failing; // Xecute lines that begin with one of these fail instead of being sent

    // The recorded routine lines that begin with `prefix`.
    QStringList linesStarting(const QString &prefix) const;
};

class RecordingFactory : public server::TcpFactory {
public:
    // With `defaultPortTo` set, a connection string naming the default port 1973 reaches that
    // port instead (a test server stands in for the installation's default server).
    explicit RecordingFactory(Recording &recording, quint16 defaultPortTo = 0);

    bool connect(const QString &connString) override;
    std::unique_ptr<server::ServerObject> newObject(const QString &className) override;
    std::unique_ptr<server::ServerObject> openObject(const QString &className, const QString &key) override;

private:
    Recording &m_recording;
    quint16 m_defaultPortTo;
};

} // namespace testsupport
