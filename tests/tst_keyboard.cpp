// Every window without a mouse, against the reference server: the names that screen readers give
// the controls, the tab order, Enter in the article search (its search text, its lists, its
// supplier field, its hits) and on the hits of the partner searches, Escape, and the server
// list's entry picked with Enter and made the standard through the context-menu key.

#include "access/Global.h"
#include "access/Session.h"
#include "app/FMStart.h"
#include "login/FMPass.h"
#include "login/FMServer.h"
#include "login/UserLogin.h"
#include "search/FMArtsu.h"
#include "search/PartnerSearch.h"
#include "search/VeltarSu.h"
#include "search/VirtualList.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramState.h"
#include "support/RecordingFactory.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

using testsupport::child;

namespace {

using Check = std::function<void(QWidget &)>;

// What a control is called in these tests: its name, or the caption of a button without one.
QString key(const QWidget &control)
{
    // Falls back to "?" for an unnamed control that is not a button.
    if (!control.objectName().isEmpty())
        return control.objectName();
    const auto *button = qobject_cast<const QPushButton *>(&control);
    return button ? button->text() : QStringLiteral("?");
}

// The controls that Tab reaches when they are enabled, without the inner parts of combined controls.
QList<QWidget *> tabStops(const QWidget &window)
{
    // Skips controls without Tab focus or hidden within the window. Any control with a combo box,
    // spin box or item view anywhere above it, up to the window, counts as an inner part and is
    // left out. An editable combo's line edit or a table's viewport is therefore not a stop of its
    // own.
    QList<QWidget *> stops;
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(&window))
            continue;
        bool inner = false;
        for (QWidget *up = control->parentWidget(); up && up != &window; up = up->parentWidget())
            inner = inner || qobject_cast<QComboBox *>(up) || qobject_cast<QAbstractSpinBox *>(up)
                || qobject_cast<QAbstractItemView *>(up);
        if (!inner)
            stops << control;
    }
    return stops;
}

// Each control that Tab reaches with the name it gives screen readers, "control=name", sorted: its
// accessible name, else the one the platform makes of it (a button's caption). (On this platform a
// drop-down list speaks its entry as its name; its caption reaches the reader as its label.)
QStringList spokenNames(const QWidget &window)
{
    QStringList names;
    for (QWidget *control : tabStops(window)) {
        // An explicitly set accessible name wins. Otherwise the platform's accessibility interface
        // supplies one, e.g. a button's caption.
        const QString own = control->accessibleName();
        names << key(*control) + QLatin1Char('=')
                + (own.isEmpty() ? QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name) : own);
    }
    // findChildren order is not tab order, so the names are sorted; the expected lists are written
    // sorted too.
    names.sort();
    return names;
}

