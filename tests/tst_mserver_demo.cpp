// The demo journal stays current: each start of the reference server adds the generated receipts
// of the days since the demo database's journal ends, as the loader books them (10 to 30 a day
// and branch, sequence numbers from 1, stock running on, none found by a special search), at most
// the last 90 days, and nothing to a database that is current already or holds no demo data.

#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QtTest>

using testsupport::xecute;

namespace {

// The branches of the demo journal: company, branch.
const QStringList kBranches{QStringLiteral("1,0"), QStringLiteral("1,1"), QStringLiteral("2,0")};

} // namespace

class TestMserverDemo : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    std::unique_ptr<server::TcpFactory> m_session;

    // Runs a routine line, then writes the session variable `result`.
    QString result(const QString &line, const QString &result);
    // The branch's receipts of the day (an M expression, "+$H+2"): count, and the sequence numbers
    // that are not 1 to count in order, "count/gaps".
    QString receipts(const QString &branch, const QString &day);
    // Receipts of the day whose stock does not continue the article's receipt before (LAGMENGE the
    // one before plus MENGE), and receipts that a special search finds (MENGE 0, LAGMENGE below 0,
    // an average cost price moved by more than 10 % or 10).
    int stockBreaks(const QString &branch, const QString &day);
    int specialHits(const QString &branch, const QString &day);
    // Every branch has 10 to 30 receipts on the day, numbered from 1, stock running on, no special.
    void bookedAsTheLoaderDoes(const QString &day);
    QString catchUp(int daysFromToday) { return xecute(*m_session, QStringLiteral("D current^VTDEMO(+$H+%1)").arg(daysFromToday)); }
    void restartServer();

private slots:
    void initTestCase();
    void cleanupTestCase();

    void startAddsTheDaysSinceTheJournalEnds();
    void currentAlreadyOrNoDemoAddsNothing();
    void laterDaysAsTheLoaderBooksThem();
    void aLongPauseFillsTheLast90Days();
};

void TestMserverDemo::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_session = testsupport::connectedSession(m_server.connString());
    QVERIFY(m_session->isConnected());
}

void TestMserverDemo::cleanupTestCase()
{
    m_session.reset();
    m_server.stop();
}

void TestMserverDemo::restartServer()
{
    m_session.reset();
    m_server.stop();
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_session = testsupport::connectedSession(m_server.connString());
}

QString TestMserverDemo::result(const QString &line, const QString &result)
{
    xecute(*m_session, line);
    return xecute(*m_session, QStringLiteral("W ") + result);
}

QString TestMserverDemo::receipts(const QString &branch, const QString &day)
{
    return result(QStringLiteral("S (n,g)=0,s=\"\" F  S s=$O(^WZ(%1,%2,s)) Q:s=\"\"  S n=n+1 S:s'=n g=g+1").arg(branch, day),
                  QStringLiteral("n_\"/\"_g"));
}

int TestMserverDemo::stockBreaks(const QString &branch, const QString &day)
{
    const QString line = QStringLiteral(
        "S x=0,s=\"\" F  S s=$O(^WZ(%1,%2,s)) Q:s=\"\"  S r=^WZ(%1,%2,s),a=$P(r,\"`\",2),pd=%2,ps=$O(^WZA(%1,a,%2,s),-1)"
        " S:ps=\"\" pd=$O(^WZA(%1,a,%2),-1) S:ps=\"\" ps=$S(pd=\"\":\"\",1:$O(^WZA(%1,a,pd,\"\"),-1))"
        " I ps'=\"\" S p=^WZ(%1,pd,ps) S:$P(p,\"`\",7)+$P(r,\"`\",3)'=$P(r,\"`\",7) x=x+1");
    return result(line.arg(branch, day), QStringLiteral("x")).toInt();
}

int TestMserverDemo::specialHits(const QString &branch, const QString &day)
{
    const QString line = QStringLiteral(
        "S x=0,s=\"\" F  S s=$O(^WZ(%1,%2,s)) Q:s=\"\"  S r=^WZ(%1,%2,s),m=$P(r,\"`\",3),o=$P(r,\"`\",5),n=$P(r,\"`\",6)"
        " S e=$S(n-o<0:o-n,1:n-o) S:m=\"0\"!($P(r,\"`\",7)<0) x=x+1 I o'=\"\",n'=\"\",(e>10)!(e*10>$S(o<0:-o,1:o)) S x=x+1");
    return result(line.arg(branch, day), QStringLiteral("x")).toInt();
}

