// The main window offscreen against the real reference server, logged in by a start-up record:
// its start state, the days-back rule, fitting the list, closing, and the goods-receipt journal
// through "Suchen" with a German locale: filter values sent, buttons and pointers during the
// query, the focus afterwards, the server gone, the print preview and the article search.

#include "access/Global.h"
#include "access/Session.h"
#include "access/TcpFactory.h"
#include "app/FMStart.h"
#include "login/FMPass.h"
#include "login/UserLogin.h"
#include "placement/Twips.h"
#include "search/VeltarSu.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramState.h"
#include "support/RecordingFactory.h"
#include "support/ReferenceServer.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// A field of a window, found by its name.
QLineEdit &field(const QWidget &window, const char *name)
{
    // Goes through testsupport::child with the name as a Latin-1 string; the returned reference is
    // used at once, here to type the password into the login dialog's field.
    return testsupport::child<QLineEdit>(window, QLatin1String(name));
}

// Application, section and key under which the main window's placement is stored as four numbers
// joined by bars; storedPlacementIsRestored writes this entry and closing reads it back.
const QString kPlacementApp = QStringLiteral("RazodorOD");
const QString kPlacementSection = QStringLiteral("Windowpos");
const QString kPlacementKey = QStringLiteral("FMQuendra");
// Settings application of the login; init deletes its file, so only loginRepeatedUntilItSucceeds
// starts with a stored standard server.
const QString kLoginApp = QStringLiteral("Cache Login");

// A control of the main window, found by its name.
template <typename Control>
Control *control(const char *name)
{
    // Looks the control up in FMStart::instance() on every call, so after closing unloads the
    // window a later call reaches whatever window instance() then gives.
    return &testsupport::child<Control>(FMStart::instance(), QLatin1String(name));
}

