/*
 * Runs the server script as a child process for every action. start, stop, gen and other commands
 * all go through run, which adds the temporary folder, an optional launcher prefix and the owner's
 * process id, then waits with a per-command timeout. m_startTried makes stop, also called by the
 * destructor, run the stop command only after a start was attempted.
 */
#include "ReferenceServer.h"

#include "LoopbackPort.h"

#include <QCoreApplication>
#include <QProcess>

namespace testsupport {

namespace {

const QString kScript = QStringLiteral(VELTAR_SOURCE_DIR "/mserver/veltar-server");
// Limits for start and other commands, for stop, and for data generation; when one runs out the
// process is killed and the call fails.
constexpr int kCommandTimeoutMs = 180 * 1000;
constexpr int kStopTimeoutMs = 60 * 1000;
constexpr int kGenerateTimeoutMs = 30 * 60 * 1000;

} // namespace

// The port is chosen once here and then used by start and connString.
ReferenceServer::ReferenceServer()
    : m_port(freeLoopbackPort())
{
}

ReferenceServer::~ReferenceServer()
{
    stop();
}

bool ReferenceServer::start(QString *error, const QStringList &options)
{
    // Without a folder no command runs, and the error carries the folder's own error text.
    if (!m_dir.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
        return false;
    }
    // Going through command marks the start as tried even when it fails, so stop still runs the
    // script.
    return command(QStringList{QStringLiteral("start"), QStringLiteral("--demo"), QStringLiteral("--host"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(m_port)}
                       + options,
                   error);
}

void ReferenceServer::stop()
{
    if (m_startTried)
        run({QStringLiteral("stop")}, kStopTimeoutMs, nullptr);
    // Cleared so that an explicit stop followed by the destructor runs the script only once.
    m_startTried = false;
}

bool ReferenceServer::generate(int count, const QString &firma, const QString &fil, int days, QString *error)
{
    return run({QStringLiteral("gen"), QStringLiteral("--count"), QString::number(count), QStringLiteral("--firma"),
                firma, QStringLiteral("--fil"), fil, QStringLiteral("--days"), QString::number(days)},
               kGenerateTimeoutMs, error);
}

bool ReferenceServer::command(const QStringList &arguments, QString *output)
{
    if (arguments.value(0) == QLatin1String("start"))
        m_startTried = true;
    return run(arguments, kCommandTimeoutMs, output);
}

QString ReferenceServer::connString() const
{
    return QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(m_port);
}

bool ReferenceServer::run(const QStringList &arguments, int timeoutMs, QString *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A listener whose test ended without stopping it (a crash) ends by itself.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTAR_OWNER_PID"), QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    // A launcher, when set, comes first and becomes the program: with {nsenter, ...} nsenter runs
    // the script, and with none the script runs directly.
    QStringList line = m_launcher;
    line << kScript << arguments << QStringLiteral("--dir") << dir();
    process.start(line.takeFirst(), line);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished)
        process.kill();
    const QString printed = QString::fromUtf8(process.readAll());
    // Success needs all three: finished in time, no crash, and exit code 0.
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // On failure the output begins with the command, then the exit code or, after a timeout, the
    // process error text.
    if (output)
        *output = ok ? printed
                     : QStringLiteral("veltar-server %1 failed (%2): %3")
                           .arg(arguments.join(QLatin1Char(' ')),
                                finished ? QString::number(process.exitCode()) : process.errorString(), printed);
    return ok;
}

} // namespace testsupport
