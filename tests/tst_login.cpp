// The login against the real reference server: the demo persons with right and wrong
// passwords, locations and missing records; the start-up record and the stored record; the
// login window with its locations, fields and exits; the first run without stored settings;
// a new login while the main window is open.

#include "access/Global.h"
#include "access/Session.h"
#include "access/TcpFactory.h"
#include "app/FMStart.h"
#include "login/ConnectionSettings.h"
#include "login/FMPass.h"
#include "login/FMServer.h"
#include "login/UserLogin.h"
#include "shared/Prompt.h"
#include "shared/Settings.h"
#include "support/ProgramLog.h"
#include "support/ProgramState.h"
#include "support/RecordingFactory.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace cacheapi;

using testsupport::button;
using testsupport::child;

namespace {

const QString kLogin = QStringLiteral("Cache Login");
const QString kSection = QStringLiteral("Login");
// Expected message boxes, in the same "title|text" form that m_boxes collects.
const QString kRefused = QStringLiteral("Anmeldung an Caché.|Passwort Falsch oder Benutzer nicht Aktiv.");
const QString kMoved = QStringLiteral("Anmeldung an VELTAR.|Sie dürfen die Filiale nicht verändern.");

QString stored(const QString &key)
{
    // The "<absent>" default lets a comparison tell a key that was never written from one that
    // holds an empty value.
    return settings::read(kLogin, kSection, key, QStringLiteral("<absent>"));
}

// A field of a window, found by its name.
QLineEdit &field(const QWidget &window, const char *name)
{
    return child<QLineEdit>(window, QLatin1String(name));
}

QComboBox &locations()
{
    // The location list of the login window, reached through FMPass::instance().
    return child<QComboBox>(FMPass::instance(), QStringLiteral("co_standort"));
}

} // namespace

// Runs against a reference server that is started once for the whole case. Before each test, init
// replaces the program's hooks so that no real message box, wait or program end happens. Boxes are
// recorded and answered with Ok, modal dialogs are recorded and handed to m_play, and sessions are
// made by a RecordingFactory.
class TestLogin : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    testsupport::ProgramLog m_log;
    QStringList m_boxes;  // "title|text" of every message box
    testsupport::Recording m_recording; // what the login's session sent
    QStringList m_played; // captions of the dialogs run modally
    int m_ends = 0;       // program ends
    // What a test does with a dialog while it runs modally. When this is null, the dialog is only
    // recorded in m_played.
    std::function<void(QDialog &)> m_play;

    QString port() const { return QString::number(m_server.port()); }
    QString startRecord(const QString &code, const QString &password, const QString &firma = QStringLiteral("1")) const;
    void storeStandard(const QString &password);
    void loadLoginWindow();
    FMPass &shownLoginWindow();
    void chooseLocation(const QString &code);
    QString sessionValue(const QString &line);
    QStringList logLines() const { return m_log.entries(); }
    void logIn(FMPass &login, const QString &password);
    void makeStandard(FMServer &list, int row);
    void playFirstRun(QDialog &dialog);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void demoPersons_data();
    void demoPersons();
    void personValuesOfTheSession();
    void missingRecords_data();
    void missingRecords();
    void failureBeforeThePersonIsReportedAndRepeated_data();
    void failureBeforeThePersonIsReportedAndRepeated();
    void commandLineIsTriedOnce_data();
    void commandLineIsTriedOnce();
    void startRecordFields_data();
    void startRecordFields();
    void rejectedStartRecordFallsBackToStoredRecord();
    void storedPasswordIsNotReloadedAfterAnError();
    void takeOverWithoutPickedEntryKeepsTheStandard();
    void loginWindowLoadsLocations_data();
    void loginWindowLoadsLocations();
    void choosingALocation();
    void loginWindowFields();
    void codeIsUpperCasedWhenLeft_data();
    void codeIsUpperCasedWhenLeft();
    void activatedWithinTheProgramOnly_data();
    void activatedWithinTheProgramOnly();
    void firstRunWithoutStoredSettings();
    void refusedLoginShowsTheWindowAgain();
    void exits_data();
    void exits();
    void sessionReachesTheWindows();
    void newLoginWhileTheMainWindowIsOpen_data();
    void newLoginWhileTheMainWindowIsOpen();
};

void TestLogin::initTestCase()
{
    QString error;
    // If the server cannot start, the whole case stops with its error text.
    QVERIFY2(m_server.start(&error), qPrintable(error));
    // Keeps the application running when the tests hide the last visible window.
    QApplication::setQuitOnLastWindowClosed(false);
    // Persons that break one rule each: AKTIV in lower case, no department, no base record.
    auto session = testsupport::connectedSession(m_server.connString());
    // The three rows share one layout. TSJ has j where the other two have J, TSA has 99 in the
    // sixth field, and TSB has 9999 in the fifth. The demoPersons and missingRecords rows rely on
    // these differences.
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSJ\")=\"pw1`j`J`Test, Jott`1001`1`1`1\""));
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSA\")=\"pw2`J`J`Test, Abt`1001`99`1`1\""));
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSB\")=\"pw3`J`J`Test, Basis`9999`1`1`1\""));
}

