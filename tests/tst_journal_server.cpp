// The goods-receipt journal query against the real reference server with the demo journal and a
// German locale: the rows of the day of loading as the list shows them, the special searches, the
// article filter, an empty journal, and failures that leave an empty list and a closed guard.

#include "access/Global.h"
#include "access/Session.h"
#include "app/JournalModel.h"
#include "app/JournalQuery.h"
#include "shared/Prompt.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

#include <QApplication>
#include <QLocale>
#include <QSet>
#include <QTest>

using namespace journal;

class TestJournalServer : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // Filled by answerBoxesWithOk in init. A successful query leaves it empty; a failing one adds
    // exactly one message.
    QList<prompt::Message> m_boxes;
    JournalModel m_list;
    // Counts calls of the callback handed to query. Each call first checks that the list is
    // already empty at that moment.
    int m_emptied = 0;

    // Company "1" with today's date and an empty text field. daysBack stays a string because the
    // empty string is a case of its own.
    Filter filter(const QString &daysBack, int special = 0, const QString &article = {}) const
    {
        return {QStringLiteral("1"), QStringLiteral("0"), QDate::currentDate(), article, daysBack, special, {}};
    }
    bool run(const Filter &f)
    {
        // query returns whether it succeeded. A failing QCOMPARE inside the lambda only returns
        // from the lambda; the failure is still recorded.
        return query(f, m_list, [this] {
            QCOMPARE(m_list.rowCount(), 0);
            ++m_emptied;
        });
    }
    // Gives the cell texts as the list shows them, i.e. already formatted.
    QStringList column(int c) const
    {
        QStringList texts;
        for (int row = 0; row < m_list.rowCount(); ++row)
            texts << m_list.text(row, c);
        return texts;
    }
    QSet<QString> distinct(int c) const
    {
        const QStringList texts = column(c);
        return QSet<QString>(texts.begin(), texts.end());
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void rowsOfTheDayOfLoading_data();
    void rowsOfTheDayOfLoading();
    void selections_data();
    void selections();
    void articleFilterKeepsEveryDay();
    void emptyJournal();
    void failureLeavesEmptyListAndClosedGuard_data();
    void failureLeavesEmptyListAndClosedGuard();
};

void TestJournalServer::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // German locale, so amounts read "1.000,00" and "0,00" as in the data rows below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestJournalServer::init()
{
    // Every test starts from a fresh clerk session, a clean box list and a zero empty count.
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    m_emptied = 0;
    testsupport::answerBoxesWithOk(m_boxes);
}

void TestJournalServer::cleanupTestCase()
{
    testsupport::resetProgram();
    // Restores the C locale that the test case changed.
    QLocale::setDefault(QLocale::c());
    m_server.stop();
}

void TestJournalServer::rowsOfTheDayOfLoading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");

    // Row 0 has every number empty; each of these zero-based columns shows 0,00. The row name uses
    // the one-based number.
    for (int c : {4, 5, 6, 7, 9, 10, 11})
        QTest::addRow("every number empty, column %d", c + 1) << 0 << c << "0,00";
    QTest::newRow("received value 100.5") << 1 << 5 << "100,50";
    QTest::newRow("stock value 1000") << 1 << 10 << "1.000,00";
    // 100.5 received plus 1000 in stock gives 1100.5, shown as 1.100,50.
    QTest::newRow("new stock value 100.5 + 1000") << 1 << 11 << "1.100,50";
    // Unlike the number columns, an empty per field shows a single space.
    QTest::newRow("per fields empty") << 2 << 8 << " ";
    QTest::newRow("7-bit person code") << 2 << 16 << "06:09 MÜL";
    QTest::newRow("[pfel") << 3 << 3 << "Äpfel Elstar 1kg";
    QTest::newRow("Stra~e") << 4 << 3 << "Straßenbesen";
    QTest::newRow("\\l") << 5 << 3 << "Öl Raps 1l";
    // A '|' inside the article or delivery-note field does not shift row 6's columns.
    QTest::newRow("| in the article") << 6 << 3 << "Möhren Bund";
    QTest::newRow("| in the delivery note") << 6 << 13 << "Köln/4711204";
    QTest::newRow("supplier") << 5 << 12 << "41832";
    QTest::newRow("date") << 5 << 0 << QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void TestJournalServer::rowsOfTheDayOfLoading()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    // Zero days back gives only the day of loading: 33 rows in the demo journal.
    QVERIFY(run(filter(QStringLiteral("0"))));
    QCOMPARE(m_list.rowCount(), 33);
    QCOMPARE(m_list.text(row, column), shown);
    // The list is emptied exactly once, before it is filled.
    QCOMPARE(m_emptied, 1);
    QCOMPARE(global::session().BusyCount, 0);
    QVERIFY(m_boxes.isEmpty());
}

