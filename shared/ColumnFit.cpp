/*
 * Measures cells and headers with the view's own style and only ever widens columns. Fitter, a
 * child of the view, follows the model and the vertical scroll bar. Header changes refit the
 * headers, a reset restarts the row sample, inserted rows are measured until the sample is used
 * up, and scrolling or a viewport resize measures the rows in sight. The connections go to the
 * model set at construction, so the view needs its model before keepFitted().
 */
#include "ColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QList>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace columnfit {

namespace {

// Follows a view's model and scrolling and widens the view's columns (see keepFitted).
class Fitter : public QObject {
public:
    Fitter(QTableView &view, int sample)
        : QObject(&view)
        , m_view(view)
        , m_viewport(view.viewport())
        , m_sample(sample)
    {
        const QAbstractItemModel *model = view.model();
        connect(model, &QAbstractItemModel::headerDataChanged, this, &Fitter::headersChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &Fitter::refilled);
        connect(model, &QAbstractItemModel::rowsInserted, this, &Fitter::rowsArrived);
        connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &Fitter::fitRowsInSight);
        m_viewport->installEventFilter(this);
        fitHeaders(view);
    }

protected:
    // Compares with the viewport kept, never asking the view: the viewport's last events come
    // while the view is being destroyed.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Resize)
            fitRowsInSight();
        // The event is never swallowed; the viewport still handles its own resize.
        return false;
    }

private:
    void headersChanged() { fitHeaders(m_view); }

    void refilled()
    {
        m_measured = 0;
        fitHeaders(m_view);
    }

    void rowsArrived(const QModelIndex &parent, int first, int last)
    {
        if (parent.isValid() || m_measured >= m_sample)
            return;
        // Clips the batch to what the sample still allows: with a sample of 50, 40 rows measured
        // and rows 100 to 199 arriving, only rows 100 to 109 are measured.
        last = std::min(last, first + (m_sample - m_measured) - 1);
        fitRows(m_view, first, last);
        m_measured += last - first + 1;
    }

    void fitRowsInSight()
    {
        const int rows = m_view.model()->rowCount();
        if (rows == 0)
            return;
        // rowAt() gives -1 where no row lies; a last of -1 means the rows end above the viewport's
        // bottom, so measuring stops at the final row.
        const int first = std::max(m_view.rowAt(0), 0);
        const int last = m_view.rowAt(m_view.viewport()->height());
        fitRows(m_view, first, last < 0 ? rows - 1 : last);
    }

    QTableView &m_view;
    QObject *const m_viewport;
    const int m_sample;
    int m_measured = 0;
};

} // namespace

// What the view's style gives a cell with this text, and the grid line beside it.
int cellWidth(const QTableView &view, const QString &text)
{
    QStyleOptionViewItem option;
    option.initFrom(&view);
    option.widget = &view;
    option.font = view.font();
    option.text = text;
    option.features = QStyleOptionViewItem::HasDisplay;
    const QSize size = view.style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), &view);
    return size.width() + (view.showGrid() ? 1 : 0);
}

void widen(QTableView &view, int column, int width)
{
    if (view.columnWidth(column) < width)
        view.setColumnWidth(column, width);
}

void fitHeaders(QTableView &view)
{
    const QHeaderView *header = view.horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        widen(view, column, header->sectionSizeHint(column));
}

void fitRows(QTableView &view, int first, int last)
{
    const QAbstractItemModel *model = view.model();
    // The widest text per column is gathered first, so each column is widened once after the scan,
    // not once per cell.
    QList<int> widest(model->columnCount(), 0);
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < widest.size(); ++column) {
            const int width = cellWidth(view, model->index(row, column).data().toString());
            widest[column] = std::max(widest[column], width);
        }
    }
    for (int column = 0; column < widest.size(); ++column)
        widen(view, column, widest[column]);
}

void keepFitted(QTableView &view, int sample)
{
    // The view, as the Fitter's parent, owns it, so it lives exactly as long as the view.
    new Fitter(view, sample);
}

} // namespace columnfit