void TestLogin::init()
{
    // Each test starts from a reset program with the session hooks installed. The hooks set after
    // that make sessions through the recording factory on the server's port, turn waits into
    // no-ops and count program ends instead of ending.
    testsupport::resetProgram();
    installSessionHooks();
    m_boxes.clear();
    m_recording = {};
    m_played.clear();
    m_ends = 0;
    m_play = nullptr;
    auto &h = hooks();
    h.makeFactory = [this] { return std::make_unique<testsupport::RecordingFactory>(m_recording, m_server.port()); };
    h.wait = [](int) {};
    h.endProgram = [this] { ++m_ends; };
    prompt::setResponder([this](const prompt::Message &m) {
        m_boxes << m.title + QLatin1Char('|') + m.text;
        return prompt::Answer::Ok;
    });
    prompt::setPlayer([this](QDialog &dialog) {
        m_played << dialog.windowTitle();
        if (m_play)
            m_play(dialog);
    });
    // With CLIENTNAME set to KASSE1 and no COMPUTERNAME, the device's own location is 01, as the
    // "remote client" row of loginWindowLoadsLocations shows.
    qputenv("CLIENTNAME", "KASSE1");
    qunsetenv("COMPUTERNAME");
    // Removing both files means no test starts with a stored login record or with a stored window
    // place, which exits checks under RazodorOD.
    QFile::remove(settings::fileName(kLogin));
    QFile::remove(settings::fileName(QStringLiteral("RazodorOD")));
    m_log.clear();
}

void TestLogin::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

QString TestLogin::startRecord(const QString &code, const QString &password, const QString &firma) const
{
    return QStringList{firma, "0", code, password, "127.0.0.1", port(), "VELTAR"}.join(QLatin1Char(' '));
}

// A complete stored record: the reference server's entry 0 as the standard, and the password.
void TestLogin::storeStandard(const QString &password)
{
    // The password is stored through PasswortCodieren, which is the same form that
    // firstRunWithoutStoredSettings expects to find after a first run.
    for (const auto &[key, value] : QList<QPair<QString, QString>>{
             {"ServerObjekt", "0"}, {"Server", "127.0.0.1"}, {"Port", port()}, {"Firma", "1"}, {"Filiale", "0"},
             {"Namespace", "VELTAR"}, {"Passwort", PasswortCodieren(password)}})
        settings::write(kLogin, kSection, key, value);
}

// The login window on a session of company 1, shown and active.
FMPass &TestLogin::shownLoginWindow()
{
    loadLoginWindow();
    FMPass &login = FMPass::instance();
    login.show();
    // A window that never becomes active only produces a warning, so the test goes on and fails at
    // its own checks if activation matters.
    if (!QTest::qWaitForWindowActive(&login))
        qWarning("login window not active");
    return login;
}

// Loads the login window on a session of company 1.
void TestLogin::loadLoginWindow()
{
    // Company, branch and connection string must be set before FMPass::instance() loads the
    // window, because loading it fills the location list for that company.
    global::Connection &c = global::connection();
    c.Firma = QStringLiteral("1");
    c.Filiale = QStringLiteral("0");
    c.ConnString = m_server.connString();
    FMPass::instance();
}

void TestLogin::chooseLocation(const QString &code)
{
    QComboBox &list = locations();
    list.setFocus();
    // Steps with the down key, as a user would, so the list reacts to the change. It stops at the
    // last entry, and the comparison fails when the code is not in the list.
    while (list.currentData().toString() != code && list.currentIndex() + 1 < list.count())
        QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentData().toString(), code);
}

// What a line writes in the login's own server job.
QString TestLogin::sessionValue(const QString &line)
{
    // Runs the line in the job of the login's session and returns what it wrote there.
    return testsupport::xecute(*global::session().Factory, line);
}

// The user types the password and presses "Anmelden", once the window's activation is over.
void TestLogin::logIn(FMPass &login, const QString &password)
{
    QVERIFY(QTest::qWaitFor([&login] { return login.isActiveWindow(); }));
    // Lets the pending activation work finish first, so the activation that puts the focus into
    // the password field does not run after the text has been set.
    QCoreApplication::processEvents();
    field(login, "BPASSWORT").setText(password);
    button(login, QStringLiteral("Anmelden")).click();
}

// The user picks the row and makes it the standard with the context menu, then goes back.
void TestLogin::makeStandard(FMServer &list, int row)
{
    // The left click picks the row and the right click opens its context menu. The first action of
    // that menu is taken as the entry that makes the row the standard, and "Zurück" then closes
    // the list.
    auto &view = *list.findChild<QTableView *>();
    testsupport::clickCell(view, row, 0);
    testsupport::clickCell(view, row, 0, Qt::RightButton);
    list.findChild<QMenu *>()->actions().first()->trigger();
    button(list, QStringLiteral("Zurück")).click();
}

