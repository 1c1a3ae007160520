// The program when things around it fail: the server stopping in the middle of a journal, a
// server that cannot be reached at start, peers that fall silent or answer garbage, a settings
// file that is missing, corrupt or cannot be written, and a log folder without write permission.
// Each case ends with the program still usable and the failure shown with the common error
// report (or, for the settings and the log, with the program going on as if nothing was stored).

#include "access/DbCall.h"
#include "access/Global.h"
#include "access/Session.h"
#include "access/TcpFactory.h"
#include "access/Wire.h"
#include "app/FMStart.h"
#include "login/LoginStore.h"
#include "login/UserLogin.h"
#include "placement/Placement.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/AnsweredBoxes.h"
#include "support/LoopbackPort.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedPeer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace cacheapi;
using testsupport::ScriptedPeer;

Q_DECLARE_METATYPE(ScriptedPeer::Reply)

namespace {

const QString kPlacementApp = QStringLiteral("RazodorOD");
const QString kLoginApp = QStringLiteral("Cache Login");
const QString kReportTitle = QStringLiteral("Caché Zugriffsfehler");

// A result set that runs `afterFirstRow` once, right after it has handed out its first row.
class InterruptedRows : public server::ResultSet {
public:
    InterruptedRows(std::unique_ptr<server::ResultSet> rows, std::function<void()> afterFirstRow)
        : m_rows(std::move(rows)), m_afterFirstRow(std::move(afterFirstRow))
    {
    }
    void execute(const QStringList &args) override { m_rows->execute(args); }
    bool next() override
    {
        const bool more = m_rows->next();
        if (more && m_afterFirstRow)
            std::exchange(m_afterFirstRow, nullptr)();
        return more;
    }
    QString columnValue(int column) const override { return m_rows->columnValue(column); }
    void close() override { m_rows->close(); }

private:
    std::unique_ptr<server::ResultSet> m_rows;
    std::function<void()> m_afterFirstRow;
};

// The real transport whose next result set is interrupted after its first row.
class InterruptingFactory : public server::TcpFactory {
public:
    explicit InterruptingFactory(std::function<void()> &interruption) : m_interruption(interruption) {}
    std::unique_ptr<server::ResultSet> resultSet(const QString &className, const QString &query) override
    {
        return std::make_unique<InterruptedRows>(server::TcpFactory::resultSet(className, query),
                                                 std::exchange(m_interruption, nullptr));
    }

private:
    std::function<void()> &m_interruption;
};

template <typename Control>
Control &control(const char *name)
{
    return testsupport::child<Control>(FMStart::instance(), QLatin1String(name));
}

// Presses "Suchen" and waits until the query it armed has run.
void search()
{
    auto &timer = control<QTimer>("Timer1");
    control<QPushButton>("BUSuch").click();
    QTRY_VERIFY(!timer.isActive());
}

// Settings kept under `folder` from now on (QSettings caches the user's folder, so the
// environment alone would not move it).
void settingsIn(const QString &folder)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
}

// A folder below a regular file: no one can create it or anything in it, not even root, who may
// write into any folder whatever its permissions say.
QString uncreatableFolder(const QTemporaryDir &dir)
{
    QFile blocker(dir.filePath(QStringLiteral("file")));
    if (!blocker.open(QIODevice::WriteOnly))
        qWarning("cannot create %s", qPrintable(blocker.fileName()));
    return blocker.fileName() + QStringLiteral("/folder");
}

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    QList<prompt::Message> m_boxes;
    QStringList m_events;
    QTemporaryDir m_settings;

    void expectOneReport(int error);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void serverStoppedInTheMiddleOfAJournal();
    void unreachableAtStartThroughTheRealTransport();
    void serverComesBackWhileTheProgramKeepsTrying();
    void peerFault_data();
    void peerFault();
    void settingsFile_data();
    void settingsFile();
    void unwritableSettingsLoseNothingSilently();
    void logFolderWithoutWritePermission();
};

void TestFaults::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // More receipts than one batch of rows holds, so that a journal is fetched in several parts.
    QVERIFY2(m_server.generate(400, QStringLiteral("1"), QStringLiteral("0"), 1, &error), qPrintable(error));
}

void TestFaults::init()
{
    settingsIn(m_settings.path());
    QFile::remove(settings::fileName(kPlacementApp));
    QFile::remove(settings::fileName(kLoginApp));
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    m_events.clear();
    testsupport::answerBoxesWithOk(m_boxes);
}

void TestFaults::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

void TestFaults::expectOneReport(int error)
{
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, kReportTitle);
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("Fehler: %1").arg(error)), qPrintable(m_boxes[0].text));
}

