#pragma once
// The reference database server (mserver/veltar-server) in a temporary folder on a free
// loopback port, for integration tests and benchmarks.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

class ReferenceServer {
public:
    ReferenceServer();
    ~ReferenceServer();
    ReferenceServer(const ReferenceServer &) = delete;
    ReferenceServer &operator=(const ReferenceServer &) = delete;

    // Creates the database with the demo data and starts the listener.
    bool start(QString *error = nullptr);
    void stop();
    // Adds count goods receipts for a company and branch over the last days.
    bool generate(int count, const QString &firma, const QString &fil, int days, QString *error = nullptr);

    quint16 port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    QString connString() const;

private:
    bool run(const QStringList &arguments, int timeoutMs, QString *error) const;

    QTemporaryDir m_dir;
    quint16 m_port;
    bool m_startTried = false;
};

} // namespace testsupport
