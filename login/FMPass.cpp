#include "FMPass.h"

#include "ConnectionSettings.h"
#include "DialogSupport.h"
#include "FMServer.h"
#include "LoginQueries.h"
#include "UserLogin.h"
#include "access/Global.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "placement/Placement.h"
#include "shared/Prompt.h"
#include "shared/Text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace cacheapi;

namespace {

const QString kPlacement = QStringLiteral("FMPass");
const QString kLocationSeparator = QStringLiteral("`");

// The main window, when it is loaded; found by its class, as the main window itself depends on
// the login.
QWidget *hauptfenster()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->inherits("FMStart"))
            return window;
    }
    return nullptr;
}

// The caption part before the first "[" up to its last ":", then the logged-in person.
QString captionWithPerson(const QString &caption)
{
    const QString head = caption.left(caption.indexOf(QLatin1Char('[')));
    return head.left(head.lastIndexOf(QLatin1Char(':')) + 1) + QLatin1Char(' ') + global::person().PName;
}

void restoreDefaultPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

FMPass::FMPass()
    : BUSER(new QLineEdit)
    , BPASSWORT(new QLineEdit)
    , co_standort(new QComboBox)
    , BUSpeich(new QPushButton(QStringLiteral("Anmelden")))
    , BUAusst(new QPushButton(QStringLiteral("Abbruch")))
    , cmdServer(new QPushButton(QStringLiteral("Server")))
{
    setWindowTitle(QStringLiteral("VELTAR Benutzeranmeldung"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createFields());
    layout->addWidget(createButtons());
    windowLoaded(this);
}

QWidget *FMPass::createFields()
{
    BUSER->setObjectName(QStringLiteral("BUSER"));
    BPASSWORT->setObjectName(QStringLiteral("BPASSWORT"));
    co_standort->setObjectName(QStringLiteral("co_standort"));
    BPASSWORT->setEchoMode(QLineEdit::Password);
    BUSER->installEventFilter(this);
    BPASSWORT->installEventFilter(this);
    connect(co_standort, &QComboBox::activated, this, &FMPass::co_standort_Click);
    auto *fields = new QWidget;
    auto *form = new QFormLayout(fields);
    form->addRow(QStringLiteral("Veltar Passwort:"), BPASSWORT);
    form->addRow(QStringLiteral("Standort:"), co_standort);
    form->addRow(QStringLiteral("für Kompatibilität mit Altprog!:"), BUSER);
    return fields;
}

QWidget *FMPass::createButtons()
{
    BUSpeich->setDefault(true);
    connect(BUSpeich, &QPushButton::clicked, this, &FMPass::BUSpeich_Click);
    connect(BUAusst, &QPushButton::clicked, this, &FMPass::BUAusst_Click);
    connect(cmdServer, &QPushButton::clicked, this, &FMPass::cmdServer_Click);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->addWidget(cmdServer);
    row->addStretch();
    row->addWidget(BUSpeich);
    row->addWidget(BUAusst);
    return buttons;
}

void FMPass::Form_Load()
{
    const QString name = QStringLiteral("FMPass.Form_Load");
    logHandler(name, QStringLiteral("Start"));
    logHandler(name, standorteLaden() ? QStringLiteral("Ende") : QStringLiteral("Ende mit Fehler"));
}

bool FMPass::standorteBereit()
{
    return m_standorteGeladen || standorteLaden();
}

// Asks the server for the company's locations and this work place's own location.
bool FMPass::standorteLaden()
{
    QString liste;
    const Operation load{QStringLiteral("FMPass.Form_Load Standortermittlung")};
    m_standorteGeladen = imZugriff(load, [&] { liste = standorteLesen(); });
    standorteZeigen(liste);
    return m_standorteGeladen;
}

// Fills the location list up to its first empty entry and selects this work place's location.
void FMPass::standorteZeigen(const QString &liste)
{
    co_standort->clear();
    const int count = piececount(liste, kLocationSeparator);
    for (int number = 1; number <= count; ++number) {
        const QString entry = piece(liste, kLocationSeparator, number);
        if (entry.isEmpty())
            break;
        co_standort->addItem(entry, piece(entry, QStringLiteral(" "), 1));
    }
    co_standort->setCurrentIndex(co_standort->findData(global::person().Standort));
}

// The window is activated when it is shown and when the user comes to it from another window of
// this program; coming back from another program is no activation.
bool FMPass::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    switch (event->type()) {
    case QEvent::Show:
        m_programLeft = false;
        break;
    case QEvent::WindowDeactivate:
        m_programLeft = !QApplication::activeWindow();
        break;
    case QEvent::WindowActivate:
        if (isVisible() && !m_activating && !m_programLeft) {
            QScopedValueRollback<bool> once(m_activating, true);
            Form_Activate();
        }
        m_programLeft = false;
        break;
    default:
        break;
    }
    return handled;
}

