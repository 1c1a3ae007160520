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
#include "support/RecordingFactory.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"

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

namespace {

const QString kLogin = QStringLiteral("Cache Login");
const QString kSection = QStringLiteral("Login");
const QString kRefused = QStringLiteral("Anmeldung an Caché.|Passwort Falsch oder Benutzer nicht Aktiv.");
const QString kMoved = QStringLiteral("Anmeldung an VELTAR.|Sie dürfen die Filiale nicht verändern.");

QString stored(const QString &key)
{
    return settings::read(kLogin, kSection, key, QStringLiteral("<absent>"));
}

QPushButton &button(QWidget &window, const QString &text)
{
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->text() == text)
            return *b;
    }
    qFatal("no button %s", qPrintable(text));
}

QComboBox &locations()
{
    return *FMPass::instance().findChild<QComboBox *>();
}

QStringList locationTexts()
{
    QStringList texts;
    for (int i = 0; i < locations().count(); ++i)
        texts << locations().itemText(i);
    return texts;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    testsupport::ProgramLog m_log;
    QStringList m_boxes;  // "title|text" of every message box
    testsupport::Recording m_recording; // what the login's session sent
    QStringList m_played; // captions of the dialogs run modally
    int m_ends = 0;       // program ends
    std::function<void(QDialog &)> m_play;

    QString port() const { return QString::number(m_server.port()); }
    QString startRecord(const QString &code, const QString &password, const QString &firma = QStringLiteral("1")) const;
    void storeStandard(const QString &password);
    void loadLoginWindow();
    void chooseLocation(const QString &code);
    QString sessionValue(const QString &line);
    QStringList logLines() const { return m_log.entries(); }
    void logIn(FMPass &login, const QString &password);
    void makeStandard(FMServer &list, int row);
    void playFirstRun(QDialog &dialog);

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void demoPersons_data();
    void demoPersons();
    void personValuesOfTheSession();
    void missingRecords_data();
    void missingRecords();
    void failureBeforeThePersonIsReportedAndRepeated_data();
    void failureBeforeThePersonIsReportedAndRepeated();
    void startRecordFields_data();
    void startRecordFields();
    void rejectedStartRecordFallsBackToStoredRecord();
    void storedPasswordIsNotReloadedAfterAnError();
    void takeOverWithoutPickedEntryKeepsTheStandard();
    void loginWindowLoadsLocations_data();
    void loginWindowLoadsLocations();
    void choosingALocation();
    void loginWindowFields();
    void firstRunWithoutStoredSettings();
    void refusedLoginShowsTheWindowAgain();
    void leavingEndsTheProgram();
    void sessionReachesTheWindows();
    void newLoginWhileTheMainWindowIsOpen_data();
    void newLoginWhileTheMainWindowIsOpen();
};

void TestLogin::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    QApplication::setQuitOnLastWindowClosed(false);
    // Persons that break one rule each: AKTIV in lower case, no department, no base record.
    auto session = testsupport::connectedSession(m_server.connString());
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSJ\")=\"pw1`j`J`Test, Jott`1001`1`1`1\""));
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSA\")=\"pw2`J`J`Test, Abt`1001`99`1`1\""));
    testsupport::xecute(*session, QStringLiteral("S ^PERS(1,\"TSB\")=\"pw3`J`J`Test, Basis`9999`1`1`1\""));
}

void TestLogin::init()
{
    global::reset();
    resetHooks();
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
    qputenv("CLIENTNAME", "KASSE1");
    qunsetenv("COMPUTERNAME");
    QFile::remove(settings::fileName(kLogin));
    QFile::remove(settings::fileName(QStringLiteral("RazodorOD")));
    m_log.clear();
}

void TestLogin::cleanup()
{
    SingleWindow<FMStart>::unload();
    FMPass::unload();
    FMServer::unload();
    SitzungTrennen();
    prompt::setResponder({});
    prompt::setPlayer({});
}

void TestLogin::cleanupTestCase()
{
    resetHooks();
    global::reset();
    m_server.stop();
}

QString TestLogin::startRecord(const QString &code, const QString &password, const QString &firma) const
{
    return QStringList{firma, "0", code, password, "127.0.0.1", port(), "VELTAR"}.join(QLatin1Char(' '));
}

