/*
 * The article search dialog sets filter fields in a grid above a virtual hit list, fills main
 * groups and departments from server routine lines at load, and refills subgroups when the user
 * picks a main group. The hits live in the shared VeltarSu::module(): the search button sets their
 * count to 0 and fetches the first portion, and each row the list asks for may fetch further
 * portions until that row is covered. A double click on a fetched row puts its article number into
 * ArtsuWahl and accepts. The frame is restored at load and stored on every close.
 */
#include "FMArtsu.h"

#include "SearchField.h"
#include "VeltarSu.h"
#include "VirtualList.h"
#include "access/DbCall.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "placement/Placement.h"
#include "shared/Caption.h"
#include "shared/Keyboard.h"
#include "shared/Log.h"
#include "shared/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

using cacheapi::logeintrag;
using cacheapi::piece;

namespace {

const QString kWindow = QStringLiteral("FMArtsu");
// Level of most log entries; the search and double-click handlers log at level 0.
constexpr int kLogLevel = 40;
// Four list columns, of which only the first three get headers, widths and text.
constexpr int kListColumns = 4;
constexpr int kSupplierDigits = 6;
const QChar kRecordSeparator(0xFF);
// Odd row numbers get the pale yellow, even ones white, across all four columns.
const QColor kOddRows(255, 255, 180);
const QColor kEvenRows(255, 255, 255);

void log(const QString &handler, const QString &phase, const QString &detail = {}, int level = kLogLevel)
{
    logeintrag(kWindow + QLatin1Char('.') + handler, phase, detail, level);
}

QComboBox *choice(QWidget *parent, const QString &name, const QStringList &items = {})
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QLineEdit *field(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(name);
    return push;
}


// The code of a list entry "code name": what the server is sent.
QString code(const QComboBox &list)
{
    // The first blank-separated piece, so an entry "12 Tools" sends 12 and the blank entry sends
    // an empty code.
    return piece(list.currentText(), QStringLiteral(" "), 1);
}

// Empties the list, adds the empty entry, then "code name" for every record "code`name" the
// routine line writes. A failing line leaves only the empty entry.
void fillFromServer(QComboBox &list, const cacheapi::RoutineLine &line)
{
    QStringList records;
    bool error = false;
    // Records are read at indexes 1 through the count, so records[0] is never listed; an absent
    // count adds no record.
    const std::optional<int> count = cacheapi::dbcalld(line, kRecordSeparator, records, error);
    list.clear();
    // The blank entry comes first, at index 0, so code() gives an empty value for it.
    list.addItem(QString());
    for (int i = 1; i <= count.value_or(0); ++i) {
        const QString backquote = QStringLiteral("`");
        list.addItem(piece(records[i], backquote, 1) + QLatin1Char(' ') + piece(records[i], backquote, 2));
    }
}

} // namespace

FMArtsu::FMArtsu(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Suche nach Artikel"));
    // Controls must exist before they are connected and before Form_Load fills them and restores
    // the frame.
    createControls();
    connectControls();
    Form_Load();
}

// Two columns of filters over the hit list: the search text, main group and subgroup on the left,
// the supplier, department and the active and listed states with the search button on the right.
// The tab order runs down the left column, then down the right one, then into the list.
void FMArtsu::createControls()
{
    auto *grid = new QGridLayout(this);
    SKBEZ = field(this, QStringLiteral("SKBEZ"));
    // Upper case with the search-text length limit; the supplier name field gets the same.
    searchfield::makeUpperCase(*SKBEZ, searchfield::kSearchTextLength);
    grid->addWidget(caption::of(*SKBEZ, QStringLiteral("Kurzbezeichnung::")), 0, 0);
    grid->addWidget(SKBEZ, 0, 1);
    createGroups(*grid);
    createSupplierRow(*grid);
    createStates(*grid);
    ARTSULI = new VirtualList(kListColumns, this);
    ARTSULI->setObjectName(QStringLiteral("ARTSULI"));
    ARTSULI->setAccessibleName(windowTitle());
    // The list spans all four grid columns in row 3, whose stretch gives it any extra height;
    // columns 1 and 3 take extra width.
    grid->addWidget(ARTSULI, 3, 0, 1, 4);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    keyboard::tabOrder({SKBEZ, SHGRP, SUGRP, SLNR, Suchen, LBEZ, SABTNR, SAKTIV, SGEL, BUSuch, ARTSULI});
    resize(720, 480);
}