QString today()
{
    // Zero-padded day.month.year, the form the date field shows and the form of the date that
    // filterValuesSent expects in the recorded getliste line.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Tests the main window through the FMStart singleton against one reference server for the whole
// run; init clears the settings files and program state before each test, so every test gets its
// own login and start-up.
class TestMainWindow : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    // Lines the recording factory saw; init empties it, so startState and journalCalls see only
    // the current test's traffic.
    testsupport::Recording m_recording;
    // Message boxes raised during a test, in order; each one is answered with OK instead of
    // waiting for a user.
    QList<prompt::Message> m_boxes;
    // Counts calls of the endProgram hook, which init points here so that closing the window ends
    // no process.
    int m_programEnds = 0;

    FMStart &shown();
    // The model behind List1; rows and headers are read through it, never through the view.
    QAbstractItemModel &journal() { return *control<QTableView>("List1")->model(); }
    void search();
    // Keeps only the recorded getliste lines, so login and start-up lines do not count when a test
    // checks how many queries ran.
    QStringList journalCalls() const { return m_recording.calls.filter(QRegularExpression(QStringLiteral("^getliste "))); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startState();
    void loginRepeatedUntilItSucceeds();
    void controlsInPlace_data();
    void controlsInPlace();
    void captionsInFull();
    void firstStartCentredWithEveryColumn();
    void firstFrame_data();
    void firstFrame();
    void tabOrder();
    void storedPlacementIsRestored();
    void daysBackHiddenWithArticle();
    void listSizeThresholds_data();
    void listSizeThresholds();
    void listFollowsTheWindow();
    void closing_data();
    void closing();
    void enterStartsTheQuery();
    void filterValuesSent_data();
    void filterValuesSent();
    void duringAndAfterTheQuery();
    void journalOfTheDayOfLoading();
    void printPreview();
    void articleSearchFillsTheArticle();
    void serverStoppedBeforeAQuery();
};

// The server runs once for all tests; the German default locale is what the expected number forms
// such as "1.100,50" and "0,00" assume.
void TestMainWindow::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestMainWindow::init()
{
    // Deleting both settings files makes every test a first start: no stored placement and no
    // stored login server.
    QFile::remove(settings::fileName(kPlacementApp));
    QFile::remove(settings::fileName(kLoginApp));
    testsupport::resetProgram();
    cacheapi::installSessionHooks();
    auto &h = cacheapi::hooks();
    // wait does nothing, so retries do not sleep; endProgram only counts; every session gets a
    // recording factory writing into the shared m_recording.
    h.wait = [](int) {};
    h.endProgram = [this] { ++m_programEnds; };
    h.makeFactory = [this] { return std::make_unique<testsupport::RecordingFactory>(m_recording); };
    // The start-up record; its password field "geheim" is the one loginRepeatedUntilItSucceeds
    // swaps for a wrong one, and the server port changes from run to run, so it is filled in here.
    global::connection().ServerRecord = QStringLiteral("1 0 ADM geheim 127.0.0.1 %1 VELTAR").arg(m_server.port());
    m_recording = {};
    m_boxes.clear();
    m_programEnds = 0;
    // Any box a test does not expect shows up in m_boxes, which several tests check to be empty or
    // of a given size.
    testsupport::answerBoxesWithOk(m_boxes);
}

// Puts back the C locale and stops the server after the last test.
void TestMainWindow::cleanupTestCase()
{
    testsupport::resetProgram();
    QLocale::setDefault(QLocale::c());
    m_server.stop();
}

// Waits until the window is exposed, because focus, frame and size checks mean nothing before; a
// failed wait only warns and leaves the verdict to the caller's own checks.
FMStart &TestMainWindow::shown()
{
    FMStart &window = FMStart::instance();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qWarning("main window not exposed");
    return window;
}

// Presses "Suchen" and waits until the query it armed has run.
void TestMainWindow::search()
{
    // The click only arms Timer1 and the query runs when it fires; the first check proves this
    // click armed it, the second waits until the query has finished and the timer is stopped
    // again.
    auto *timer = FMStart::instance().findChild<QTimer *>(QStringLiteral("Timer1"));
    control<QPushButton>("BUSuch")->click();
    QVERIFY(timer->isActive());
    QTRY_VERIFY(!timer->isActive());
}

void TestMainWindow::startState()
{
    FMStart &window = FMStart::instance();
    QCOMPARE(window.windowTitle(), QStringLiteral("Veltar Warenzugangsprotokoll"));
    QCOMPARE(window.height(), 473); // 7095 twips
    QVERIFY(!global::person().LoginError);
    QCOMPARE(global::person().PName, QStringLiteral("ADM|Adler, Dagmar"));
    // The session's start-up lines after the login, values without quotes.
    const QStringList lines = m_recording.calls.filter(QRegularExpression(QStringLiteral("^Xecute [ds] ")));
    // Only the last three lines are compared, since the login sends lines of the same kind before
    // them.
    QCOMPARE(lines.mid(lines.size() - 3), (QStringList{"Xecute d ^%XTT", "Xecute s FIRMA=1", "Xecute s FIL=0"}));

    auto *litage = control<QComboBox>("litage");
    // The empty first entry means no days back; filterValuesSent shows that it is sent as an empty
    // field.
    QCOMPARE(testsupport::items(*litage), (QStringList{"", "0", "1", "3", "5", "10", "30"}));
    QCOMPARE(litage->currentText(), QStringLiteral("1"));
    auto *special = control<QComboBox>("co_suchtyp");
    // The index of the chosen entry is what the query sends, e.g. "Lagermenge < 0" at index 2 goes
    // out as the last value 2.
    QCOMPARE(testsupport::items(*special), (QStringList{"Keine spezielle Suche", "Zug-Menge = 0  und  Zug-Wert <> 0", "Lagermenge < 0",
                                    "DEST-Diff. > 10 % o. 10 €"}));
    QCOMPARE(special->currentIndex(), 0);
    QCOMPARE(special->currentText(), QStringLiteral("Keine spezielle Suche"));
    // Editable, so the user may type a text that names no entry; filterValuesSent sends such a
    // text as -1.
    QVERIFY(special->isEditable());
    QCOMPARE(control<QDateEdit>("TXTDatum")->date(), QDate::currentDate());
    QCOMPARE(control<QDateEdit>("TXTDatum")->text(), today());
    QCOMPARE(control<QLineEdit>("TXTAnr")->text(), QString());

    QCOMPARE(journal().rowCount(), 0);
    QCOMPARE(journal().columnCount(), 17);
    auto *list = control<QTableView>("List1");
    // List units are pixels at 96 dpi; a column whose header needs more is as wide as its header.
    const QList<int> widths{110, 30, 50, 180, 65, 75, 75, 75, 60, 65, 75, 90, 50, 90, 60, 50, 75};
    // Each column gets its design width or, if larger, its header's size hint; e.g. column 1 at 30
    // pixels grows to its header's hint if that needs more.
    for (int c = 0; c < widths.size(); ++c)
        QCOMPARE(list->columnWidth(c), std::max(widths[c], list->horizontalHeader()->sectionSizeHint(c)));
    QCOMPARE(journal().headerData(11, Qt::Horizontal).toString(), QStringLiteral("Lag.-Wert neu"));
    QCOMPARE(list->accessibleName(), QStringLiteral("Veltar Warenzugangs Protokoll"));

    // An interval of 1 ms lets a click return at once and the query run on the next pass of the
    // event loop; search() relies on this to see the timer active right after the click.
    auto *timer = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(!timer->isActive());
    QCOMPARE(timer->interval(), 1);
    // Being the default button, BUSuch is what Return triggers in the fields enterStartsTheQuery
    // presses it in.
    QVERIFY(control<QPushButton>("BUSuch")->isDefault());
    QCOMPARE(control<QPushButton>("Suchen")->toolTip(), QStringLiteral("Artikelnummer suchen"));
}

void TestMainWindow::loginRepeatedUntilItSucceeds()
{
    // A standard server is stored; the start-up record carries a wrong password.
    const QString section = QStringLiteral("Login");
    const QList<QPair<QString, QString>> stored{{"ServerObjekt", "0"}, {"Server", "127.0.0.1"},
                                                {"Port", QString::number(m_server.port())}, {"Namespace", "VELTAR"},
                                                {"Firma", "1"}, {"Filiale", "0"}};
    for (const auto &[key, value] : stored)
        settings::write(kLoginApp, section, key, value);
    // The wrong password makes the first login fail; the stored standard server above is what the
    // second attempt, played by the dialog player, connects to.
    global::connection().ServerRecord = QStringLiteral("1 0 ADM falsch 127.0.0.1 %1 VELTAR").arg(m_server.port());
    int dialogs = 0;
    // Runs for each dialog shown modally through prompt: it types the right password into FMPass
    // and presses "Anmelden".
    prompt::setPlayer([&](QDialog &dialog) { // the second attempt asks for the password
        ++dialogs;
        field(FMPass::instance(), "BPASSWORT").setText(QStringLiteral("geheim"));
        testsupport::button(dialog, QStringLiteral("Anmelden")).click();
    });
    // Creating the window performs the login; the expected sequence is one failure box, then
    // exactly one password dialog that succeeds.
    FMStart::instance();
    QCOMPARE(dialogs, 1);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].text, QStringLiteral("Passwort Falsch oder Benutzer nicht Aktiv."));
    QVERIFY(!global::person().LoginError);
    QCOMPARE(global::person().PName, QStringLiteral("ADM|Adler, Dagmar"));
    QCOMPARE(control<QComboBox>("litage")->currentText(), QStringLiteral("1")); // the start-up went on
}

