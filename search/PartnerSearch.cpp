/*
 * Builds the shared partner search dialog from a PartnerKind, fills its filter list from the
 * server and hands the found rows to the virtual list as it asks for them. The constructor places
 * the kind's controls, chains their tab order, restores the window position, sizes the columns and
 * then fits the captions. The search button runs the derived class's search, which fills the row
 * store that List_GetData reads, and a double-click writes the row's number into the choice and
 * accepts. Store and choice are held by reference, so what is written there stays with their owner
 * after the dialog closes.
 */
#include "PartnerSearch.h"

#include "SearchField.h"
#include "VirtualList.h"
#include "access/Global.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "placement/Placement.h"
#include "placement/Twips.h"
#include "shared/Caption.h"
#include "shared/Log.h"
#include "shared/Prompt.h"
#include "shared/Text.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kInsideWidth = 7650;
constexpr int kRightmost = 7575; // where the rightmost controls end, in twips
// The list has six columns though only five get headers and texts; List_GetData still colours all
// six.
constexpr int kListColumns = 6;
constexpr int kLogLevel = 40;
const QColor kOddRows(255, 255, 180);
const QColor kEvenRows(255, 255, 255);

struct Column {
    const char *header;
    double percent;
};
// The header of the number column comes from the kind; the widths add up to 110 per cent.
const Column kColumns[] = {{nullptr, 8}, {"K Bezeichnung", 20}, {"Name", 30}, {"PLZ", 8}, {"Straße", 44}};

} // namespace