// The controls the focus visits from `first` on, pressing Tab `presses` times.
QStringList tabWalk(QWidget &first, int presses)
{
    first.setFocus(Qt::TabFocusReason);
    QStringList visited;
    // Records presses + 1 controls: the start, then one after each press. With n expected names, n
    // − 1 presses are made, and a last name equal to the first shows that Tab wraps around.
    for (int i = 0; i <= presses; ++i) {
        QWidget *focused = QApplication::focusWidget();
        // Climbs from the focused inner widget, e.g. a combo's line edit, to the tab stop that
        // holds it.
        while (focused && focused->parentWidget() && !tabStops(*focused->window()).contains(focused))
            focused = focused->parentWidget(); // the edit field inside a combined control
        visited << (focused ? key(*focused) : QStringLiteral("?"));
        if (i < presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return visited;
}

void pressEnter(QWidget &control)
{
    control.setFocus();
    QTest::keyClick(&control, Qt::Key_Return);
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // Collects the lines sent to the server by the RecordingFactory that init installs; the Enter
    // tests read it through linesStarting.
    testsupport::Recording m_record;
    QList<prompt::Message> m_boxes;

    // Shows the window and runs the check in it once it is exposed and active.
    void inWindow(const QString &window, const Check &check);
    // Runs the modal opener and checks its first dialog once it is active. opener's return value,
    // e.g. the chosen hit, is passed back through chosen. The check fails if the first dialog
    // never became active.
    void inDialog(const std::function<QString()> &opener, const Check &check, QString *chosen = nullptr);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void namesForScreenReaders_data();
    void namesForScreenReaders();
    void tabOrder_data();
    void tabOrder();
    void enterInTheArticleSearch_data();
    void enterInTheArticleSearch();
    void enterOnAHitChoosesIt_data();
    void enterOnAHitChoosesIt();
    void escape_data();
    void escape();
    void serverListWithoutAMouse();
};

void TestKeyboard::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestKeyboard::init()
{
    // Removing the "Cache Login" settings file makes each test start without a saved standard
    // server, which serverListWithoutAMouse then checks being written.
    QFile::remove(settings::fileName(QStringLiteral("Cache Login")));
    testsupport::clerkSession(m_server.connString());
    // Every factory the program makes records into m_record. The lambda captures this, so
    // resetting m_record afterwards still applies.
    cacheapi::hooks().makeFactory = [this] { return std::make_unique<testsupport::RecordingFactory>(m_record); };
    m_record = {};
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
}

void TestKeyboard::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

void TestKeyboard::inDialog(const std::function<QString()> &opener, const Check &check, QString *chosen)
{
    bool checked = false;
    int opened = 0;
    prompt::setPlayer([&](QDialog &dialog) { // a dialog opened from the one checked is closed at once
        // opened counts every dialog shown; only the first is checked.
        if (++opened == 1 && QTest::qWaitForWindowActive(&dialog)) {
            check(dialog);
            checked = true;
        }
        // Closing the dialog ends its modal run, so opener returns.
        if (dialog.isVisible())
            dialog.close();
    });
    const QString result = opener();
    if (chosen)
        *chosen = result;
    QVERIFY(checked);
}

void TestKeyboard::inWindow(const QString &window, const Check &check)
{
    // The three searches are modal dialogs opened through VeltarSu. The other windows are
    // instances shown directly.
    if (window == QLatin1String("FMArtsu"))
        return inDialog(VeltarSu::vt_ar_su, check);
    if (window == QLatin1String("FMLnrsu"))
        return inDialog(VeltarSu::vt_lnr_su, check);
    if (window == QLatin1String("FMKnrsu"))
        return inDialog(VeltarSu::vt_knr_su, check);
    QWidget *shown = nullptr;
    if (window == QLatin1String("FMStart")) {
        cacheapi::installSessionHooks();
        // The hook is replaced by a no-op, so whatever the main window triggers through it does
        // nothing here.
        cacheapi::hooks().endProgram = [] {};
        // Points the main window at the reference server's port.
        global::connection().ServerRecord = QStringLiteral("1 0 ADM geheim 127.0.0.1 %1 VELTAR").arg(m_server.port());
        shown = &FMStart::instance();
    } else if (window == QLatin1String("FMPass")) {
        shown = &FMPass::instance();
    } else {
        shown = &FMServer::instance();
    }
    shown->show();
    // Focus and key events only reach an active window.
    QVERIFY(QTest::qWaitForWindowActive(shown));
    check(*shown);
    // Hidden, not destroyed, since the instance is used again by later data rows.
    shown->hide();
}

void TestKeyboard::namesForScreenReaders_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("names");
    // "control=name" pairs, sorted like spokenNames' output. The list's name is the journal title.
    QTest::newRow("main window") << "FMStart"
                                 << QStringList{"BUClose=Schliessen", "BUDruck=Drucken", "BUSuch=Suchen",
                                                "List1=Veltar Warenzugangs Protokoll", "Suchen=Artikelnummer suchen",
                                                "TXTAnr=Art.-Nr.", "TXTDatum=Datum ab", "co_suchtyp=Spezielle Suche",
                                                "litage=Tage zurück"};
    QTest::newRow("login") << "FMPass"
                           << QStringList{"Abbruch=Abbruch", "Anmelden=Anmelden", "BPASSWORT=Veltar Passwort",
                                          "BUSER=für Kompatibilität mit Altprog!", "Server=Server", "co_standort=Standort"};
    QTest::newRow("server list") << "FMServer"
                                 << QStringList{"BFIL=Filiale", "BFIRMA=Firma", "BNAMESPACE=Namespace", "BPORT=Port",
                                                "BSERVERIP=ServerIP", "BWJ=WJ", "Zurück=Zurück", "ctList=Mögliche Server",
                                                "Ändern=Ändern"};
    QTest::newRow("article search") << "FMArtsu"
                                    << QStringList{"ARTSULI=Suche nach Artikel", "BUSuch=Suchen", "LBEZ=Lieferantenname",
                                                   "SABTNR=Abteilung", "SAKTIV=Aktiv", "SGEL=Gelistet",
                                                   "SHGRP=Hauptgruppe", "SKBEZ=Kurzbezeichnung", "SLNR=Lieferant",
                                                   "SUGRP=Untergruppe", "Suchen=Suche nach Lieferant"};
    QTest::newRow("supplier search") << "FMLnrsu"
                                     << QStringList{"BUSuch=Suchen", "LNRSULI=Suche nach Lieferant",
                                                    "SKBEZ=Kurzbezeichnung", "SSKTOK=SAKonto"};
    QTest::newRow("customer search") << "FMKnrsu"
                                     << QStringList{"BUSuch=Suchen", "KNRSULI=Suche nach Kunden", "PLZ=PLZ",
                                                    "SKBEZ=Kurzbez.", "SKGRP=K Gruppe"};
}

void TestKeyboard::namesForScreenReaders()
{
    QFETCH(QString, window);
    QFETCH(QStringList, names);
    QStringList spoken;
    inWindow(window, [&](QWidget &shown) { spoken = spokenNames(shown); });
    QCOMPARE(spoken, names);
}

void TestKeyboard::tabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("order");
    // The walk ends back on the first field, showing that Tab wraps around.
    QTest::newRow("login") << "FMPass" << "BPASSWORT"
                           << QStringList{"BPASSWORT", "co_standort", "BUSER", "Server", "Anmelden", "Abbruch",
                                          "BPASSWORT"};
    QTest::newRow("server list") << "FMServer" << "ctList"
                                 << QStringList{"ctList", "Ändern", "Zurück", "ctList"}; // fields locked
    QTest::newRow("article search") << "FMArtsu" << "SKBEZ"
                                    << QStringList{"SKBEZ", "SHGRP", "SUGRP", "SLNR", "Suchen", "LBEZ", "SABTNR",
                                                   "SAKTIV", "SGEL", "BUSuch", "ARTSULI", "SKBEZ"};
}