void TestMainWindow::controlsInPlace_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");

    // Positions are in twips, 15 to a pixel at 96 dpi; e.g. Label1 at 240, 240 is expected at
    // pixel 16, 16.
    QTest::newRow("Label1") << "Label1" << "Art.-Nr.:" << QRect(240, 240, 735, 255);
    QTest::newRow("TXTAnr") << "TXTAnr" << "" << QRect(840, 240, 1335, 300);
    QTest::newRow("Suchen") << "Suchen" << "…" << QRect(2160, 240, 360, 315);
    QTest::newRow("Label2") << "Label2" << "Datum ab:" << QRect(2640, 225, 975, 255);
    QTest::newRow("TXTDatum") << "TXTDatum" << "" << QRect(3480, 240, 1575, 300);
    QTest::newRow("Label3") << "Label3" << "Tage zurück:" << QRect(5280, 240, 1095, 255);
    QTest::newRow("litage") << "litage" << "" << QRect(6360, 240, 855, 300);
    QTest::newRow("co_suchtyp") << "co_suchtyp" << "" << QRect(7560, 240, 3255, 315);
    QTest::newRow("BUSuch") << "BUSuch" << "Suchen" << QRect(11400, 120, 1095, 375);
    QTest::newRow("BUDruck") << "BUDruck" << "Drucken" << QRect(12600, 120, 1095, 375);
    QTest::newRow("BUClose") << "BUClose" << "Schliessen" << QRect(13800, 120, 1095, 375);
}