void TestFaults::serverStoppedInTheMiddleOfAJournal()
{
    std::function<void()> interruption;
    installSessionHooks();
    hooks().wait = [](int) {};
    hooks().makeFactory = [&] { return std::make_unique<InterruptingFactory>(interruption); };
    global::connection().ServerRecord = QStringLiteral("1 0 ADM geheim 127.0.0.1 %1 VELTAR").arg(m_server.port());
    FMStart &window = FMStart::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto &list = *control<QTableView>("List1").model();
    search();
    const int whole = list.rowCount();
    QVERIFY2(whole > 100, qPrintable(QString::number(whole)));

    // The first batch has arrived when the server goes away; the rest can never come.
    interruption = [this] { m_server.stop(); };
    search();
    QVERIFY(!interruption);
    // Lost in the middle of the stream, or found gone at the next request of the result set.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("Fehler: %1").arg(server::ConnectionLost))
                 || m_boxes[0].text.contains(QStringLiteral("Fehler: %1").arg(server::NotConnected)),
             qPrintable(m_boxes[0].text));
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: FMStart.Timer1_Timer Warenzugangsprotokoll.")),
             qPrintable(m_boxes[0].text));
    QCOMPARE(list.rowCount(), 0); // a journal cut short is never shown as if it were whole
    for (const char *name : {"BUSuch", "BUDruck", "BUClose"})
        QVERIFY2(control<QPushButton>(name).isEnabled(), name);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(global::session().BusyCount <= 0);
    QVERIFY(!global::session().Factory->isConnected());

    // Once the server is back, the next "Suchen" connects anew and shows the whole journal.
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    search();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(list.rowCount(), whole);
}

void TestFaults::unreachableAtStartThroughTheRealTransport()
{
    const quint16 closed = testsupport::freeLoopbackPort();
    global::connection().ConnString = QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(closed);
    auto &h = hooks();
    h.wait = [this](int hundredths) { m_events << QStringLiteral("wait %1").arg(hundredths); };
    h.showServerList = [this] { m_events << QStringLiteral("server list"); };
    h.hideServerList = [this] { m_events << QStringLiteral("hide server list"); };
    h.loginExit = [this] { m_events << QStringLiteral("login exit"); };
    bool failed = false;
    dbcall(RoutineLine("W 1"), failed);
    QCOMPARE(m_events, (QStringList{"wait 1000", "wait 1000", "server list", "wait 1000", "wait 1000",
                                    "hide server list", "login exit"}));
    QCOMPARE(m_boxes.size(), 3);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Server nach 3 Versuchen nicht erreichbar!\r\nBitte Kontrollieren Sie die "
                                             "Verbindungsdaten"));
    QVERIFY(m_boxes[1].text.startsWith(QStringLiteral("Der Server ist nicht erreichbar!")));
    QCOMPARE(m_boxes[2].title, kReportTitle); // the line itself then fails: not connected
    QVERIFY(failed);
    QVERIFY(!global::session().Factory->isConnected());
    QVERIFY(global::session().BusyCount <= 0);
}

void TestFaults::serverComesBackWhileTheProgramKeepsTrying()
{
    m_server.stop();
    int waits = 0;
    hooks().wait = [&](int) {
        if (++waits == 4) {
            QString error;
            QVERIFY2(m_server.start(&error), qPrintable(error));
        }
    };
    Verbinden(true);
    QCOMPARE(waits, 4);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(global::session().Factory->isConnected());
    bool failed = false;
    QCOMPARE(dbcall(RoutineLine("W FIRMA,\"/\",FIL,\"/\",PERSONAL"), failed), QStringLiteral("1/0/ADM"));
    QVERIFY(!failed);
}

void TestFaults::peerFault_data()
{
    QTest::addColumn<ScriptedPeer::Reply>("reply");
    QTest::addColumn<int>("error");
    const QByteArray answer = server::wire::frame({"OK", "1"});
    QTest::newRow("accepts and never answers") << ScriptedPeer::Reply{} << int(server::AnswerTimeout);
    QTest::newRow("announces more than it sends") << ScriptedPeer::Reply{"99999999OK"} << int(server::AnswerTimeout);
    QTest::newRow("garbage") << ScriptedPeer::Reply{"HTTP/1.1 400 Bad Request\r\n\r\n"} << int(server::ProtocolViolation);
    QTest::newRow("binary noise") << ScriptedPeer::Reply{QByteArray("\x00\xff\x01\xfe\r\n\x00\x00", 8)}
                                  << int(server::ProtocolViolation);
    QTest::newRow("empty frame") << ScriptedPeer::Reply{"00000000"} << int(server::ProtocolViolation);
    QTest::newRow("answer cut short, then closed") << ScriptedPeer::Reply{answer.left(10), true}
                                                   << int(server::ConnectionLost);
    QTest::newRow("closed without an answer") << ScriptedPeer::Reply{{}, true} << int(server::ConnectionLost);
}

