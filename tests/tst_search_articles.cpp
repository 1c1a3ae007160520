// The article search against the reference server: its filter lists, the subgroups of a main
// group, searches whose hits arrive in portions of four as the list draws them, the search text as
// the server gets it (umlauts, a double quote, an attempt to smuggle in code), the supplier field
// with its name line and the supplier search behind Home and the button, failed fetches, and long
// searches scrolled to their end. Choosing and closing: tst_search_openers.

#include "access/Global.h"
#include "access/Session.h"
#include "access/TcpFactory.h"
#include "search/FMArtsu.h"
#include "search/FMLnrsu.h"
#include "search/VeltarSu.h"
#include "search/VirtualList.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/RecordingFactory.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using VeltarSu::module;

namespace {

using testsupport::child;
using testsupport::items;
using testsupport::type;

// The user picks an entry of a drop-down list.
void choose(QComboBox &box, int index)
{
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
    // handlers a real pick would run.
    box.setCurrentIndex(index);
    emit box.activated(index);
}

void search(FMArtsu &dialog, const QString &text)
{
    // setText puts the text in without key or focus events, so the field's own conversion does not
    // run here, unlike in searchText.
    child<QLineEdit>(dialog, "SKBEZ").setText(text);
    child<QPushButton>(dialog, "BUSuch").click();
}

int shownRows(const FMArtsu &dialog)
{
    // The row count is what the list shows, which can run ahead of or behind the hits stored in
    // the module.
    return dialog.list().model()->rowCount();
}

// What the list draws in the number column of a row (from 1).
QString drawn(const FMArtsu &dialog, int row)
{
    const QAbstractItemModel &model = *dialog.list().model();
    // Rows are counted from 1 here and from 0 in the model; asking for a row's data is what
    // drawing does, so the tests use this call to make the list fetch the next portion.
    return model.data(model.index(row - 1, 0)).toString();
}

QString getarf(const QStringList &values)
{
    QStringList quoted;
    // Each value is taken by copy, so the replace does not touch the caller's list; a value a"b
    // becomes "a""b" in the line.
    for (QString value : values)
        quoted << QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return QStringLiteral("D GETARF^VTCLSU(") + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

QStringList hitNumbers(int from, int to)
{
    QStringList numbers;
    for (int i = from; i <= to; ++i)
        numbers << module().ArtsuZeilen.value(i).ArtNr;
    return numbers;
}

} // namespace

// The reference server runs for the whole class, while init builds a fresh session, recording, box
// list and log before each test.
class TestSearchArticles : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // Holds the program's log entries, cleared before each test so the log assertions see only
    // that test's entries.
    testsupport::ProgramLog m_log;
    // Collects every message box the program shows, each answered with OK, so most tests can
    // demand that it stays empty.
    QList<prompt::Message> m_boxes;
    // Records the lines each connection sends, and its failing list makes matching lines fail.
    testsupport::Recording m_record;

    // Opens the article search through vt_ar_su; `article` acts in it and `supplier` in a supplier
    // search opened from it. Each dialog is closed afterwards unless the play closed it.
    QString run(const std::function<void(FMArtsu &)> &article, const std::function<void(FMLnrsu &)> &supplier = {});
    QStringList logLines() const { return m_log.entries(); }
    // Runs a line on a session of its own (articles made for a test and removed after it).
    void xecute(const QString &line);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filterListsAndColumns();
    void subgroupsFollowTheMainGroup();
    void searchInPortions_data();
    void searchInPortions();
    void searchText_data();
    void searchText();
    void failedFetchInventsNoHit_data();
    void failedFetchInventsNoHit();
    void supplierNameOnEnter_data();
    void supplierNameOnEnter();
    void supplierSearchFromTheField_data();
    void supplierSearchFromTheField();
    void scrollingToTheEndFetchesEveryPortionOnce();
    void hitTableGrowsPast10000();
};