PartnerSearch::PartnerSearch(const PartnerKind &kind, QVector<VeltarSu::SuchZeile> &rows, QString &choice,
                             QWidget *parent)
    : QDialog(parent)
    , m_kind(kind)
    , m_rows(rows)
    , m_choice(choice)
{
    setWindowTitle(kind.caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    twips::useDesignFont(*this);
    setFixedSize(twips::toPixels(kInsideWidth, this), twips::toPixels(kind.insideHeight, this));
    // The controls must exist before Form_Load, which fills the list's headers and the filter
    // combo box.
    createControls();
    Form_Load();
    fitCaptions(); // after the column widths, which the list's width in the design gives
}

void PartnerSearch::createControls()
{
    QWidget *previous = nullptr;
    // Every kind must list a search text, filter, search button and list, since the code below and
    // the handlers use them without a null check; only the postcode may be missing.
    for (const PartnerControl &control : m_kind.controls) {
        QWidget *widget = createControl(control);
        widget->setObjectName(control.name);
        const QRect &p = control.place;
        widget->setGeometry(twips::toPixels(p.x(), p.y(), p.width(), p.height(), this));
        // Labels stay out of the tab chain; for the customer kind it runs BUSuch, SKBEZ, PLZ,
        // SKGRP, KNRSULI.
        if (control.role == PartnerControl::Label)
            continue;
        if (previous)
            setTabOrder(previous, widget);
        previous = widget;
    }
    connect(m_searchButton, &QPushButton::clicked, this, &PartnerSearch::BUSuch_Click);
    connect(m_list, &VirtualList::rowDoubleClicked, this, &PartnerSearch::List_DblClick);
    m_list->setRowRequest([this](int row, VirtualRow &cells) { List_GetData(row, cells); });
    m_watches.watch(
        *m_searchText, [this](int keyCode, int shift) { SKBEZ_KeyUp(keyCode, shift); },
        [this] { SKBEZ_LostFocus(); });
}

// Each caption names its control and shows in full; where that moves the row's last control beyond
// the dialog's inside, the dialog and its list grow by as much.
void PartnerSearch::fitCaptions()
{
    for (const PartnerControl &control : m_kind.controls) {
        if (control.role == PartnerControl::Label)
            caption::names(*findChild<QLabel *>(control.name), *findChild<QWidget *>(control.captioned));
    }
    // The design leaves 75 twips right of the rightmost controls, and that gap in pixels is kept.
    // Example: makeRoomForCaptions returning 520 with margin 5 and width 510 gives grown 15, so
    // dialog and list become 15 pixels wider; zero or less changes nothing.
    const int margin = twips::toPixels(kInsideWidth, this) - twips::toPixels(kRightmost, this);
    const int grown = caption::makeRoomForCaptions(*this) + margin - width();
    if (grown > 0) {
        setFixedWidth(width() + grown);
        m_list->resize(m_list->width() + grown, m_list->height());
    }
}

QWidget *PartnerSearch::createControl(const PartnerControl &control)
{
    switch (control.role) {
    case PartnerControl::Label:
        return new QLabel(control.caption, this);
    case PartnerControl::SearchText:
        m_searchText = new QLineEdit(this);
        searchfield::makeUpperCase(*m_searchText, searchfield::kSearchTextLength);
        return m_searchText;
    case PartnerControl::Filter:
        m_filter = new QComboBox(this);
        return m_filter;
    case PartnerControl::Postcode:
        m_postcode = new QLineEdit(this);
        return m_postcode;
    case PartnerControl::SearchButton:
        m_searchButton = new QPushButton(control.caption, this);
        // As the dialog's default button it is clicked when Enter reaches the dialog unused by the
        // focused control.
        m_searchButton->setDefault(true);
        return m_searchButton;
    case PartnerControl::List:
        m_list = new VirtualList(kListColumns, this);
        m_list->setAccessibleName(m_kind.caption);
        m_listName = control.name;
        return m_list;
    }
    return nullptr;
}

QString PartnerSearch::searchText() const
{
    return m_searchText->text();
}

QString PartnerSearch::filterText() const
{
    return m_filter->currentText();
}

QString PartnerSearch::postcodeText() const
{
    // The supplier kind has no postcode control, so it gets an empty text.
    return m_postcode ? m_postcode->text() : QString();
}

void PartnerSearch::log(const QString &handler, const QString &phase, const QString &detail) const
{
    cacheapi::logeintrag(m_kind.window + QLatin1Char('.') + handler, phase, detail, kLogLevel);
}

void PartnerSearch::Form_Load()
{
    log(QStringLiteral("Form_Load"), QStringLiteral("Start"));
    Module1::FensterPosLaden(*this, m_kind.window);
    setColumns();
    fillFilter();
    cacheapi::windowLoaded(this);
}

// Widths in per cent of the list's width, in whole pixels, halves rounded to the even neighbour.
void PartnerSearch::setColumns()
{
    for (int column = 1; column <= int(std::size(kColumns)); ++column) {
        const Column &c = kColumns[column - 1];
        m_list->setHeaderText(column, c.header ? QString::fromUtf8(c.header) : m_kind.column1);
        // Example: a list 7455 twips wide, column 3 at 30 per cent and 15 twips per pixel give
        // 2236.5 / 15 = 149.1, so 149 pixels.
        const double pixels = m_list->widthTwips() * c.percent / 100 / twips::perPixel(m_list);
        m_list->setColumnWidthPixels(column, int(std::nearbyint(pixels)));
    }
}

// The filter list: the empty item, then "code | description" for every row of the filter query.
// The error report closes the guard's level when the query fails.
void PartnerSearch::fillFilter()
{
    const QString loadHandler = QStringLiteral("Form_Load");
    // For the customer kind the empty item is added outside the guard, so it is there even when
    // the server cannot be reached.
    if (m_kind.emptyFilterItemFirst)
        m_filter->addItem(QString());
    // The handler name is passed only for kinds whose failing filter query is logged; the others
    // pass an empty name.
    const QString logName = m_kind.filterFailureLogged ? m_kind.window + QLatin1Char('.') + loadHandler : QString();
    const cacheapi::Operation load{m_kind.filterFailure, logName, kLogLevel, cacheapi::FailureCloses::ReportOnly};
    const bool filled = cacheapi::imZugriff(load, [this] {
        // For the supplier kind the list is emptied here and its empty item added only once the
        // result set has been created.
        if (!m_kind.emptyFilterItemFirst)
            m_filter->clear();
        auto rows = global::session().Factory->resultSet(m_kind.filterClass, m_kind.filterQuery);
        if (!m_kind.emptyFilterItemFirst)
            m_filter->addItem(QString());
        rows->execute(QStringList{global::connection().Firma} + m_kind.filterArguments);
        while (rows->next()) {
            const QString description = cacheapi::umwandeln(rows->columnValue(2), QStringLiteral("VELTAR"), false);
            // Example: code 01 with description X becomes "01 | X"; getknrsu later sends its first
            // two characters, getlnrsu what comes before the bar.
            m_filter->addItem(rows->columnValue(1) + QStringLiteral(" | ") + description);
        }
        cacheapi::ObjektSchliessen(rows);
    });
    if (filled)
        log(loadHandler, QStringLiteral("Ende"));
}

// The dialog paints itself whenever its window is exposed (shown or uncovered); repainting one of
// its controls does not count, or the focus could never leave the search field.
void PartnerSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The native window exists only once the dialog is shown, so the filter is installed here and
    // not in the constructor.
    windowHandle()->installEventFilter(this);
}