void TestMainWindow::controlsInPlace()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    auto *widget = FMStart::instance().findChild<QWidget *>(name);
    QVERIFY(widget);
    // At its place, or to the right of it where the captions of this font need more room.
    const QRect place = twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height(), widget);
    QCOMPARE(widget->y(), place.y());
    QCOMPARE(widget->height(), place.height());
    // Only a lower bound on x: controls may be moved right when captions in the test's font need
    // more room.
    QVERIFY2(widget->x() >= place.x(), qPrintable(QString::number(widget->x())));
    // Labels may be widened to fit their captions, so only non-labels must keep the design width.
    if (!qobject_cast<QLabel *>(widget))
        QCOMPARE(widget->width(), place.width());
    if (auto *label = qobject_cast<QLabel *>(widget))
        QCOMPARE(label->text(), caption);
    if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), caption);
}

void TestMainWindow::captionsInFull()
{
    FMStart &window = FMStart::instance();
    // An empty text means captionFaults found no cut-off caption anywhere in the window.
    QCOMPARE(testsupport::captionFaults(window), QString());
    // Controls laid out apart stay apart.
    QVERIFY(control<QPushButton>("Suchen")->geometry().right() < control<QLabel>("Label2")->x());
    QVERIFY(control<QComboBox>("litage")->geometry().right() < control<QComboBox>("co_suchtyp")->x());
}