void TestSearchArticles::initTestCase()
{
    QString error;
    // Without a running server no test can work, so a failed start stops the run with the server's
    // error text.
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestSearchArticles::init()
{
    testsupport::clerkSession(m_server.connString());
    // The hook captures this and not the recording, so clearing m_record after installing it still
    // reaches every connection made during the test.
    cacheapi::hooks().makeFactory = [this] { return std::make_unique<testsupport::RecordingFactory>(m_record); };
    m_record = {};
    m_boxes.clear();
    // Boxes are answered with OK from here on, so a box shown in a play cannot block it.
    testsupport::answerBoxesWithOk(m_boxes);
    m_log.clear();
}

void TestSearchArticles::cleanupTestCase()
{
    // The program is reset while the server still runs.
    testsupport::resetProgram();
    m_server.stop();
}

QString TestSearchArticles::run(const std::function<void(FMArtsu &)> &article,
                                const std::function<void(FMLnrsu &)> &supplier)
{
    // The player gets each dialog shown through prompt and picks the play by the dialog's type, so
    // one run covers the article search and a supplier search opened over it.
    prompt::setPlayer([article, supplier](QDialog &dialog) {
        // If the window is never exposed, no play runs and the dialog is just closed, so the test
        // fails on its assertions rather than hanging.
        if (QTest::qWaitForWindowExposed(&dialog)) {
            if (auto *a = qobject_cast<FMArtsu *>(&dialog); a && article)
                article(*a);
            else if (auto *s = qobject_cast<FMLnrsu *>(&dialog); s && supplier)
                supplier(*s);
        }
        // A play may already have closed the dialog, for example by picking a supplier; otherwise
        // it is closed here so the modal call returns.
        if (dialog.isVisible())
            dialog.close();
    });
    // The result is what the article search hands back; it is empty when no article was picked.
    return VeltarSu::vt_ar_su();
}

void TestSearchArticles::xecute(const QString &line)
{
    auto session = testsupport::connectedSession(m_server.connString());
    QVERIFY(session->isConnected());
    testsupport::xecute(*session, line);
}

void TestSearchArticles::filterListsAndColumns()
{
    QStringList groups, departments, subgroups, active, listed, headers;
    QList<int> widths;
    // The question mark differs from every expected value, so a play that never ran cannot pass by
    // accident.
    QString activeChosen = QStringLiteral("?"), listedChosen = QStringLiteral("?");
    run([&](FMArtsu &dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Suche nach Artikel"));
        groups = items(child<QComboBox>(dialog, "SHGRP"));
        departments = items(child<QComboBox>(dialog, "SABTNR"));
        subgroups = items(child<QComboBox>(dialog, "SUGRP"));
        active = items(child<QComboBox>(dialog, "SAKTIV"));
        listed = items(child<QComboBox>(dialog, "SGEL"));
        activeChosen = child<QComboBox>(dialog, "SAKTIV").currentText();
        listedChosen = child<QComboBox>(dialog, "SGEL").currentText();
        // Four headers are read, but only the first three widths are compared; the fourth column
        // has an empty header.
        for (int column = 0; column < 4; ++column) {
            headers << dialog.list().model()->headerData(column, Qt::Horizontal).toString();
            widths << dialog.list().columnWidth(column);
        }
        QCOMPARE(shownRows(dialog), 0);
    });
    QCOMPARE(groups, (QStringList{"", "1 Obst und Gemüse", "2 Getränke", "3 Backwaren", "4 Molkereiprodukte",
                                  "5 Drogerie", "6 Haushalt", "7 Tiefkühl", "8 Konserven"}));
    QCOMPARE(departments, (QStringList{"", "1 Frischeabteilung", "2 Getränkemarkt", "3 Trockensortiment",
                                       "4 Drogerie", "5 Haushalt und Garten", "6 Tiefkühlung"}));
    QCOMPARE(subgroups, QStringList());
    QCOMPARE(active, (QStringList{"", "J", "N", "Z"}));
    QCOMPARE(activeChosen, QStringLiteral("J"));
    QCOMPARE(listed, (QStringList{"", "J", "N", "A", "B", "C"}));
    // The listed filter opens on its empty entry, while the active filter opens on J.
    QCOMPARE(listedChosen, QString());
    QCOMPARE(headers, (QStringList{"Art.-Nr.", "Bezeichnung", "Abt.-Nr.", ""}));
    QCOMPARE(widths.mid(0, 3), (QList<int>{45, 350, 45}));
    // Only the main groups and departments are loaded on opening; subgroups wait for a main group,
    // which is why their list starts empty.
    QCOMPARE(m_record.linesStarting(QStringLiteral("d ")), (QStringList{"d HGRP^VTCLSU", "d ABTNR^VTCLSU"}));
    QVERIFY(m_boxes.isEmpty());
    const QStringList log = logLines();
    QVERIFY(log.contains(QStringLiteral("FMArtsu.Form_Load;Ende;;40")));
    // The first and last entries frame the whole run, so every dialog entry falls between the
    // start and the end of vt_ar_su.
    QCOMPARE(log.first(), QStringLiteral("VeltarSU.vt_ar_su;Start;;0"));
    QCOMPARE(log.last(), QStringLiteral("VeltarSU.vt_ar_su;Ende;;0"));
    // The dialog's window position must have been stored by the time vt_ar_su has returned.
    QVERIFY(!settings::read(QStringLiteral("RazodorOD"), QStringLiteral("Windowpos"), QStringLiteral("FMArtsu")).isEmpty());
}

void TestSearchArticles::subgroupsFollowTheMainGroup()
{
    QList<QStringList> subgroups;
    run([&](FMArtsu &dialog) {
        QComboBox &groups = child<QComboBox>(dialog, "SHGRP");
        QComboBox &sub = child<QComboBox>(dialog, "SUGRP");
        // Index 2 is "2 Getränke", so this pick asks for subgroups with UGRP^VTCLSU(2).
        choose(groups, 2);
        subgroups << items(sub);
        choose(sub, 1);
        // The subgroup list then holds only its empty entry, yet the request for group 7 is still
        // sent.
        choose(groups, 7); // Tiefkühl has no subgroups
        subgroups << items(sub);
        choose(groups, 2);
        choose(sub, 1);
        // The empty main group sends no request at all; the log records that the handler stopped
        // early.
        choose(groups, 0);
        subgroups << items(sub);
        // After the main group is cleared, the search line carries empty filter values, so the
        // subgroup picked earlier no longer filters.
        search(dialog, QStringLiteral("MINERALWASSER"));
    });
    QCOMPARE(subgroups[0], (QStringList{"", "1 Wasser", "2 Säfte", "3 Bier", "4 Wein und Sekt", "5 Spirituosen"}));
    QCOMPARE(subgroups[1], QStringList{""});
    QCOMPARE(subgroups[2], QStringList()); // the empty main group empties the list, without an empty entry
    QCOMPARE(m_record.linesStarting(QStringLiteral("d UGRP")),
             (QStringList{"d UGRP^VTCLSU(2)", "d UGRP^VTCLSU(7)", "d UGRP^VTCLSU(2)"}));
    QCOMPARE(m_record.linesStarting(QStringLiteral("D GETARF")),
             QStringList{getarf({"MINERALWASSER", "", "", "", "", "J", ""})});
    QVERIFY(logLines().contains(QStringLiteral("FMArtsu.SHGRP_Click;Ende Abbruch HGRP leer;;40")));
}

void TestSearchArticles::searchInPortions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("firstRows");
    QTest::addColumn<int>("firstCurrent");
    QTest::addColumn<QStringList>("hits");
    // Three hits fill less than a portion, so the search is complete at once: three rows shown,
    // and the current row is already on the last hit.
    QTest::newRow("three hits: exact") << "AEPFEL" << 3 << 3 << QStringList{"101002", "101001", "202001"};
    // Hits come in the order of their descriptions: Erdbeere, griechisch, Kirsche, natur.
    QTest::newRow("four hits: one more portion, empty")
        << "JOGHURT" << 6 << 0 << QStringList{"403002", "403004", "403003", "403001"};
    // Four first hits plus half a portion gives 6 rows; the next portion brings two more hits, so
    // the list ends at six.
    QTest::newRow("six hits: one more portion, short")
        << "MINERALWASSER" << 6 << 0 << QStringList{"201001", "201004", "201002", "201005", "201003", "201006"};
    QTest::newRow("no hit") << "NICHTSDA" << 0 << 0 << QStringList{};
}

