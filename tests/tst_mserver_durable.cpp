// The reference server's durability, tried from outside as an operator meets it: hard kills of
// its processes while sessions write, a missing, renamed or damaged file at start, a full disk,
// backup while sessions write and restore. What a session was told is written is there
// afterwards, GT.M's integrity check finds nothing, and the server never reports running on a
// database that does not open.

#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QtTest>

#include <QRandomGenerator>
#include <QTcpSocket>

#include <atomic>
#include <csignal>
#include <optional>
#include <thread>

#include <unistd.h>

using server::ServerError;
using testsupport::ReferenceServer;
using testsupport::xecute;

namespace {

// The listener and session jobs of the server in `dir`, found the way an operator would: the
// mumps processes whose environment names that folder and the server role.
QList<int> serverProcesses(const QString &dir)
{
    QList<int> pids;
    const QByteArray folder = "VELTAR_SERVER_DIR=" + dir.toUtf8();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!numeric || !environ.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> variables = environ.readAll().split('\0');
        if (variables.contains(folder) && variables.contains("VELTAR_ROLE=server"))
            pids << pid;
    }
    return pids;
}

void killHard(const QList<int> &pids)
{
    for (int pid : pids)
        ::kill(pid, SIGKILL);
}

bool listening(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(2000);
}

// Starts the server as an operator does after an incident: no demo step.
bool startPlain(ReferenceServer &server, QString *output)
{
    return server.command({QStringLiteral("start"), QStringLiteral("--port"), QString::number(server.port())}, output);
}

// The number of nodes ^DUR(tag,1..n) that hold what the writer wrote, counted from 1.
int storedRun(server::Factory &session, int tag)
{
    return xecute(session, QStringLiteral("S N=0 F  S N=N+1 I $G(^DUR(%1,N))'=$J(N,100) W N-1 Q").arg(tag)).toInt();
}

// The last node the writer's numbered series has, gaps or not.
int lastStored(server::Factory &session, int tag)
{
    return xecute(session, QStringLiteral("W +$O(^DUR(%1,\"\"),-1)").arg(tag)).toInt();
}

// Node count and total length of the demo's business globals: equal on two servers when they
// hold the same business data. The session keeps the line's variables for the next line.
QString businessDigest(server::Factory &session)
{
    xecute(session, QStringLiteral("S H=0,N=0 F G=\"^FA\",\"^PERS\",\"^PABT\",\"^PBAS\",\"^KASSA\",\"^AR\",\"^B\",\"^WZ\",\"^WZA\" "
                                   "S X=G F  S X=$Q(@X) Q:X=\"\"  S N=N+1,H=H+$L(X)+$L(@X)"));
    return xecute(session, QStringLiteral("W N,\"/\",H"));
}

// One session writing the numbered series ^DUR(tag,1), ^DUR(tag,2), ... through routine lines;
// `acked` counts the writes the server answered as done.
struct Writer {
    std::unique_ptr<server::TcpFactory> session;
    std::unique_ptr<server::ServerObject> windows;
    int tag;
    int acked = 0;
    bool cut = false; // the connection broke: no reconnecting

    Writer(const QString &connString, int seriesTag)
        : session(testsupport::connectedSession(connString))
        , tag(seriesTag)
    {
        session->setReadTimeout(std::chrono::seconds(30));
        windows = session->newObject(QStringLiteral("VT.Windows"));
        windows->call(QStringLiteral("Xecute"), {QStringLiteral("S ^STAND($J)=\"01\"")});
    }
    // Writes the next node; the error when the server did not answer it as done.
    std::optional<ServerError> writeNext()
    {
        if (cut)
            return ServerError(server::ConnectionLost, QStringLiteral("cut"));
        try {
            windows->call(QStringLiteral("Xecute"), {QStringLiteral("S ^DUR(%1,%2)=$J(%2,100)").arg(tag).arg(acked + 1)});
        } catch (const ServerError &e) {
            cut = e.number() >= server::NotConnected && e.number() <= server::ProtocolViolation;
            return e;
        }
        ++acked;
        return std::nullopt;
    }
    // A journal selection of the demo receipts, kept as scratch data of the session.
    void selectJournal()
    {
        auto wz = session->newObject(QStringLiteral("VT.WazugJour"));
        wz->call(QStringLiteral("getliste"), {"1", "0", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "", "40", "0"});
        // the article search keeps its cursor in the session's scratch data
        testsupport::xecute(*session, QStringLiteral("S FIRMA=1 D GETARF^VTCLSU(\"\",\"\",\"\",\"\",\"\",\"\",\"\")"));
    }
};