void TestLogin::playFirstRun(QDialog &dialog)
{
    // Handles both dialogs of a first run. In the server list, row 0 becomes the standard, and in
    // the login window, the user logs in with "geheim".
    if (auto *list = qobject_cast<FMServer *>(&dialog))
        makeStandard(*list, 0);
    else if (auto *login = qobject_cast<FMPass *>(&dialog))
        logIn(*login, QStringLiteral("geheim"));
}

void TestLogin::demoPersons_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("location"); // chosen in the login window; empty: the device's own
    QTest::addColumn<QString>("box");      // empty: none
    QTest::addColumn<QString>("name");     // PName after the attempt; empty: refused
    QTest::newRow("right password") << "ADM" << "geheim" << "" << "" << "ADM|Adler, Dagmar";
    QTest::newRow("wrong password") << "ADM" << "falsch" << "" << kRefused << "";
    QTest::newRow("password differs in case") << "ADM" << "Geheim" << "" << kRefused << "";
    QTest::newRow("inactive person") << "OTT" << "alt99" << "" << kRefused << "";
    QTest::newRow("active in lower case") << "TSJ" << "pw1" << "" << kRefused << "";
    // The code "M]L" and the lower-case "mül" both reach Müller. PName keeps the code exactly as
    // it was given.
    QTest::newRow("bound to the device's location") << "M]L" << "kasse1" << "" << "" << "M]L|Müller, Jürgen";
    // Müller is bound to the device's location 01, so choosing 02 is refused with kMoved. ADM is
    // not bound, so choosing 03 succeeds.
    QTest::newRow("bound, another location") << "M]L" << "kasse1" << "02" << kMoved << "";
    QTest::newRow("free, another location") << "ADM" << "geheim" << "03" << "" << "ADM|Adler, Dagmar";
    QTest::newRow("lower-case code with umlaut") << "mül" << "kasse1" << "" << "" << "mül|Müller, Jürgen";
}

void TestLogin::demoPersons()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, location);
    QFETCH(QString, box);
    QFETCH(QString, name);
    loadLoginWindow();
    if (!location.isEmpty())
        chooseLocation(location);
    FMPass::instance().show();
    m_recording = {};
    global::connection().ServerRecord = startRecord(code, password);

    const bool loggedIn = user_anmeld();

    const auto &g = global::session();
    const global::Person &p = global::person();
    QCOMPARE(loggedIn, !name.isEmpty());
    QCOMPARE(p.LoginRejected, !loggedIn);
    QVERIFY(!p.LoginError);
    QCOMPARE(m_boxes, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(p.PName, name);
    // The busy count returns to zero after every attempt, whether it succeeded or was refused.
    QCOMPARE(g.BusyCount, 0);
    QVERIFY(!FMPass::instance().isVisible());
    QVERIFY(!FMServer::instance().isVisible());
    QVERIFY(m_played.isEmpty()); // a start-up record needs no dialog
    if (!loggedIn) {
        QVERIFY(m_recording.lines.isEmpty());
        return;
    }
    // A successful login sends exactly two lines. For ADM at 03 these are S
    // FIRMA=1,FIL=0,PERSONAL="ADM" and S ^STAND($J)="03", and the session then reads back
    // "1/0/ADM/03". Without a chosen location, the device's 01 is used.
    const QString standort = location.isEmpty() ? QStringLiteral("01") : location;
    QCOMPARE(m_recording.lines, (QStringList{QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"%1\"").arg(code),
                                   QStringLiteral("S ^STAND($J)=\"%1\"").arg(standort)}));
    QCOMPARE(sessionValue(QStringLiteral("W FIRMA,\"/\",FIL,\"/\",PERSONAL,\"/\",^STAND($J)")),
             QStringLiteral("1/0/%1/%2").arg(code, standort));
    // PNameText is the part of PName after the bar.
    QCOMPARE(p.PNameText, name.section(QLatin1Char('|'), 1));
}

void TestLogin::personValuesOfTheSession()
{
    loadLoginWindow();
    global::connection().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"));
    QVERIFY(user_anmeld());
    const global::Person &p = global::person();
    // HAbtNr is the only value that stays empty for ADM.
    QCOMPARE((QStringList{p.PNameText, p.PNr, p.DW, p.BerGrp, p.AbtBez, p.PersAbtNr, p.HAbtNr, p.Fax, p.EMail}),
             (QStringList{"Adler, Dagmar", "1001", "210", "1", "Geschäftsleitung", "1", "", "089 4711-299",
                          "d.adler@veltar.example"}));
}

void TestLogin::missingRecords_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("step");
    QTest::newRow("no person") << "XYZ" << "geheim" << "Anmeldung mit nicht existierendem Personalcode";
    QTest::newRow("no department") << "TSA" << "pw2" << "Abteilungsermittlung";
    QTest::newRow("no person base record") << "TSB" << "pw3" << "PersBasis Nummern";
}