// A first portion of four leaves the list half a portion ahead; drawing row 5 fetches the next one.
void TestSearchArticles::searchInPortions()
{
    QFETCH(QString, text);
    QFETCH(int, firstRows);
    QFETCH(int, firstCurrent);
    QFETCH(QStringList, hits);
    QList<int> first, last;
    QStringList drawnRows;
    int nextPortions = -1;
    run([&](FMArtsu &dialog) {
        search(dialog, text);
        // This snapshot is taken before any event is processed, so it shows the state the search
        // itself left.
        first << shownRows(dialog) << dialog.list().currentRow() << module().ArtsuAnzahl;
        // Counted before row 5 is drawn, so it proves the search alone sends no request for a next
        // portion.
        nextPortions = m_record.linesStarting(QStringLiteral("D GETARN")).size();
        if (firstRows > 4)
            drawnRows << drawn(dialog, 5);
        // QTRY waits because the next portion is taken in through the event loop, not inside the
        // draw call.
        QTRY_COMPARE(shownRows(dialog), int(hits.size()));
        QTRY_COMPARE(dialog.list().currentRow(), int(hits.size()));
        for (int row = 1; row <= hits.size(); ++row)
            drawnRows << drawn(dialog, row);
        last << dialog.list().currentRow() << module().ArtsuAnzahl;
    });
    QCOMPARE(first, (QList<int>{firstRows, firstCurrent, std::min(int(hits.size()), 4)}));
    QCOMPARE(nextPortions, 0);
    QCOMPARE(m_record.linesStarting(QStringLiteral("D GETARF")), QStringList{getarf({text, "", "", "", "", "J", ""})});
    // Exactly one next-portion request, and only in the cases where the list was shown half a
    // portion ahead.
    QCOMPARE(m_record.linesStarting(QStringLiteral("D GETARN")).size(), firstRows > 4 ? 1 : 0);
    if (firstRows > 4)
        QCOMPARE(drawnRows.takeFirst(), hits.value(4)); // row 5 drawn: empty when the search ended at 4
    QCOMPARE(drawnRows, hits);
    QCOMPARE(last, (QList<int>{int(hits.size()), int(hits.size())}));
    QCOMPARE(hitNumbers(1, hits.size()), hits);
    QVERIFY(m_boxes.isEmpty());
    if (firstRows > 4)
        QVERIFY(logLines().contains(QStringLiteral("FMArtsu.ARTSULI_GetData;Start;5;40")));
}