void FMArtsu::createGroups(QGridLayout &grid)
{
    SHGRP = choice(this, QStringLiteral("SHGRP"));
    SUGRP = choice(this, QStringLiteral("SUGRP"));
    grid.addWidget(caption::of(*SHGRP, QStringLiteral("Hauptgruppe:")), 1, 0);
    grid.addWidget(SHGRP, 1, 1);
    grid.addWidget(caption::of(*SUGRP, QStringLiteral("Untergruppe:")), 2, 0);
    grid.addWidget(SUGRP, 2, 1);
}

void FMArtsu::createSupplierRow(QGridLayout &grid)
{
    SLNR = field(this, QStringLiteral("SLNR"));
    searchfield::makeDigits(*SLNR, kSupplierDigits);
    // The caption is a single blank; the icon carries the look and the accessible name doubles as
    // tooltip.
    Suchen = button(this, QStringLiteral("Suchen"), QStringLiteral(" "));
    Suchen->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    Suchen->setAccessibleName(QStringLiteral("Suche nach Lieferant"));
    Suchen->setToolTip(Suchen->accessibleName());
    LBEZ = field(this, QStringLiteral("LBEZ"));
    searchfield::makeUpperCase(*LBEZ, searchfield::kSearchTextLength);
    // The number field as wide as its six digits, the small search button, the name takes the rest.
    SLNR->setMaximumWidth(SLNR->fontMetrics().horizontalAdvance(QString(kSupplierDigits + 2, QLatin1Char('0'))));
    Suchen->setMaximumWidth(Suchen->sizeHint().height() + 8);
    auto *row = new QHBoxLayout;
    row->addWidget(SLNR);
    row->addWidget(Suchen);
    row->addWidget(LBEZ, 1);
    grid.addWidget(caption::of(*SLNR, QStringLiteral("Lieferant:")), 0, 2);
    grid.addLayout(row, 0, 3);
    LBEZ->setAccessibleName(QStringLiteral("Lieferantenname"));
}

void FMArtsu::createStates(QGridLayout &grid)
{
    SABTNR = choice(this, QStringLiteral("SABTNR"));
    SAKTIV = choice(this, QStringLiteral("SAKTIV"));
    SGEL = choice(this, QStringLiteral("SGEL"));
    BUSuch = button(this, QStringLiteral("BUSuch"), QStringLiteral("Suchen"));
    // Default button: Enter in the dialog presses it unless the event filter consumes the key.
    BUSuch->setDefault(true);
    grid.addWidget(caption::of(*SABTNR, QStringLiteral("Abteilung:")), 1, 2);
    grid.addWidget(SABTNR, 1, 3);
    auto *row = new QHBoxLayout;
    row->addWidget(SAKTIV);
    row->addWidget(caption::of(*SGEL, QStringLiteral("Gelistet:")));
    row->addWidget(SGEL);
    row->addStretch(1);
    row->addWidget(BUSuch);
    grid.addWidget(caption::of(*SAKTIV, QStringLiteral("Aktiv:")), 2, 2);
    grid.addLayout(row, 2, 3);
}

void FMArtsu::connectControls()
{
    // activated fires only on a user's choice, so filling SHGRP in Form_Load does not load
    // subgroups.
    connect(SHGRP, &QComboBox::activated, this, &FMArtsu::SHGRP_Click);
    connect(Suchen, &QPushButton::clicked, this, &FMArtsu::Suchen_Click);
    connect(BUSuch, &QPushButton::clicked, this, &FMArtsu::BUSuch_Click);
    connect(ARTSULI, &VirtualList::rowDoubleClicked, this, &FMArtsu::ARTSULI_DblClick);
    ARTSULI->setRowRequest([this](int row, VirtualRow &cells) { ARTSULI_GetData(row, cells); });
    m_watches.watch(*SKBEZ, {}, [this] { SKBEZ_LostFocus(); });
    m_watches.watch(*SLNR, [this](int keyCode, int shift) { SLNR_KeyUp(keyCode, shift); }, {});
    SKBEZ->installEventFilter(this);
    SLNR->installEventFilter(this);
}

