#include "FMStart.h"

#include "JournalModel.h"
#include "JournalPrint.h"
#include "JournalRow.h"
#include "access/DbCall.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "login/UserLogin.h"
#include "placement/Placement.h"
#include "placement/Twips.h"
#include "search/VeltarSu.h"
#include "shared/Caption.h"
#include "shared/ColumnFit.h"
#include "shared/Keyboard.h"
#include "shared/Prompt.h"
#include "shared/SingleWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

const QString kPlacementKey = QStringLiteral("FMQuendra");
const QStringList kDaysBack{"", "0", "1", "3", "5", "10", "30"};
const QStringList kSpecialSearches{
    QStringLiteral("Keine spezielle Suche"),
    QStringLiteral("Zug-Menge = 0  und  Zug-Wert <> 0"),
    QStringLiteral("Lagermenge < 0"),
    QStringLiteral("DEST-Diff. > 10 % o. 10 €"),
};
constexpr double kTwipsPerListUnit = 15; // list widths are pixels at 96 dpi
constexpr int kFitSample = 500;           // rows of each journal measured as they arrive
constexpr double kMinHeightTwips = 1400;
constexpr double kMinWidthTwips = 500;
constexpr double kListHeightMarginTwips = 1260;
constexpr double kListWidthMarginTwips = 100;

// A control with its name, placed at its position in twips.
template <typename Control>
Control *place(QWidget *parent, const char *name, double left, double top, double width, double height)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(twips::toPixels(left, top, width, height, parent));
    return control;
}

// A label or a button with its caption.
template <typename Control>
Control *captioned(QWidget *parent, const char *name, const QString &text, double left, double top, double width,
                   double height)
{
    auto *control = place<Control>(parent, name, left, top, width, height);
    control->setText(text);
    return control;
}

} // namespace

namespace journal {

std::optional<QSizeF> listSize(const QSizeF &windowTwips)
{
    if (windowTwips.height() < kMinHeightTwips || windowTwips.width() < kMinWidthTwips)
        return std::nullopt;
    return QSizeF(windowTwips.width() - kListWidthMarginTwips, windowTwips.height() - kListHeightMarginTwips);
}

QRect firstFrame(const QSize &design, int neededWidth, const QRect &area)
{
    const int width = std::min(std::max(design.width(), neededWidth), area.width());
    const int height = std::min(design.height(), area.height());
    return QRect(area.x() + (area.width() - width) / 2, area.y() + (area.height() - height) / 2, width, height);
}

} // namespace journal

FMStart &FMStart::instance()
{
    return SingleWindow<FMStart>::instance();
}

bool FMStart::isLoaded()
{
    return SingleWindow<FMStart>::loaded();
}

FMStart::FMStart()
    : m_journal(new journal::JournalModel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Veltar Warenzugangsprotokoll"));
    twips::useDesignFont(*this);
    resize(twips::toPixels(15030, this), twips::toPixels(7095, this));
    createFilters();
    createButtons();
    caption::makeRoomForCaptions(*this);
    createList();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    setTabOrder();
    connectHandlers();
}

void FMStart::createFilters()
{
    auto *Label1 = captioned<QLabel>(this, "Label1", QStringLiteral("Art.-Nr.:"), 240, 240, 735, 255);
    TXTAnr = place<QLineEdit>(this, "TXTAnr", 840, 240, 1335, 300);
    Suchen = captioned<QPushButton>(this, "Suchen", QStringLiteral("…"), 2160, 240, 360, 315);
    Suchen->setToolTip(QStringLiteral("Artikelnummer suchen"));
    Suchen->setAccessibleName(Suchen->toolTip());
    auto *Label2 = captioned<QLabel>(this, "Label2", QStringLiteral("Datum ab:"), 2640, 225, 975, 255);
    TXTDatum = place<QDateEdit>(this, "TXTDatum", 3480, 240, 1575, 300);
    TXTDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    TXTDatum->setCalendarPopup(true);
    Label3 = captioned<QLabel>(this, "Label3", QStringLiteral("Tage zurück:"), 5280, 240, 1095, 255);
    litage = place<QComboBox>(this, "litage", 6360, 240, 855, 300);
    co_suchtyp = place<QComboBox>(this, "co_suchtyp", 7560, 240, 3255, 315);
    co_suchtyp->setEditable(true);
    co_suchtyp->setInsertPolicy(QComboBox::NoInsert);
    co_suchtyp->setAccessibleName(QStringLiteral("Spezielle Suche"));
    const std::pair<QLabel *, QWidget *> captions[] = {{Label1, TXTAnr}, {Label2, TXTDatum}, {Label3, litage}};
    for (const auto &[label, control] : captions)
        caption::names(*label, *control);
}