void TestSearchArticles::searchText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("hits");
    // The field turns the text upper-case and spells umlauts out, so ä becomes AE; a sharp s
    // becomes SS.
    QTest::newRow("lower-case umlaut spelled out") << "äpfel" << "AEPFEL" << 3;
    QTest::newRow("sharp s and umlaut in a longer text") << "straßenbesen" << "STRASSENBESEN" << 1;
    // The double quote reaches the server unchanged in the text; getarf doubles it inside the
    // quoted argument, as the recorded line must.
    QTest::newRow("double quote") << "a\"b" << "A\"B" << 0;
    // The typed text looks like code after a closing quote; sent as a quoted value it stays the
    // search text and finds nothing.
    QTest::newRow("code after a quote stays text") << "\") S ^VTP=1 W (\"" << "\") S ^VTP=1 W (\"" << 0;
}

void TestSearchArticles::searchText()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(int, hits);
    // ^VTP is removed first, so the $D check after the run shows that the typed code never ran.
    xecute(QStringLiteral("K ^VTP"));
    QString shown;
    run([&](FMArtsu &dialog) {
        dialog.activateWindow();
        // The window must be active so that the following focus changes really happen and the
        // field's lost-focus handler runs.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit &field = child<QLineEdit>(dialog, "SKBEZ");
        field.setFocus();
        type(field, typed);
        // Moving the focus away with a Tab reason fires the field's lost-focus conversion; the
        // text is read only after it.
        child<QComboBox>(dialog, "SGEL").setFocus(Qt::TabFocusReason);
        shown = field.text();
        child<QPushButton>(dialog, "BUSuch").click();
    });
    QCOMPARE(shown, sent);
    QCOMPARE(m_record.linesStarting(QStringLiteral("D GETARF")), QStringList{getarf({sent, "", "", "", "", "J", ""})});
    QCOMPARE(module().ArtsuAnzahl, hits);
    QVERIFY(m_boxes.isEmpty());
    auto session = testsupport::connectedSession(m_server.connString());
    // $D answering 0 means ^VTP still does not exist after the search.
    QCOMPARE(testsupport::xecute(*session, QStringLiteral("W $D(^VTP)")), QStringLiteral("0"));
    const QStringList log = logLines();
    QVERIFY(log.contains(QStringLiteral("FMArtsu.SKBEZ_LostFocus;Start;;40")));
    QVERIFY(log.contains(QStringLiteral("FMArtsu.SKBEZ.LostFocus;Ende;;40")));
}