// Enter starts the search ("Suchen" is the default button), from the search text as leaving the
// field makes it; in the supplier field Enter only looks up the supplier's name (SLNR_KeyUp).
bool FMArtsu::eventFilter(QObject *watched, QEvent *event)
{
    if (keyboard::isEnter(*event) && watched == SLNR)
        return true;
    if (keyboard::isEnter(*event) && watched == SKBEZ)
        SKBEZ_LostFocus();
    return QDialog::eventFilter(watched, event);
}

QStringList FMArtsu::searchValues() const
{
    // Seven values in this order: search text, main group, subgroup, supplier number cut at its
    // first blank, department, and the active and listed states as shown.
    return {SKBEZ->text(), code(*SHGRP), code(*SUGRP), piece(SLNR->text(), QStringLiteral(" "), 1),
            code(*SABTNR), SAKTIV->currentText(), SGEL->currentText()};
}

void FMArtsu::Form_Load()
{
    log(QStringLiteral("Form_Load"), QStringLiteral("Start"));
    Module1::FensterPosLaden(*this, kWindow);
    fillFromServer(*SHGRP, cacheapi::routine::HGRP());
    fillFromServer(*SABTNR, cacheapi::routine::ABTNR());
    SAKTIV->addItems({QString(), QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("Z")});
    SAKTIV->setCurrentIndex(1);
    SGEL->addItems({QString(), QStringLiteral("J"), QStringLiteral("N"), QStringLiteral("A"), QStringLiteral("B"),
                    QStringLiteral("C")});
    SGEL->setCurrentIndex(0);
    const QString headers[] = {QStringLiteral("Art.-Nr."), QStringLiteral("Bezeichnung"), QStringLiteral("Abt.-Nr.")};
    // Pixel widths of columns 1 to 3; column 4 gets no header and no width here.
    const int widths[] = {45, 350, 45};
    for (int column = 1; column <= 3; ++column) {
        ARTSULI->setHeaderText(column, headers[column - 1]);
        ARTSULI->setColumnWidthPixels(column, widths[column - 1]);
    }
    // No hits yet: fetchThrough fetches nothing while the count is 0, so row requests before a
    // search show blank rows.
    VeltarSu::module().ArtsuAnzahl = 0;
    cacheapi::windowLoaded(this);
    log(QStringLiteral("Form_Load"), QStringLiteral("Ende"));
}

void FMArtsu::done(int result)
{
    // accept, reject and Escape all end in done, so the frame is stored on each way the dialog
    // closes.
    Form_Unload();
    QDialog::done(result);
}

void FMArtsu::Form_Unload()
{
    Module1::FensterPosSpeichern(*this, kWindow);
}

void FMArtsu::SHGRP_Click()
{
    const QString handler = QStringLiteral("SHGRP_Click");
    log(handler, QStringLiteral("Start"));
    const QString group = code(*SHGRP);
    // No main group: the subgroup list is emptied entirely, without even its blank entry.
    if (group.isEmpty()) {
        SUGRP->clear();
        log(handler, QStringLiteral("Ende Abbruch HGRP leer"));
        return;
    }
    fillFromServer(*SUGRP, cacheapi::routine::UGRP(group));
    log(handler, QStringLiteral("Ende"));
}

void FMArtsu::SKBEZ_LostFocus()
{
    log(QStringLiteral("SKBEZ_LostFocus"), QStringLiteral("Start"));
    SKBEZ->setText(searchfield::normalised(SKBEZ->text()));
    log(QStringLiteral("SKBEZ.LostFocus"), QStringLiteral("Ende"));
}

