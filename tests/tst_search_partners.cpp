// The supplier and customer searches against the reference server's demo data: the filter lists,
// searches with and without filters, the 500-row limit, a second search with fewer rows, row
// texts and colours, the refusal of an empty search text, the normalised search text, the
// dialogs' geometry and tab order, and failures that leave the dialog usable. Choosing and
// closing: tst_search_openers.

#include "access/Global.h"
#include "access/Session.h"
#include "placement/Twips.h"
#include "search/FMKnrsu.h"
#include "search/FMLnrsu.h"
#include "search/VeltarSu.h"
#include "search/VirtualList.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "shared/Text.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ScriptedFactory.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using VeltarSu::module;

namespace {

using Play = std::function<void(PartnerSearch &)>;

using testsupport::child;
using testsupport::type;

int shownRows(const PartnerSearch &dialog)
{
    return dialog.list().model()->rowCount();
}

QComboBox &filterOf(PartnerSearch &dialog)
{
    return *dialog.findChild<QComboBox *>();
}

// Types the search text, picks the filter item whose code is given, fills the postcode field
// (customers) and presses the search button.
void search(PartnerSearch &dialog, const QString &text, const QString &code = {}, const QString &postcode = {})
{
    // The search field is found by its object name, which both dialogs share; the filter is found
    // by type instead, because its name differs between them.
    child<QLineEdit>(dialog, "SKBEZ").setText(text);
    QComboBox &filter = filterOf(dialog);
    // An empty code picks item 0, the blank item the filter lists start with, so the search runs
    // unfiltered. Otherwise the item is matched on its start, code and separator together: "12"
    // finds "12 | Lieferanten Inland", and the " |" keeps a short code from matching a longer one
    // that begins with it, as "1" would match "12" without it.
    filter.setCurrentIndex(code.isEmpty() ? 0 : filter.findText(code + QStringLiteral(" |"), Qt::MatchStartsWith));
    // Only the customer dialog has a PLZ field, so for the supplier dialog the postcode is
    // ignored.
    if (auto *plz = dialog.findChild<QLineEdit *>(QStringLiteral("PLZ")))
        plz->setText(postcode);
    // The callers read the row count right after this call, so they rely on the search being done
    // once click() has returned.
    child<QPushButton>(dialog, "BUSuch").click();
}


} // namespace

// Each test opens a real dialog through its opener against the reference server and checks three
// things: what the dialog shows, what the module's row stores hold, and what the program logged or
// showed in message boxes.
class TestSearchPartners : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // The program's log lines, emptied in init() so each test sees only its own.
    testsupport::ProgramLog m_log;
    // The message boxes the program showed, each answered with OK. A test that expects no error
    // checks that this list is empty.
    QList<prompt::Message> m_boxes;
    // A server whose every line fails; a member, because the session made with it outlives the
    // test function that sets it up.
    testsupport::ScriptedServer m_failing;

    // Opens the window's search through its opener; `play` acts in it, then it is closed unless
    // the play closed it. Returns what the opener returned.
    QString run(const QString &window, const Play &play);
    QStringList logLines() const { return m_log.entries(); }
    QList<QStringList> serverRows(const QStringList &arguments);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filterLists_data();
    void filterLists();
    void supplierSearch_data();
    void supplierSearch();
    void customerSearch_data();
    void customerSearch();
    void moreThan500ShowsTheFirst500();
    void secondSearchWithFewerRows();
    void rowsShowTheirFieldsInColour();
    void emptySearchTextIsRefused_data();
    void emptySearchTextIsRefused();
    void searchTextIsNormalised_data();
    void searchTextIsNormalised();
    void geometryAndColumns_data();
    void geometryAndColumns();
    void tabOrder_data();
    void tabOrder();
    void failuresLeaveTheDialogUsable_data();
    void failuresLeaveTheDialogUsable();
};

// The reference server is started once for the whole test case. If it cannot start, its error text
// fails the run.
void TestSearchPartners::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

