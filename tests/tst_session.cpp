// The server session over a scripted server: connecting with retries and messages, the set-up
// lines of a fresh connection, the busy guard, dropping the session, the program's end.

#include "access/Global.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "shared/Prompt.h"
#include "support/ProgramState.h"
#include "support/ScriptedFactory.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace cacheapi;

// Needed so the data table can carry FailureCloses values through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(cacheapi::FailureCloses)

class TestSession : public QObject {
    Q_OBJECT

    testsupport::ScriptedServer m_server;
    QStringList m_events; // what the user and the windows saw, in order

    // Appends to m_events; every hook and box in init reports through it.
    void record(const QString &event) { m_events << event; }

private slots:
    void init();

    void unreachableServerGivesUpAfterTwoRounds();
    void keepTryingNeverAsks();
    void serverListCanRepairTheConnection();
    void setUpLinesOfAFreshSession();
    void setUpRefusesUnsafeCompany();
    void connectedSessionIsReused();
    void droppedSessionConnectsAnew();
    void busyGuardCounts();
    void guardClosesItsLevelOnce();
    void failedWorkIsReported_data();
    void failedWorkIsReported();
    void waitKeepsWindowsAlive();
    void closingObjectsIgnoresErrors();
    void endUnloadsWindowsLastFirst();
};

void TestSession::init()
{
    // The program is reset, then the scripted server is replaced by a fresh one, so every test
    // starts with no attempts, lines or scripted results.
    testsupport::resetProgram();
    m_server = {};
    m_events.clear();
    global::Connection &c = global::connection();
    global::Person &p = global::person();
    c.ConnString = QStringLiteral("cn_iptcp:127.0.0.1[1973]:VELTAR");
    c.Firma = QStringLiteral("1");
    c.Filiale = QStringLiteral("0");
    // The personal code and the location go into the set-up lines of a fresh connection.
    c.PersonalCode = QStringLiteral("M]L");
    p.Standort = QStringLiteral("01");
    p.PName = QStringLiteral("M]L|Müller");
    auto &h = hooks();
    // Every connection the program makes goes to the scripted server.
    h.makeFactory = m_server.maker();
    // Waits are recorded instead of slept; the argument is in hundredths, so "wait 1000" stands
    // for ten seconds.
    h.wait = [this](int hundredths) { record(QStringLiteral("wait %1").arg(hundredths)); };
    h.showServerList = [this] { record(QStringLiteral("server list")); };
    h.hideServerList = [this] { record(QStringLiteral("hide server list")); };
    h.loginExit = [this] { record(QStringLiteral("login exit")); };
    h.stopLockTimer = [this] { record(QStringLiteral("stop lock")); };
    // Each box is recorded with its icon number, title and text, and answered Ok.
    prompt::setResponder([this](const prompt::Message &m) {
        record(QStringLiteral("box %1|%2|%3").arg(int(m.icon)).arg(m.title, m.text));
        return prompt::Answer::Ok;
    });
}

void TestSession::unreachableServerGivesUpAfterTwoRounds()
{
    // Without keep-trying the session asks the user: after the first round the server list is
    // shown, and after the second the program gives up.
    Verbinden(false);
    const QString exclamation = QStringLiteral("box %1|Anmeldung an Caché|Server nach 3 Versuchen nicht erreichbar!\r\n"
                                               "Bitte Kontrollieren Sie die Verbindungsdaten")
                                    .arg(int(prompt::Icon::Exclamation));
    const QString critical = QStringLiteral("box %1|Anmeldung an Caché|Der Server ist nicht erreichbar!\r\nBitte "
                                            "Versuchen Sie die Anmeldung zu einem späteren Zeitpunk noch ein mal.")
                                 .arg(int(prompt::Icon::Critical));
    // Three attempts ten seconds apart, the list, three more (the first at once), then the end.
    QCOMPARE(m_events, (QStringList{"wait 1000", "wait 1000", exclamation, "server list", "wait 1000", "wait 1000",
                                    critical, "hide server list", "login exit"}));
    // Two rounds of three attempts.
    QCOMPARE(m_server.attempts, 6);
    // Giving up clears the person's name.
    QVERIFY(global::person().PName.isEmpty());
    QVERIFY(global::session().Factory && !global::session().Factory->isConnected());
    // No set-up line is sent when no connection was made.
    QVERIFY(m_server.lines.isEmpty());
}

void TestSession::keepTryingNeverAsks()
{
    // Seven failed attempts, then connectOthers lets the eighth succeed.
    m_server.connectResults = {false, false, false, false, false, false, false};
    m_server.connectOthers = true;
    Verbinden(true);
    QCOMPARE(m_server.attempts, 8);
    // Keep-trying waits before each of the seven retries and never shows a box or the server list.
    QCOMPARE(m_events, QStringList(7, QStringLiteral("wait 1000")));
    QVERIFY(global::session().Factory->isConnected());
    // The three set-up lines follow the successful attempt.
    QCOMPARE(m_server.lines.size(), 3);
}

