#include "VirtualList.h"

#include "placement/Twips.h"
#include "shared/ColumnFit.h"
#include "shared/Keyboard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

VirtualList::VirtualList(int columns, QWidget *parent)
    : QTableView(parent)
    , m_model(new VirtualListModel(columns, this))
    , m_pendingWidths(columns, 0)
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false); // Tab moves on to the next control
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true); // the row colours reach across the list
    fitRowHeight();
    connect(this, &QAbstractItemView::doubleClicked, this, &VirtualList::rowDoubleClicked);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this] { columnfit::fitHeaders(*this); });
    m_model->setRowSupplied([this](const VirtualRow &cells) { fitCells(cells); });
}

// Rows as high as a line of the list's font, with a little room.
void VirtualList::fitRowHeight()
{
    constexpr int kRowPadding = 6;
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
}

void VirtualList::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitRowHeight();
}

// Enter chooses the current row as a double click does; without one it goes to the window.
void VirtualList::keyPressEvent(QKeyEvent *event)
{
    if (keyboard::isEnter(*event) && currentRow() > 0) {
        emit rowDoubleClicked();
        return;
    }
    QTableView::keyPressEvent(event);
}

void VirtualList::setRowRequest(VirtualListModel::RowRequest request)
{
    m_model->setRowRequest(std::move(request));
}

void VirtualList::setHeaderText(int column, const QString &text)
{
    m_model->setHeaderText(column, text);
}

void VirtualList::setColumnWidthPixels(int column, int pixels)
{
    setColumnWidth(column - 1, pixels);
    columnfit::widen(*this, column - 1, horizontalHeader()->sectionSizeHint(column - 1));
}

void VirtualList::fitCells(const VirtualRow &cells)
{
    for (int column = 0; column < m_pendingWidths.size(); ++column) {
        const int width = columnfit::cellWidth(*this, cells.text(column + 1));
        if (width > columnWidth(column))
            m_pendingWidths[column] = std::max(m_pendingWidths[column], width);
    }
    const bool pending = std::any_of(m_pendingWidths.begin(), m_pendingWidths.end(), [](int w) { return w > 0; });
    if (pending && !m_widenQueued) {
        m_widenQueued = true;
        QTimer::singleShot(0, this, &VirtualList::widenPending);
    }
}

void VirtualList::widenPending()
{
    m_widenQueued = false;
    for (int column = 0; column < m_pendingWidths.size(); ++column)
        columnfit::widen(*this, column, std::exchange(m_pendingWidths[column], 0));
}

// Deferred, the change announces the newest count: an older one would show the view rows that no
// longer exist, and drawing them would ask for hits beyond the end of the search.
void VirtualList::setRowCount(int rows)
{
    m_rows = rows;
    m_model->limitRows(rows);
    whenSafe([this] {
        m_model->setRowCount(m_rows);
        viewport()->update();
    });
}

void VirtualList::redraw()
{
    m_model->forget();
    viewport()->update();
}

int VirtualList::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void VirtualList::setCurrentRow(int row)
{
    whenSafe([this, row] {
        const QModelIndex index = m_model->index(row - 1, 0);
        if (index.isValid())
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else
            selectionModel()->clearCurrentIndex();
    });
}

double VirtualList::widthTwips() const
{
    return twips::fromPixels(width(), this);
}

void VirtualList::whenSafe(const std::function<void()> &change)
{
    if (!m_model->requesting() && m_deferred.isEmpty()) {
        change();
        return;
    }
    m_deferred.append(change);
    if (m_deferred.size() == 1)
        QTimer::singleShot(0, this, &VirtualList::runDeferred);
}

// Carries out the deferred changes in their order, unless a row request still runs (a nested
// event loop inside a request): then it tries again later.
void VirtualList::runDeferred()
{
    if (m_model->requesting()) {
        QTimer::singleShot(0, this, &VirtualList::runDeferred);
        return;
    }
    const QList<std::function<void()>> changes = std::exchange(m_deferred, {});
    for (const auto &change : changes)
        change();
}