// Every test gets a new clerk session and empty box and log records, so counts such as
// m_boxes.size() == 1 refer to that test alone.
void TestSearchPartners::init()
{
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
    m_log.clear();
}

// The program's state is reset first, then the server is stopped.
void TestSearchPartners::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

// The dialog is shown through prompt, so the player is the only place where the test can act while
// it is open. The opener's return value is handed back unchanged.
QString TestSearchPartners::run(const QString &window, const Play &play)
{
    prompt::setPlayer([play](QDialog &dialog) {
        // For any dialog that is not a PartnerSearch, or that never becomes exposed, the play is
        // skipped, but the dialog is still closed below.
        auto *search = qobject_cast<PartnerSearch *>(&dialog);
        if (search && QTest::qWaitForWindowExposed(search))
            play(*search);
        // Closing a dialog the play left open lets the opener return with no choice made. This is
        // why customerSearch expects an empty result.
        if (dialog.isVisible())
            dialog.close();
    });
    // Any window name other than "FMLnrsu" opens the customer search.
    return window == QLatin1String("FMLnrsu") ? VeltarSu::vt_lnr_su() : VeltarSu::vt_knr_su();
}

// The rows KkrSuche delivers for the arguments, asked on a session of its own.
QList<QStringList> TestSearchPartners::serverRows(const QStringList &arguments)
{
    // The connection string is the one the program's session uses, so the rows come from the same
    // demo data.
    auto session = testsupport::connectedSession(m_server.connString());
    // Each returned row is a list of fields. The tests read field 0 as the number, followed by
    // short name, name, postcode and street, in that order.
    return testsupport::queryRows(*session, QStringLiteral("VT.Windows"), QStringLiteral("KkrSuche"), arguments, 5);
}

// Each filter list starts with a blank item meaning no filter. The other items are code and text
// joined by " | ", which is the form search() matches on.
void TestSearchPartners::filterLists_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("collective accounts") << "FMLnrsu"
                                         << QStringList{"", "12 | Lieferanten Inland", "13 | Lieferanten EU",
                                                        "14 | Lieferanten Drittländer"};
    QTest::newRow("active customer groups") << "FMKnrsu"
                                            << QStringList{"", "EH | Einzelhandel", "GA | Gastronomie",
                                                           "GH | Großhandel", "P | Privatkunden"};
}

// The items are read while the dialog is open, and the result is compared after it closed. A fresh
// dialog must show the blank filter and an empty list.
void TestSearchPartners::filterLists()
{
    QFETCH(QString, window);
    QFETCH(QStringList, items);
    QStringList shown;
    run(window, [&](PartnerSearch &dialog) {
        QComboBox &filter = filterOf(dialog);
        for (int i = 0; i < filter.count(); ++i)
            shown << filter.itemText(i);
        QCOMPARE(filter.currentText(), QString());
        QCOMPARE(shownRows(dialog), 0);
    });
    QCOMPARE(shown, items);
    QVERIFY(m_boxes.isEmpty());
    // After loading, the session's BusyCount must be back at 0.
    QCOMPARE(global::session().BusyCount, 0);
    const QStringList log = logLines();
    QVERIFY(log.contains(window + QStringLiteral(".Form_Load;Start;;40")));
    QVERIFY(log.contains(window + QStringLiteral(".Form_Load;Ende;;40")));
}

// The counts are those of the demo data. The three accounts for "E" give 475 + 48 + 53 = 576, the
// unfiltered total that moreThan500ShowsTheFirst500 checks. For "JAEGER" they give 5 + 1 + 0 = 6,
// the count for every account.
void TestSearchPartners::supplierSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("count");
    QTest::newRow("E, account 12") << "E" << "12" << 475;
    QTest::newRow("E, account 13") << "E" << "13" << 48;
    QTest::newRow("E, account 14") << "E" << "14" << 53;
    QTest::newRow("JAEGER, every account") << "JAEGER" << "" << 6;
    QTest::newRow("JAEGER, account 12") << "JAEGER" << "12" << 5;
    QTest::newRow("JAEGER, account 13") << "JAEGER" << "13" << 1;
    QTest::newRow("JAEGER, account 14") << "JAEGER" << "14" << 0;
    QTest::newRow("WEBER, account 14") << "WEBER" << "14" << 1;
}