// An absent record counts as an error as well as a refusal. Exactly one box is shown, and it names
// the step that failed, with error 6. Only the start of the text is compared, so the details after
// "Objekt nicht gefunden: " may vary. Nothing is sent, and the program does not end.
void TestLogin::missingRecords()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, step);
    loadLoginWindow();
    FMPass::instance().show();
    m_recording = {};
    global::connection().ServerRecord = startRecord(code, password);

    QVERIFY(!user_anmeld());

    const global::Person &p = global::person();
    QVERIFY(p.LoginError);
    QVERIFY(p.LoginRejected);
    QCOMPARE(m_boxes.size(), 1);
    const QString report = QStringLiteral("Caché Zugriffsfehler|Vorgang: cacheapi.user_anmeld ") + step
        + QStringLiteral(".\r\n\r\nFehler: 6\r\nObjekt nicht gefunden: ");
    QVERIFY2(m_boxes[0].startsWith(report), qPrintable(m_boxes[0]));
    QVERIFY(FMPass::instance().isVisible()); // the windows are left as they are
    QVERIFY(m_recording.lines.isEmpty());
    QCOMPARE(m_ends, 0);
}

void TestLogin::failureBeforeThePersonIsReportedAndRepeated_data()
{
    QTest::addColumn<bool>("windowsLoaded");
    QTest::addColumn<QString>("operation");
    QTest::newRow("while loading the windows") << false << "FMPass.Form_Load Standortermittlung";
    QTest::newRow("while connecting") << true << "cacheapi.user_anmeld Verbindung aufbauen";
}

void TestLogin::failureBeforeThePersonIsReportedAndRepeated()
{
    QFETCH(bool, windowsLoaded);
    QFETCH(QString, operation);
    // In the first row no window is loaded yet, so the failure is reported while user_anmeld loads
    // the login window. In the second row the windows exist but the session is cut by
    // SitzungTrennen, so the failure comes while it connects again.
    if (windowsLoaded) {
        loadLoginWindow();
        FMServer::instance();
        SitzungTrennen();
    }
    // The session's set-up lines fail on the server.
    m_recording.failing << QStringLiteral("S FIRMA=");
    global::connection().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"));

    QVERIFY(!user_anmeld());

    QVERIFY(global::person().LoginError);
    QVERIFY(global::person().LoginRejected);
    QVERIFY(!m_boxes.isEmpty());
    QVERIFY2(m_boxes.last().startsWith(QStringLiteral("Caché Zugriffsfehler|Vorgang: ") + operation + QLatin1Char('.')),
             qPrintable(m_boxes.last()));
    QCOMPARE(m_ends, 0);

    // The main window repeats the login, which now succeeds.
    m_recording.failing.clear();
    global::person().LoginError = false;
    global::connection().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"));
    QVERIFY(user_anmeld());
    // After the repeated attempt succeeds, the location list holds all three entries of company 1.
    QCOMPARE(testsupport::items(locations()), (QStringList{"01 Verkauf", "02 Lager", "03 Büro"}));
}

void TestLogin::commandLineIsTriedOnce_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("box");
    QTest::newRow("refused") << "ADM" << "falsch" << kRefused;
    QTest::newRow("failed") << "XYZ" << "geheim"
                            << "Caché Zugriffsfehler|Vorgang: cacheapi.user_anmeld Anmeldung mit nicht existierendem "
                               "Personalcode.";
}

// A start-up record on the command line that cannot log in is not tried again: the next attempt
// goes on as with the stored record, with the login window.
void TestLogin::commandLineIsTriedOnce()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, box);
    storeStandard(QStringLiteral("geheim"));
    const QString record = startRecord(code, password);
    hooks().commandLine = [record] { return record; };
    // Only the login window is expected to be played, which is why the cast to FMPass is used
    // here.
    m_play = [this](QDialog &dialog) { logIn(static_cast<FMPass &>(dialog), QStringLiteral("geheim")); };

    // The command-line record fails once with a box and no dialog. The second attempt uses the
    // stored record, plays the login window once and adds no further box.
    QVERIFY(!user_anmeld());
    QVERIFY(m_played.isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY2(m_boxes[0].startsWith(box), qPrintable(m_boxes[0]));

    global::person().LoginError = false; // as the main window does before each attempt
    QVERIFY(user_anmeld());
    QCOMPARE(m_played, QStringList{"VELTAR Benutzeranmeldung"});
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(global::person().PName, QStringLiteral("ADM|Adler, Dagmar"));
}