// A private mount namespace with a small tmpfs over the server's folder, alive while this object
// lives; the server's commands run inside it. Stops the server before the namespace goes.
class SmallDisk {
public:
    SmallDisk(ReferenceServer &server, int megabytes)
        : m_server(server)
    {
        m_holder.setProcessChannelMode(QProcess::MergedChannels);
        m_holder.start(QStringLiteral("unshare"),
                       {"-m", "--propagation", "private", "sh", "-c",
                        QStringLiteral("mount -t tmpfs -o size=%1m tmpfs \"$0\" && echo mounted && exec sleep 100000").arg(megabytes),
                        server.dir()});
        QDeadlineTimer deadline(10000);
        while (!ready() && m_holder.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            m_holder.waitForReadyRead(100);
            m_said += QString::fromUtf8(m_holder.readAll());
        }
        if (ready())
            server.setLauncher({"nsenter", "-t", QString::number(m_holder.processId()), "-m", "--"});
    }
    ~SmallDisk()
    {
        m_server.stop();
        m_holder.kill();
        m_holder.waitForFinished();
    }
    bool ready() const { return m_said.contains(QLatin1String("mounted")); }
    QString said() const { return m_said; }
    // Runs a shell line inside the namespace; what it printed.
    QString run(const QString &line) const
    {
        QProcess shell;
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("nsenter"),
                    {"-t", QString::number(m_holder.processId()), "-m", "--", "sh", "-c", line, m_server.dir()});
        shell.waitForFinished(60000);
        return QString::fromUtf8(shell.readAll());
    }

private:
    ReferenceServer &m_server;
    QProcess m_holder;
    QString m_said;
};

} // namespace

class TstMserverDurable : public QObject {
    Q_OBJECT

    // Starts a demo server and writes a marker the later checks look for.
    void startWithMarker(ReferenceServer &server)
    {
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        auto s = testsupport::connectedSession(server.connString());
        QCOMPARE(xecute(*s, QStringLiteral("S ^DUR(0,1)=\"Marke\" W ^DUR(0,1)")), QStringLiteral("Marke"));
    }
    static QString marker(const ReferenceServer &server)
    {
        auto s = testsupport::connectedSession(server.connString());
        return s->isConnected() ? xecute(*s, QStringLiteral("W $G(^DUR(0,1))")) : QString();
    }
    static void checkClean(ReferenceServer &server)
    {
        QString report;
        QVERIFY2(server.command({QStringLiteral("check")}, &report), qPrintable(report));
        QVERIFY2(!report.contains(QLatin1String("-E-")), qPrintable(report));
    }
    void killRound(ReferenceServer &server, int round);

private slots:
    void hardKillsWhileWriting();
    void deadSessionLeavesNothingBehind();
    void faultyFilesAtStart_data();
    void faultyFilesAtStart();
    void freshFolderNeedsTheDemoStep();
    void fullDiskAndBack();
    void backupWhileWritingAndRestore();
};