// Store rows are numbered from 1, model rows from 0. The entry after the last found row must have
// an empty number.
void TestSearchPartners::supplierSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, account);
    QFETCH(int, count);
    int rows = -1;
    run(QStringLiteral("FMLnrsu"), [&](PartnerSearch &dialog) {
        search(dialog, text, account);
        rows = shownRows(dialog);
    });
    QCOMPARE(rows, count);
    for (int i = 1; i <= count; ++i)
        QVERIFY2(module().LnrsuZeilen[i].KBez.contains(text), qPrintable(module().LnrsuZeilen[i].KBez));
    QVERIFY(module().LnrsuZeilen[count + 1].Nr.isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(global::session().BusyCount, 0);
    // One data row also pins the exact first row: the only "JAEGER" under account 13.
    if (account == QLatin1String("13") && text == QLatin1String("JAEGER")) {
        QCOMPARE(module().LnrsuZeilen[1].Nr, QStringLiteral("98922"));
        QCOMPARE(module().LnrsuZeilen[1].KBez, QStringLiteral("JAEGER VERPACKUNGE"));
    }
}

// Group codes of two letters and of one letter both go through the " |" match in search(). The
// postcode filters by prefix: "8" finds 38 customers, and these include the 12 under "80".
void TestSearchPartners::customerSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("postcode");
    QTest::addColumn<int>("count");
    // Every short name of a customer holds a blank, so a single blank finds them all.
    QTest::newRow("all") << " " << "" << "" << 48;
    QTest::newRow("group with two letters") << " " << "GH" << "" << 11;
    QTest::newRow("group EH") << " " << "EH" << "" << 10;
    QTest::newRow("group with one letter") << " " << "P" << "" << 11;
    QTest::newRow("postcode 80") << " " << "" << "80" << 12;
    QTest::newRow("postcode 8") << " " << "" << "8" << 38;
    QTest::newRow("group GA, postcode 80") << " " << "GA" << "80" << 4;
    QTest::newRow("group P, postcode 8") << " " << "P" << "8" << 9;
    QTest::newRow("group EH, postcode 80") << " " << "EH" << "80" << 1;
    QTest::newRow("GASTHOF") << "GASTHOF" << "" << "" << 4;
    QTest::newRow("BISTRO") << "BISTRO" << "" << "" << 4;
}

// The order is checked against KkrSuche run directly with the same arguments, and "K" asks for
// customers. The result is empty because run() closes the dialog without a choice.
void TestSearchPartners::customerSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, group);
    QFETCH(QString, postcode);
    QFETCH(int, count);
    int rows = -1;
    const QString chosen = run(QStringLiteral("FMKnrsu"), [&](PartnerSearch &dialog) {
        search(dialog, text, group, postcode);
        rows = shownRows(dialog);
    });
    QCOMPARE(rows, count);
    QCOMPARE(chosen, QString());
    // The arguments are "1", then "K", then the search text, group code and postcode, just as the
    // dialog's fields were filled.
    const QList<QStringList> expected = serverRows({"1", "K", text, group, postcode});
    QCOMPARE(expected.size(), count);
    for (int i = 1; i <= count; ++i) {
        QCOMPARE(module().KnrsuZeilen[i].Nr, expected[i - 1][0]);
        QVERIFY(postcode.isEmpty() || module().KnrsuZeilen[i].Plz.startsWith(postcode));
    }
    QVERIFY(module().LnrsuZeilen[1].Nr.isEmpty()); // the supplier store is not touched
    QVERIFY(m_boxes.isEmpty());
    const QStringList log = logLines();
    // The customer search logs its query "VeltarSU.getknrsu" with 0, and the button handler with
    // 40.
    QVERIFY(log.contains(QStringLiteral("VeltarSU.getknrsu;Start;;0")));
    QVERIFY(log.contains(QStringLiteral("VeltarSU.getknrsu;Ende;;0")));
    QVERIFY(log.contains(QStringLiteral("FMKnrsu.BUSuch_Click;Ende;;40")));
}

