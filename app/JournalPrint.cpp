/*
 * printJournal builds one PageLayout from the printer and the row count, clamps the printer's page
 * range to its pages, and paints each page in turn. A page holds the title with the print date,
 * the filter line, the column headers with a rule below them, that page's rows and the page
 * footer. All positions are in printer device pixels. Column widths are shares of the page width
 * in proportion to the width units of columns(), and the header font shrinks until the headers
 * fit.
 */
#include "JournalPrint.h"

#include "JournalModel.h"
#include "JournalQuery.h"
#include "JournalRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

namespace journal {

namespace {

constexpr qreal kMarginMm = 10;
constexpr qreal kCellPaddingPt = 1.5;
constexpr qreal kLineSpacing = 1.25;
constexpr qreal kBodyPointSize = 7;
constexpr qreal kSmallestHeaderPointSize = 4.5;
constexpr qreal kHeaderPointStep = 0.5;
constexpr qreal kTitlePointSize = 12;
constexpr qreal kRuleBelowHeaders = 1.25; // in lines below the top of the column headers
constexpr qreal kRowsBelowHeaders = 1.5;

// The filter values appear in the order of the window's fields, followed by the special-search
// text as the field showed it.
QString filterLine(const Filter &filter)
{
    return QStringLiteral("Firma: %1   Filiale: %2   Datum ab: %3   Tage zurück: %4   Art.-Nr.: %5   %6")
        .arg(filter.firma, filter.filiale, filter.date.toString(QStringLiteral("dd.MM.yyyy")), filter.daysBack,
             filter.article, filter.specialText);
}

// Where everything goes on a page, in device pixels of the printer.
class PageLayout {
public:
    PageLayout(const QPrinter &printer, int rows);

    int pages() const { return m_pages; }
    void paintPage(QPainter &painter, const JournalModel &list, int page, const QString &filter,
                   const QString &printed) const;

private:
    QRectF cell(int column, qreal top) const;
    void fitHeaders(const QPrinter &printer);
    void paintHeader(QPainter &painter, const QString &filter, const QString &printed) const;
    void paintRow(QPainter &painter, qreal top, const std::function<QString(int)> &text, const QFont &font) const;
    void paintFooter(QPainter &painter, int page) const;