// Enter looks up the supplier's name; Home opens the supplier search and then looks up the name
// of the supplier chosen there.
void FMArtsu::SLNR_KeyUp(int keyCode, int)
{
    const QString handler = QStringLiteral("SLNR_KeyUp");
    log(handler, QStringLiteral("Start"), QString::number(keyCode));
    if (!SLNR->text().isEmpty() && keyCode == searchfield::Enter) {
        bool error = false;
        LBEZ->setText(cacheapi::dbcall(cacheapi::routine::supplierName(SLNR->text()), error));
    }
    // Home puts the supplier search's choice in the number, then the Enter call looks up its name;
    // an empty choice clears the number, skips the lookup and keeps the old name.
    if (keyCode == searchfield::Home) {
        SLNR->setText(VeltarSu::vt_lnr_su());
        SLNR_KeyUp(searchfield::Enter, 0);
    }
    log(handler, QStringLiteral("Ende"));
}

void FMArtsu::Suchen_Click()
{
    log(QStringLiteral("Suchen_Click"), QStringLiteral("Start/Ende"));
    // The icon button takes the same path as Home in the supplier field.
    SLNR_KeyUp(searchfield::Home, 0);
}

void FMArtsu::BUSuch_Click()
{
    log(QStringLiteral("BUSuch_Click"), QStringLiteral("Start"), {}, 0);
    // Back to 0 so that getarsu starts a new search with GETARF and the dialog's values instead of
    // continuing with GETARN.
    VeltarSu::module().ArtsuAnzahl = 0;
    VeltarSu::getarsu(*this);
    log(QStringLiteral("BUSuch_Click"), QStringLiteral("Ende"), {}, 0);
}

// Fetches portions until the row's hit is there or the search is complete. Rows are drawn from
// the top, but a jump to the end of the list can ask for a row more than one portion ahead.
void FMArtsu::fetchThrough(int row)
{
    // A row request made while portions are being fetched returns here at once and shows only the
    // hits already stored; the rollback clears the flag on every exit.
    if (m_fetching)
        return;
    QScopedValueRollback<bool> fetching(m_fetching, true);
    VeltarSu::Module &m = VeltarSu::module();
    // Stops before any search (count 0), once the row is covered, or after a portion short of
    // four, which ends the search. With 8 hits and row 20 asked, portions bring 12, 16, 20.
    while (m.ArtsuAnzahl > 0 && m.ArtsuAnzahl < row) {
        const int before = m.ArtsuAnzahl;
        VeltarSu::getarsu(*this);
        if (m.ArtsuAnzahl - before < VeltarSu::kArtsuPortion)
            break;
    }
}

void FMArtsu::ARTSULI_GetData(int row, VirtualRow &cells)
{
    log(QStringLiteral("ARTSULI_GetData"), QStringLiteral("Start"), QString::number(row));
    // While a search is incomplete the list has half again as many rows as hits, so with 8 hits
    // row 12 can be asked for and fetches the next portion.
    fetchThrough(row);
    const VeltarSu::Module &m = VeltarSu::module();
    // Rows still beyond the stored hits are shown blank.
    const VeltarSu::ArtsuZeile hit = row <= m.ArtsuAnzahl ? m.ArtsuZeilen[row] : VeltarSu::ArtsuZeile();
    for (int column = 1; column <= kListColumns; ++column)
        cells.setBackColor(column, row % 2 ? kOddRows : kEvenRows);
    cells.setText(1, hit.ArtNr);
    cells.setText(2, hit.Bezeichnung);
    cells.setText(3, hit.AbtNr);
    log(QStringLiteral("ARTSULI_GetDatat"), QStringLiteral("Ende"));
}

void FMArtsu::ARTSULI_DblClick()
{
    log(QStringLiteral("ARTSULI_DblClick"), QStringLiteral("Start"), {}, 0);
    const VeltarSu::Module &m = VeltarSu::module();
    const int row = ARTSULI->currentRow();
    // Only a row holding a stored hit is taken; rows count from 1 like the stored hits.
    if (row >= 1 && row <= m.ArtsuAnzahl) {
        VeltarSu::module().ArtsuWahl = m.ArtsuZeilen[row].ArtNr;
        accept();
    }
    log(QStringLiteral("ARTSULI_DblClick"), QStringLiteral("Ende"), {}, 0);
}