// For "E" with no filter the server delivers 576 rows. The store keeps the first 500 of them, in
// the server's order.
void TestSearchPartners::moreThan500ShowsTheFirst500()
{
    int rows = -1;
    run(QStringLiteral("FMLnrsu"), [&](PartnerSearch &dialog) {
        search(dialog, QStringLiteral("E"));
        rows = shownRows(dialog);
    });
    QCOMPARE(rows, 500);
    const QList<QStringList> delivered = serverRows({"1", "L", "E", ""});
    QCOMPARE(delivered.size(), 576);
    for (int i = 1; i <= 500; ++i) {
        const VeltarSu::SuchZeile &row = module().LnrsuZeilen[i];
        const QStringList &server = delivered[i - 1];
        QCOMPARE(row.Nr, server[0]);
        QCOMPARE(row.KBez, server[1]);
        // Names and streets are compared after the same cacheapi::umwandeln call with "VELTAR".
        // Numbers, short names and postcodes are compared as delivered.
        QCOMPARE(row.Name, cacheapi::umwandeln(server[2], QStringLiteral("VELTAR"), false));
        QCOMPARE(row.Plz, server[3]);
        QCOMPARE(row.Strasse, cacheapi::umwandeln(server[4], QStringLiteral("VELTAR"), false));
    }
    QVERIFY(m_boxes.isEmpty());
}

// A search that finds fewer rows lowers the shown count but does not empty the store above it.
// Here 500 rows are found first, then 6.
void TestSearchPartners::secondSearchWithFewerRows()
{
    QList<int> rows;
    QString seventh;
    run(QStringLiteral("FMLnrsu"), [&](PartnerSearch &dialog) {
        search(dialog, QStringLiteral("E"));
        rows << shownRows(dialog);
        seventh = module().LnrsuZeilen[7].Nr;
        search(dialog, QStringLiteral("JAEGER"));
        rows << shownRows(dialog);
    });
    QCOMPARE(rows, (QList<int>{500, 6}));
    QVERIFY(module().LnrsuZeilen[6].KBez.contains(QStringLiteral("JAEGER")));
    QCOMPARE(module().LnrsuZeilen[7].Nr, seventh); // kept from the first search, never shown
    QVERIFY(!seventh.isEmpty());
}

// cells[0] and cells[1] hold the display texts of model rows 0 and 1. cells[2] holds the
// backgrounds of both rows in turn: 6 cells for row 0, then 6 for row 1.
void TestSearchPartners::rowsShowTheirFieldsInColour()
{
    QList<QVariant> cells[3];
    run(QStringLiteral("FMLnrsu"), [&](PartnerSearch &dialog) {
        search(dialog, QStringLiteral("JAEGER"));
        const QAbstractItemModel &model = *dialog.list().model();
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 6; ++column) {
                cells[row] << model.data(model.index(row, column), Qt::DisplayRole);
                cells[2] << model.data(model.index(row, column), Qt::BackgroundRole);
            }
        }
    });
    for (int row = 1; row <= 2; ++row) {
        const VeltarSu::SuchZeile &z = module().LnrsuZeilen[row];
        // The sixth column is always empty.
        const QList<QVariant> expected{z.Nr, z.KBez, z.Name, z.Plz, z.Strasse, QString()};
        QCOMPARE(cells[row - 1], expected);
    }
    QVERIFY(module().LnrsuZeilen[1].Name.startsWith(QStringLiteral("Jäger"))); // shown in display form
    // Entries 0 to 5 belong to the first row and must be light yellow (255, 255, 180). Entries 6
    // to 11 belong to the second row and must be white.
    for (int i = 0; i < 12; ++i) {
        const QColor expected = i < 6 ? QColor(255, 255, 180) : QColor(255, 255, 255);
        QCOMPARE(cells[2][i].value<QBrush>().color(), expected);
    }
    // The row request for the second row is logged with its argument 2.
    QVERIFY(logLines().contains(QStringLiteral("FMLnrsu.LNRSULI_GetData;Start;2;40")));
}