void TestLogin::startRecordFields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("values"); // Firma Filiale PersonalCode Passwort ServerIP Port Namespace WJ
    // Port and namespace that are not given default to 1973 and VELTAR, and WJ stays empty.
    QTest::newRow("five fields") << "2 0 ADM geheim 127.0.0.1"
                                 << QStringList{"2", "0", "ADM", "geheim", "127.0.0.1", "1973", "VELTAR", ""};
    // The empty field between the two spaces is the server, which falls back to 127.0.0.1.
    QTest::newRow("two spaces in a row") << "1 1 ADM geheim  1973 VELTAR 2025"
                                         << QStringList{"1", "1", "ADM", "geheim", "127.0.0.1", "1973", "VELTAR", "2025"};
    QTest::newRow("ninth field ignored") << "1 0 KLE Lager7 127.0.0.1 1973 VELTAR 2024 egal"
                                         << QStringList{"1", "0", "KLE", "Lager7", "127.0.0.1", "1973", "VELTAR", "2024"};
}

void TestLogin::startRecordFields()
{
    QFETCH(QString, record);
    QFETCH(QStringList, values);
    global::Connection &c = global::connection();
    c.ServerRecord = record;

    // An accepted start-up record is used up: ServerRecord is emptied, the connection string is
    // built as cn_iptcp:IP[port]:namespace, and the fields of both windows are filled. The
    // password field is left empty.
    VerbindungsdatenHolen();

    QCOMPARE((QStringList{c.Firma, c.Filiale, c.PersonalCode, c.Passwort, c.ServerIP, c.Port, c.Namespace, c.WJ}), values);
    QCOMPARE(c.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[1973]:VELTAR"));
    QVERIFY(c.ServerRecord.isEmpty());
    QVERIFY(m_played.isEmpty());
    const FMServer &list = FMServer::instance();
    QCOMPARE((QStringList{field(list, "BFIRMA").text(), field(list, "BFIL").text(), field(list, "BWJ").text()}),
             (QStringList{values[0], values[1], values[7]}));
    QCOMPARE(field(FMPass::instance(), "BUSER").text(), values[2]);
    QVERIFY(field(FMPass::instance(), "BPASSWORT").text().isEmpty());
}

void TestLogin::rejectedStartRecordFallsBackToStoredRecord()
{
    storeStandard(QStringLiteral("geheim"));
    global::Connection &c = global::connection();
    // Four fields with a code that the server does not accept.
    c.ServerRecord = QStringLiteral("1 0 ADMI geheim");

    // A rejected record stays in ServerRecord unchanged, unlike an accepted one, and the
    // connection values come from the stored record instead.
    VerbindungsdatenHolen();

    QCOMPARE(c.ServerRecord, QStringLiteral("1 0 ADMI geheim"));
    QCOMPARE(c.PersonalCode, QStringLiteral("ADM"));
    QCOMPARE(c.Passwort, QStringLiteral("geheim"));
    QCOMPARE(c.ServerObjekt, QStringLiteral("0"));
    QCOMPARE(c.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(port()));
    // WJ is not in the stored record, so it comes from the server.
    QVERIFY(c.WJ.toInt() > 2000); // the year of the demo installation
    QCOMPARE(field(FMServer::instance(), "BWJ").text(), c.WJ);
    QCOMPARE(field(FMPass::instance(), "BUSER").text(), QStringLiteral("ADM"));
    QVERIFY(m_played.isEmpty());
}

void TestLogin::storedPasswordIsNotReloadedAfterAnError()
{
    storeStandard(QStringLiteral("geheim"));
    settings::write(kLogin, kSection, QStringLiteral("Name"), QStringLiteral("OTT"));
    global::Connection &c = global::connection();
    global::Person &p = global::person();
    loadLoginWindow();
    field(FMPass::instance(), "BPASSWORT").setText(QStringLiteral("getippt"));
    // While LoginError is set, reading the stored record takes the code from "Name" but leaves the
    // typed password in the field.
    p.LoginError = true;

    VerbindungsdatenLesen(false);
    QCOMPARE(c.PersonalCode, QStringLiteral("OTT"));
    QCOMPARE(field(FMPass::instance(), "BPASSWORT").text(), QStringLiteral("getippt"));
    QCOMPARE(field(FMPass::instance(), "BUSER").text(), QStringLiteral("OTT"));

    // Once the error is cleared, the same call loads code ADM and the stored password into the
    // field.
    p.LoginError = false;
    VerbindungsdatenLesen(false);
    QCOMPARE(c.PersonalCode, QStringLiteral("ADM"));
    QCOMPARE(c.Passwort, QStringLiteral("geheim"));
    QCOMPARE(field(FMPass::instance(), "BPASSWORT").text(), QStringLiteral("geheim"));
}

void TestLogin::takeOverWithoutPickedEntryKeepsTheStandard()
{
    storeStandard(QStringLiteral("kasse1"));
    VerbindungsdatenLesen(false);
    // The port is changed in the server list while no row is picked there.
    field(FMServer::instance(), "BPORT").setText(QStringLiteral("1975"));

    // Taking over keeps ServerObjekt 0 and rebuilds the connection string with the new port 1975.
    VerbindungsdatenUebernehmen();

    const global::Connection &c = global::connection();
    QCOMPARE(c.ServerObjekt, QStringLiteral("0"));
    QCOMPARE(c.Port, QStringLiteral("1975"));
    QCOMPARE(c.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[1975]:VELTAR"));
    QCOMPARE(c.PersonalCode, QStringLiteral("MÜL")); // looked up over the session still open
}

void TestLogin::loginWindowLoadsLocations_data()
{
    QTest::addColumn<QString>("clientName");
    QTest::addColumn<QString>("computerName");
    QTest::addColumn<QString>("firma");
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("standort");
    QTest::newRow("remote client") << "KASSE1" << "" << "1" << 3 << "01 Verkauf" << "01";
    // The computer name matches in lower case too, and when both names are set the client name
    // decides.
    QTest::newRow("computer name") << "" << "lager-pc" << "1" << 3 << "02 Lager" << "02";
    QTest::newRow("client name wins") << "BUERO" << "LAGER-PC" << "1" << 3 << "03 Büro" << "03";
    // For an unknown device nothing is selected and the location stays empty.
    QTest::newRow("unknown device") << "KASSE9" << "" << "1" << 3 << "" << "";
    // Company 2 lists two entries without 03, so BUERO's location 03 is kept but nothing is
    // selected. Company 3 has no entries at all, yet KASSE1 still yields 01.
    QTest::newRow("device's location not in the list") << "BUERO" << "" << "2" << 2 << "" << "03";
    QTest::newRow("company without locations") << "KASSE1" << "" << "3" << 0 << "" << "01";
}

void TestLogin::loginWindowLoadsLocations()
{
    QFETCH(QString, clientName);
    QFETCH(QString, computerName);
    QFETCH(QString, firma);
    QFETCH(int, entries);
    QFETCH(QString, selected);
    QFETCH(QString, standort);
    qputenv("CLIENTNAME", clientName.toLocal8Bit());
    qputenv("COMPUTERNAME", computerName.toLocal8Bit());
    global::Connection &c = global::connection();
    global::Person &p = global::person();
    c.Firma = firma;
    c.Filiale = QStringLiteral("0");
    c.ConnString = m_server.connString();

    // Only loads the window: it stays hidden and shows no box, and exactly the Start and Ende
    // lines of Form_Load are logged at level 40.
    FMPass::instance();

    QCOMPARE(locations().count(), entries);
    QCOMPARE(locations().currentText(), selected);
    QCOMPARE(p.Standort, standort);
    QCOMPARE(p.StandortAlt, standort);
    QVERIFY(p.StandortText.isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(!FMPass::instance().isVisible());
    QCOMPARE(logLines(), (QStringList{"FMPass.Form_Load;Start;;40", "FMPass.Form_Load;Ende;;40"}));
}

void TestLogin::choosingALocation()
{
    loadLoginWindow();
    FMPass::instance().show();
    // The session is cut first so that the choice has to reconnect it. StandortAlt keeps the
    // location from before the choice.
    SitzungTrennen();
    chooseLocation(QStringLiteral("03"));
    const auto &g = global::session();
    const global::Person &p = global::person();
    QCOMPARE(p.Standort, QStringLiteral("03"));
    QCOMPARE(p.StandortText, QStringLiteral("03 Büro"));
    QCOMPARE(p.StandortAlt, QStringLiteral("01"));
    QVERIFY(g.Factory->isConnected()); // choosing reconnects a lost session
    QCOMPARE(g.BusyCount, 0);
}

void TestLogin::loginWindowFields()
{
    loadLoginWindow();
    FMPass &login = FMPass::instance();
    QCOMPARE(login.windowTitle(), QStringLiteral("VELTAR Benutzeranmeldung"));
    QStringList labels;
    for (const QLabel *label : login.findChildren<QLabel *>())
        labels << label->text();
    // The labels are compared in the order that findChildren returns them.
    QCOMPARE(labels, (QStringList{"Veltar Passwort:", "Standort:", "für Kompatibilität mit Altprog!:"}));
    QCOMPARE(field(login, "BPASSWORT").echoMode(), QLineEdit::Password);
    for (const char *caption : {"Anmelden", "Abbruch", "Server"})
        QVERIFY(button(login, QString::fromUtf8(caption)).isVisibleTo(&login));

    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QVERIFY(field(login, "BPASSWORT").hasFocus()); // activation puts the focus into the password
    field(login, "BUSER").setText(QStringLiteral("mül"));
    field(login, "BUSER").setFocus();
    QCOMPARE(field(login, "BUSER").selectedText(), QStringLiteral("mül")); // entering a field selects it
    QTest::keyClick(&login, Qt::Key_Escape);
    QVERIFY(login.isVisible()); // only "Abbruch" and the close box leave
    QCOMPARE(m_ends, 0);
}

void TestLogin::codeIsUpperCasedWhenLeft_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("umlaut") << "mül" << "MÜL";
    // The ß stays a single character when the code is upper-cased.
    QTest::newRow("sharp s keeps its form") << "fuß" << "FUß"; // as the record's key is formed
}

void TestLogin::codeIsUpperCasedWhenLeft()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    FMPass &login = shownLoginWindow();
    // The text is set while the code field has the focus. Moving the focus to the password field
    // is what upper-cases it.
    field(login, "BUSER").setFocus();
    field(login, "BUSER").setText(typed);
    field(login, "BPASSWORT").setFocus();
    QCOMPARE(field(login, "BUSER").text(), shown);
}

void TestLogin::activatedWithinTheProgramOnly_data()
{
    QTest::addColumn<bool>("fromAnotherProgram");
    QTest::addColumn<bool>("activated"); // the activation handler runs
    QTest::newRow("back from another program") << true << false;
    QTest::newRow("from another window of the program") << false << true;
}

// The login window is activated when the user comes to it from another window of this program,
// not when the user comes back from another program.
void TestLogin::activatedWithinTheProgramOnly()
{
    QFETCH(bool, fromAnotherProgram);
    QFETCH(bool, activated);
    FMPass &login = shownLoginWindow();
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    testsupport::activate(&login);
    // The log is cleared after the first activation, so only the activation under test is counted.
    m_log.clear();

    // Activating nullptr leaves no window of the program active, which the test treats as the user
    // being in another program.
    testsupport::activate(fromAnotherProgram ? nullptr : &other);
    testsupport::activate(&login);

    QVERIFY(login.isActiveWindow());
    QCOMPARE(logLines().contains(QStringLiteral("FMPass.Form_Activate;Start;;40")), activated);
}

void TestLogin::firstRunWithoutStoredSettings()
{
    // With no stored settings, the login window is played first. Its activation finds no standard
    // server, logs this at level 50, shows the box and plays the server list. The standard is
    // stored there, and then the user logs in.
    m_play = [this](QDialog &dialog) { playFirstRun(dialog); };

    QVERIFY(user_anmeld());

    QCOMPARE(m_boxes, QStringList{QStringLiteral(
                          "Standardserver?|Es ist kein Standardserver festgelegt!Bitte wählen Sie aus der Liste die "
                          "Firma in der Sie arbeiten (linke Maustaste Click) und bestätigen Sie mit der rechten "
                          "Maustaste (Eintrag als Standard) speichern.")});
    QCOMPARE(m_played, (QStringList{"VELTAR Benutzeranmeldung", "VELTAR Server"}));
    QStringList record;
    for (const char *key : {"ServerObjekt", "Server", "Port", "Firma", "Filiale", "Namespace", "Passwort"})
        record << stored(QString::fromLatin1(key));
    QCOMPARE(record, (QStringList{"0", "127.0.0.1", port(), "1", "0", "VELTAR", PasswortCodieren("geheim")}));
    const global::Connection &c = global::connection();
    const global::Person &p = global::person();
    QCOMPARE(p.PName, QStringLiteral("ADM|Adler, Dagmar"));
    QCOMPARE(c.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(port()));
    QVERIFY(logLines().contains(QStringLiteral("FMPass.Form_Activate;Kein Standardserver festgelegt;;50")));
    // The entry is compared exactly as it is logged, with the capitals "FMPAss".
    QVERIFY(logLines().contains(QStringLiteral("FMPAss.cmdServer_Click;Start/Ende;;40")));

    // The next time the login window opens, a standard server is known.
    m_boxes.clear();
    m_played.clear();
    // With LoginRejected set, the next attempt shows the login window again, and this time without
    // the box, because the standard is now stored.
    global::person().LoginRejected = true;
    QVERIFY(user_anmeld());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_played, QStringList{"VELTAR Benutzeranmeldung"});
}