void TestSession::serverListCanRepairTheConnection()
{
    m_server.connectResults = {false, false, false};
    m_server.connectOthers = true;
    // The list hook changes the connection string, as a user would through the server list.
    hooks().showServerList = [this] {
        record(QStringLiteral("server list"));
        global::connection().ConnString = QStringLiteral("cn_iptcp:127.0.0.2[1972]:VELTAR");
    };
    Verbinden(false);
    // The fourth attempt uses the new string and succeeds.
    QCOMPARE(m_server.attempts, 4);
    QCOMPARE(m_server.connStrings.last(), QStringLiteral("cn_iptcp:127.0.0.2[1972]:VELTAR"));
    QCOMPARE(m_events.size(), 4); // two waits, the message, the list: no wait before the fourth attempt
    QCOMPARE(m_events.last(), QStringLiteral("server list"));
}

void TestSession::setUpLinesOfAFreshSession()
{
    // The double quote is doubled inside the quoted PERSONAL value, giving "A""B" in the set-up
    // line.
    global::connection().PersonalCode = QStringLiteral("A\"B");
    m_server.connectOthers = true;
    Verbinden(false);
    // The set-up creates one VT.Windows object, sends the three lines through it and closes it.
    QCOMPARE(m_server.classes, QStringList{"VT.Windows"});
    QCOMPARE(m_server.lines, (QStringList{"S FIRMA=1,FIL=0,PERSONAL=\"A\"\"B\"", "S ^STAND($J)=\"01\"", "D ^%XTT"}));
    QCOMPARE(m_server.closed, 1);
}

void TestSession::setUpRefusesUnsafeCompany()
{
    // Company text carrying a command is refused before any line is sent.
    global::connection().Firma = QStringLiteral("1 K ^KASSA");
    m_server.connectOthers = true;
    try {
        Verbinden(false);
        QFAIL("a company that is not a number must not reach the server");
    } catch (const server::ServerError &e) {
        QCOMPARE(e.number(), int(server::UnsafeValue));
    }
    QVERIFY(m_server.lines.isEmpty());
    QVERIFY(!global::session().Factory->isConnected()); // the next operation tries again
}

void TestSession::connectedSessionIsReused()
{
    m_server.connectOthers = true;
    // A second ZugriffBeginn reuses the connection: one attempt and one set of set-up lines, but
    // each call adds a busy level.
    ZugriffBeginn(false, false);
    ZugriffBeginn(false, false);
    QCOMPARE(m_server.attempts, 1);
    QCOMPARE(m_server.lines.size(), 3);
    QCOMPARE(global::session().BusyCount, 2);
}

void TestSession::droppedSessionConnectsAnew()
{
    m_server.connectOthers = true;
    ZugriffBeginn(false, false);
    // Dropping the session sets the busy count to 0 and disconnects.
    SitzungTrennen();
    QCOMPARE(global::session().BusyCount, 0);
    QVERIFY(!global::session().Factory->isConnected());
    ZugriffBeginn(false, false);
    QCOMPARE(m_server.attempts, 2);
    QCOMPARE(m_server.lines.size(), 6);
    // The new connection sends the same three set-up lines again.
    QCOMPARE(m_server.lines.mid(3), m_server.lines.mid(0, 3));
}

void TestSession::busyGuardCounts()
{
    m_server.connectOthers = true;
    // The first argument sets the wait cursor.
    ZugriffBeginn(true, false);
    QVERIFY(QApplication::overrideCursor());
    m_events.clear();
    // Closing a level calls the stop-lock hook but leaves the cursor set.
    ZugriffEnde(false);
    QCOMPARE(global::session().BusyCount, 0);
    QCOMPARE(m_events, QStringList{"stop lock"});
    QVERIFY(QApplication::overrideCursor()); // only the pointer-reset switch restores it
    ZugriffEnde(true);
    // The count goes below zero; closing has no floor at zero.
    QCOMPARE(global::session().BusyCount, -1);
    QVERIFY(!QApplication::overrideCursor());
}

void TestSession::guardClosesItsLevelOnce()
{
    m_server.connectOthers = true;
    {
        // Constructing the guard opens one level, which records one "stop lock".
        BusyGuard guard;
        QCOMPARE(global::session().BusyCount, 1);
        guard.close();
        // The second close and the destructor close nothing more.
        guard.close();
    }
    QCOMPARE(global::session().BusyCount, 0);
    QCOMPARE(m_events, (QStringList{"stop lock", "stop lock"})); // opened once, closed once
}