// The two dialogs log their refusal in differently spelled texts, "kurz" and "Kurz", and each is
// matched exactly.
void TestSearchPartners::emptySearchTextIsRefused_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("supplier") << "FMLnrsu" << "Ende Abbruch Suchbegriff zu kurz";
    QTest::newRow("customer") << "FMKnrsu" << "Ende Abbruch Suchbegriff zu Kurz";
}

// The first search fills the list. The empty second search must leave the list as it was, show one
// box, and start no second query.
void TestSearchPartners::emptySearchTextIsRefused()
{
    QFETCH(QString, window);
    QFETCH(QString, refusal);
    QList<int> rows;
    run(window, [&](PartnerSearch &dialog) {
        search(dialog, QStringLiteral("E"));
        rows << shownRows(dialog);
        search(dialog, QString());
        rows << shownRows(dialog);
    });
    QCOMPARE(rows.last(), rows.first());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Fehler: Suchbegriffseingabe"));
    QCOMPARE(m_boxes[0].text, QStringLiteral("Der Suchbegriff muss mindestens 1 Zeichen Lang sein"));
    QCOMPARE(m_boxes[0].icon, prompt::Icon::None);
    QCOMPARE(m_boxes[0].buttons, prompt::Buttons::Ok);
    const QStringList log = logLines();
    const QString query = window == QLatin1String("FMLnrsu") ? QStringLiteral("getlnrsu") : QStringLiteral("getknrsu");
    QCOMPARE(log.filter(QStringLiteral("VeltarSU.") + query + QStringLiteral(";Start")).size(), 1); // the first search only
    QVERIFY(log.contains(window + QStringLiteral(".BUSuch_Click;") + refusal + QStringLiteral(";;40")));
}

// While typing, the field shows the text in upper case with its umlauts. On leaving it by Tab or
// Enter, Ä, Ö and Ü become AE, OE and UE, ß becomes SS, and the text is cut to 18 characters: ten
// "ß" grow to 20 "S" and keep 18. The supplier dialog logs the focus loss as one entry, the
// customer dialog as two, and Enter there adds a KeyUp entry with 13 first.
void TestSearchPartners::searchTextIsNormalised_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("log");
    const QStringList supplierLeft{"FMLnrsu.SKBEZ_LostFocus;Start/Ende;;40"};
    const QStringList customerLeft{"FMKnrsu.SKBEZ_LostFocus;Start;;40", "FMKnrsu.SKBEZ_LostFocus;Ende;;40"};
    QTest::newRow("supplier, umlaut, focus moved on") << "FMLnrsu" << false << "jäger" << "JÄGER" << "JAEGER" << supplierLeft;
    QTest::newRow("supplier, Enter") << "FMLnrsu" << true << "müller" << "MÜLLER" << "MUELLER" << supplierLeft;
    QTest::newRow("grows beyond 18 and is cut") << "FMLnrsu" << false << "ßßßßßßßßßß" << "ßßßßßßßßßß"
                                                << "SSSSSSSSSSSSSSSSSS"
                                                << supplierLeft;
    QTest::newRow("customer, focus moved on") << "FMKnrsu" << false << "bäcker öl" << "BÄCKER ÖL" << "BAECKER OEL" << customerLeft;
    QTest::newRow("customer, Enter") << "FMKnrsu" << true << "grüß" << "GRÜß" << "GRUESS"
                                     << (QStringList{"FMKnrsu.SKBEZ_KeyUp;Start/Ende;13;40"} + customerLeft);
}