void FMStart::createButtons()
{
    BUSuch = captioned<QPushButton>(this, "BUSuch", QStringLiteral("Suchen"), 11400, 120, 1095, 375);
    BUSuch->setDefault(true);
    BUDruck = captioned<QPushButton>(this, "BUDruck", QStringLiteral("Drucken"), 12600, 120, 1095, 375);
    BUClose = captioned<QPushButton>(this, "BUClose", QStringLiteral("Schliessen"), 13800, 120, 1095, 375);
}

// The journal list: a view over the journal model with rows of one fixed height, so that it
// stays quick with hundreds of thousands of rows. Its columns keep their widths as the least and
// grow to fit their headers and values (the first rows of a journal and the rows in sight).
void FMStart::createList()
{
    List1 = place<QTableView>(this, "List1", 0, 720, 15015, 6300);
    List1->setAccessibleName(QString::fromUtf8(journal::kListTitle));
    List1->setModel(m_journal);
    List1->setSelectionBehavior(QAbstractItemView::SelectRows);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->setWordWrap(false);
    List1->setTabKeyNavigation(false); // Tab moves on to the next control
    List1->setCornerButtonEnabled(false);
    QHeaderView *rows = List1->verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(List1->fontMetrics().height() + 4);
    List1->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < journal::kColumnCount; ++c)
        List1->setColumnWidth(c, twips::toPixels(journal::columns()[size_t(c)].width * kTwipsPerListUnit, this));
    columnfit::keepFitted(*List1, kFitSample);
}

void FMStart::setTabOrder()
{
    keyboard::tabOrder({TXTAnr, Suchen, TXTDatum, litage, BUSuch, BUDruck, BUClose, List1, co_suchtyp});
}

void FMStart::connectHandlers()
{
    connect(BUClose, &QPushButton::clicked, this, &FMStart::BUClose_Click);
    connect(BUSuch, &QPushButton::clicked, this, &FMStart::BUSuch_Click);
    connect(BUDruck, &QPushButton::clicked, this, &FMStart::BUDruck_Click);
    connect(Suchen, &QPushButton::clicked, this, &FMStart::Suchen_Click);
    connect(TXTAnr, &QLineEdit::textChanged, this, &FMStart::TXTAnr_Change);
    connect(Timer1, &QTimer::timeout, this, &FMStart::Timer1_Timer);
}

// Start-up: the login until it succeeds, the session's start-up lines, the filters' defaults,
// the window's last placement.
void FMStart::Form_Load()
{
    cacheapi::windowLoaded(this);
    for (;;) {
        global::person().LoginError = false;
        if (cacheapi::user_anmeld())
            break;
    }
    bool failed = false;
    const global::Connection &c = global::connection();
    for (const cacheapi::RoutineLine &line : cacheapi::routine::mainWindowStart(c.Firma, c.Filiale))
        cacheapi::dbcall(line, failed);
    litage->addItems(kDaysBack);
    co_suchtyp->addItems(kSpecialSearches);
    co_suchtyp->setCurrentIndex(0);
    litage->setCurrentText(QStringLiteral("1"));
    TXTDatum->setDate(QDate::currentDate());
    if (!Module1::FensterPosLaden(*this, kPlacementKey))
        placeFirstTime();
    m_shownFilter = filter();
}

