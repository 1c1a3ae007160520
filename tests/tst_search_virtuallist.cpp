// The virtual list of the search dialogs without a server: rows asked for when drawn and not kept,
// row counts and the current row changed from inside a row request and carried out once the
// request has returned, the newest count winning, rows beyond a lowered count no longer asked
// for, no request served inside another, and the model's contract checked throughout.

#include "search/VirtualList.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBrush>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

class TestSearchVirtualList : public QObject {
    Q_OBJECT

    std::unique_ptr<VirtualList> m_list;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    QList<int> m_asked;                       // rows asked for, in order
    std::function<void(int row)> m_duringRequest; // what the window does inside a request

    QAbstractItemModel &model() { return *m_list->model(); }
    QVariant cell(int row, int column, int role = Qt::DisplayRole)
    {
        return model().data(model().index(row - 1, column - 1), role);
    }
    // Sets the row count and forgets what the model tester asked for meanwhile.
    void start(int rows)
    {
        m_list->setRowCount(rows);
        m_list->redraw();
        m_asked.clear();
    }

private slots:
    void init();
    void cleanup();

    void rowsAreAskedForWhenDrawnAndNotKept();
    void rowCountChangedInsideARequestWaitsForItsEnd();
    void newestRowCountWins();
    void loweredCountEndsTheRowsAtOnce();
    void noRequestInsideARequest();
    void currentRowFollowsTheRows();
    void headersAndRowsShownByAView();
};

void TestSearchVirtualList::init()
{
    m_asked.clear();
    m_duringRequest = {};
    m_list = std::make_unique<VirtualList>(3);
    m_tester = std::make_unique<QAbstractItemModelTester>(m_list->model(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_list->setRowRequest([this](int row, VirtualRow &cells) {
        m_asked << row;
        if (m_duringRequest)
            m_duringRequest(row);
        cells.setText(1, QStringLiteral("r%1").arg(row));
        cells.setBackColor(1, row % 2 ? Qt::yellow : Qt::white);
    });
}

void TestSearchVirtualList::cleanup()
{
    m_tester.reset();
    m_list.reset();
}

void TestSearchVirtualList::rowsAreAskedForWhenDrawnAndNotKept()
{
    start(4);
    QCOMPARE(model().rowCount(), 4); // outside a request the count changes at once
    QCOMPARE(cell(3, 1).toString(), QStringLiteral("r3"));
    QCOMPARE(cell(3, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    QCOMPARE(cell(3, 2).toString(), QString());
    QCOMPARE(m_asked, QList<int>{3}); // several cells of one row: one request
    QCoreApplication::processEvents();
    cell(3, 1);
    QCOMPARE(m_asked, (QList<int>{3, 3})); // the answer is not kept beyond one turn of the event loop
    m_list->redraw();
    cell(3, 1);
    QCOMPARE(m_asked, (QList<int>{3, 3, 3}));
    QVERIFY(!cell(5, 1).isValid());
    QCOMPARE(m_asked.size(), 3);
}

void TestSearchVirtualList::rowCountChangedInsideARequestWaitsForItsEnd()
{
    start(6);
    int countInside = -1;
    m_duringRequest = [&](int row) {
        if (row == 5) {
            m_list->setRowCount(12);
            countInside = model().rowCount();
        }
    };
    QCOMPARE(cell(5, 1).toString(), QStringLiteral("r5"));
    QCOMPARE(countInside, 6);
    QCOMPARE(model().rowCount(), 6);
    QTRY_COMPARE(model().rowCount(), 12);
    QCOMPARE(cell(12, 1).toString(), QStringLiteral("r12"));
}

void TestSearchVirtualList::newestRowCountWins()
{
    start(6);
    m_duringRequest = [&](int row) {
        if (row == 5) {
            m_list->setRowCount(30);
            m_list->setRowCount(8);
        }
    };
    QSignalSpy inserted(&model(), &QAbstractItemModel::rowsInserted);
    cell(5, 1);
    QTRY_COMPARE(model().rowCount(), 8);
    QCOMPARE(inserted.size(), 1); // the view never saw the 30 rows
    QCOMPARE(inserted[0].value(2).toInt(), 7);
    for (const int row : std::as_const(m_asked))
        QVERIFY2(row <= 8, qPrintable(QString::number(row)));
}

void TestSearchVirtualList::loweredCountEndsTheRowsAtOnce()
{
    start(6);
    m_duringRequest = [&](int row) {
        if (row == 3)
            m_list->setRowCount(3);
    };
    QCOMPARE(cell(3, 1).toString(), QStringLiteral("r3"));
    QCOMPARE(model().rowCount(), 6); // not yet announced ...
    QVERIFY(!cell(4, 1).isValid());  // ... but rows 4 to 6 are no longer asked for
    QCOMPARE(m_asked, QList<int>{3});
    QTRY_COMPARE(model().rowCount(), 3);
}

void TestSearchVirtualList::noRequestInsideARequest()
{
    start(4);
    QVariant nested = QStringLiteral("unset");
    m_duringRequest = [&](int row) {
        if (row == 1)
            nested = cell(2, 1); // a view painting while a message box of the request is open
    };
    QCOMPARE(cell(1, 1).toString(), QStringLiteral("r1"));
    QVERIFY(!nested.isValid());
    QCOMPARE(m_asked, QList<int>{1});
}

void TestSearchVirtualList::currentRowFollowsTheRows()
{
    start(6);
    m_duringRequest = [&](int row) {
        if (row == 5) {
            m_list->setRowCount(9);
            m_list->setCurrentRow(9);
        }
    };
    cell(5, 1);
    QCOMPARE(m_list->currentRow(), 0);
    QTRY_COMPARE(m_list->currentRow(), 9);
    m_duringRequest = {};
    m_list->setCurrentRow(0);
    QCOMPARE(m_list->currentRow(), 0);
}

void TestSearchVirtualList::headersAndRowsShownByAView()
{
    m_list->setHeaderText(1, QStringLiteral("Nr."));
    m_list->setColumnWidthPixels(2, 77);
    QCOMPARE(model().headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr."));
    QCOMPARE(model().headerData(2, Qt::Horizontal).toString(), QString());
    QCOMPARE(m_list->columnWidth(1), 77);
    m_list->resize(300, 200);
    m_list->setRowCount(50);
    m_list->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_list.get()));
    QTRY_VERIFY(m_asked.contains(1));
    QVERIFY(!m_asked.contains(50)); // only the rows in sight are drawn
    m_list->scrollToBottom();
    QTRY_VERIFY(m_asked.contains(50));
}

QTEST_MAIN(TestSearchVirtualList)
#include "tst_search_virtuallist.moc"