// The window must be active for focus and key events to reach the field. The log is emptied after
// typing, so only the entries from leaving the field are compared, as a prefix of the log.
void TestSearchPartners::searchTextIsNormalised()
{
    QFETCH(QString, window);
    QFETCH(bool, enter);
    QFETCH(QString, typed);
    QFETCH(QString, whileTyping);
    QFETCH(QString, shown);
    QFETCH(QStringList, log);
    QString typedShown;
    QString left;
    run(window, [&](PartnerSearch &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QLineEdit &field = child<QLineEdit>(dialog, "SKBEZ");
        field.setFocus();
        type(field, typed);
        typedShown = field.text();
        m_log.clear();
        if (enter)
            QTest::keyRelease(&field, Qt::Key_Return);
        else
            filterOf(dialog).setFocus(Qt::TabFocusReason);
        left = field.text();
    });
    QCOMPARE(typedShown, whileTyping);
    QCOMPARE(left, shown);
    QCOMPARE(logLines().mid(0, log.size()), log);
}

// insideHeight is given in twips. At 15 twips per pixel, 5745 gives a height of 383 pixels and
// 5700 gives 380.
void TestSearchPartners::geometryAndColumns_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("insideHeight");
    QTest::addColumn<QString>("column1");
    QTest::newRow("supplier") << "FMLnrsu" << "Suche nach Lieferant" << 5745 << "Lieferant.Nr.";
    QTest::newRow("customer") << "FMKnrsu" << "Suche nach Kunden" << 5700 << "KundenNr.";
}

void TestSearchPartners::geometryAndColumns()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(int, insideHeight);
    QFETCH(QString, column1);
    // Every pixel value below assumes 15 twips per pixel. 510 pixels is the 7650 twips of the
    // dialog's width.
    QCOMPARE(twips::perPixel(), 15.0);
    run(window, [&](PartnerSearch &dialog) {
        QCOMPARE(dialog.windowTitle(), caption);
        // 7650 twips wide, unless the captions of this font need more room in the row: then the
        // dialog and its list grow by as much and the search button keeps its margin.
        QPushButton &search = child<QPushButton>(dialog, "BUSuch");
        QCOMPARE(dialog.height(), insideHeight / 15);
        QVERIFY(dialog.width() >= 510);
        // A minimum size equal to the maximum size means the dialog cannot be resized.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QCOMPARE(testsupport::captionFaults(dialog), QString());
        VirtualList &list = dialog.list();
        // The list is 497 pixels wide at a dialog width of 510, and any extra width goes to the
        // list.
        QCOMPARE(list.geometry(), QRect(8, 40, 497 + dialog.width() - 510, 337));
        QCOMPARE(search.geometry().size(), QSize(73, 25));
        QCOMPARE(search.y(), 8);
        QVERIFY(search.x() >= 432);
        // The search button keeps its right margin of 510 - 432 - 73 = 5 pixels whatever the
        // width.
        QCOMPARE(dialog.width() - search.x() - search.width(), 510 - 432 - 73);
        QVERIFY(child<QPushButton>(dialog, "BUSuch").isDefault());
        QStringList headers;
        for (int column = 0; column < 6; ++column)
            headers << list.model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{column1, "K Bezeichnung", "Name", "PLZ", "Straße", ""}));
        // The widths from the percentages, or the header's where that needs more.
        const QList<int> given{40, 99, 149, 40, 219};
        for (int column = 0; column < 5; ++column)
            QCOMPARE(list.columnWidth(column), std::max(given[column], list.horizontalHeader()->sectionSizeHint(column)));
    });
}

// This is the focus order after each Tab, starting from SKBEZ. The last Tab brings the focus back
// to SKBEZ.
void TestSearchPartners::tabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("supplier") << "FMLnrsu" << QStringList{"SSKTOK", "BUSuch", "LNRSULI", "SKBEZ"};
    QTest::newRow("customer") << "FMKnrsu" << QStringList{"PLZ", "SKGRP", "KNRSULI", "BUSuch", "SKBEZ"};
}

