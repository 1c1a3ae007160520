// The server list window against the real reference server: the entries, picking one, the
// context menu and the standard record, locking and editing the fields, saving an entry on the
// standard server, the idle timers and the program log entries.

#include "access/Global.h"
#include "access/Session.h"
#include "login/FMPass.h"
#include "login/FMServer.h"
#include "login/UserLogin.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace cacheapi;

namespace {

// A field of a window, found by its name.
QLineEdit &field(const QWidget &window, const char *name)
{
    // Lookup is by object name, so every name used in these tests must match an object name of a
    // field on the server list window.
    return testsupport::child<QLineEdit>(window, QLatin1String(name));
}

// The settings application name and section that hold the standard record; the tests write it with
// storeStandard and read it back with stored.
const QString kLogin = QStringLiteral("Cache Login");
const QString kSection = QStringLiteral("Login");

// The default "<absent>" lets a test tell a key that was never written from one that was written
// empty.
QString stored(const QString &key)
{
    return settings::read(kLogin, kSection, key, QStringLiteral("<absent>"));
}

} // namespace

// Drives the FMServer window against the reference server; init gives each test a reset program,
// an empty settings file, a cleared log and a message responder that records every box instead of
// showing it.
class TestServerList : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // Collects the program's log entries; tests compare them as whole semicolon-separated strings,
    // so a changed step name or argument fails the comparison.
    testsupport::ProgramLog m_log;
    // Every box the program raised since init, in the order raised.
    QList<prompt::Message> m_boxes;
    QList<prompt::Answer> m_answers; // answers to the next boxes; Ok when used up

    // The window is a single instance: in emptyList the first call of a test creates it and runs
    // its load, which reads the entries from the server, and later calls reuse that window.
    FMServer &list() { return FMServer::instance(); }
    // Takes the first table view child and dereferences it unchecked.
    QTableView &view() { return *list().findChild<QTableView *>(); }
    // Found by its caption, so the caption check in loadedWithoutShowing also guards this lookup.
    QPushButton &editButton() { return testsupport::button(list(), QStringLiteral("Ändern")); }
    // The reference server's port as text, for comparing with the port field and the stored
    // record.
    QString port() const { return QString::number(m_server.port()); }
    // The five fields that the edit button unlocks; BWJ is left out because it stays disabled in
    // both states, which verifyLocked checks on its own.
    QList<QLineEdit *> editable()
    {
        QList<QLineEdit *> fields;
        for (const char *name : {"BFIRMA", "BFIL", "BSERVERIP", "BPORT", "BNAMESPACE"})
            fields << &field(list(), name);
        return fields;
    }
    QStringList logLines() const { return m_log.entries(); }
    // The last count entries: with 10 entries and count 4, mid(6) gives entries 6 to 9.
    QStringList lastLog(int count) const { return logLines().mid(logLines().size() - count); }
    QStringList rows();
    // Defaults to the left button; right clicks are used to open the context menu.
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton);
    void pressEdit(prompt::Answer answer);
    void storeStandard();
    void verifyLocked(bool locked);
    QString serverValue(const QString &line);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loadedWithoutShowing();
    void entriesInServerOrder();
    void emptyList();
    void failingLoadIsReported();
    void pickingLoadsTheEntry_data();
    void pickingLoadsTheEntry();
    void entryNumberBeyondRangeFails();
    void contextMenuOnRightButtonOnly_data();
    void contextMenuOnRightButtonOnly();
    void standardRecordFromTheRightClickedRow_data();
    void standardRecordFromTheRightClickedRow();
    void standardRecordBeforeAnyPick();
    void unknownMenuIndexIsLogged();
    void editingRefusedStaysLocked();
    void editingNotSavedKeepsTheTexts();
    void editedEntryIsSavedOnTheStandardServer();
    void savingWithoutPickedEntryFails();
    void idleTimers();
};

// Runs once for the whole run: the reference server is started before any test and the test run
// fails with the server's own error text if it cannot start.
void TestServerList::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Set once for all tests, before any test creates the window.
    qputenv("CLIENTNAME", "KASSE1");
}