void TestMserverDemo::bookedAsTheLoaderDoes(const QString &day)
{
    for (const QString &branch : kBranches) {
        const QStringList counted = receipts(branch, day).split(QLatin1Char('/'));
        const QString where = branch + QLatin1Char(' ') + day;
        QVERIFY2(counted.value(0).toInt() >= 10 && counted.value(0).toInt() <= 30, qPrintable(where));
        QVERIFY2(counted.value(1) == QLatin1String("0"), qPrintable(where));
        QVERIFY2(stockBreaks(branch, day) == 0, qPrintable(where));
        QVERIFY2(specialHits(branch, day) == 0, qPrintable(where));
    }
}

// Today's receipts are taken away, as if the database had been made the day before; the next
// start of the server books the day again.
void TestMserverDemo::startAddsTheDaysSinceTheJournalEnds()
{
    for (const QString &branch : kBranches) {
        xecute(*m_session, QStringLiteral("K ^WZ(%1,+$H) S a=\"\" F  S a=$O(^WZA(%1,a)) Q:a=\"\"  K ^WZA(%1,a,+$H)").arg(branch));
        QCOMPARE(receipts(branch, QStringLiteral("+$H")), QStringLiteral("0/0"));
    }
    restartServer();
    bookedAsTheLoaderDoes(QStringLiteral("+$H"));
}

void TestMserverDemo::currentAlreadyOrNoDemoAddsNothing()
{
    const QString before = receipts(kBranches[0], QStringLiteral("+$H"));
    QCOMPARE(catchUp(0), QString());
    QCOMPARE(receipts(kBranches[0], QStringLiteral("+$H")), before);
    // A database without the demo's header is not the demo's: its journal is left as it is.
    const QString header = xecute(*m_session, QStringLiteral("W ^FA(0)"));
    xecute(*m_session, QStringLiteral("S ^FA(0)=\"Eigene Daten`2026`EUR\""));
    QCOMPARE(catchUp(3), QString());
    xecute(*m_session, QStringLiteral("S ^FA(0)=\"%1\"").arg(header));
    QCOMPARE(receipts(kBranches[0], QStringLiteral("+$H+1")), QStringLiteral("0/0"));
}

void TestMserverDemo::laterDaysAsTheLoaderBooksThem()
{
    // The checks find what the loader booked to be found: the special rows of T-6 to T-1 (the
    // Heidelbeeren row lies on the border and is not one), and a receipt made to break its stock.
    int special = 0;
    for (int back = 1; back <= 6; ++back)
        special += specialHits(kBranches[0], QStringLiteral("+$H-%1").arg(back));
    QCOMPARE(special, 7);
    xecute(*m_session, QStringLiteral("S z=$O(^WZ(1,0,+$H-1,\"\"),-1),y=^WZ(1,0,+$H-1,z) S $P(^WZ(1,0,+$H-1,z),\"`\",7)=$P(y,\"`\",7)+1"));
    QCOMPARE(stockBreaks(kBranches[0], QStringLiteral("+$H-1")), 1);
    xecute(*m_session, QStringLiteral("S ^WZ(1,0,+$H-1,z)=y"));
    QCOMPARE(stockBreaks(kBranches[0], QStringLiteral("+$H-1")), 0);

    const QString reached = QDate::currentDate().addDays(2).toString(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(catchUp(2), QStringLiteral("VTDEMO: the demo journal now reaches %1 (2 days added)\n").arg(reached));
    bookedAsTheLoaderDoes(QStringLiteral("+$H+1"));
    bookedAsTheLoaderDoes(QStringLiteral("+$H+2"));
    QCOMPARE(catchUp(2), QString()); // current now
}

void TestMserverDemo::aLongPauseFillsTheLast90Days()
{
    const QString added = catchUp(200);
    QVERIFY2(added.endsWith(QStringLiteral("(90 days added)\n")), qPrintable(added));
    for (const QString &branch : kBranches)
        QCOMPARE(receipts(branch, QStringLiteral("+$H+110")), QStringLiteral("0/0"));
    bookedAsTheLoaderDoes(QStringLiteral("+$H+111"));
    bookedAsTheLoaderDoes(QStringLiteral("+$H+200"));
}

QTEST_MAIN(TestMserverDemo)
#include "tst_mserver_demo.moc"