void TestLogin::refusedLoginShowsTheWindowAgain()
{
    storeStandard(QStringLiteral("alt99")); // the inactive person
    // One password for the single play expected. Each play takes the first entry, so a second play
    // would find the list empty.
    QStringList passwords{"geheim"};
    m_play = [&](QDialog &dialog) { logIn(static_cast<FMPass &>(dialog), passwords.takeFirst()); };

    // The refused password stays selected in its field, ready to be overwritten.
    QVERIFY(!user_anmeld()); // the stored password is tried without asking
    QCOMPARE(m_boxes, QStringList{kRefused});
    // The refused password is selected.
    QCOMPARE(field(FMPass::instance(), "BPASSWORT").selectedText(), QStringLiteral("alt99"));
    QVERIFY(m_played.isEmpty());
    QVERIFY(global::person().LoginRejected);

    QVERIFY(user_anmeld()); // the main window tries again: now the user is asked
    QCOMPARE(m_played, QStringList{"VELTAR Benutzeranmeldung"});
    QCOMPARE(global::person().PName, QStringLiteral("ADM|Adler, Dagmar"));
    QCOMPARE(stored(QStringLiteral("Passwort")), PasswortCodieren(QStringLiteral("geheim")));
    QCOMPARE(stored(QStringLiteral("Name")), QStringLiteral("OTT")); // the code field as the window showed it
    QVERIFY(!FMPass::instance().isVisible());
    QCOMPARE(m_ends, 0);
}