void TestServerList::init()
{
    // Resetting first drops the window and the global session, so every test starts with an
    // unloaded window and no connection.
    testsupport::resetProgram();
    installSessionHooks();
    // Waits return at once, so any retry delay in the session costs no time.
    hooks().wait = [](int) {};
    // Any path that would end the program fails the test instead of ending the test process.
    hooks().endProgram = [] { QFAIL("the program must not end"); };
    global::Connection &c = global::connection();
    // Points the program's connection at the reference server with company 1 and branch 0; tests
    // compare against these values to see whether a pick or a save changed them.
    c.ConnString = m_server.connString();
    c.Firma = QStringLiteral("1");
    c.Filiale = QStringLiteral("0");
    m_boxes.clear();
    m_answers.clear();
    // Records each box, then answers with the next queued answer; once the queue is empty every
    // further box gets Ok.
    prompt::setResponder([this](const prompt::Message &m) {
        m_boxes << m;
        return m_answers.isEmpty() ? prompt::Answer::Ok : m_answers.takeFirst();
    });
    // Removing the file leaves no standard record, so stored returns "<absent>" for every key
    // until a test writes one.
    QFile::remove(settings::fileName(kLogin));
    m_log.clear();
}

void TestServerList::cleanupTestCase()
{
    // The program is reset before the server stops, so no window or session of the program
    // outlives the server.
    testsupport::resetProgram();
    m_server.stop();
}

// The list as the user sees it: "Nr Name" per row.
QStringList TestServerList::rows()
{
    // Joins column 0 and column 1 with a space, e.g. number 0 and name Zentrale give "0 Zentrale".
    QStringList shown;
    const QAbstractItemModel *model = view().model();
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 0).data().toString() + QLatin1Char(' ') + model->index(row, 1).data().toString();
    return shown;
}

void TestServerList::clickRow(int row, Qt::MouseButton button)
{
    // The view has to be shown and exposed before a simulated click can reach one of its cells.
    list().show();
    QVERIFY(QTest::qWaitForWindowExposed(&list()));
    // Clicks column 1, the name column; the tests take the clicked row as the picked entry.
    testsupport::clickCell(view(), row, 1, button);
}

void TestServerList::pressEdit(prompt::Answer answer)
{
    // Replaces the whole queue, so only the first box this click raises gets answer and any later
    // box gets Ok.
    m_answers = {answer};
    editButton().click();
}

// The standard record names the reference server (its entry 0).
void TestServerList::storeStandard()
{
    // Writes only these five keys; Namespace, Name and Passwort stay absent.
    for (const auto &[key, value] : QList<QPair<QString, QString>>{
             {"ServerObjekt", "0"}, {"Server", "127.0.0.1"}, {"Port", port()}, {"Firma", "1"}, {"Filiale", "0"}})
        settings::write(kLogin, kSection, key, value);
}

void TestServerList::verifyLocked(bool locked)
{
    // The edit button is checked while the fields are unlocked.
    QCOMPARE(editButton().isChecked(), !locked);
    // Locked fields show the Button colour as their base, unlocked ones the Base colour.
    const QColor expected = QApplication::palette().color(locked ? QPalette::Button : QPalette::Base);
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Text); // legible when locked too
    for (QLineEdit *field : editable()) {
        QCOMPARE(field->isEnabled(), !locked);
        QCOMPARE(field->palette().color(QPalette::Base), expected);
        // The text colour is read in the colour group matching the field's state, so a disabled
        // field must still carry the active text colour.
        QCOMPARE(field->palette().color(field->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text), text);
    }
    // BWJ stays disabled with the Button base whether the other fields are locked or not.
    QVERIFY(!field(list(), "BWJ").isEnabled());
    QCOMPARE(field(list(), "BWJ").palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
}

// What a line writes on the server, over a session of its own.
QString TestServerList::serverValue(const QString &line)
{
    // A separate session reads and writes the server without going through the program's global
    // session or its busy count.
    auto session = testsupport::connectedSession(m_server.connString());
    return testsupport::xecute(*session, line);
}