void TestSearchPartners::tabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    QStringList visited;
    QString first;
    run(window, [&](PartnerSearch &dialog) {
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The field that has the focus is read before the first Tab. The test then presses Tab
        // once per expected name and records where the focus lands each time.
        first = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
    });
    QCOMPARE(first, QStringLiteral("SKBEZ")); // the dialog's painting puts the focus there
    QCOMPARE(visited, order);
    QVERIFY(logLines().contains(window + QStringLiteral(".Form_Paint;Start/Ende;;40")));
}

// After a failed load the supplier filter is empty, while the customer filter keeps its blank
// item. Only the supplier dialog logs the load failure as a Form_Load error entry.
void TestSearchPartners::failuresLeaveTheDialogUsable_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("loadFailure");
    QTest::addColumn<QString>("searchFailure");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("supplier") << "FMLnrsu" << QStringList{}
                              << "FMLnrsu.Form_Load Lieferantensuche: Lieferantenarten"
                              << "VeltarSu.getlnrsu Suche Lieferantennummer"
                              << QStringList{"FMLnrsu.Form_Load;Ende mit Fehler;;40", "VeltarSU.getlnrsu;Ende mit Fehler;;0"};
    QTest::newRow("customer") << "FMKnrsu" << QStringList{""} << "FMKnrsu.Form_Load Kundengruppen für Kundensuche"
                              << "VeltarSu getknrsu Kundennummer Suche"
                              << QStringList{"VeltarSU.getknrsu;Ende mit Fehler;;0"};
}

// The first search runs on the real server; the dialog then loses it to a session whose queries
// all fail, first while loading (a second opening), then while searching.
void TestSearchPartners::failuresLeaveTheDialogUsable()
{
    QFETCH(QString, window);
    QFETCH(QStringList, items);
    QFETCH(QString, loadFailure);
    QFETCH(QString, searchFailure);
    QFETCH(QStringList, log);
    // m_failing is reset so that each data row starts from a new scripted server.
    m_failing = {};
    m_failing.connectOthers = true;
    QList<int> rows;
    run(window, [&](PartnerSearch &dialog) {
        search(dialog, QStringLiteral("GASTHOF"));
        rows << shownRows(dialog);
        // The program's session is cut here, and later sessions are built by the failing server's
        // maker, so the next search runs on the failing server.
        cacheapi::SitzungTrennen();
        cacheapi::hooks().makeFactory = m_failing.maker();
        search(dialog, QStringLiteral("JAEGER"));
        rows << shownRows(dialog);
        // A failed search must leave no override cursor set.
        QVERIFY(!QApplication::overrideCursor());
    });
    QCOMPARE(rows[1], rows[0]); // the list keeps its rows
    QCOMPARE(m_boxes.size(), 1);
    // Each box text starts with "Vorgang: " and then the name of the step that failed.
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: ") + searchFailure), qPrintable(m_boxes[0].text));
    QStringList loaded;
    // The second opening fails while loading and must still show the dialog, so the items can be
    // read.
    run(window, [&](PartnerSearch &dialog) {
        QComboBox &filter = filterOf(dialog);
        for (int i = 0; i < filter.count(); ++i)
            loaded << filter.itemText(i);
    });
    QCOMPARE(loaded, items);
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY2(m_boxes[1].text.startsWith(QStringLiteral("Vorgang: ") + loadFailure), qPrintable(m_boxes[1].text));
    const QStringList lines = logLines();
    for (const QString &line : log)
        QVERIFY2(lines.contains(line), qPrintable(line));
    // The supplier expects 2 - 1 = 1 Form_Load error entry and the customer 1 - 1 = 0, since only
    // the supplier's expected log holds one.
    QCOMPARE(lines.filter(QStringLiteral(".Form_Load;Ende mit Fehler")).size(), log.size() - 1);
}

QTEST_MAIN(TestSearchPartners)
#include "tst_search_partners.moc"