void TestJournalServer::selections_data()
{
    QTest::addColumn<QString>("daysBack");
    QTest::addColumn<int>("special");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("articles"); // of every row, in any order; empty: not checked

    // Six days back yields 156 rows. A special search of -1 gives the same rows as none. Searches
    // 1 to 3 narrow them to the listed articles.
    QTest::newRow("last week") << "6" << 0 << 156 << QStringList();
    QTest::newRow("typed special search is none") << "6" << -1 << 156 << QStringList();
    QTest::newRow("quantity 0, value not 0") << "6" << 1 << 2 << QStringList{"603003", "603004"};
    QTest::newRow("negative stock") << "6" << 2 << 2 << QStringList{"603005", "603005"};
    QTest::newRow("dest difference") << "6" << 3 << 3 << QStringList{"102018", "602008", "805001"};
    // Special search 3 finds its rows only within six days back, so with zero days back it finds
    // none.
    QTest::newRow("special search outside its days") << "0" << 3 << 0 << QStringList();
    QTest::newRow("no days back counts as 0") << "" << 0 << 33 << QStringList();
    QTest::newRow("one day back") << "1" << 0 << 53 << QStringList();
}

void TestJournalServer::selections()
{
    QFETCH(QString, daysBack);
    QFETCH(int, special);
    QFETCH(int, rows);
    QFETCH(QStringList, articles);
    QVERIFY(run(filter(daysBack, special)));
    QCOMPARE(m_list.rowCount(), rows);
    if (!articles.isEmpty()) {
        QStringList found = column(2);
        found.sort();
        // Both sides are sorted, so the order of the rows does not matter.
        QCOMPARE(found, articles);
    }
    QVERIFY(m_boxes.isEmpty());
}

void TestJournalServer::articleFilterKeepsEveryDay()
{
    // The same five rows come back for one day back and for no days back, so the article filter is
    // not narrowed by the days back.
    for (const QString &daysBack : {QStringLiteral("1"), QString()}) {
        QVERIFY(run(filter(daysBack, 0, QStringLiteral("101001"))));
        QCOMPARE(m_list.rowCount(), 5);
        QCOMPARE(distinct(2), QSet<QString>{QStringLiteral("101001")});
        QCOMPARE(distinct(3), QSet<QString>{QStringLiteral("Äpfel Elstar 1kg")});
    }
}

void TestJournalServer::emptyJournal()
{
    // The first query fills the list, so the second one must empty it: m_emptied reaches 2.
    QVERIFY(run(filter(QStringLiteral("0"))));
    Filter longAgo = filter(QStringLiteral("5"));
    // Five days back from 31.01.2001 lies before anything in the demo journal.
    longAgo.date = QDate(2001, 1, 31);
    QVERIFY(run(longAgo));
    QCOMPARE(m_list.rowCount(), 0);
    QCOMPARE(m_emptied, 2);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(global::session().BusyCount, 0);
}

void TestJournalServer::failureLeavesEmptyListAndClosedGuard_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("special");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("error");

    // Each failure's message must contain the text in the last column.
    QTest::newRow("no date") << QDate() << 0 << "1" << "Falsches Datum";
    QTest::newRow("unknown special search") << QDate::currentDate() << 4 << "1" << "Falsche Sondersuche: 4";
    QTest::newRow("company refused before the session") << QDate::currentDate() << 0 << "1;K ^WZ" << "Fehler: 10005";
}

void TestJournalServer::failureLeavesEmptyListAndClosedGuard()
{
    QFETCH(QDate, date);
    QFETCH(int, special);
    QFETCH(QString, company);
    QFETCH(QString, error);
    // The list is filled first, to show that the failing query empties it.
    QVERIFY(run(filter(QStringLiteral("0"))));
    QCOMPARE(m_list.rowCount(), 33);

    cacheapi::SitzungTrennen(); // the next query sets the session up with the company below
    // The company value is only sent when the next query sets up the session, which the server
    // refuses with error 10005.
    global::connection().Firma = company;
    Filter failing = filter(QStringLiteral("0"), special);
    failing.date = date;
    QVERIFY(!run(failing));
    QCOMPARE(m_list.rowCount(), 0); // the earlier journal is not left standing for this one
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Caché Zugriffsfehler"));
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: FMStart.Timer1_Timer Warenzugangsprotokoll.\r\n")),
             qPrintable(m_boxes[0].text));
    QVERIFY2(m_boxes[0].text.contains(error), qPrintable(m_boxes[0].text));
    // The busy count must not stay raised, and no wait cursor may remain after the failure.
    QVERIFY(global::session().BusyCount <= 0);
    QVERIFY(!QApplication::overrideCursor());

    // With company "1" back, the next query succeeds, so the failure left nothing blocking.
    global::connection().Firma = QStringLiteral("1");
    QVERIFY(run(filter(QStringLiteral("0"))));
    QCOMPARE(m_list.rowCount(), 33);
}

QTEST_MAIN(TestJournalServer)
#include "tst_journal_server.moc"