void TestKeyboard::tabOrder()
{
    QFETCH(QString, window);
    QFETCH(QString, first);
    QFETCH(QStringList, order);
    QStringList visited;
    inWindow(window, [&](QWidget &shown) {
        visited = tabWalk(*shown.findChild<QWidget *>(first), int(order.size()) - 1);
    });
    QCOMPARE(visited, order);
}

void TestKeyboard::enterInTheArticleSearch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<QString>("searched"); // the search text sent
    // The search text is sent in capitals with ä spelled out: "äpfel" goes out as AEPFEL.
    QTest::newRow("search text, spelled out first") << "SKBEZ" << "äpfel" << true << "AEPFEL";
    // In the main group and listed drop-downs, Enter searches with an empty search text.
    QTest::newRow("main group list") << "SHGRP" << "" << true << "";
    QTest::newRow("listed list") << "SGEL" << "" << true << "";
    // In the supplier field, Enter only fetches the supplier's name and starts no article search.
    QTest::newRow("supplier field: its name only") << "SLNR" << "10173" << false << "";
}

void TestKeyboard::enterInTheArticleSearch()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, searches);
    QFETCH(QString, searched);
    int hits = -1;
    inDialog(VeltarSu::vt_ar_su, [&](QWidget &dialog) {
        auto &control = child<QWidget>(dialog, field);
        control.setFocus();
        testsupport::type(control, typed);
        pressEnter(control);
        // The hits are counted while the dialog is still open.
        hits = static_cast<FMArtsu &>(dialog).list().model()->rowCount();
    });
    const QStringList sent = m_record.linesStarting(QStringLiteral("D GETARF^VTCLSU("));
    QCOMPARE(sent.size(), searches ? 1 : 0);
    QCOMPARE(m_record.linesStarting(QStringLiteral("S P0=")).size(), searches ? 0 : 1); // the name line
    if (searches) {
        // The search text is the first, quoted argument of the server call.
        QVERIFY2(sent[0].startsWith(QStringLiteral("D GETARF^VTCLSU(\"%1\",").arg(searched)), qPrintable(sent[0]));
        QVERIFY(hits > 0);
    }
}