void TestSearchArticles::failedFetchInventsNoHit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("count");
    // A failed first request leaves no hits at all.
    QTest::newRow("first portion") << "JOGHURT" << "D GETARF" << 0;
    // The first portion of four is kept; only the failed next portion is missing.
    QTest::newRow("next portion") << "JOGHURT" << "D GETARN" << 4;
}

void TestSearchArticles::failedFetchInventsNoHit()
{
    QFETCH(QString, text);
    QFETCH(QString, failing);
    QFETCH(int, count);
    // Eight stale rows are stored in advance, so the check after the run can see that a failed
    // request writes nothing over them.
    module().ArtsuZeilen = QVector<VeltarSu::ArtsuZeile>(8, {QStringLiteral("alt"), QString(), QString()});
    QList<int> shown;
    run([&](FMArtsu &dialog) {
        // The failure is armed only after the dialog is open, so it hits lines sent from the
        // search on.
        m_record.failing << failing;
        search(dialog, text);
        // Drawing row 5 asks for the next portion, which is the failing request in the second row
        // of data.
        drawn(dialog, 5);
        // A zero wait lets the queued fetch and its error handling run before the rows are
        // counted.
        QTest::qWait(0);
        shown << shownRows(dialog) << dialog.list().currentRow();
        // A second draw of row 5 must not ask again; the search counts as finished after the
        // failure.
        drawn(dialog, 5);
    });
    QCOMPARE(module().ArtsuAnzahl, count);
    QCOMPARE(shown, (QList<int>{count, count}));
    // For count 4 this is index 5, the first slot after the kept hits, which must still hold the
    // stale value.
    QCOMPARE(module().ArtsuZeilen[count + 1].ArtNr, QStringLiteral("alt")); // nothing stored for the failure
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_record.linesStarting(failing).size(), 1); // the search counts as complete: no further fetch
    // A failure must not leave the busy cursor set.
    QVERIFY(!QApplication::overrideCursor());
}

void TestSearchArticles::supplierNameOnEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("boxes");
    // The server's version text lacks "MSM", so the name line writes nothing.
    QTest::newRow("known supplier") << "10173" << false << "" << 0;
    // With the lookup failing, the name field is set to a single blank and one box reports the
    // error.
    QTest::newRow("failing lookup leaves a blank") << "10173" << true << " " << 1;
    // An empty supplier field sends no lookup, so the name field keeps the text set before.
    QTest::newRow("empty field: no lookup") << "" << false << "ALT" << 0;
}

void TestSearchArticles::supplierNameOnEnter()
{
    QFETCH(QString, typed);
    QFETCH(bool, fails);
    QFETCH(QString, name);
    QFETCH(int, boxes);
    QString shown;
    run([&](FMArtsu &dialog) {
        if (fails)
            m_record.failing << QStringLiteral("S P0=");
        QLineEdit &field = child<QLineEdit>(dialog, "SLNR");
        // A known value in the name field shows whether the lookup replaced it.
        child<QLineEdit>(dialog, "LBEZ").setText(QStringLiteral("ALT"));
        type(field, typed);
        // Return fires the field's key handler, which looks up the supplier's name; its log entry
        // is checked at the end.
        QTest::keyClick(&field, Qt::Key_Return);
        shown = child<QLineEdit>(dialog, "LBEZ").text();
        search(dialog, QStringLiteral("AEPFEL"));
    });
    QCOMPARE(shown, name);
    QCOMPARE(m_boxes.size(), boxes);
    const QStringList expected = typed.isEmpty() ? QStringList()
        : QStringList{"S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",10173,1)),%,2)) W:$F($ZV,\"MSM\") P0"};
    QCOMPARE(m_record.linesStarting(QStringLiteral("S P0=")), expected);
    // The supplier field's content goes into the search as the fourth value, empty when the field
    // is empty.
    QCOMPARE(m_record.linesStarting(QStringLiteral("D GETARF")), QStringList{getarf({"AEPFEL", "", "", typed, "", "J", ""})});
    QVERIFY(logLines().contains(QStringLiteral("FMArtsu.SLNR_KeyUp;Start;13;40")));
}