// Without a stored placement the window opens centred, as wide as all the journal's columns need
// where the screen allows.
void FMStart::placeFirstTime()
{
    const QScreen *shownOn = screen();
    if (!shownOn)
        return;
    const int list = List1->horizontalHeader()->length() + 2 * List1->frameWidth()
        + List1->verticalScrollBar()->sizeHint().width();
    const QSize border = frameGeometry().size() - size(); // known once shown; none before
    QRect area = shownOn->availableGeometry();
    area.setSize(area.size() - border);
    setGeometry(journal::firstFrame(size(), list + twips::toPixels(kListWidthMarginTwips, this), area));
}

void FMStart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// The outer size counts the frame, which the window manager adds only after the window is shown;
// the move that comes with it fits the list to the framed window.
void FMStart::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Form_Resize();
}

void FMStart::Form_Resize()
{
    const QSize outer = frameGeometry().size();
    const QSizeF outerTwips(twips::fromPixels(outer.width(), this), twips::fromPixels(outer.height(), this));
    if (const auto list = journal::listSize(outerTwips))
        List1->resize(twips::toPixels(list->width(), this), twips::toPixels(list->height(), this));
}

void FMStart::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// Closing ends the program: placement saved, session disconnected, a beep, the end. A window
// that was never shown (the user left the login) keeps the placement stored before.
void FMStart::Form_Unload()
{
    if (isVisible())
        Module1::FensterPosSpeichern(*this, kPlacementKey);
    if (global::session().Factory)
        global::session().Factory->disconnect();
    QApplication::beep();
    cacheapi::hooks().endProgram();
}

void FMStart::BUClose_Click()
{
    close();
}

// "Suchen" is the window's default button: Enter anywhere in the window presses it, unless the
// focus is on another button, which Enter then presses.
void FMStart::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto *focused = qobject_cast<QPushButton *>(focusWidget());
    QPushButton *pressed = focused ? focused : BUSuch;
    if (pressed->isEnabled())
        pressed->click();
}

void FMStart::BUSuch_Click()
{
    Timer1->start();
}

void FMStart::TXTAnr_Change()
{
    const bool noArticle = TXTAnr->text().isEmpty();
    Label3->setVisible(noArticle);
    litage->setVisible(noArticle);
}

void FMStart::Suchen_Click()
{
    TXTAnr->setText(VeltarSu::vt_ar_su());
}

journal::Filter FMStart::filter() const
{
    const global::Connection &c = global::connection();
    const int chosen = co_suchtyp->currentIndex();
    const bool typed = co_suchtyp->currentText() != co_suchtyp->itemText(chosen);
    return {c.Firma, c.Filiale, TXTDatum->date(), TXTAnr->text(), litage->currentText(),
            typed ? -1 : chosen, co_suchtyp->currentText()};
}

// The journal query: one run per press of "Suchen". The buttons stay disabled and the pointers
// show the hourglass until the list is filled.
void FMStart::Timer1_Timer()
{
    Timer1->stop();
    setQuerying(true);
    m_shownFilter = filter();
    // While rows arrive the window paints them; what the user does meanwhile waits until the end.
    journal::query(m_shownFilter, *m_journal, [] { QCoreApplication::processEvents(); },
                   [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    setQuerying(false);
    TXTDatum->setFocus();
    QCoreApplication::processEvents();
}

void FMStart::setQuerying(bool querying)
{
    if (querying) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        List1->setCursor(Qt::WaitCursor);
    }
    for (QPushButton *b : {BUSuch, BUClose, BUDruck})
        b->setEnabled(!querying);
    if (!querying) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        List1->unsetCursor();
    }
}

void FMStart::BUDruck_Click()
{
    QPrinter printer(QPrinter::HighResolution);
    journal::setUpPrinter(printer);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *target) {
        journal::printJournal(*target, *m_journal, m_shownFilter, QDate::currentDate());
    });
    prompt::exec(preview);
}