// A complete stored record: the reference server's entry 0 as the standard, and the password.
void TestLogin::storeStandard(const QString &password)
{
    for (const auto &[key, value] : QList<QPair<QString, QString>>{
             {"ServerObjekt", "0"}, {"Server", "127.0.0.1"}, {"Port", port()}, {"Firma", "1"}, {"Filiale", "0"},
             {"Namespace", "VELTAR"}, {"Passwort", PasswortCodieren(password)}})
        settings::write(kLogin, kSection, key, value);
}

// Loads the login window on a session of company 1.
void TestLogin::loadLoginWindow()
{
    auto &g = global::session();
    g.Firma = QStringLiteral("1");
    g.Filiale = QStringLiteral("0");
    g.ConnString = m_server.connString();
    FMPass::instance();
}

void TestLogin::chooseLocation(const QString &code)
{
    QComboBox &list = locations();
    list.setFocus();
    while (list.currentData().toString() != code && list.currentIndex() + 1 < list.count())
        QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.currentData().toString(), code);
}

// What a line writes in the login's own server job.
QString TestLogin::sessionValue(const QString &line)
{
    return testsupport::xecute(*global::session().Factory, line);
}

// The user types the password and presses "Anmelden", once the window's activation is over.
void TestLogin::logIn(FMPass &login, const QString &password)
{
    QVERIFY(QTest::qWaitFor([&login] { return login.isActiveWindow(); }));
    QCoreApplication::processEvents();
    login.BPASSWORT->setText(password);
    button(login, QStringLiteral("Anmelden")).click();
}