void TestSearchArticles::supplierSearchFromTheField_data()
{
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("pick");
    QTest::addColumn<QString>("supplier");
    QTest::newRow("Home, supplier picked") << false << true << "98922";
    QTest::newRow("button, supplier picked") << true << true << "98922";
    QTest::newRow("Home, supplier search closed") << false << false << "";
}

// The supplier search opens over the article search; the number picked there fills the supplier
// field and its name is looked up.
void TestSearchArticles::supplierSearchFromTheField()
{
    QFETCH(bool, button);
    QFETCH(bool, pick);
    QFETCH(QString, supplier);
    QString field;
    QString name = QStringLiteral("?");
    const auto article = [&](FMArtsu &dialog) {
        QLineEdit &slnr = child<QLineEdit>(dialog, "SLNR");
        // A number is put in first, so the row whose supplier search is closed shows that the
        // field is emptied even when nothing is picked.
        slnr.setText(QStringLiteral("4711"));
        if (button)
            child<QPushButton>(dialog, "Suchen").click();
        else
            QTest::keyClick(&slnr, Qt::Key_Home);
        field = slnr.text();
        name = child<QLineEdit>(dialog, "LBEZ").text();
    };
    const auto supplierSearch = [&](FMLnrsu &dialog) {
        child<QLineEdit>(dialog, "SKBEZ").setText(QStringLiteral("JAEGER"));
        QComboBox &accounts = child<QComboBox>(dialog, "SSKTOK");
        // The account entry is chosen by the start of its text, so the test does not depend on
        // where it sits in the list.
        accounts.setCurrentIndex(accounts.findText(QStringLiteral("13 |"), Qt::MatchStartsWith));
        child<QPushButton>(dialog, "BUSuch").click();
        // Without a pick the play ends and the player closes the supplier search.
        if (!pick)
            return;
        // Double-clicking the first cell picks that supplier and closes the supplier search.
        testsupport::doubleClickCell(dialog.list(), 0, 0);
    };
    // The article search itself picks nothing, so vt_ar_su returns an empty result in every row.
    QCOMPARE(run(article, supplierSearch), QString());
    QCOMPARE(field, supplier);
    const QStringList nameLines = m_record.linesStarting(QStringLiteral("S P0="));
    if (pick) {
        QCOMPARE(nameLines, QStringList{"S P0=$$ASCIANSI^%UML($P($G(^B(FIRMA,\"L\",98922,1)),%,2)) W:$F($ZV,\"MSM\") P0"});
        // The name line writes nothing on this server, so the name field ends up empty after the
        // lookup.
        QCOMPARE(name, QString()); // what the name line wrote
    } else {
        QCOMPARE(nameLines, QStringList());
    }
    QVERIFY(m_boxes.isEmpty());
    const QStringList log = logLines();
    // The Home entry is demanded in the button rows too, so the button reaches the same key
    // handling as the Home key.
    const int home = log.indexOf(QStringLiteral("FMArtsu.SLNR_KeyUp;Start;36;40"));
    QVERIFY(home >= 0);
    // The supplier search must have ended before the Return handling that follows Home, so the
    // name lookup sees the picked number.
    QVERIFY(log.indexOf(QStringLiteral("VeltarSU.vt_lnr_su;Ende;;0"), home) < log.indexOf(QStringLiteral("FMArtsu.SLNR_KeyUp;Start;13;40"), home));
    // The button's click entry appears only in the button rows.
    QCOMPARE(log.contains(QStringLiteral("FMArtsu.Suchen_Click;Start/Ende;;40")), button);
}