void TestLogin::exits_data()
{
    QTest::addColumn<QString>("exit");
    QTest::addColumn<QStringList>("logged");
    QTest::addColumn<bool>("placed");       // the window's place is stored
    QTest::addColumn<bool>("personForgotten");
    const QString end = QStringLiteral("cacheapi.Ende;Start ENDE;;0");
    // Only "Abbruch" forgets the person. Every exit logs the program end and stores the window
    // place.
    QTest::newRow("Abbruch") << "Abbruch" << QStringList{"FMPass.BuAusst_Click;Ende End folgt;;0", end} << true << true;
    QTest::newRow("close box") << "close box"
                               << QStringList{"FMPASS.Form_QueryUnload;Programm Abbruch Ende es folgt End;;0", end}
                               << true << false;
    QTest::newRow("closed by the program") << "program" << QStringList{"FMPASS.Form_QueryUnload;Ende;;40", end}
                                           << true << false;
}

// Every way out of the login window ends the program.
void TestLogin::exits()
{
    QFETCH(QString, exit);
    QFETCH(QStringList, logged);
    QFETCH(bool, placed);
    QFETCH(bool, personForgotten);
    FMPass &login = shownLoginWindow();
    // A person is set beforehand so the test can see whether the exit clears it.
    global::person().PName = QStringLiteral("ADM|Adler, Dagmar");

    if (exit == QLatin1String("Abbruch"))
        button(login, QStringLiteral("Abbruch")).click();
    else if (exit == QLatin1String("close box"))
        testsupport::pressCloseBox(login);
    else
        login.close();

    // Because the endProgram hook only counts, the test keeps running after the program "ends".
    QVERIFY(m_ends > 0);
    const QStringList log = logLines();
    for (const QString &entry : logged)
        QVERIFY2(log.contains(entry), qPrintable(entry));
    QCOMPARE(!settings::read(QStringLiteral("RazodorOD"), QStringLiteral("Windowpos"), QStringLiteral("FMPass")).isEmpty(),
             placed);
    QCOMPARE(global::person().PName.isEmpty(), personForgotten);
}

