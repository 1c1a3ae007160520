// Routine-line calls and the common error report against the real reference server: answers,
// failures with their report and log entry, field cutting, sessions set up anew after a drop,
// and values that try to smuggle M code into a line.

#include "access/DbCall.h"
#include "access/Global.h"
#include "access/Session.h"
#include "shared/Prompt.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace cacheapi;

// Code never comes from a text by accident: only RoutineLine("...") written in the program is code.
static_assert(!std::is_convertible_v<QString, RoutineLine>);
// Neither plain text type converts, so a literal passed where a line is expected does not compile.
static_assert(!std::is_convertible_v<const char *, RoutineLine>);

// One reference server serves the whole class. init gives each test a fresh clerk session at
// location 02, an empty box list and a cleared log, so the boxes and log entries a test counts are
// its own.
class TestDbCall : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    testsupport::ProgramLog m_log;
    // Every message box the program shows lands here, answered with OK, so tests compare its
    // title, icon and text.
    QList<prompt::Message> m_boxes;

    QStringList logLines() const { return m_log.entries(); }
    // For lines whose failure is not the point: a failure only adds a warning to the output, and
    // the comparisons that follow show what went wrong.
    QString call(const RoutineLine &line)
    {
        bool error = false;
        const QString answer = dbcall(line, error);
        if (error)
            qWarning("line failed: %s", qPrintable(line.shown()));
        return answer;
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void answerAndUntouchedErrorFlag();
    void failingLineIsReportedAndLogged();
    void silentFailureOnlyLogs();
    void fieldsCut_data();
    void fieldsCut();
    void fieldListGrowsByTen();
    void failingFieldCall();
    void sessionIsReusedWhileConnected();
    void droppedSessionIsSetUpAgain();
    void quotedValueCannotRunCode();
    void unquotedValueMustBeDigits();
};

void TestDbCall::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestDbCall::init()
{
    // Location 02 differs from the default and is read back through ^STAND($J) after a reconnect.
    testsupport::clerkSession(m_server.connString(), QStringLiteral("02"));
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
    m_log.clear();
}

void TestDbCall::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

void TestDbCall::answerAndUntouchedErrorFlag()
{
    bool error = true;
    // The flag starts true so that a call which wrongly cleared it would show; FIRMA is 1 from the
    // clerk session.
    QCOMPARE(dbcall(RoutineLine("W 6*7,\"|\",FIRMA"), error), QStringLiteral("42|1"));
    QVERIFY(error); // a successful call never clears the flag
    QCOMPARE(global::session().BusyCount, 0);
    QVERIFY(m_boxes.isEmpty());
}

void TestDbCall::failingLineIsReportedAndLogged()
{
    call(RoutineLine("W 1")); // connected, so the count below is the call's own
    bool error = false;
    // A failing line answers a single space, not empty text.
    QCOMPARE(dbcall(RoutineLine("S X=1/0"), error), QStringLiteral(" "));
    QVERIFY(error);
    // A failed call leaves the busy count at -1, where success leaves it at 0.
    QCOMPARE(global::session().BusyCount, -1);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Caché Zugriffsfehler"));
    QCOMPARE(m_boxes[0].icon, prompt::Icon::Exclamation);
    const QString operation = QStringLiteral("cacheapi.dbcall Ungültige Anfrage! Kein Ergebnis gefunden\r\n\r\n"
                                             "DBCall Aufruf von VT.Windwos Xecute S X=1/0");
    const QString description = QStringLiteral("%GTM-E-DIVZERO, Attempt to divide by zero");
    // The report is "Vorgang: " plus the operation and a full stop, a blank line, "Fehler: " plus
    // the number, then the description and a blank line.
    QCOMPARE(m_boxes[0].text, QStringLiteral("Vorgang: ") + operation + QStringLiteral(".\r\n\r\nFehler: 150373210\r\n")
                                  + description + QStringLiteral("\r\n\r\n"));
    const QStringList log = logLines();
    QCOMPARE(log.size(), 2);
    // The raw line holds what entries() leaves out: surrounding quotes and a time stamp with
    // milliseconds before the entry.
    const QString raw = m_log.lines().value(0);
    QVERIFY2(QRegularExpression(QStringLiteral("^\"\\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3};cacheapi"))
                 .match(raw).hasMatch(),
             qPrintable(raw));
    QVERIFY(raw.endsWith(QLatin1Char('"')));
    // In the log the operation's line breaks become a literal \n, and fields are separated by
    // semicolons, ending in ";0".
    QCOMPARE(log[0], QStringLiteral("cacheapi.CacheFehlermeldung;") + QString(operation).replace(QStringLiteral("\r\n"), QStringLiteral("\\n"))
                         + QStringLiteral(";Fehler #150373210 ")
                         + description + QStringLiteral(";0"));
    // The second entry comes from the line call itself and names the command.
    QCOMPARE(log[1], QStringLiteral("dbCall;Command_:S X=1/0;") + description + QStringLiteral(";0"));
    QVERIFY(!QApplication::overrideCursor());
    // After the failure the session still answers.
    QCOMPARE(call(RoutineLine("W \"weiter\"")), QStringLiteral("weiter"));
}

