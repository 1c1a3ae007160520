#include "ReferenceServer.h"

#include "LoopbackPort.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

namespace {

const QString kScript = QStringLiteral(VELTAR_SOURCE_DIR "/mserver/veltar-server");
constexpr int kStartTimeoutMs = 180 * 1000;
constexpr int kStopTimeoutMs = 60 * 1000;
constexpr int kGenerateTimeoutMs = 30 * 60 * 1000;

void report(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

ReferenceServer::ReferenceServer()
    : m_port(freeLoopbackPort())
{
}

ReferenceServer::~ReferenceServer()
{
    stop();
}

bool ReferenceServer::start(QString *error)
{
    if (!m_dir.isValid()) {
        report(error, QStringLiteral("no temporary folder: %1").arg(m_dir.errorString()));
        return false;
    }
    m_startTried = true;
    return run({QStringLiteral("start"), QStringLiteral("--dir"), dir(), QStringLiteral("--host"),
                QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(m_port)},
               kStartTimeoutMs, error);
}

void ReferenceServer::stop()
{
    if (m_startTried)
        run({QStringLiteral("stop"), QStringLiteral("--dir"), dir()}, kStopTimeoutMs, nullptr);
    m_startTried = false;
}

bool ReferenceServer::generate(int count, const QString &firma, const QString &fil, int days, QString *error)
{
    return run({QStringLiteral("gen"), QStringLiteral("--dir"), dir(), QStringLiteral("--count"),
                QString::number(count), QStringLiteral("--firma"), firma, QStringLiteral("--fil"), fil,
                QStringLiteral("--days"), QString::number(days)},
               kGenerateTimeoutMs, error);
}

QString ReferenceServer::connString() const
{
    return QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(m_port);
}

bool ReferenceServer::run(const QStringList &arguments, int timeoutMs, QString *error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A listener whose test ended without stopping it (a crash) ends by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTAR_OWNER_PID"), QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    process.start(kScript, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    report(error, QStringLiteral("veltar-server %1 failed (%2): %3")
                      .arg(arguments.join(QLatin1Char(' ')),
                           finished ? QString::number(process.exitCode()) : process.errorString(),
                           QString::fromUtf8(process.readAll())));
    return false;
}

} // namespace testsupport