void TestSession::failedWorkIsReported_data()
{
    QTest::addColumn<bool>("sessionUp");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<FailureCloses>("closes");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("count"); // the busy count afterwards

    // Opening a level and closing it each record "stop lock"; the failure path adds the callback,
    // the box and the report's close.
    const QStringList passed{"stop lock", "stop lock"};
    QTest::newRow("work done") << true << false << FailureCloses::GuardAndReport << passed << 0;
    QTest::newRow("work done, report would close") << true << false << FailureCloses::ReportOnly << passed << 0;
    QTest::newRow("guard and report close")
        << true << true << FailureCloses::GuardAndReport
        << QStringList{"stop lock", "stop lock", "failed", "box", "stop lock"} << -1;
    // With ReportOnly the guard leaves its level to the report, so the count ends at 0 rather than
    // -1.
    QTest::newRow("report closes the guard's level")
        << true << true << FailureCloses::ReportOnly << QStringList{"stop lock", "failed", "box", "stop lock"} << 0;
    // A session that cannot be set up opens no level: only the report closes one.
    const QStringList notOpened{"failed", "box", "stop lock"};
    QTest::newRow("no session") << false << false << FailureCloses::GuardAndReport << notOpened << -1;
    QTest::newRow("no session, report would close") << false << false << FailureCloses::ReportOnly << notOpened << -1;
}

void TestSession::failedWorkIsReported()
{
    QFETCH(bool, sessionUp);
    QFETCH(bool, fails);
    QFETCH(FailureCloses, closes);
    QFETCH(QStringList, events);
    QFETCH(int, count);
    m_server.connectOthers = true;
    if (!sessionUp)
        global::connection().Firma = QStringLiteral("1 K ^KASSA");
    // The scripted server fails this one line with the given error number and text.
    m_server.failures.insert(QStringLiteral("S X=1/0"), {150373210, QStringLiteral("DIVZERO")});
    Operation operation{QStringLiteral("Probe")};
    operation.closes = closes;
    operation.failed = [this] { record(QStringLiteral("failed")); };

    // imZugriff returns true only when the session was set up and the work ran without an error.
    const bool done = imZugriff(operation, [&] {
        auto windows = global::session().Factory->newObject(QStringLiteral("VT.Windows"));
        windows->call(QStringLiteral("Xecute"), {fails ? QStringLiteral("S X=1/0") : QStringLiteral("W 1")});
    });

    QCOMPARE(done, sessionUp && !fails);
    // Box texts are reduced to "box", so the comparison checks only when a box came in the order
    // of events.
    for (QString &event : m_events)
        if (event.startsWith(QLatin1String("box ")))
            event = QStringLiteral("box");
    QCOMPARE(m_events, events);
    QCOMPARE(global::session().BusyCount, count);
}

void TestSession::waitKeepsWindowsAlive()
{
    // Without the hook Warten waits itself while processing events, which lets the zero-time timer
    // fire.
    hooks().wait = nullptr;
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QCOMPARE(Warten(1), 0); // a hundredth of a second: no whole second passes
    QVERIFY(fired);
}

void TestSession::closingObjectsIgnoresErrors()
{
    struct Failing : server::ServerObject {
        QString property(const QString &) override { return {}; }
        void setProperty(const QString &, const QString &) override {}
        // Every call on this object throws.
        QString call(const QString &, const QStringList &) override { throw server::ServerError(5, "weg"); }
    };
    std::unique_ptr<server::ServerObject> object = std::make_unique<Failing>();
    // The call's error is swallowed and the pointer is reset to null.
    ObjektSchliessen(object);
    QVERIFY(!object);
    std::unique_ptr<server::ServerObject> none;
    // A null pointer goes through without an error and stays null.
    ObjektSchliessen(none);
    QVERIFY(!none);
}

// Every loaded window is unloaded, the last loaded first; one that fails to unload does not keep
// the others loaded or the program from ending.
void TestSession::endUnloadsWindowsLastFirst()
{
    struct Window : QWidget {
        QStringList *closes;
        bool fails = false;
        // Records the title on close, then throws if marked to fail.
        void closeEvent(QCloseEvent *) override
        {
            *closes << windowTitle();
            if (fails)
                throw server::ServerError(5, QStringLiteral("weg"));
        }
    };
    QStringList closes;
    Window first, failing, last;
    first.closes = failing.closes = last.closes = &closes;
    first.setWindowTitle(QStringLiteral("erstes"));
    failing.setWindowTitle(QStringLiteral("fehlerhaftes"));
    last.setWindowTitle(QStringLiteral("letztes"));
    failing.fails = true;
    // Registered in load order: first, failing, last.
    for (Window *window : {&first, &failing, &last})
        windowLoaded(window);
    bool ended = false;
    // Replaced so that Ende does not end the test process.
    hooks().endProgram = [&] { ended = true; };
    Ende();
    QVERIFY(ended);
    QCOMPARE(closes, (QStringList{"letztes", "fehlerhaftes", "erstes"}));
}

QTEST_MAIN(TestSession)
#include "tst_session.moc"