void TestServerList::loadedWithoutShowing()
{
    // Right after the reset nothing is loaded.
    QVERIFY(!FMServer::loaded());
    field(list(), "BFIRMA").text(); // touching a field creates and loads the window
    QVERIFY(FMServer::loaded());
    QVERIFY(!list().isVisible());
    QCOMPARE(list().windowTitle(), QStringLiteral("VELTAR Server"));
    QCOMPARE(list().CurrentId(), int(FMServer::kNoEntry));
    QCOMPARE(editButton().text(), QStringLiteral("Ändern"));
    const QStringList texts{field(list(), "BFIRMA").text(), field(list(), "BFIL").text(), field(list(), "BSERVERIP").text(),
                            field(list(), "BPORT").text(), field(list(), "BNAMESPACE").text(), field(list(), "BWJ").text()};
    // The texts before any pick; the port here is the fixed "1973", whereas a picked entry shows
    // the reference server's port.
    QCOMPARE(texts, (QStringList{"1", "0", "127.0.0.1", "1973", "VELTAR", "0"}));
    verifyLocked(true);
    // Sixty and thirty seconds; loading sets the intervals but starts neither timer.
    QCOMPARE(list().Lock.interval(), 60000);
    QCOMPARE(list().ArchivLock.interval(), 30000);
    QVERIFY(!list().Lock.isActive());
    QVERIFY(!list().ArchivLock.isActive());
    // A count of 0 means every busy level the load opened was closed again.
    QCOMPARE(global::session().BusyCount, 0);
    // The load logs exactly its start and its end and nothing else.
    QCOMPARE(logLines(), (QStringList{"FMServer.Form_Load;Start;;40", "FMServer.Form_Load;Ende;;40"}));
}

void TestServerList::entriesInServerOrder()
{
    // The rows follow the order the server returns the entries in.
    QCOMPARE(rows(), (QStringList{"0 Zentrale", "1 Filiale Nord", "2 Getränke KG"}));
    const QAbstractItemModel *model = view().model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
}

void TestServerList::emptyList()
{
    // The M line merges ^KASSA into ^KASSASAVE and kills ^KASSA, so the next load finds no
    // entries.
    serverValue(QStringLiteral("M ^KASSASAVE=^KASSA K ^KASSA"));
    // Forces the load while ^KASSA is empty; the next line restores it before any check.
    list();
    serverValue(QStringLiteral("M ^KASSA=^KASSASAVE K ^KASSASAVE"));
    QVERIFY(rows().isEmpty());
    QCOMPARE(list().CurrentId(), int(FMServer::kNoEntry));
    // An empty list raises no box.
    QVERIFY(m_boxes.isEmpty());
}

void TestServerList::failingLoadIsReported()
{
    global::connection().Firma = QStringLiteral("1 K ^KASSA"); // the session cannot be set up
    // rows() triggers the load, which fails while the session is set up.
    QVERIFY(rows().isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Caché Zugriffsfehler"));
    // The box text starts with the operation name, here the load.
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: FMServer.Form_Load.\r\n")), qPrintable(m_boxes[0].text));
    QVERIFY(logLines().contains(QStringLiteral("FMServer.Form_Load;Ende mit Fehler;;40")));
    // $D still reports 1 for entry 0, so the text after the company number was never run on the
    // server.
    QCOMPARE(serverValue(QStringLiteral("W $D(^KASSA(0))")), QStringLiteral("1"));
}

void TestServerList::pickingLoadsTheEntry_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("values");
    // Entry 0 is company 1, entry 2 is company 2; both use the reference server's address and
    // namespace.
    QTest::newRow("first row") << 0 << QStringList{"1", "0", "127.0.0.1", "VELTAR"};
    QTest::newRow("last row") << 2 << QStringList{"2", "0", "127.0.0.1", "VELTAR"};
}

void TestServerList::pickingLoadsTheEntry()
{
    QFETCH(int, row);
    QFETCH(QStringList, values);
    clickRow(row);
    const QStringList shown{field(list(), "BFIRMA").text(), field(list(), "BFIL").text(), field(list(), "BSERVERIP").text(),
                            field(list(), "BNAMESPACE").text()};
    QCOMPARE(shown, values);
    // A picked entry shows the port stored in the entry, which is the reference server's port.
    QCOMPARE(field(list(), "BPORT").text(), port());
    QCOMPARE(list().CurrentId(), row);
    QCOMPARE(global::connection().Firma, QStringLiteral("1")); // the session values stay
    QCOMPARE(global::session().BusyCount, 0);
    QVERIFY(m_boxes.isEmpty());
    // A left click is logged as the mouse-down step followed by the click step, each with a start
    // and an end.
    QCOMPARE(lastLog(4), (QStringList{"FMServer.ctList_MouseDown;Start;;40", "FMServer.ctList_MouseDown;Ende;;40",
                                             "FMServer.ctList_Click;Start;;40", "FMServer.ctList_Click;Ende;;40"}));
}

