#include "FMServer.h"

#include "ConnectionSettings.h"
#include "DialogSupport.h"
#include "FMPass.h"
#include "LoginQueries.h"
#include "LoginStore.h"
#include "access/Global.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "placement/Placement.h"
#include "shared/Caption.h"
#include "shared/ColumnFit.h"
#include "shared/Keyboard.h"
#include "shared/Prompt.h"
#include "shared/Text.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace cacheapi;

namespace {

const QString kEditName = QStringLiteral("FMServer.BUEdit_Click");
const QString kTitle = QStringLiteral("Anmeldung an Caché");
const QString kRowSeparator = QStringLiteral(";");
constexpr int kRowTextRole = Qt::UserRole;
constexpr int kLockInterval = 60000;
constexpr int kArchivLockInterval = 30000;
constexpr int kEntriesMeasured = 256; // every entry of the list counts for its column widths

// A field that is locked shows the button face colour, one that is being edited the window
// background colour. Locked values stay as legible as edited ones: the user reads which server
// an entry names.
void zeigeFeld(QLineEdit &field, bool editing)
{
    field.setEnabled(editing);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(editing ? QPalette::Base : QPalette::Button));
    palette.setColor(QPalette::Disabled, QPalette::Text, QApplication::palette().color(QPalette::Active, QPalette::Text));
    field.setPalette(palette);
}

QLineEdit *field(const char *name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    return edit;
}

bool frage(const QString &text)
{
    return prompt::show({kTitle, text, prompt::Icon::None, prompt::Buttons::YesNo}) == prompt::Answer::Yes;
}

} // namespace