void TestDbCall::silentFailureOnlyLogs()
{
    bool error = false;
    // The third argument makes the failure silent: no box, and only the call's own log entry.
    QCOMPARE(dbcall(RoutineLine("D ^GIBTSNICHT"), error, true), QStringLiteral(" "));
    QVERIFY(error);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(logLines().size(), 1);
    QVERIFY(logLines()[0].startsWith(QStringLiteral("dbCall;Command_:D ^GIBTSNICHT;%GTM-E-ZLINKFILE")));
}

void TestDbCall::fieldsCut_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("delimiter at the end opens no field") << "1;2;" << 2 << QStringList{"1", "2"};
    QTest::newRow("leading delimiter gives an empty field") << ";1" << 2 << QStringList{"", "1"};
    QTest::newRow("empty field between delimiters counts") << "a;;b" << 3 << QStringList{"a", "", "b"};
    QTest::newRow("empty answer") << "" << 0 << QStringList{};
    QTest::newRow("no delimiter") << "abc" << 1 << QStringList{"abc"};
}

void TestDbCall::fieldsCut()
{
    QFETCH(QString, written);
    QFETCH(int, count);
    QFETCH(QStringList, fields);
    QStringList array{QStringLiteral("alt0"), QStringLiteral("alt1")};
    bool error = false;
    // quoted() writes the value as an M string, so the server writes it back unchanged.
    const auto n = dbcalld(RoutineLine("W ").quoted(written), QLatin1Char(';'), array, error);
    QVERIFY(!error);
    QCOMPARE(n, std::optional<int>(count));
    if (count == 0) {
        // An empty answer counts zero fields and leaves the list as it was.
        QCOMPARE(array, (QStringList{"alt0", "alt1"})); // untouched
        return;
    }
    // Fields start at index 1, and index 0 keeps its old value. The list has eleven entries here,
    // one more than a step of ten.
    QCOMPARE(array.size(), 11);
    QCOMPARE(array[0], QStringLiteral("alt0"));
    QCOMPARE(array.mid(1, count), fields);
}

void TestDbCall::fieldListGrowsByTen()
{
    QStringList array(25, QStringLiteral("alt"));
    bool error = false;
    // The delimiter is $C(255), so eleven numbers make eleven fields.
    QCOMPARE(dbcalld(RoutineLine("F I=1:1:11 W I,$C(255)"), QChar(0xFF), array, error), std::optional<int>(11));
    QCOMPARE(array.size(), 21); // upper bound 20: cut down to 10 first, then one step of ten
    QCOMPARE(array[11], QStringLiteral("11"));
    QCOMPARE(array[12], QString()); // grown by this call
    QCOMPARE(dbcalld(RoutineLine("W \"x,y\""), QLatin1Char(','), array, error), std::optional<int>(2));
    // Two fields bring the upper bound back down to 10.
    QCOMPARE(array.size(), 11);
    QCOMPARE(array.mid(1, 3), (QStringList{"x", "y", "3"})); // entries beyond the last field stay
}