    QRectF m_area;
    QFont m_body;
    QFont m_header;
    QFont m_title;
    qreal m_line;
    qreal m_tableTop;   // the column headers
    qreal m_rowsTop;    // the first row
    qreal m_padding;
    std::vector<qreal> m_columnLeft; // one more than columns: the right edge of the last
    int m_rowsPerPage;
    int m_pages;
};

// The area starts at 0,0 because the painter's origin on a QPrinter is the top-left of the
// paintable rectangle.
PageLayout::PageLayout(const QPrinter &printer, int rows)
    : m_area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size())
    , m_padding(kCellPaddingPt * printer.resolution() / 72.0)
{
    m_body.setPointSizeF(kBodyPointSize);
    m_header = m_body;
    m_header.setBold(true);
    m_title = m_header;
    m_title.setPointSizeF(kTitlePointSize);
    m_line = QFontMetricsF(m_body, &printer).height() * kLineSpacing;
    const qreal titleHeight = QFontMetricsF(m_title, &printer).height() * kLineSpacing;
    // The title line is followed by the filter line and a blank line, and the column headers come
    // after that.
    m_tableTop = titleHeight + 2 * m_line; // title, filter line, blank; then the column headers
    // The rows start one and a half lines below the top of the headers, which leaves room for the
    // rule drawn at one and a quarter lines.
    m_rowsTop = m_tableTop + m_line * kRowsBelowHeaders;
    const qreal rowsBottom = m_area.height() - 2 * m_line; // the footer below
    // The count is floored and is at least one. For a 4000-pixel-high area with 50-pixel lines and
    // rows starting at 300, rowsBottom is 3900, giving 3600 / 50 = 72 rows.
    m_rowsPerPage = std::max(1, int((rowsBottom - m_rowsTop) / m_line));
    // Ceiling division: 145 rows at 72 per page give 3 pages. An empty journal still gives one
    // page, with its header and footer.
    m_pages = std::max(1, (rows + m_rowsPerPage - 1) / m_rowsPerPage);

    const auto &cols = columns();
    // The journal's units add up to 1275, so "Bezeichnung" with 180 units gets 180/1275 of the
    // page width.
    const int units =
        std::accumulate(cols.begin(), cols.end(), 0, [](int sum, const Column &c) { return sum + c.width; });
    qreal left = 0;
    for (const Column &c : cols) {
        m_columnLeft.push_back(left);
        left += m_area.width() * c.width / units;
    }
    // The last edge is set to the full width so that rounding in the running sum leaves no gap at
    // the right margin.
    m_columnLeft.push_back(m_area.width());
    fitHeaders(printer);
}

// Makes the column headers as small as they need to be to fit their columns whole.
void PageLayout::fitHeaders(const QPrinter &printer)
{
    auto fits = [&] {
        const QFontMetricsF metrics(m_header, &printer);
        for (int c = 0; c < kColumnCount; ++c) {
            if (metrics.horizontalAdvance(QString::fromUtf8(columns()[size_t(c)].header)) > cell(c, 0).width())
                return false;
        }
        return true;
    };
    // The header font steps down by half a point from the body size. The loop stops at 4.5 pt even
    // if a header still overflows, and paintRow then elides that header.
    while (!fits() && m_header.pointSizeF() > kSmallestHeaderPointSize)
        m_header.setPointSizeF(m_header.pointSizeF() - kHeaderPointStep);
}

QRectF PageLayout::cell(int column, qreal top) const
{
    // Padding is taken from both sides of the column, and a cell is always one line high.
    const qreal left = m_columnLeft[size_t(column)] + m_padding;
    const qreal right = m_columnLeft[size_t(column) + 1] - m_padding;
    return QRectF(left, top, right - left, m_line);
}

void PageLayout::paintRow(QPainter &painter, qreal top, const std::function<QString(int)> &text,
                          const QFont &font) const
{
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    for (int c = 0; c < kColumnCount; ++c) {
        const QRectF rect = cell(c, top);
        // Each text is cut with an ellipsis to its cell width, so no text runs into the next
        // column.
        const QString shown = metrics.elidedText(text(c), Qt::ElideRight, rect.width());
        painter.drawText(rect, int(columns()[size_t(c)].alignment | Qt::AlignVCenter), shown);
    }
}

void PageLayout::paintHeader(QPainter &painter, const QString &filter, const QString &printed) const
{
    painter.setFont(m_title);
    // The band is as high as the title font's line. The title sits on its left and the print date
    // on its right.
    const QRectF titleLine(0, 0, m_area.width(), m_tableTop - 2 * m_line);
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kListTitle));
    painter.setFont(m_body);
    painter.drawText(titleLine, Qt::AlignRight | Qt::AlignVCenter, printed);
    painter.drawText(QRectF(0, titleLine.bottom(), m_area.width(), m_line), Qt::AlignLeft | Qt::AlignVCenter, filter);
    paintRow(painter, m_tableTop, [](int c) { return QString::fromUtf8(columns()[size_t(c)].header); }, m_header);
    // The rule crosses the whole page width between the headers and the first row.
    const qreal rule = m_tableTop + m_line * kRuleBelowHeaders;
    painter.drawLine(QPointF(0, rule), QPointF(m_area.width(), rule));
}

void PageLayout::paintFooter(QPainter &painter, int page) const
{
    painter.setFont(m_body);
    // The footer takes the last of the two lines kept free below the rows.
    const QRectF footer(0, m_area.height() - m_line, m_area.width(), m_line);
    painter.drawText(footer, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Seite %1 von %2").arg(page).arg(m_pages));
}

void PageLayout::paintPage(QPainter &painter, const JournalModel &list, int page, const QString &filter,
                           const QString &printed) const
{
    paintHeader(painter, filter, printed);
    // Pages count from 1. On page 2 with 72 rows per page, rows 72 to 143 are painted, or fewer
    // when the list ends sooner.
    const int first = (page - 1) * m_rowsPerPage;
    const int last = std::min(list.rowCount(), first + m_rowsPerPage);
    qreal top = m_rowsTop;
    for (int row = first; row < last; ++row, top += m_line)
        paintRow(painter, top, [&](int c) { return list.text(row, c); }, m_body);
    paintFooter(painter, page);
}

} // namespace

void setUpPrinter(QPrinter &printer)
{
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

void printJournal(QPrinter &printer, const JournalModel &list, const Filter &filter, const QDate &printDate)
{
    const PageLayout layout(printer, list.rowCount());
    // A page number of 0 means no range was chosen, so the whole journal prints. A range starting
    // after the last page prints nothing.
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), layout.pages()) : layout.pages();
    const QString printed = QStringLiteral("Gedruckt am ") + printDate.toString(QStringLiteral("dd.MM.yyyy"));
    const QString filterText = filterLine(filter);
    QPainter painter(&printer);
    for (int page = first; page <= last; ++page) {
        // A new page is started only between pages; starting one before the first page would leave
        // a blank sheet.
        if (page > first)
            printer.newPage();
        layout.paintPage(painter, list, page, filterText, printed);
    }
}

} // namespace journal