void TestServerList::entryNumberBeyondRangeFails()
{
    // Picks entry 1 first, so the failing click later has a pick to keep.
    clickRow(1);
    // Adds entry 300 with its fields separated by backticks: company, branch, address, port,
    // namespace, a sixth field, then the name.
    serverValue(QStringLiteral("S ^KASSA(300)=\"2`1`127.0.0.9`1975`TEST`0`Zu gross\""));
    // A second load reads the new entry and drops the current pick.
    list().Form_Load();
    QCOMPARE(rows().last(), QStringLiteral("300 Zu gross"));
    QCOMPARE(list().CurrentId(), int(FMServer::kNoEntry)); // loading again forgets the pick
    clickRow(1);
    // Row 3 is entry 300, the new last row.
    clickRow(3);
    // The entry is removed before the checks, so a failing comparison still leaves the server data
    // as it was.
    serverValue(QStringLiteral("K ^KASSA(300)"));
    // Only the click on entry 300 raises a box; the earlier click on entry 1 does not.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].text.startsWith(QStringLiteral("Vorgang: FMServer.ctList_Click Lade Verbindungsdaten.")),
             qPrintable(m_boxes[0].text));
    QCOMPARE(field(list(), "BSERVERIP").text(), QStringLiteral("127.0.0.9")); // fields already filled keep their values
    // After the failed click the pick stays at entry 1.
    QCOMPARE(list().CurrentId(), 1);
    QVERIFY(logLines().contains(QStringLiteral("FMServer.ctList_Click;Ende mit Fehler;;40")));
}

void TestServerList::contextMenuOnRightButtonOnly_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("opens");
    // Only the right button opens the menu; the other buttons leave it hidden.
    QTest::newRow("right") << Qt::RightButton << true;
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("middle") << Qt::MiddleButton << false;
}

void TestServerList::contextMenuOnRightButtonOnly()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, opens);
    clickRow(0, button);
    // The menu exists as a child of the window even when it has not been opened.
    auto *menu = list().findChild<QMenu *>();
    QVERIFY(menu);
    QCOMPARE(menu->isVisible(), opens);
    QCOMPARE(menu->title(), QStringLiteral("HRechs"));
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Eintrag als Standard"));
    // Hidden at the end, so no popup stays open on the window.
    menu->hide();
}

void TestServerList::standardRecordFromTheRightClickedRow_data()
{
    QTest::addColumn<int>("picked"); // the row clicked before; -1: none
    QTest::addColumn<int>("row");    // the row right-clicked
    QTest::addColumn<QString>("firma");
    QTest::addColumn<QString>("filiale");
    // Entry 1 holds company 1 and branch 1, entry 2 company 2 and branch 0.
    QTest::newRow("the picked row") << 1 << 1 << "1" << "1";
    QTest::newRow("no row picked before") << -1 << 1 << "1" << "1";
    QTest::newRow("another row picked before") << 0 << 2 << "2" << "0";
}