bool PartnerSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Expose also arrives when the window stops being visible; isExposed keeps that case from
    // taking the focus.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        Form_Paint();
    return QDialog::eventFilter(watched, event);
}

// Every painting of the dialog puts the input focus back into the search field.
void PartnerSearch::Form_Paint()
{
    log(QStringLiteral("Form_Paint"), QStringLiteral("Start/Ende"));
    m_searchText->setFocus();
}

void PartnerSearch::done(int result)
{
    // accept, reject and the close button all end in done, so the placement is saved however the
    // dialog closes.
    Form_Unload();
    QDialog::done(result);
}

void PartnerSearch::Form_Unload()
{
    Module1::FensterPosSpeichern(*this, m_kind.window);
}

void PartnerSearch::BUSuch_Click()
{
    const QString handler = QStringLiteral("BUSuch_Click");
    log(handler, QStringLiteral("Start"));
    if (searchText().isEmpty()) {
        prompt::show({QStringLiteral("Fehler: Suchbegriffseingabe"),
                      QStringLiteral("Der Suchbegriff muss mindestens 1 Zeichen Lang sein")});
        log(handler, m_kind.refusal, searchText());
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    search();
    QApplication::restoreOverrideCursor();
    log(handler, QStringLiteral("Ende"));
}

void PartnerSearch::SKBEZ_KeyUp(int keyCode, int)
{
    if (m_kind.keyUpLogged)
        log(QStringLiteral("SKBEZ_KeyUp"), QStringLiteral("Start/Ende"), QString::number(keyCode));
    // Enter, Windows code 13, normalises the text as leaving the field does; the shift state is
    // not looked at.
    if (keyCode == searchfield::Enter)
        SKBEZ_LostFocus();
}

void PartnerSearch::SKBEZ_LostFocus()
{
    const QString handler = QStringLiteral("SKBEZ_LostFocus");
    log(handler, m_kind.lostFocusStartEnde ? QStringLiteral("Start") : QStringLiteral("Start/Ende"));
    // Example: "Müller" becomes "MUELLER", the form the server's search keys are kept in, cut to
    // at most 18 characters like the field itself.
    m_searchText->setText(searchfield::normalised(searchText()));
    if (m_kind.lostFocusStartEnde)
        log(handler, QStringLiteral("Ende"));
}

void PartnerSearch::List_GetData(int row, VirtualRow &cells)
{
    const QString handler = m_listName + QStringLiteral("_GetData");
    log(handler, QStringLiteral("Start"), QString::number(row));
    // List rows count from 1 like the store, which has 501 entries, so indices 0 to 500 can be
    // read; any other row gets no cells.
    if (row < 0 || row > VeltarSu::kSuchZeilenMax)
        return;
    const VeltarSu::SuchZeile &z = m_rows[row];
    for (int column = 1; column <= kListColumns; ++column)
        cells.setBackColor(column, row % 2 ? kOddRows : kEvenRows);
    const QString texts[] = {z.Nr, z.KBez, z.Name, z.Plz, z.Strasse};
    for (int column = 1; column <= int(std::size(texts)); ++column)
        cells.setText(column, texts[column - 1]);
    log(handler, QStringLiteral("Ende"));
}

void PartnerSearch::List_DblClick()
{
    const QString handler = m_listName + QStringLiteral("_DblClick");
    log(handler, QStringLiteral("Start"));
    const int row = m_list->currentRow();
    if (row < 0 || row > VeltarSu::kSuchZeilenMax)
        return;
    // The number goes into the caller's choice by reference; the opener reads it once the modal
    // dialog has ended.
    m_choice = m_rows[row].Nr;
    accept();
    log(handler, QStringLiteral("Ende"), m_choice);
}