FMServer::FMServer()
    : BFIRMA(field("BFIRMA"))
    , BFIL(field("BFIL"))
    , BSERVERIP(field("BSERVERIP"))
    , BPORT(field("BPORT"))
    , BNAMESPACE(field("BNAMESPACE"))
    , BWJ(field("BWJ"))
    , m_model(new QStandardItemModel(0, 2, this))
    , ctList(new QTableView)
    , BUEdit(new QPushButton(QStringLiteral("Ändern")))
    , BUZurueck(new QPushButton(QStringLiteral("Zurück")))
{
    setWindowTitle(QStringLiteral("VELTAR Server"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(createList(), 1);
    top->addWidget(createFields());
    layout->addLayout(top);
    layout->addWidget(createButtons());
    createMenu();
    createTimers();
    // The tab order as the window reads: the list, the fields from the top, the buttons.
    keyboard::tabOrder({ctList, BFIRMA, BFIL, BSERVERIP, BPORT, BNAMESPACE, BWJ, BUEdit, BUZurueck});
    global::Connection shown = defaultRecord();
    shown.WJ = QStringLiteral("0");
    zeigen(shown);
    windowLoaded(this);
}

void FMServer::zeigen(const global::Connection &values)
{
    BFIRMA->setText(values.Firma);
    BFIL->setText(values.Filiale);
    BSERVERIP->setText(values.ServerIP);
    BPORT->setText(values.Port);
    BNAMESPACE->setText(values.Namespace);
    BWJ->setText(values.WJ);
}

global::Connection FMServer::werte(global::Connection record) const
{
    record.Firma = BFIRMA->text();
    record.Filiale = BFIL->text();
    record.ServerIP = BSERVERIP->text();
    record.Port = BPORT->text();
    record.Namespace = BNAMESPACE->text();
    record.WJ = BWJ->text();
    return record;
}

QWidget *FMServer::createList()
{
    m_model->setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Name")});
    ctList->setObjectName(QStringLiteral("ctList"));
    ctList->setModel(m_model);
    ctList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ctList->setSelectionMode(QAbstractItemView::SingleSelection);
    ctList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ctList->verticalHeader()->hide();
    ctList->setTabKeyNavigation(false); // Tab moves on to the next control
    ctList->horizontalHeader()->setStretchLastSection(true);
    columnfit::keepFitted(*ctList, kEntriesMeasured);
    ctList->viewport()->installEventFilter(this);
    ctList->installEventFilter(this);
    connect(ctList, &QTableView::clicked, this, &FMServer::ctList_Click);
    auto *box = new QGroupBox(QStringLiteral("Mögliche Server"));
    ctList->setAccessibleName(box->title());
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(ctList);
    return box;
}

QWidget *FMServer::createFields()
{
    auto *fields = new QWidget;
    auto *form = new QFormLayout(fields);
    const std::pair<const char *, QLineEdit *> rows[] = {{"Firma:", BFIRMA},         {"Filiale:", BFIL},
                                                          {"ServerIP:", BSERVERIP},   {"Port:", BPORT},
                                                          {"Namespace:", BNAMESPACE}, {"WJ:", BWJ}};
    for (const auto &[text, field] : rows)
        form->addRow(caption::of(*field, QString::fromUtf8(text)), field);
    felderFreigeben(false);
    zeigeFeld(*BWJ, false);
    return fields;
}

QWidget *FMServer::createButtons()
{
    BUEdit->setCheckable(true); // pressed while the user edits
    connect(BUEdit, &QPushButton::clicked, this, &FMServer::BUEdit_Click);
    connect(BUZurueck, &QPushButton::clicked, this, &FMServer::BUZurueck_Click);
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->addWidget(BUEdit);
    row->addStretch();
    row->addWidget(BUZurueck);
    return buttons;
}

void FMServer::createMenu()
{
    HRechts = new QMenu(QStringLiteral("HRechs"), this);
    QAction *standard = HRechts->addAction(QStringLiteral("Eintrag als Standard"));
    connect(standard, &QAction::triggered, this, [this] { mRechts_Click(0); });
}

void FMServer::createTimers()
{
    Lock.setInterval(kLockInterval);
    ArchivLock.setInterval(kArchivLockInterval);
    connect(&Lock, &QTimer::timeout, this, &FMServer::Lock_Timer);
    connect(&ArchivLock, &QTimer::timeout, this, &FMServer::ArchivLock_Timer);
}

void FMServer::felderFreigeben(bool editing)
{
    for (QLineEdit *field : {BFIRMA, BFIL, BSERVERIP, BPORT, BNAMESPACE})
        zeigeFeld(*field, editing);
}

void FMServer::Form_Load()
{
    const QString name = QStringLiteral("FMServer.Form_Load");
    Module1::FensterPosLaden(*this, QStringLiteral("FMServer"));
    logHandler(name, QStringLiteral("Start"));
    m_currentId = kNoEntry;
    m_model->removeRows(0, m_model->rowCount());
    if (imZugriff({name, name}, [this] { listeLaden(); }))
        logHandler(name, QStringLiteral("Ende"));
}

// The server's entries in the order it gives them; each row keeps "number;name" as its text.
void FMServer::listeLaden()
{
    serverEintraegeLesen([this](const QString &number, const QString &name) {
        auto *nr = new QStandardItem(number);
        nr->setData(number + kRowSeparator + name, kRowTextRole);
        m_model->appendRow({nr, new QStandardItem(name)});
    });
}

QString FMServer::selectedRowText() const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (ctList->selectionModel()->isRowSelected(row))
            return m_model->item(row)->data(kRowTextRole).toString();
    }
    return {};
}

void FMServer::ctList_Click()
{
    const QString name = QStringLiteral("FMServer.ctList_Click");
    logHandler(name, QStringLiteral("Start"));
    const QString rowText = selectedRowText();
    if (rowText.isEmpty() || eintragLaden(piece(rowText, kRowSeparator, 1)))
        logHandler(name, QStringLiteral("Ende"));
}

// Shows the connection values of the entry and makes it the current one; false when the server
// failed (already reported). Values read before a failure are shown, and the current entry stays.
bool FMServer::eintragLaden(const QString &number)
{
    global::Connection values = werte();
    const QString handler = QStringLiteral("FMServer.ctList_Click");
    Operation load{handler + QStringLiteral(" Lade Verbindungsdaten"), handler};
    load.failed = [&] { zeigen(values); };
    int entry = m_currentId;
    if (!imZugriff(load, [&] { entry = serverEintragLesen(number, values); }))
        return false;
    zeigen(values);
    m_currentId = entry;
    return true;
}