// The peer opens the namespace, then fails the first request of the session's set-up.
void TestFaults::peerFault()
{
    QFETCH(ScriptedPeer::Reply, reply);
    QFETCH(int, error);
    QList<ScriptedPeer::Reply> script{{server::wire::frame({"OK", "40312"})}};
    if (!reply.bytes.isEmpty() || reply.closeAfter)
        script << reply;
    ScriptedPeer peer(script);
    global::connection().ConnString = peer.connString();
    // The read limit of the session's transport, shortened: the real one is two minutes.
    hooks().makeFactory = [] {
        auto factory = std::make_unique<server::TcpFactory>();
        factory->setReadTimeout(std::chrono::milliseconds(300));
        return factory;
    };
    bool failed = false;
    QCOMPARE(dbcall(RoutineLine("W 1"), failed), QStringLiteral(" "));
    QVERIFY(failed);
    expectOneReport(error);
    QVERIFY(!global::session().Factory->isConnected());
    QVERIFY(global::session().BusyCount <= 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestFaults::settingsFile_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QRect>("frame");        // where the window is afterwards
    const QRect unchanged(100, 100, 300, 200);
    const QRect smallest(0, 0, 120, 80); // a frame without a size: the window's smallest size
    QTest::newRow("missing") << QByteArray() << unchanged;
    QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe[\x01=\x00\n\x80\x81", 10) << unchanged;
    QTest::newRow("broken sections") << QByteArray("[Login\nFirma\n=\n]]]\n[Windowpos]\nFMTest=a|b|c\n") << smallest;
    QTest::newRow("values of the wrong form") << QByteArray("[Login]\nPort=@Variant(\\0)\n[Windowpos]\nFMTest=|||\n")
                                              << smallest;
    QTest::newRow("frame beyond every number")
        << QByteArray("[Windowpos]\nFMTest=99999999999999999999999|-99999999999999999999999|3000|3000\n") << unchanged;
}

// A missing or corrupt file: the defaults count, nothing crashes, and what is stored afterwards is
// there to read back.
void TestFaults::settingsFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QRect, frame);
    for (const QString &app : {kPlacementApp, kLoginApp}) {
        if (content.isEmpty())
            continue;
        QFile file(settings::fileName(app));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    global::Connection record;
    storedStandardLesen(record);
    QCOMPARE(record.Firma, QStringLiteral("1"));
    QCOMPARE(record.Filiale, QStringLiteral("0"));
    QCOMPARE(record.ServerIP, defaultServerAddress());
    QWidget window;
    window.setMinimumSize(120, 80);
    window.setGeometry(100, 100, 300, 200);
    Module1::FensterPosLaden(window, QStringLiteral("FMTest"));
    QCOMPARE(window.geometry(), frame);

    storeLogin(QStringLiteral("Firma"), QStringLiteral("7"));
    Module1::FensterPosSpeichern(window, QStringLiteral("FMTest"));
    QCOMPARE(storedLogin(QStringLiteral("Firma")), QStringLiteral("7"));
    QVERIFY(!settings::read(kPlacementApp, QStringLiteral("Windowpos"), QStringLiteral("FMTest")).isEmpty());
}

void TestFaults::unwritableSettingsLoseNothingSilently()
{
    QTemporaryDir dir;
    settingsIn(uncreatableFolder(dir));
    testsupport::ProgramLog log;

    global::Connection record;
    storedStandardLesen(record);
    QCOMPARE(record.Port, QStringLiteral("1973"));
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    QVERIFY(!Module1::FensterPosLaden(window, QStringLiteral("FMTest")));
    storeLogin(QStringLiteral("Firma"), QStringLiteral("7"));
    Module1::FensterPosSpeichern(window, QStringLiteral("FMTest"));

    // The values could not be kept; the log says so for each of them.
    QCOMPARE(storedLogin(QStringLiteral("Firma"), QStringLiteral("1")), QStringLiteral("1"));
    const QStringList entries = log.entries();
    QCOMPARE(entries.filter(QStringLiteral("Einstellung nicht gespeichert")).size(), 2);
    QVERIFY2(entries.join('\n').contains(QStringLiteral("Login/Firma")), qPrintable(entries.join('\n')));
    QVERIFY2(entries.join('\n').contains(QStringLiteral("Windowpos/FMTest")), qPrintable(entries.join('\n')));

    // The login goes on with the values it has.
    bool failed = false;
    QCOMPARE(dbcall(RoutineLine("W 1"), failed), QStringLiteral("1"));
    QVERIFY(!failed);
}

void TestFaults::logFolderWithoutWritePermission()
{
    QTemporaryDir dir;
    testsupport::ProgramLog log;
    const QString folder = uncreatableFolder(dir);
    qputenv("TEMP", folder.toLocal8Bit());
    bool failed = false;
    QCOMPARE(dbcall(RoutineLine("W 6*7"), failed), QStringLiteral("42"));
    QVERIFY(!failed);
    QCOMPARE(dbcall(RoutineLine("W 1/0"), failed), QStringLiteral(" "));
    QVERIFY(failed);
    expectOneReport(150373210);
    QVERIFY(log.lines().isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