// Without a stored placement the window opens centred; the offscreen screen is narrower than
// the journal's columns, so the window is as wide as the screen.
void TestMainWindow::firstStartCentredWithEveryColumn()
{
    FMStart &window = shown();
    const QRect area = window.screen()->availableGeometry();
    auto *list = control<QTableView>("List1");
    // Precondition of the test: the columns need more than the offscreen screen offers, so the
    // width is capped.
    QVERIFY(list->horizontalHeader()->length() > area.width());
    QCOMPARE(window.width(), area.width());
    // Placed before the window had its frame, so within the frame's border.
    const QSize border = window.frameGeometry().size() - window.size();
    const QPoint offCentre = window.frameGeometry().center() - area.center();
    QVERIFY2(std::abs(offCentre.x()) <= border.width() && std::abs(offCentre.y()) <= border.height(),
             qPrintable(QStringLiteral("%1 %2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestMainWindow::firstFrame_data()
{
    QTest::addColumn<int>("needed");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("frame");

    // Worked: a 1340-wide frame on 1920 leaves 580, giving x 290; 1040 minus the design height 473
    // is 567, halved and rounded down to 283.
    QTest::newRow("wide screen: every column") << 1340 << QRect(0, 0, 1920, 1040) << QRect(290, 283, 1340, 473);
    // Width capped to the screen's 1280, so x is 0; y is (1000 - 473) / 2 = 263.5, rounded down to
    // 263.
    QTest::newRow("narrow screen: its width") << 1340 << QRect(0, 0, 1280, 1000) << QRect(0, 263, 1280, 473);
    // Columns needing only 900 pixels do not shrink the frame below the design width 1002, which
    // centres at (1920 - 1002) / 2 = 459.
    QTest::newRow("columns narrower than the design") << 900 << QRect(0, 0, 1920, 1040) << QRect(459, 283, 1002, 473);
    // The 473 design height does not fit in 400, so the frame takes the screen's height and starts
    // at its top.
    QTest::newRow("low screen") << 1340 << QRect(0, 0, 1920, 400) << QRect(290, 0, 1340, 400);
    // The area's origin is added: 1920 + 290 = 2210 and 30 + 283 = 313.
    QTest::newRow("second screen") << 1340 << QRect(1920, 30, 1920, 1040) << QRect(2210, 313, 1340, 473);
}

void TestMainWindow::firstFrame()
{
    QFETCH(int, needed);
    QFETCH(QRect, area);
    QFETCH(QRect, frame);
    // The design client size is passed together with the width the columns need and the screen
    // area that centres and caps it.
    QCOMPARE(journal::firstFrame(QSize(1002, 473), needed, area), frame);
}

void TestMainWindow::tabOrder()
{
    FMStart &window = shown();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control<QLineEdit>("TXTAnr")->setFocus();
    QStringList order;
    // At most 14 Tab presses, stopping at 10 distinct stops; more presses than names because the
    // date field takes several Tabs for its parts.
    for (int i = 0; i < 14 && order.size() < 10; ++i) {
        QWidget *focused = QApplication::focusWidget();
        while (focused && focused->objectName().isEmpty()) // the edit field inside a date or combo box
            focused = focused->parentWidget();
        const QString name = focused ? focused->objectName() : QStringLiteral("?");
        if (order.isEmpty() || order.last() != name) // Tab first steps through day, month and year
            order << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The list ends where it began, which proves the order wraps around; co_suchtyp comes after
    // List1, not after litage.
    QCOMPARE(order, (QStringList{"TXTAnr", "Suchen", "TXTDatum", "litage", "BUSuch", "BUDruck", "BUClose", "List1",
                                 "co_suchtyp", "TXTAnr"}));
}

void TestMainWindow::storedPlacementIsRestored()
{
    // In twips; divided by 15 this is pixel 100, 50 with an outer size of 600 by 400.
    settings::write(kPlacementApp, kPlacementSection, kPlacementKey, QStringLiteral("1500|750|9000|6000"));
    FMStart &window = shown();
    QCOMPARE(window.frameGeometry().topLeft(), QPoint(100, 50));
    // The size is applied as well (within the frame's border, which is not known before the
    // window is first shown).
    const QSize border = window.frameGeometry().size() - window.size();
    QVERIFY(std::abs(window.frameGeometry().width() - 600) <= border.width());
    QVERIFY(std::abs(window.frameGeometry().height() - 400) <= border.height());
}

void TestMainWindow::daysBackHiddenWithArticle()
{
    shown();
    auto *article = control<QLineEdit>("TXTAnr");
    auto *caption = control<QLabel>("Label3");
    auto *days = control<QComboBox>("litage");
    QVERIFY(caption->isVisible() && days->isVisible());
    // A single character is enough to hide the days-back caption and box; they stay hidden while
    // more is typed.
    QTest::keyClicks(article, QStringLiteral("1"));
    QVERIFY(caption->isHidden() && days->isHidden());
    QTest::keyClicks(article, QStringLiteral("01001"));
    QVERIFY(caption->isHidden() && days->isHidden());
    // Emptying the article shows both again, so the rule follows the text, not a one-way switch.
    article->clear();
    QVERIFY(caption->isVisible() && days->isVisible());
}

void TestMainWindow::listSizeThresholds_data()
{
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<QSizeF>("list"); // empty: the list keeps its size

    // Worked: the list is the window minus 100 twips of width and 1260 of height, so 500 by 1400
    // gives 400 by 140, and 15030 by 7095 gives 14930 by 5835.
    QTest::newRow("smallest that fits") << QSizeF(500, 1400) << QSizeF(400, 140);
    // One twip below either minimum, 1400 high or 500 wide, and listSize gives no size at all.
    QTest::newRow("too low") << QSizeF(500, 1399) << QSizeF();
    QTest::newRow("too narrow") << QSizeF(499, 1400) << QSizeF();
    QTest::newRow("design size") << QSizeF(15030, 7095) << QSizeF(14930, 5835);
}

void TestMainWindow::listSizeThresholds()
{
    QFETCH(QSizeF, window);
    QFETCH(QSizeF, list);
    // value_or maps "no size" to an empty QSizeF, which is how the data rows write "keeps its
    // size".
    QCOMPARE(journal::listSize(window).value_or(QSizeF()), list);
}

void TestMainWindow::listFollowsTheWindow()
{
    FMStart &window = shown();
    auto *list = control<QTableView>("List1");
    const QSize border = window.frameGeometry().size() - window.size();
    auto outerSize = [&](int width, int height) { // the window's outer size in pixels
        // Sets the client size so that the frame, border included, gets the outer size wanted;
        // QTRY waits for the window system to apply it.
        window.resize(width - border.width(), height - border.height());
        QTRY_COMPARE(window.frameGeometry().size(), QSize(width, height));
    };
    outerSize(300, 200); // 4500 x 3000 twips: the list 4400 x 1740
    QCOMPARE(list->size(), QSize(293, 116));
    // Worked: 34 by 94 pixels is 510 by 1410 twips, the list 410 by 150 twips, which is 27 by 10
    // pixels after dropping the fraction.
    outerSize(34, 94); // 510 x 1410 twips: the list 410 x 150
    QCOMPARE(list->size(), QSize(27, 10));
    outerSize(34, 93); // 1395 twips high: too low, the list keeps its size
    QCOMPARE(list->size(), QSize(27, 10));
    outerSize(33, 300); // 495 twips wide: too narrow
    QCOMPARE(list->size(), QSize(27, 10));
    // The list's position is checked once, after the four resizes.
    QCOMPARE(list->pos(), QPoint(0, 48));
}

void TestMainWindow::closing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("close box") << true;
    QTest::newRow("Schliessen") << false;
}

void TestMainWindow::closing()
{
    QFETCH(bool, closeBox);
    FMStart &window = shown();
    // Worked: 120, 90 pixels are stored as 1800 and 1350 twips, and width and height are
    // multiplied by 15 the same way.
    window.move(120, 90);
    QTRY_COMPARE(window.frameGeometry().topLeft(), QPoint(120, 90));
    const QRect frame = window.frameGeometry();
    QVERIFY(global::session().Factory->isConnected());
    if (closeBox)
        testsupport::pressCloseBox(window);
    else
        control<QPushButton>("BUClose")->click();
    // Both ways of closing end the program exactly once, store the placement and drop the
    // connection.
    QCOMPARE(m_programEnds, 1);
    QCOMPARE(settings::read(kPlacementApp, kPlacementSection, kPlacementKey),
             QStringLiteral("1800|1350|%1|%2").arg(frame.width() * 15).arg(frame.height() * 15));
    QVERIFY(!global::session().Factory->isConnected());
    // The window's deletion is posted, so the deferred deletions must run before isLoaded can
    // report the unload.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!FMStart::isLoaded()); // unloaded: the next access loads a new window
}

void TestMainWindow::enterStartsTheQuery()
{
    shown();
    auto *timer = FMStart::instance().findChild<QTimer *>(QStringLiteral("Timer1"));
    // Return in the date field, the special-search box and the article field each arms Timer1, one
    // query per field.
    for (const char *field : {"TXTDatum", "co_suchtyp", "TXTAnr"}) {
        auto *widget = control<QWidget>(field);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QVERIFY2(timer->isActive(), field);
        QTRY_VERIFY(!timer->isActive());
    }
    // Three presses, three getliste calls: none is swallowed or sent twice.
    QCOMPARE(journalCalls().size(), 3);
    QCOMPARE(journal().rowCount(), 53);
}

void TestMainWindow::filterValuesSent_data()
{
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("daysBack");
    QTest::addColumn<int>("chosen"); // -1: text typed instead
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("rows");

    // The sent values are article, days back and special-search index joined by bars; an empty
    // article leaves the line starting with a bar.
    QTest::newRow("defaults") << "" << "1" << 0 << "|1|0" << 53;
    // Days back are sent even though typing the article hides their box; the server ignores them
    // for an article.
    QTest::newRow("article with days back still sent") << "101001" << "30" << 0 << "101001|30|0" << 5;
    QTest::newRow("no days back") << "" << "" << 0 << "||0" << 33;
    QTest::newRow("negative stock") << "" << "5" << 2 << "|5|2" << 2;
    QTest::newRow("dest difference") << "" << "10" << 3 << "|10|3" << 3;
    // selectAll replaces the whole shown entry, so the box holds only typed text, which goes out
    // as -1 whatever it begins like.
    QTest::newRow("typed special search") << "" << "0" << -1 << "|0|-1" << 33;
}

void TestMainWindow::filterValuesSent()
{
    QFETCH(QString, article);
    QFETCH(QString, daysBack);
    QFETCH(int, chosen);
    QFETCH(QString, sent);
    QFETCH(int, rows);
    shown();
    control<QComboBox>("litage")->setCurrentText(daysBack);
    QTest::keyClicks(control<QLineEdit>("TXTAnr"), article);
    auto *special = control<QComboBox>("co_suchtyp");
    if (chosen >= 0) {
        special->setCurrentIndex(chosen);
    } else {
        special->lineEdit()->selectAll();
        QTest::keyClicks(special->lineEdit(), QStringLiteral("Lager"));
    }
    search();
    // Exactly one getliste with company 1, branch 0 and today's date in front of the filter
    // values.
    QCOMPARE(journalCalls(), QStringList{QStringLiteral("getliste 1|0|%1|").arg(today()) + sent});
    QCOMPARE(journal().rowCount(), rows);
}

void TestMainWindow::duringAndAfterTheQuery()
{
    FMStart &window = shown();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    control<QLineEdit>("TXTAnr")->setFocus();
    QStringList during;
    // modelReset fires while the query is still running, so the lambda records the buttons and
    // pointers as they are during it.
    connect(&journal(), &QAbstractItemModel::modelReset, this, [&] {
        for (const char *name : {"BUSuch", "BUDruck", "BUClose"})
            during << QStringLiteral("%1 %2").arg(name).arg(control<QPushButton>(name)->isEnabled());
        const QCursor *pointer = QApplication::overrideCursor();
        // -1 stands for no override pointer set.
        during << QStringLiteral("pointer %1").arg(pointer ? pointer->shape() : -1);
        during << QStringLiteral("list pointer %1").arg(control<QTableView>("List1")->cursor().shape());
    });
    search();
    const QString wait = QString::number(Qt::WaitCursor);
    QCOMPARE(during, (QStringList{"BUSuch 0", "BUDruck 0", "BUClose 0", "pointer " + wait, "list pointer " + wait}));
    for (const char *name : {"BUSuch", "BUDruck", "BUClose"})
        QVERIFY2(control<QPushButton>(name)->isEnabled(), name);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(control<QTableView>("List1")->cursor().shape(), Qt::ArrowCursor);
    // Focus goes to the date field after the query although the article field had it before.
    QCOMPARE(QApplication::focusWidget(), control<QDateEdit>("TXTDatum"));
    // Every busy mark set for the query has been taken back.
    QCOMPARE(global::session().BusyCount, 0);
    QCOMPARE(journal().rowCount(), 53);
}

void TestMainWindow::journalOfTheDayOfLoading()
{
    shown();
    // Days back 0 limits the journal to the date in the field, today, the day the demo data books.
    control<QComboBox>("litage")->setCurrentText(QStringLiteral("0"));
    search();
    QAbstractItemModel &rows = journal();
    QCOMPARE(rows.rowCount(), 33);
    auto cell = [&](int row, int column) { return rows.index(row, column).data().toString(); };
    // Numbers are shown with the German decimal comma; zero is shown as "0,00".
    QCOMPARE(cell(0, 4), QStringLiteral("0,00"));
    QCOMPARE(cell(0, 11), QStringLiteral("0,00"));
    // The German thousands separator is used for larger values.
    QCOMPARE(cell(1, 11), QStringLiteral("1.100,50"));
    // An empty text field comes out as a single blank.
    QCOMPARE(cell(2, 8), QStringLiteral(" "));
    // The server stores these names in 7-bit form (see tst_mserver's journalShape); the list shows
    // them with umlauts and ß.
    QCOMPARE(cell(3, 3), QStringLiteral("Äpfel Elstar 1kg"));
    QCOMPARE(cell(4, 3), QStringLiteral("Straßenbesen"));
    QCOMPARE(cell(5, 3), QStringLiteral("Öl Raps 1l"));
    // Value columns are right-aligned; only the horizontal part of the alignment is compared.
    QCOMPARE(Qt::Alignment(rows.index(1, 11).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
             Qt::Alignment(Qt::AlignRight));
    QVERIFY(m_boxes.isEmpty());
}

void TestMainWindow::printPreview()
{
    shown();
    search();
    int pages = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // Reads the orientation and page count from the preview, waiting for it to lay out its pages,
    // and rejects so nothing is printed.
    prompt::setPlayer([&](QDialog &dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
        QVERIFY(preview);
        orientation = preview->printer()->pageLayout().orientation();
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        QVERIFY(widget);
        QTRY_VERIFY(widget->pageCount() > 0);
        pages = widget->pageCount();
        dialog.reject();
    });
    control<QPushButton>("BUDruck")->click();
    QCOMPARE(orientation, QPageLayout::Landscape);
    QVERIFY2(pages >= 1, qPrintable(QString::number(pages)));
}

void TestMainWindow::articleSearchFillsTheArticle()
{
    shown();
    QString title;
    prompt::setPlayer([&](QDialog &dialog) {
        title = dialog.windowTitle();
        VeltarSu::module().ArtsuWahl = QStringLiteral("101001"); // what a double-click on the hit chooses
        dialog.reject();
    });
    // The "Suchen" button next to the article opens the article search, unlike BUSuch, which
    // starts the journal query.
    control<QPushButton>("Suchen")->click();
    QCOMPARE(title, QStringLiteral("Suche nach Artikel"));
    QCOMPARE(control<QLineEdit>("TXTAnr")->text(), QStringLiteral("101001"));
    // Filling the article hides the days-back box just as typing does.
    QVERIFY(control<QComboBox>("litage")->isHidden());
}

void TestMainWindow::serverStoppedBeforeAQuery()
{
    FMStart &window = shown();
    search();
    QCOMPARE(journal().rowCount(), 53);
    // The server goes away and the query runs before the window has noticed: the session still
    // counts as connected, and the failure comes from the query itself.
    m_server.stop();
    // Called directly, so no timer is involved and the query runs at once against the stopped
    // server.
    window.Timer1_Timer();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].title, QStringLiteral("Caché Zugriffsfehler"));
    const QString report = QStringLiteral("Vorgang: FMStart.Timer1_Timer Warenzugangsprotokoll.\r\n\r\nFehler: 1000");
    QVERIFY2(m_boxes[0].text.startsWith(report), qPrintable(m_boxes[0].text));
    // The failed query empties the list instead of leaving the earlier 53 rows.
    QCOMPARE(journal().rowCount(), 0);
    for (const char *name : {"BUSuch", "BUDruck", "BUClose"})
        QVERIFY2(control<QPushButton>(name)->isEnabled(), name);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(control<QTableView>("List1")->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(window.focusWidget(), control<QDateEdit>("TXTDatum"));
    // Only at most zero is required here, the failure path may take back a busy mark it had not
    // set.
    QVERIFY(global::session().BusyCount <= 0);

    // The window stays usable: with the server back, the next query connects anew.
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // No new box, so the next search reconnects on its own and fills the list again.
    search();
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(journal().rowCount(), 53);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