// The menu saves the row under the right click, which the user sees highlighted.
void TestServerList::standardRecordFromTheRightClickedRow()
{
    QFETCH(int, picked);
    QFETCH(int, row);
    QFETCH(QString, firma);
    QFETCH(QString, filiale);
    // Set to true first, so the test can see the menu clear it.
    FMPass::instance().KeinDefaultEintrag = true;
    if (picked >= 0)
        clickRow(picked);
    // A right click also picks the row: the current entry and the fields follow it, as the next
    // checks show.
    clickRow(row, Qt::RightButton);
    auto *menu = list().findChild<QMenu *>();
    QVERIFY(menu->isVisible());
    QCOMPARE(list().CurrentId(), row);
    QCOMPARE(field(list(), "BFIRMA").text(), firma);
    // Triggering the first action runs the menu handler with index 0, which appears as the
    // argument of its start log entry.
    menu->actions().first()->trigger();
    menu->hide();
    QVERIFY(!FMPass::instance().KeinDefaultEintrag);
    // The menu writes the connection fields; Name and Passwort stay unwritten.
    const QStringList keys{"ServerObjekt", "Firma", "Filiale", "Server", "Port", "Namespace", "Name", "Passwort"};
    QStringList values;
    for (const QString &key : keys)
        values << stored(key);
    QCOMPARE(values,
             (QStringList{QString::number(row), firma, filiale, "127.0.0.1", port(), "VELTAR", "<absent>", "<absent>"}));
    QCOMPARE(global::connection().ServerObjekt, QString()); // the session values are not touched
    const QStringList log = logLines();
    QVERIFY(log.contains(QStringLiteral("FMServer.mRechts_Click;Start;0;40")));
    QVERIFY(log.contains(QStringLiteral("FMServer.Sichern;Start;;40")));
    QVERIFY(log.contains(QStringLiteral("FMServer.Sichern;Ende;;40")));
    // The menu handler's end comes after the save's entries, as the last log line.
    QVERIFY(log.endsWith(QStringLiteral("FMServer.mRechts_Click;Ende;;40")));
}

void TestServerList::standardRecordBeforeAnyPick()
{
    // Saving with no pick stores 255 as the entry number together with the fields' default texts.
    list().Sichern();
    QCOMPARE(stored(QStringLiteral("ServerObjekt")), QStringLiteral("255"));
    QCOMPARE(stored(QStringLiteral("Port")), QStringLiteral("1973"));
    QCOMPARE(stored(QStringLiteral("Server")), QStringLiteral("127.0.0.1"));
}

void TestServerList::unknownMenuIndexIsLogged()
{
    // Index 3 has no case in the menu handler: nothing is stored and the handler logs the
    // unmatched index between its start and end.
    list().mRechts_Click(3);
    QCOMPARE(stored(QStringLiteral("ServerObjekt")), QStringLiteral("<absent>"));
    QCOMPARE(lastLog(3), (QStringList{"FMServer.mRechts_Click;Start;3;40",
                                             "FMServer.mRechts_Click;Programmierter Fehler Case;3;0",
                                             "FMServer.mRechts_Click;Ende;;40"}));
}

void TestServerList::editingRefusedStaysLocked()
{
    // The first press is answered No: one question box, and the fields stay locked.
    pressEdit(prompt::Answer::No);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Anmeldung an Caché"));
    QCOMPARE(m_boxes[0].text, QStringLiteral("Änderungen erlauben?"));
    QCOMPARE(m_boxes[0].buttons, prompt::Buttons::YesNo);
    QCOMPARE(m_boxes[0].icon, prompt::Icon::None);
    verifyLocked(true);
    // Answered Yes, the same button unlocks the fields; the log holds only this press's start and
    // end.
    pressEdit(prompt::Answer::Yes);
    verifyLocked(false);
    QCOMPARE(lastLog(2), (QStringList{"FMServer.BUEdit_Click;Start;;40", "FMServer.BUEdit_Click;Ende;;40"}));
}

void TestServerList::editingNotSavedKeepsTheTexts()
{
    // Picks entry 0, unlocks, changes the namespace, then presses again and answers No to the save
    // question.
    clickRow(0);
    pressEdit(prompt::Answer::Yes);
    field(list(), "BNAMESPACE").setText(QStringLiteral("NEU"));
    pressEdit(prompt::Answer::No);
    QCOMPARE(m_boxes.last().text, QStringLiteral("Änderungen sichern?\r\nDer Eintrag wird am Standardserver gespeichert"));
    verifyLocked(true);
    // Declining the save locks the fields but keeps the edited text.
    QCOMPARE(field(list(), "BNAMESPACE").text(), QStringLiteral("NEU"));
    // The fifth backtick field of entry 0 on the server still holds the old namespace.
    QCOMPARE(serverValue(QStringLiteral("W $P(^KASSA(0),\"`\",5)")), QStringLiteral("VELTAR"));
    // Sichern reads the fields, so the unsaved text goes into the standard record.
    list().Sichern();
    QCOMPARE(stored(QStringLiteral("Namespace")), QStringLiteral("NEU"));
}