// 2,000 hits drawn as the list is scrolled to its end: every portion is asked for once, in order.
void TestSearchArticles::scrollingToTheEndFetchesEveryPortionOnce()
{
    const int count = 2000;
    // The loop makes articles 910001 to 912000; for I=1 the description ends in 0001, taken from
    // 10001 without its first digit.
    xecute(QStringLiteral("F I=1:1:%1 S ^AR(1,910000+I)=\"Zz Probe \"_$E(10000+I,2,5)_\"`9`1`1`10173`J`J`1`ST\"").arg(count));
    QList<int> end;
    int portionsAfterEnd = -1;
    run([&](FMArtsu &dialog) {
        VirtualList &list = dialog.list();
        // The tester checks the model's consistency on every change while rows are added and
        // removed during fetching.
        QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        search(dialog, QStringLiteral("ZZ PROBE"));
        const auto scrolledToTheEnd = [&] { return module().ArtsuAnzahl >= count && shownRows(dialog) == module().ArtsuAnzahl; };
        // The round limit ends the loop if fetching stalls, so the test fails instead of hanging.
        for (int round = 0; round < 4 * count && !scrolledToTheEnd(); ++round) {
            list.scrollToBottom();
            QCoreApplication::processEvents();
        }
        end << shownRows(dialog) << list.currentRow();
        // Recorded lines are counted before scrolling up and down again; no new line means
        // portions already stored are not asked for again.
        const int portions = m_record.lines.size();
        list.scrollToTop();
        QTest::qWait(20);
        list.scrollToBottom();
        QTest::qWait(20);
        portionsAfterEnd = m_record.lines.size() - portions;
        // The last drawn row must show the last article, 912000.
        end << drawn(dialog, count).toInt();
    });
    // The test articles are removed right after the run, before any comparison can stop the test.
    xecute(QStringLiteral("F I=1:1:%1 K ^AR(1,910000+I)").arg(count));
    QCOMPARE(end, (QList<int>{count, count, 910000 + count}));
    QCOMPARE(module().ArtsuAnzahl, count);
    QCOMPARE(portionsAfterEnd, 0);
    const QStringList fetches = m_record.linesStarting(QStringLiteral("D GETAR"));
    // 2000 hits are one first portion and 499 further portions of four, then one empty request: 1
    // + 500 = 501 requests.
    QCOMPARE(fetches.size(), 1 + count / 4); // the first portion, 499 further ones and one empty
    QCOMPARE(fetches.first(), getarf({"ZZ PROBE", "", "", "", "", "J", ""}));
    QCOMPARE(fetches.filter(QStringLiteral("D GETARN^VTCLSU")).size(), count / 4);
    for (int i = 1; i <= count; ++i)
        QCOMPARE(module().ArtsuZeilen[i].ArtNr, QString::number(910000 + i));
    QVERIFY(m_boxes.isEmpty());
}

void TestSearchArticles::hitTableGrowsPast10000()
{
    const int count = 10006;
    // These 10006 articles run from 920001 to 930006, with a five-digit count in their
    // descriptions.
    xecute(QStringLiteral("F I=1:1:%1 S ^AR(1,920000+I)=\"Yy Menge \"_$E(100000+I,2,6)_\"`9`1`1`10173`J`J`1`ST\"").arg(count));
    int rows = -1;
    run([&](FMArtsu &dialog) {
        search(dialog, QStringLiteral("YY MENGE"));
        // getarsu is called until a call adds no hit, so every portion is fetched without
        // scrolling.
        for (int fetched = 0; fetched != module().ArtsuAnzahl;) {
            fetched = module().ArtsuAnzahl;
            VeltarSu::getarsu(dialog);
        }
        // A zero wait lets the list take in the rows added by the direct fetches before they are
        // counted.
        QTest::qWait(0);
        rows = shownRows(dialog);
    });
    xecute(QStringLiteral("F I=1:1:%1 K ^AR(1,920000+I)").arg(count));
    QCOMPARE(module().ArtsuAnzahl, count);
    QCOMPARE(rows, count);
    // Indexes 9999 to 10006 must hold 929999 to 930006, so the table keeps every hit across 10000.
    QCOMPARE(hitNumbers(9999, count), (QStringList{"929999", "930000", "930001", "930002", "930003", "930004", "930005", "930006"}));
    QVERIFY(m_boxes.isEmpty());
}

QTEST_MAIN(TestSearchArticles)
#include "tst_search_articles.moc"