void TestDbCall::failingFieldCall()
{
    QStringList array{QStringLiteral("a"), QStringLiteral("b")};
    bool error = false;
    // The argument 1/0 fails on the server. The result is nullopt, and the list is replaced by one
    // space.
    QCOMPARE(dbcalld(RoutineLine("d UGRP^VTCLSU(1/0)"), QLatin1Char(';'), array, error), std::nullopt);
    QVERIFY(error);
    QCOMPARE(array, QStringList{" "});
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: cacheapi.dbcalld Ungültige Anfrage! Kein Ergebnis "
                                                      "gefunden\r\n\r\nDBCallD Aufruf von VT.Windwos Xecute d UGRP")));
    QVERIFY(logLines().last().startsWith(QStringLiteral("dbCalld;Command_:d UGRP^VTCLSU(1/0);%GTM-E-DIVZERO")));
}

void TestDbCall::sessionIsReusedWhileConnected()
{
    // $J is the server job, so the same job means the same connection.
    const QString job = call(RoutineLine("W $J"));
    call(RoutineLine("S FIRMA=2"));
    // FIRMA=2 from the earlier line is still set.
    QCOMPARE(call(RoutineLine("W $J,\"/\",FIRMA")), job + QStringLiteral("/2")); // no new set-up lines
}

void TestDbCall::droppedSessionIsSetUpAgain()
{
    const QString job = call(RoutineLine("W $J"));
    call(RoutineLine("S FIRMA=2,PERSONAL=\"XX\""));
    // Drops the session, so the next call connects and runs the set-up again.
    SitzungTrennen();
    const QString again = call(RoutineLine("W $J,\"/\",FIRMA,\"/\",FIL,\"/\",PERSONAL,\"/\",%,\"/\",^STAND($J)"));
    QVERIFY(!again.startsWith(job + QLatin1Char('/')));
    // After the job, the values are those of the new set-up: company 1, branch 0, clerk ADM, % as
    // the set-up sets it, and location 02. FIRMA=2 and PERSONAL="XX" are gone.
    QCOMPARE(again.section(QLatin1Char('/'), 1), QStringLiteral("1/0/ADM/`/02"));
}

void TestDbCall::quotedValueCannotRunCode()
{
    // Pasted unquoted into a line, this value would close the string, kill ^KASSA and set Y.
    const QString attack = QStringLiteral("X\" K ^KASSA S Y=\"");
    QCOMPARE(call(RoutineLine("W $D(^KASSA(0))")), QStringLiteral("1"));
    global::connection().PersonalCode = attack;
    SitzungTrennen(); // the next call sets the session up with the hostile personnel code
    QCOMPARE(call(RoutineLine("W PERSONAL")), attack);
    QCOMPARE(call(RoutineLine("W ").quoted(attack)), attack);
    // ^KASSA(0) still exists (1) and Y was never set (0), giving "10".
    QCOMPARE(call(RoutineLine("W $D(^KASSA(0)),$D(Y)")), QStringLiteral("10"));
    QVERIFY(m_boxes.isEmpty());
}

void TestDbCall::unquotedValueMustBeDigits()
{
    // Removes the probe global, so its absence afterwards shows that the line never ran.
    call(RoutineLine("K ^VTPROBE"));
    bool error = false;
    // digits() takes only digits, and this value carries code.
    const RoutineLine line = RoutineLine("d UGRP^VTCLSU(").digits(QStringLiteral("1) S ^VTPROBE=1 W (1")).code(")");
    QCOMPARE(dbcall(line, error), QStringLiteral(" "));
    QVERIFY(error);
    QCOMPARE(m_boxes.size(), 1);
    // Error 10005 is raised on the client; the line is refused before it is sent.
    QVERIFY2(m_boxes[0].text.contains(QStringLiteral("Fehler: 10005")), qPrintable(m_boxes[0].text));
    QCOMPARE(call(RoutineLine("W $D(^VTPROBE)")), QStringLiteral("0")); // nothing was sent
    error = false;
    // A digits-only value passes and gives an answer without error.
    QVERIFY(!dbcall(RoutineLine("d UGRP^VTCLSU(").digits(QStringLiteral("1")).code(")"), error).isNull());
    QVERIFY(!error);
}

QTEST_MAIN(TestDbCall)
#include "tst_dbcall.moc"