// The user picks the row and makes it the standard with the context menu, then goes back.
void TestLogin::makeStandard(FMServer &list, int row)
{
    auto *view = list.findChild<QTableView *>();
    const QPoint at = view->visualRect(view->model()->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    list.findChild<QMenu *>()->actions().first()->trigger();
    button(list, QStringLiteral("Zurück")).click();
}

void TestLogin::playFirstRun(QDialog &dialog)
{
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
    QTest::newRow("bound to the device's location") << "M]L" << "kasse1" << "" << "" << "M]L|Müller, Jürgen";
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
    global::session().ServerRecord = startRecord(code, password);

    const bool loggedIn = user_anmeld();

    const auto &g = global::session();
    QCOMPARE(loggedIn, !name.isEmpty());
    QCOMPARE(g.LoginRejected, !loggedIn);
    QVERIFY(!g.LoginError);
    QCOMPARE(m_boxes, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(g.PName, name);
    QCOMPARE(g.BusyCount, 0);
    QVERIFY(!FMPass::instance().isVisible());
    QVERIFY(!FMServer::instance().isVisible());
    QVERIFY(m_played.isEmpty()); // a start-up record needs no dialog
    if (!loggedIn) {
        QVERIFY(m_recording.lines.isEmpty());
        return;
    }
    const QString standort = location.isEmpty() ? QStringLiteral("01") : location;
    QCOMPARE(m_recording.lines, (QStringList{QStringLiteral("S FIRMA=1,FIL=0,PERSONAL=\"%1\"").arg(code),
                                   QStringLiteral("S ^STAND($J)=\"%1\"").arg(standort)}));
    QCOMPARE(sessionValue(QStringLiteral("W FIRMA,\"/\",FIL,\"/\",PERSONAL,\"/\",^STAND($J)")),
             QStringLiteral("1/0/%1/%2").arg(code, standort));
    QCOMPARE(g.PNameText, name.section(QLatin1Char('|'), 1));
}

void TestLogin::personValuesOfTheSession()
{
    loadLoginWindow();
    global::session().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"));
    QVERIFY(user_anmeld());
    const auto &g = global::session();
    QCOMPARE((QStringList{g.PNameText, g.PNr, g.DW, g.BerGrp, g.AbtBez, g.PersAbtNr, g.HAbtNr, g.Fax, g.EMail}),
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

void TestLogin::missingRecords()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, step);
    loadLoginWindow();
    FMPass::instance().show();
    m_recording = {};
    global::session().ServerRecord = startRecord(code, password);

    QVERIFY(!user_anmeld());

    const auto &g = global::session();
    QVERIFY(g.LoginError);
    QVERIFY(g.LoginRejected);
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
    if (windowsLoaded) {
        loadLoginWindow();
        FMServer::instance();
        SitzungTrennen();
    }
    // A company of "1.5" passes the start-up record's check but cannot be sent to the server.
    global::session().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"), QStringLiteral("1.5"));

    QVERIFY(!user_anmeld());

    QVERIFY(global::session().LoginError);
    QVERIFY(global::session().LoginRejected);
    QVERIFY(!m_boxes.isEmpty());
    QVERIFY2(m_boxes.last().startsWith(QStringLiteral("Caché Zugriffsfehler|Vorgang: ") + operation + QLatin1Char('.')),
             qPrintable(m_boxes.last()));
    QCOMPARE(m_ends, 0);

    // The main window repeats the login, which now succeeds.
    global::session().LoginError = false;
    global::session().ServerRecord = startRecord(QStringLiteral("ADM"), QStringLiteral("geheim"));
    QVERIFY(user_anmeld());
    QCOMPARE(locationTexts(), (QStringList{"01 Verkauf", "02 Lager", "03 Büro"}));
}

void TestLogin::startRecordFields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("values"); // Firma Filiale PersonalCode Passwort ServerIP Port Namespace WJ
    QTest::newRow("five fields") << "2 0 ADM geheim 127.0.0.1"
                                 << QStringList{"2", "0", "ADM", "geheim", "127.0.0.1", "1973", "VELTAR", ""};
    QTest::newRow("two spaces in a row") << "1 1 ADM geheim  1973 VELTAR 2025"
                                         << QStringList{"1", "1", "ADM", "geheim", "127.0.0.1", "1973", "VELTAR", "2025"};
    QTest::newRow("ninth field ignored") << "1 0 KLE Lager7 127.0.0.1 1973 VELTAR 2024 egal"
                                         << QStringList{"1", "0", "KLE", "Lager7", "127.0.0.1", "1973", "VELTAR", "2024"};
}

void TestLogin::startRecordFields()
{
    QFETCH(QString, record);
    QFETCH(QStringList, values);
    auto &g = global::session();
    g.ServerRecord = record;

    VerbindungsdatenHolen();

    QCOMPARE((QStringList{g.Firma, g.Filiale, g.PersonalCode, g.Passwort, g.ServerIP, g.Port, g.Namespace, g.WJ}), values);
    QCOMPARE(g.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[1973]:VELTAR"));
    QVERIFY(g.ServerRecord.isEmpty());
    QVERIFY(m_played.isEmpty());
    const FMServer &list = FMServer::instance();
    QCOMPARE((QStringList{list.BFIRMA->text(), list.BFIL->text(), list.BWJ->text()}),
             (QStringList{values[0], values[1], values[7]}));
    QCOMPARE(FMPass::instance().BUSER->text(), values[2]);
    QVERIFY(FMPass::instance().BPASSWORT->text().isEmpty());
}

void TestLogin::rejectedStartRecordFallsBackToStoredRecord()
{
    storeStandard(QStringLiteral("geheim"));
    auto &g = global::session();
    g.ServerRecord = QStringLiteral("1 0 ADMI geheim");

    VerbindungsdatenHolen();

    QCOMPARE(g.ServerRecord, QStringLiteral("1 0 ADMI geheim"));
    QCOMPARE(g.PersonalCode, QStringLiteral("ADM"));
    QCOMPARE(g.Passwort, QStringLiteral("geheim"));
    QCOMPARE(g.ServerObjekt, QStringLiteral("0"));
    QCOMPARE(g.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(port()));
    QVERIFY(g.WJ.toInt() > 2000); // the year of the demo installation
    QCOMPARE(FMServer::instance().BWJ->text(), g.WJ);
    QCOMPARE(FMPass::instance().BUSER->text(), QStringLiteral("ADM"));
    QVERIFY(m_played.isEmpty());
}

void TestLogin::storedPasswordIsNotReloadedAfterAnError()
{
    storeStandard(QStringLiteral("geheim"));
    settings::write(kLogin, kSection, QStringLiteral("Name"), QStringLiteral("OTT"));
    auto &g = global::session();
    loadLoginWindow();
    FMPass::instance().BPASSWORT->setText(QStringLiteral("getippt"));
    g.LoginError = true;

    VerbindungsdatenLesen(false);
    QCOMPARE(g.PersonalCode, QStringLiteral("OTT"));
    QCOMPARE(FMPass::instance().BPASSWORT->text(), QStringLiteral("getippt"));
    QCOMPARE(FMPass::instance().BUSER->text(), QStringLiteral("OTT"));

    g.LoginError = false;
    VerbindungsdatenLesen(false);
    QCOMPARE(g.PersonalCode, QStringLiteral("ADM"));
    QCOMPARE(g.Passwort, QStringLiteral("geheim"));
    QCOMPARE(FMPass::instance().BPASSWORT->text(), QStringLiteral("geheim"));
}

void TestLogin::takeOverWithoutPickedEntryKeepsTheStandard()
{
    storeStandard(QStringLiteral("kasse1"));
    VerbindungsdatenLesen(false);
    FMServer::instance().BPORT->setText(QStringLiteral("1975"));

    VerbindungsdatenUebernehmen();

    const auto &g = global::session();
    QCOMPARE(g.ServerObjekt, QStringLiteral("0"));
    QCOMPARE(g.Port, QStringLiteral("1975"));
    QCOMPARE(g.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[1975]:VELTAR"));
    QCOMPARE(g.PersonalCode, QStringLiteral("MÜL")); // looked up over the session still open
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
    QTest::newRow("computer name") << "" << "lager-pc" << "1" << 3 << "02 Lager" << "02";
    QTest::newRow("client name wins") << "BUERO" << "LAGER-PC" << "1" << 3 << "03 Büro" << "03";
    QTest::newRow("unknown device") << "KASSE9" << "" << "1" << 3 << "" << "";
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
    auto &g = global::session();
    g.Firma = firma;
    g.Filiale = QStringLiteral("0");
    g.ConnString = m_server.connString();

    FMPass::instance();

    QCOMPARE(locations().count(), entries);
    QCOMPARE(locations().currentText(), selected);
    QCOMPARE(g.Standort, standort);
    QCOMPARE(g.StandortAlt, standort);
    QVERIFY(g.StandortText.isEmpty());
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(!FMPass::instance().isVisible());
    QCOMPARE(logLines(), (QStringList{"FMPass.Form_Load;Start;;40", "FMPass.Form_Load;Ende;;40"}));
}

void TestLogin::choosingALocation()
{
    loadLoginWindow();
    FMPass::instance().show();
    SitzungTrennen();
    chooseLocation(QStringLiteral("03"));
    const auto &g = global::session();
    QCOMPARE(g.Standort, QStringLiteral("03"));
    QCOMPARE(g.StandortText, QStringLiteral("03 Büro"));
    QCOMPARE(g.StandortAlt, QStringLiteral("01"));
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
    QCOMPARE(labels, (QStringList{"Veltar Passwort:", "Standort:", "für Kompatibilität mit Altprog!:"}));
    QCOMPARE(login.BPASSWORT->echoMode(), QLineEdit::Password);
    for (const char *caption : {"Anmelden", "Abbruch", "Server"})
        QVERIFY(button(login, QString::fromUtf8(caption)).isVisibleTo(&login));

    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    QVERIFY(login.BPASSWORT->hasFocus()); // activation puts the focus into the password
    login.BUSER->setText(QStringLiteral("mül"));
    login.BUSER->setFocus();
    QCOMPARE(login.BUSER->selectedText(), QStringLiteral("mül")); // entering a field selects it
    login.BPASSWORT->setFocus();
    QCOMPARE(login.BUSER->text(), QStringLiteral("MÜL")); // leaving the code upper-cases it
    QTest::keyClick(&login, Qt::Key_Escape);
    QVERIFY(login.isVisible()); // only "Abbruch" and the close box leave
    QCOMPARE(m_ends, 0);
}

void TestLogin::firstRunWithoutStoredSettings()
{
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
    const auto &g = global::session();
    QCOMPARE(g.PName, QStringLiteral("ADM|Adler, Dagmar"));
    QCOMPARE(g.ConnString, QStringLiteral("cn_iptcp:127.0.0.1[%1]:VELTAR").arg(port()));
    QVERIFY(logLines().contains(QStringLiteral("FMPass.Form_Activate;Kein Standardserver festgelegt;;50")));
    QVERIFY(logLines().contains(QStringLiteral("FMPAss.cmdServer_Click;Start/Ende;;40")));

    // The next time the login window opens, a standard server is known.
    m_boxes.clear();
    m_played.clear();
    global::session().LoginRejected = true;
    QVERIFY(user_anmeld());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_played, QStringList{"VELTAR Benutzeranmeldung"});
}

void TestLogin::refusedLoginShowsTheWindowAgain()
{
    storeStandard(QStringLiteral("alt99")); // the inactive person
    QStringList passwords{"geheim"};
    m_play = [&](QDialog &dialog) { logIn(static_cast<FMPass &>(dialog), passwords.takeFirst()); };

    QVERIFY(!user_anmeld()); // the stored password is tried without asking
    QCOMPARE(m_boxes, QStringList{kRefused});
    QCOMPARE(FMPass::instance().BPASSWORT->selectedText(), QStringLiteral("alt99")); // the refused password is selected
    QVERIFY(m_played.isEmpty());
    QVERIFY(global::session().LoginRejected);

    QVERIFY(user_anmeld()); // the main window tries again: now the user is asked
    QCOMPARE(m_played, QStringList{"VELTAR Benutzeranmeldung"});
    QCOMPARE(global::session().PName, QStringLiteral("ADM|Adler, Dagmar"));
    QCOMPARE(stored(QStringLiteral("Passwort")), PasswortCodieren(QStringLiteral("geheim")));
    QCOMPARE(stored(QStringLiteral("Name")), QStringLiteral("OTT")); // the code field as the window showed it
    QVERIFY(!FMPass::instance().isVisible());
    QCOMPARE(m_ends, 0);
}

void TestLogin::leavingEndsTheProgram()
{
    loadLoginWindow();
    FMPass &login = FMPass::instance();
    login.show();
    global::session().PName = QStringLiteral("ADM|Adler, Dagmar");
    button(login, QStringLiteral("Abbruch")).click();
    QVERIFY(m_ends > 0);
    QVERIFY(global::session().PName.isEmpty());
    QStringList log = logLines();
    QVERIFY(log.contains(QStringLiteral("FMPass.BuAusst_Click;Ende End folgt;;0")));
    QVERIFY(log.contains(QStringLiteral("cacheapi.Ende;Start ENDE;;0")));

    // The close box ends the program at once.
    m_ends = 0;
    login.show();
    QMetaObject::invokeMethod(&login, "Form_QueryUnload", Q_ARG(int, 0));
    QCOMPARE(m_ends, 1);
    QVERIFY(logLines().contains(QStringLiteral("FMPASS.Form_QueryUnload;Programm Abbruch Ende es folgt End;;0")));

    // Closed by the program: the window's place is kept, then the program ends.
    m_ends = 0;
    login.show();
    login.close();
    QVERIFY(m_ends > 0);
    QVERIFY(!settings::read(QStringLiteral("RazodorOD"), QStringLiteral("Windowpos"), QStringLiteral("FMPass")).isEmpty());
}

void TestLogin::sessionReachesTheWindows()
{
    hooks().loginExit(); // giving up on the server ends the program without loading the login window
    QCOMPARE(m_ends, 1);
    QVERIFY(!FMPass::loaded());
    hooks().stopLockTimer(); // nothing to stop before the server list exists
    QVERIFY(!FMServer::loaded());

    loadLoginWindow();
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
    login.show();
    login.BPASSWORT->setText(password);

    button(login, QStringLiteral("Anmelden")).click();

    QCOMPARE(main.windowTitle(), newCaption);
    QVERIFY(!login.isVisible());
    QVERIFY(main.isVisible());
    QVERIFY(!global::session().LoginRejected);
    QCOMPARE(stored(QStringLiteral("Passwort")), PasswortCodieren(password));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(logLines().contains(QStringLiteral("FMPAss.BUSpeich_Click;Ende;;40")));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
