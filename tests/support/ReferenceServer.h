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

    // Starts the listener, first creating the database with the demo data when the folder has
    // none yet; `options` are further options of start (such as --no-journal).
    bool start(QString *error = nullptr, const QStringList &options = {});
    void stop();
    // Adds count goods receipts for a company and branch over the last days.
    bool generate(int count, const QString &firma, const QString &fil, int days, QString *error = nullptr);
    // Runs a command of the server script on this folder ({"check"}, {"backup", dir}, a plain
    // {"start"}, ...); `output` gets what it printed on both streams. True when it exited with 0.
    bool command(const QStringList &arguments, QString *output = nullptr);
    // Runs every later command through this prefix (nsenter into a mount namespace, say).
    void setLauncher(const QStringList &prefix) { m_launcher = prefix; }

    quint16 port() const { return m_port; }
    QString dir() const { return m_dir.path(); }
    QString connString() const;

private:
    bool run(const QStringList &arguments, int timeoutMs, QString *output);

    QTemporaryDir m_dir;
    quint16 m_port;
    QStringList m_launcher;
    bool m_startTried = false;
};

} // namespace testsupport