void FMPass::Form_Activate()
{
    const QString name = QStringLiteral("FMPass.Form_Activate");
    logHandler(name, QStringLiteral("Start"));
    BPASSWORT->setFocus();
    if (KeinDefaultEintrag) {
        prompt::show({QStringLiteral("Standardserver?"),
                      QStringLiteral("Es ist kein Standardserver festgelegt!"
                                     "Bitte wählen Sie aus der Liste die Firma in der Sie arbeiten (linke Maustaste Click)"
                                     " und bestätigen Sie mit der rechten Maustaste (Eintrag als Standard) speichern."),
                      prompt::Icon::None, prompt::Buttons::Ok});
        logHandler(name, QStringLiteral("Kein Standardserver festgelegt"), {}, 50);
        cmdServer_Click();
    }
    Module1::FensterPosLaden(*this, kPlacement);
    logHandler(name, QStringLiteral("Ende"));
}

bool FMPass::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == BUSER || watched == BPASSWORT))
        markieren(*static_cast<QLineEdit *>(watched), true);
    if (event->type() == QEvent::FocusOut && watched == BUSER)
        BUSER->setText(inUpperCase(BUSER->text()));
    return QDialog::eventFilter(watched, event);
}

void FMPass::personalCodeZeigen(const QString &code)
{
    BUSER->setText(code);
}

void FMPass::passwortZeigen(const QString &passwort)
{
    BPASSWORT->setText(passwort);
}

QString FMPass::passwort() const
{
    return BPASSWORT->text();
}

void FMPass::passwortMarkieren()
{
    markieren(*BPASSWORT, false);
}

void FMPass::co_standort_Click(int index)
{
    if (index == -1)
        return;
    global::person().Standort = co_standort->itemData(index).toString();
    global::person().StandortText = co_standort->itemText(index);
    // Reconnects a session that was lost meanwhile.
    imZugriff({QStringLiteral("FMPass.co_standort_Click")}, [] {});
}

void FMPass::BUSpeich_Click()
{
    logHandler(QStringLiteral("FMPass.BUSpeich_Click"), QStringLiteral("Start"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VerbindungsdatenUebernehmen();
    storeLogin(QStringLiteral("Name"), BUSER->text());
    storeLogin(QStringLiteral("Passwort"), PasswortCodieren(BPASSWORT->text()));
    QWidget *main = hauptfenster();
    if (main && main->isVisible())
        neuAnmelden(*main);
    setVisible(false);
    restoreDefaultPointer();
    logHandler(QStringLiteral("FMPAss.BUSpeich_Click"), QStringLiteral("Ende"));
    if (main)
        main->show();
}

// A new login while the main window is open: a fresh session for the new person, whose name
// the main window's caption then shows.
void FMPass::neuAnmelden(QWidget &main)
{
    ZugriffEnde(false);
    SitzungTrennen();
    user_anmeld();
    main.setWindowTitle(captionWithPerson(main.windowTitle()));
}

void FMPass::cmdServer_Click()
{
    logHandler(QStringLiteral("FMPAss.cmdServer_Click"), QStringLiteral("Start/Ende"));
    prompt::exec(FMServer::instance());
}

void FMPass::BUAusst_Click()
{
    Abbruch();
}

void FMPass::Abbruch()
{
    const QString name = QStringLiteral("FMPass.BuAusst_Click");
    logHandler(name, QStringLiteral("Start"));
    global::person().PName.clear();
    logHandler(name, QStringLiteral("Ende End folgt"), {}, 0);
    Ende();
}

void FMPass::reject()
{
    // Escape does not leave the login: only "Abbruch" and the close box do.
}

void FMPass::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (m_closing)
        return; // the program's end closes this window while it is ending the program already
    const int mode = event->spontaneous() ? vbFormControlMenu : vbFormCode;
    Form_QueryUnload(mode);
    if (mode == vbFormCode)
        Form_Unload();
}

// A request from the close box or the system menu ends the program right here, after the window
// has kept its place as every unloading does.
void FMPass::Form_QueryUnload(int unloadMode)
{
    const QString name = QStringLiteral("FMPASS.Form_QueryUnload");
    logHandler(name, QStringLiteral("Start"));
    if (unloadMode != vbFormControlMenu) {
        logHandler(name, QStringLiteral("Ende"));
        return;
    }
    logHandler(name, QStringLiteral("Programm Abbruch Ende es folgt End"), {}, 0);
    Form_Unload();
}

void FMPass::Form_Unload()
{
    Module1::FensterPosSpeichern(*this, kPlacement);
    QScopedValueRollback<bool> closing(m_closing, true);
    Ende();
}