void TestLogin::sessionReachesTheWindows()
{
    // Also checks that the hooks reach the windows. The exit hook counts one program end and does
    // not load the login window, and stopping the lock timer does not load the server list.
    hooks().loginExit(); // giving up on the server ends the program without loading the login window
    QCOMPARE(m_ends, 1);
    QVERIFY(!FMPass::loaded());
    hooks().stopLockTimer(); // nothing to stop before the server list exists
    QVERIFY(!FMServer::loaded());

    loadLoginWindow();
    // The server list is played modally and left at once with "Zurück", and hiding it afterwards
    // leaves it invisible.
    m_play = [](QDialog &dialog) { button(dialog, QStringLiteral("Zurück")).click(); };
    hooks().showServerList();
    QCOMPARE(m_played, QStringList{"VELTAR Server"});
    FMServer::instance().show();
    hooks().hideServerList();
    QVERIFY(!FMServer::instance().isVisible());
}

void TestLogin::newLoginWhileTheMainWindowIsOpen_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("newCaption");
    // The caption rule: with a colon, the text up to it is kept and the rest becomes the new
    // PName. Without a colon, only a space followed by the PName remains. The password decides
    // whose name appears, for example kasse1 gives Müller.
    QTest::newRow("caption without colon") << "Veltar Warenzugangsprotokoll" << "kasse1" << " MÜL|Müller, Jürgen";
    QTest::newRow("caption with person and company") << "Veltar Warenzugangsprotokoll: ADM|Adler [Firma 1]" << "geheim"
                                                     << "Veltar Warenzugangsprotokoll: ADM|Adler, Dagmar";
}

void TestLogin::newLoginWhileTheMainWindowIsOpen()
{
    QFETCH(QString, caption);
    QFETCH(QString, password);
    QFETCH(QString, newCaption);
    storeStandard(QStringLiteral("geheim"));
    FMStart &main = FMStart::instance(); // logs in with the stored record, asking nothing
    QVERIFY(m_played.isEmpty());
    main.show();
    main.setWindowTitle(caption);
    FMPass &login = FMPass::instance();
    // Here the login window is shown directly instead of modally. Clicking "Anmelden" must hide
    // it, retitle the main window, store the new password in its encoded form and leave no
    // override cursor behind.
    login.show();
    field(login, "BPASSWORT").setText(password);

    button(login, QStringLiteral("Anmelden")).click();

    QCOMPARE(main.windowTitle(), newCaption);
    QVERIFY(!login.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!global::person().LoginRejected);
    QCOMPARE(stored(QStringLiteral("Passwort")), PasswortCodieren(password));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(logLines().contains(QStringLiteral("FMPAss.BUSpeich_Click;Ende;;40")));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