// Sessions write; at a random moment every process of the server is killed with SIGKILL (what
// an out-of-memory kill does to all of them); start recovers, the check is clean, every
// acknowledged write is there, and the killed sessions left nothing behind.
void TstMserverDurable::killRound(ReferenceServer &server, int round)
{
    std::vector<std::unique_ptr<Writer>> writers;
    for (int k = 1; k <= 3; ++k)
        writers.push_back(std::make_unique<Writer>(server.connString(), round * 10 + k));
    const QList<int> processes = serverProcesses(server.dir());
    QVERIFY(processes.size() >= 4);
    for (int pid : processes) // what GT.M writes into the current folder lands in the server's
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget(), server.dir());

    const int delayMs = QRandomGenerator::global()->bounded(300, 900);
    std::thread killer([&] {
        QThread::msleep(delayMs);
        // until none is left: a session the listener started meanwhile goes too
        for (QList<int> left = serverProcesses(server.dir()); !left.isEmpty(); left = serverProcesses(server.dir()))
            killHard(left);
    });
    int cut = 0;
    for (int step = 1; cut < 3 && step < 100000; ++step) {
        cut = 0;
        for (auto &w : writers)
            cut += w->writeNext() ? 1 : 0;
        if (step % 25 == 0 && cut == 0)
            writers.front()->selectJournal();
    }
    killer.join();
    QCOMPARE(cut, 3);

    QString said;
    QVERIFY2(startPlain(server, &said), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("recovered")), qPrintable(said));
    checkClean(server);
    auto reader = testsupport::connectedSession(server.connString());
    for (const auto &w : writers) {
        QVERIFY(w->acked > 0);
        QVERIFY2(storedRun(*reader, w->tag) >= w->acked,
                 qPrintable(QStringLiteral("series %1: %2 acknowledged, %3 stored").arg(w->tag).arg(w->acked).arg(storedRun(*reader, w->tag))));
        const QString job = w->session->jobNumber();
        QCOMPARE(xecute(*reader, QStringLiteral("W $D(^VTMP(%1))+$D(^VTJOB(%1))+$D(^STAND(%1))").arg(job)), QStringLiteral("0"));
        QVERIFY(!QFile::exists(QStringLiteral("/dev/shm/veltar-%1.out").arg(job)));
    }
}

void TstMserverDurable::hardKillsWhileWriting()
{
    ReferenceServer server;
    QString error;
    QVERIFY2(server.start(&error), qPrintable(error));
    for (int round = 1; round <= 2; ++round) { // GT.M may wait a minute in a recovery (docs/server.md)
        killRound(server, round);
        if (QTest::currentTestFailed())
            return;
    }
}

// One session is killed while the server goes on: the next start (the server already runs)
// removes its registration, scratch data, location and capture file; the others serve on.
void TstMserverDurable::deadSessionLeavesNothingBehind()
{
    ReferenceServer server;
    QString said;
    QVERIFY2(server.start(&said), qPrintable(said));
    auto witness = testsupport::connectedSession(server.connString());
    Writer doomed(server.connString(), 1);
    QVERIFY(!doomed.writeNext());
    doomed.selectJournal();
    const QString job = doomed.session->jobNumber();
    const QString left = QStringLiteral("W $D(^VTMP(%1))>0,$D(^VTJOB(%1))>0,$D(^STAND(%1))>0").arg(job);
    QCOMPARE(xecute(*witness, left), QStringLiteral("111"));
    QVERIFY(QFile::exists(QStringLiteral("/dev/shm/veltar-%1.out").arg(job)));

    killHard({job.toInt()});
    QTRY_VERIFY(!QFileInfo::exists(QStringLiteral("/proc/") + job));
    QVERIFY2(startPlain(server, &said), qPrintable(said));
    QVERIFY2(said.contains(QLatin1String("already running")), qPrintable(said));
    QCOMPARE(xecute(*witness, left), QStringLiteral("000"));
    QVERIFY(!QFile::exists(QStringLiteral("/dev/shm/veltar-%1.out").arg(job)));
    QCOMPARE(xecute(*witness, QStringLiteral("W $G(^DUR(1,1))")), QStringLiteral("%1").arg(1, 100));
}

void TstMserverDurable::faultyFilesAtStart_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("startOptions");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("says");
    QTest::newRow("global directory missing") << "gld" << QStringList{} << true << "global directory";
    QTest::newRow("database renamed") << "renamed" << QStringList{} << false << "VELTAR.dat is missing";
    QTest::newRow("database renamed, demo asked for") << "renamed" << QStringList{"--demo"} << false << "VELTAR.dat is missing";
    QTest::newRow("database damaged") << "damaged" << QStringList{} << false << "%GTM-E-";
}