void TestServerList::editedEntryIsSavedOnTheStandardServer()
{
    // The standard record names the reference server, so the save goes there.
    storeStandard();
    clickRow(1);
    // Kept so the entry can be written back after the save.
    const QString before = serverValue(QStringLiteral("W ^KASSA(1)"));
    pressEdit(prompt::Answer::Yes);
    field(list(), "BFIL").setText(QStringLiteral("7"));
    field(list(), "BSERVERIP").setText(QStringLiteral("127.0.0.2"));
    pressEdit(prompt::Answer::Yes);
    const QString after = serverValue(QStringLiteral("W ^KASSA(1)"));
    // Written back before the comparisons, so a failing comparison still leaves entry 1 as it was.
    serverValue(QStringLiteral("S ^KASSA(1)=\"") + before + QLatin1Char('"'));
    // The saved entry carries the new branch and address, the reference port, and its old
    // namespace, sixth field and name.
    QCOMPARE(after, QStringLiteral("1`7`127.0.0.2`%1`VELTAR`0`Filiale Nord").arg(port()));
    const auto &g = global::session();
    const global::Connection &c = global::connection();
    // The connection string is built from the saved address, port and namespace in the form
    // cn_iptcp:address[port]:namespace.
    QCOMPARE(c.ConnString, QStringLiteral("cn_iptcp:127.0.0.2[%1]:VELTAR").arg(port()));
    // The program's connection takes over the saved entry's number, company, branch and address.
    QCOMPARE(QStringList({c.ServerObjekt, c.Firma, c.Filiale, c.ServerIP}), (QStringList{"1", "1", "7", "127.0.0.2"}));
    QVERIFY(g.Factory->isConnected()); // the take-over looked up the personnel code on the standard server
    QCOMPARE(stored(QStringLiteral("Filiale")), QStringLiteral("0")); // saving on the server is not the standard
    // Two boxes: allowing changes and saving them.
    QVERIFY(m_boxes.size() == 2);
    QCOMPARE(lastLog(1), QStringList{QStringLiteral("FMServer.BUEdit_Click;Ende;;40")});
}

void TestServerList::savingWithoutPickedEntryFails()
{
    // No row is picked before unlocking and saving.
    storeStandard();
    pressEdit(prompt::Answer::Yes);
    field(list(), "BFIRMA").setText(QStringLiteral("2"));
    pressEdit(prompt::Answer::Yes);
    // The third box is the error report for the failed save, after the two questions.
    QCOMPARE(m_boxes.size(), 3);
    QVERIFY2(m_boxes[2].text.startsWith(QStringLiteral("Vorgang: FMServer.BUEdit_Click Sichern Verbindungsdaten.\r\n\r\nFehler: 6\r\n")),
             qPrintable(m_boxes[2].text));
    const auto &g = global::session();
    const global::Connection &c = global::connection();
    // The standard record's values stay in the connection after the failed save.
    QCOMPARE(c.Port, port()); // the standard values loaded for saving stay
    QCOMPARE(c.Firma, QStringLiteral("1"));
    QVERIFY(g.Factory->isConnected());
    // 255 is the entry number saving stores when nothing is picked (see
    // standardRecordBeforeAnyPick); no entry of that number was created on the server.
    QCOMPARE(serverValue(QStringLiteral("W $D(^KASSA(255))")), QStringLiteral("0"));
    QCOMPARE(lastLog(1), QStringList{QStringLiteral("FMServer.BUEdit_Click;Ende mit Fehler;;40")});
}

void TestServerList::idleTimers()
{
    // Started by hand, since loading does not start it.
    list().Lock.start();
    ZugriffBeginn(false, false);
    QVERIFY(!list().Lock.isActive()); // the busy guard stops the idle timer
    // The lock timer drops the session: the factory disconnects and the busy count goes back to 0
    // even though a level was open.
    list().Lock_Timer();
    QVERIFY(!global::session().Factory->isConnected());
    QCOMPARE(global::session().BusyCount, 0);
    // Each timer logs one combined Start/Ende entry.
    list().ArchivLock_Timer();
    QCOMPARE(lastLog(2), (QStringList{"FMServer.Lock_Timer;Start/Ende;;40", "FMServer.ArchivLock_Timer;Start/Ende;;40"}));
}

QTEST_MAIN(TestServerList)
#include "tst_serverlist.moc"