bool FMServer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ctList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        ctList_MouseDown(press->button(), press->position().toPoint());
    }
    if (watched == ctList && listenTaste(*event))
        return true;
    return QDialog::eventFilter(watched, event);
}

// A right click on a row chooses that row as a click does, then opens the menu for it: what the
// menu saves is the row the user sees highlighted.
void FMServer::ctList_MouseDown(Qt::MouseButton button, const QPoint &pos)
{
    const QString name = QStringLiteral("FMServer.ctList_MouseDown");
    logHandler(name, QStringLiteral("Start"));
    const QModelIndex index = ctList->indexAt(pos);
    if (button == Qt::RightButton && index.isValid())
        menueZeigen(index.row(), ctList->viewport()->mapToGlobal(pos));
    logHandler(name, QStringLiteral("Ende"));
}

// Picks the row as a click does, then opens the menu for it: what the menu saves is the row the
// user sees highlighted.
void FMServer::menueZeigen(int row, const QPoint &where)
{
    ctList->selectRow(row);
    ctList_Click();
    if (QString::number(m_currentId) == m_model->item(row)->text())
        HRechts->popup(where);
}

// The keyboard on the list: Enter picks the current row as a click does, the context-menu key
// opens the menu for it as a right click does.
bool FMServer::listenTaste(QEvent &event)
{
    const QModelIndex current = ctList->currentIndex();
    if (!current.isValid())
        return false;
    if (event.type() == QEvent::ContextMenu && static_cast<QContextMenuEvent &>(event).reason() == QContextMenuEvent::Keyboard) {
        menueZeigen(current.row(), ctList->viewport()->mapToGlobal(ctList->visualRect(current).center()));
        return true;
    }
    if (keyboard::isEnter(event)) {
        ctList->selectRow(current.row());
        ctList_Click();
        return true;
    }
    return false;
}

void FMServer::mRechts_Click(int index)
{
    const QString name = QStringLiteral("FMServer.mRechts_Click");
    logHandler(name, QStringLiteral("Start"), QString::number(index));
    if (index == 0)
        Sichern();
    else
        logHandler(name, QStringLiteral("Programmierter Fehler Case"), QString::number(index), 0);
    logHandler(name, QStringLiteral("Ende"));
}

void FMServer::Sichern()
{
    const QString name = QStringLiteral("FMServer.Sichern");
    logHandler(name, QStringLiteral("Start"));
    FMPass::instance().KeinDefaultEintrag = false;
    storeStandard(QString::number(m_currentId), werte());
    logHandler(name, QStringLiteral("Ende"));
}

void FMServer::BUEdit_Click()
{
    logHandler(kEditName, QStringLiteral("Start"));
    const bool editing = BUEdit->isChecked();
    bool saved = true;
    if (editing) {
        if (frage(QStringLiteral("Änderungen erlauben?")))
            felderFreigeben(true);
        else
            BUEdit->setChecked(false);
    } else {
        felderFreigeben(false);
        if (frage(QStringLiteral("Änderungen sichern?\r\nDer Eintrag wird am Standardserver gespeichert")))
            saved = eintragSpeichern();
    }
    logHandler(kEditName, saved ? QStringLiteral("Ende") : QStringLiteral("Ende mit Fehler"));
}

// Saves the shown values into the entry on the standard server, then takes them over as the
// session's connection data. False when the server refused (already reported).
bool FMServer::eintragSpeichern()
{
    ZugriffEnde(false);
    SitzungTrennen();
    VerbindungsdatenLesen(true);
    const bool saved = imZugriff({kEditName + QStringLiteral(" Sichern Verbindungsdaten")},
                                 [this] { serverEintragSichern(m_currentId, werte()); });
    if (!saved)
        return false;
    SitzungTrennen();
    VerbindungsdatenUebernehmen();
    return true;
}

void FMServer::BUZurueck_Click()
{
    hide();
}

void FMServer::Lock_Timer()
{
    logHandler(QStringLiteral("FMServer.Lock_Timer"), QStringLiteral("Start/Ende"));
    SitzungTrennen();
}

void FMServer::ArchivLock_Timer()
{
    logHandler(QStringLiteral("FMServer.ArchivLock_Timer"), QStringLiteral("Start/Ende"));
    ArchivTrennen();
}