// A server that ran and was stopped meets a fault at its next start: a missing global directory
// is made again around the existing database; a missing database is never replaced by a new one;
// a database that does not open stops start with GT.M's message and nothing listens.
void TstMserverDurable::faultyFilesAtStart()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, startOptions);
    QFETCH(bool, starts);
    QFETCH(QString, says);
    ReferenceServer server;
    startWithMarker(server);
    server.stop();
    const QString dat = server.dir() + QStringLiteral("/VELTAR.dat");
    if (fault == QLatin1String("gld")) {
        QVERIFY(QFile::remove(server.dir() + QStringLiteral("/VELTAR.gld")));
    } else if (fault == QLatin1String("renamed")) {
        QVERIFY(QFile::rename(dat, dat + QStringLiteral(".moved")));
    } else {
        QFile file(dat);
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.write(QByteArray(8192, 'x'));
    }

    QString said;
    const bool started = server.command(QStringList{QStringLiteral("start"), QStringLiteral("--port"),
                                                    QString::number(server.port())} + startOptions, &said);
    QCOMPARE(started, starts);
    QVERIFY2(said.contains(says), qPrintable(said));
    if (starts) {
        QCOMPARE(marker(server), QStringLiteral("Marke"));
        checkClean(server);
        return;
    }
    QVERIFY(!listening(server.port()));
    QVERIFY(!server.command({QStringLiteral("status")}, &said));
    if (fault == QLatin1String("renamed")) {
        QVERIFY2(said.contains(QLatin1String("not running")), qPrintable(said));
        QVERIFY(!QFile::exists(dat));
        // the file put back, the server starts on it with nothing lost
        QVERIFY(QFile::rename(dat + QStringLiteral(".moved"), dat));
        QVERIFY2(startPlain(server, &said), qPrintable(said));
        QCOMPARE(marker(server), QStringLiteral("Marke"));
    }
}

// A folder that never held a server gets no database from a plain start: the demo database
// is an explicit step.
void TstMserverDurable::freshFolderNeedsTheDemoStep()
{
    ReferenceServer server;
    QString said;
    QVERIFY(!startPlain(server, &said));
    QVERIFY2(said.contains(QLatin1String("veltar-server create")), qPrintable(said));
    QVERIFY(!QFile::exists(server.dir() + QStringLiteral("/VELTAR.dat")));
    QVERIFY2(server.start(&said), qPrintable(said));
    QCOMPARE(marker(server), QString());
    auto s = testsupport::connectedSession(server.connString());
    QCOMPARE(xecute(*s, QStringLiteral("W $P(^FA(1),\"`\")")), QStringLiteral("Veltar Handels GmbH"));
}