void TestKeyboard::enterOnAHitChoosesIt_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("text");
    QTest::newRow("article") << "FMArtsu" << "AEPFEL";
    QTest::newRow("supplier") << "FMLnrsu" << "JAEGER";
    QTest::newRow("customer") << "FMKnrsu" << "GASTHOF";
}

void TestKeyboard::enterOnAHitChoosesIt()
{
    QFETCH(QString, window);
    QFETCH(QString, text);
    QString second;
    QString result;
    const std::function<QString()> opener = window == QLatin1String("FMArtsu")   ? VeltarSu::vt_ar_su
                                            : window == QLatin1String("FMLnrsu") ? VeltarSu::vt_lnr_su
                                                                                 : VeltarSu::vt_knr_su;
    inDialog(opener, [&](QWidget &dialog) {
        auto &search = child<QLineEdit>(dialog, "SKBEZ");
        search.setText(text);
        pressEnter(search);
        auto *list = dialog.findChild<VirtualList *>();
        // Waits for at least two hits, so Down moves to a different row than the first.
        QTRY_VERIFY(list->model()->rowCount() >= 2);
        second = list->model()->index(1, 0).data().toString();
        list->setFocus(Qt::TabFocusReason);
        // Ctrl+Home puts the current row on the first hit, whatever row was current before.
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Down); // from the first row to the second
        // Return on a hit closes the dialog. opener then returns that hit, which must equal row 1,
        // column 0 read before.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
    }, &result);
    QVERIFY(!second.isEmpty());
    QCOMPARE(result, second);
}

void TestKeyboard::escape_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closes");
    QTest::newRow("article search") << "FMArtsu" << true;
    QTest::newRow("supplier search") << "FMLnrsu" << true;
    QTest::newRow("customer search") << "FMKnrsu" << true;
    QTest::newRow("server list") << "FMServer" << true;
    QTest::newRow("login: only Abbruch and the close box leave it") << "FMPass" << false;
}

void TestKeyboard::escape()
{
    QFETCH(QString, window);
    QFETCH(bool, closes);
    bool visible = !closes;
    inWindow(window, [&](QWidget &shown) {
        // Escape goes to the focused control if there is one, else to the window itself.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &shown, Qt::Key_Escape);
        visible = shown.isVisible();
    });
    QCOMPARE(visible, !closes);
}

// Tab into the list, down to an entry, Enter shows its values; the context-menu key on another
// entry opens the menu for it, and "Eintrag als Standard" saves it.
void TestKeyboard::serverListWithoutAMouse()
{
    inWindow(QStringLiteral("FMServer"), [&](QWidget &window) {
        auto &list = child<QTableView>(window, "ctList");
        // The server list shows three entries.
        QTRY_COMPARE(list.model()->rowCount(), 3);
        list.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&list, Qt::Key_Down);
        QTest::keyClick(&list, Qt::Key_Down);
        // Return loads the current entry's values into the fields: Firma 2 and CurrentId 2.
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(child<QLineEdit>(window, "BFIRMA").text(), QStringLiteral("2")); // entry 2, Getränke KG
        QCOMPARE(FMServer::instance().CurrentId(), 2);

        QTest::keyClick(&list, Qt::Key_Up);
        // QCursor::pos() is used as the global position. The menu must open for the current entry,
        // not for the point under the mouse.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos()); // as the platform sends it
        QApplication::sendEvent(&list, &menuKey);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Opening the menu on entry 1 has loaded its values, so BFIL shows 1.
        QCOMPARE(child<QLineEdit>(window, "BFIL").text(), QStringLiteral("1")); // entry 1, Filiale Nord
        // Down, then Return picks the menu's "Eintrag als Standard" action.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
    });
    const QString section = QStringLiteral("Login");
    // The saved standard is entry 1, the one under the menu, not entry 2 chosen earlier with
    // Enter.
    QCOMPARE(settings::read(QStringLiteral("Cache Login"), section, QStringLiteral("ServerObjekt")), QStringLiteral("1"));
    QCOMPARE(settings::read(QStringLiteral("Cache Login"), section, QStringLiteral("Filiale")), QStringLiteral("1"));
    QVERIFY(m_boxes.isEmpty());
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