// The disk runs full while sessions are held: a write answers GT.M's clear error at once (no
// hang, no read timeout), reads and new connections are served, the server log says why; when
// space comes back writing goes on, and after a restart every acknowledged write is there.
void TstMserverDurable::fullDiskAndBack()
{
    if (::geteuid() != 0)
        QSKIP("a small disk of its own needs a private mount namespace, and that needs root");
    ReferenceServer server;
    SmallDisk disk(server, 300);
    QVERIFY2(disk.ready(), qPrintable(QStringLiteral("no private tmpfs: ") + disk.said()));
    QString said;
    QVERIFY2(server.start(&said), qPrintable(said));
    Writer writer(server.connString(), 1);
    auto reader = testsupport::connectedSession(server.connString());
    for (int i = 0; i < 50; ++i)
        QVERIFY(!writer.writeNext());

    disk.run(QStringLiteral("fallocate -l $(df -B1 --output=avail \"$0\" | tail -n 1) \"$0/filler\"; "
                            "cat /dev/zero >\"$0/filler2\" 2>/dev/null; true"));
    QCOMPARE(disk.run(QStringLiteral("df -B1 --output=avail \"$0\" | tail -n 1")).trimmed(), QStringLiteral("0"));
    std::optional<ServerError> refused;
    for (int i = 0; i < 5000 && !refused; ++i)
        refused = writer.writeNext();
    QVERIFY2(refused, "the server went on acknowledging writes on a full disk");
    QVERIFY2(refused->number() < server::NotConnected || refused->number() > server::ProtocolViolation,
             qPrintable(refused->description())); // the server's answer, not a read timeout
    QVERIFY2(refused->description().contains(QLatin1String("No space left on device")), qPrintable(refused->description()));
    const int ackedBeforeFull = writer.acked;
    QVERIFY(writer.writeNext()); // still refused, still answered

    QCOMPARE(xecute(*reader, QStringLiteral("W $P(^FA(1),\"`\")")), QStringLiteral("Veltar Handels GmbH"));
    auto wz = reader->newObject(QStringLiteral("VT.WazugJour"));
    const QString handle = wz->call(QStringLiteral("getliste"),
                                    {"1", "0", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")), "", "40", "0"});
    QVERIFY(!testsupport::queryRows(*reader, QStringLiteral("VT.XW"), QStringLiteral("Liste"), {handle}, 1).isEmpty());
    auto newcomer = testsupport::connectedSession(server.connString());
    QVERIFY(newcomer->isConnected());
    QVERIFY(lastStored(*newcomer, 1) >= ackedBeforeFull);
    QVERIFY2(disk.run(QStringLiteral("cat \"$0/server.log\"")).contains(QLatin1String("No space left on device")),
             "the server log does not say why");

    disk.run(QStringLiteral("rm -f \"$0/filler\" \"$0/filler2\""));
    writer.acked = lastStored(*reader, 1); // a refused write may still have landed: go on behind it
    for (int i = 0; i < 50; ++i)
        QVERIFY(!writer.writeNext());
    QVERIFY2(server.command({QStringLiteral("stop")}, &said), qPrintable(said));
    QVERIFY2(startPlain(server, &said), qPrintable(said));
    checkClean(server);
    auto after = testsupport::connectedSession(server.connString());
    QVERIFY(storedRun(*after, 1) >= writer.acked);
}

// A backup taken while a session writes holds one consistent state: every write acknowledged
// before it began and no gap. Restored into a new folder, it serves the same business data;
// restored in place, it replaces the database and keeps the replaced one aside.
void TstMserverDurable::backupWhileWritingAndRestore()
{
    ReferenceServer source;
    QString said;
    QVERIFY2(source.start(&said), qPrintable(said));
    std::atomic<int> acked{0};
    std::atomic<bool> enough{false};
    std::thread writing([&] {
        Writer writer(source.connString(), 1);
        while (!enough && !writer.writeNext())
            acked = writer.acked;
    });
    QTRY_VERIFY(acked >= 50);
    QTemporaryDir backup;
    const int ackedBefore = acked;
    const bool backedUp = source.command({QStringLiteral("backup"), backup.path()}, &said);
    QThread::msleep(200);
    enough = true;
    writing.join();
    QVERIFY2(backedUp, qPrintable(said));
    QVERIFY(!source.command({QStringLiteral("backup"), backup.path()}, &said)); // never over a backup

    ReferenceServer restored;
    QVERIFY2(restored.command({QStringLiteral("restore"), backup.path()}, &said), qPrintable(said));
    QVERIFY2(restored.start(&said), qPrintable(said));
    checkClean(restored);
    auto original = testsupport::connectedSession(source.connString());
    auto copy = testsupport::connectedSession(restored.connString());
    const int inBackup = storedRun(*copy, 1);
    QVERIFY2(inBackup >= ackedBefore, qPrintable(QStringLiteral("%1 < %2").arg(inBackup).arg(ackedBefore)));
    QCOMPARE(lastStored(*copy, 1), inBackup);
    QVERIFY(inBackup <= acked);
    QCOMPARE(businessDigest(*copy), businessDigest(*original));

    original.reset();
    source.stop();
    QVERIFY2(source.command({QStringLiteral("restore"), backup.path()}, &said), qPrintable(said));
    const QStringList aside = QDir(source.dir()).entryList({QStringLiteral("replaced-*")}, QDir::Dirs);
    QCOMPARE(aside.size(), 1);
    QVERIFY(QFile::exists(source.dir() + QLatin1Char('/') + aside.front() + QStringLiteral("/VELTAR.dat")));
    QVERIFY2(startPlain(source, &said), qPrintable(said));
    auto back = testsupport::connectedSession(source.connString());
    QCOMPARE(lastStored(*back, 1), inBackup);
}

QTEST_GUILESS_MAIN(TstMserverDurable)
#include "tst_mserver_durable.moc"
