// List columns that fit what they show: a column keeps its given width as the least and grows to
// its header and its widest value; a long list is measured by a sample of its first rows and by
// the rows in sight as it scrolls. Then every list of the program, filled with the demo data of
// the reference server and paged through from top to bottom, shows no header and no value
// shortened.

#include "access/Global.h"
#include "access/Session.h"
#include "app/FMStart.h"
#include "login/FMServer.h"
#include "login/UserLogin.h"
#include "search/FMArtsu.h"
#include "search/PartnerSearch.h"
#include "search/VeltarSu.h"
#include "search/VirtualList.h"
#include "shared/ColumnFit.h"
#include "shared/Prompt.h"
#include "support/AnsweredBoxes.h"
#include "support/ProgramState.h"
#include "support/ReferenceServer.h"
#include "support/ServerCalls.h"
#include "support/Widgets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

using testsupport::child;

namespace {

// Where the view shortens a header or a value in sight: "" when it shortens none.
QString shortened(QTableView &view)
{
    const QHeaderView &header = *view.horizontalHeader();
    const QAbstractItemView &measure = view; // the table's own measure, public in its base
    for (int column = 0; column < header.count(); ++column) {
        const int width = view.columnWidth(column);
        if (header.sectionSizeHint(column) > width)
            return QStringLiteral("header of column %1 needs %2, has %3").arg(column).arg(header.sectionSizeHint(column)).arg(width);
        // The view's own measure of the values in sight (the header's precision 0: only those).
        const int needed = measure.sizeHintForColumn(column);
        if (needed > width)
            return QStringLiteral("values of column %1 need %2, have %3 (rows from %4)")
                .arg(column).arg(needed).arg(width).arg(view.rowAt(0));
    }
    return {};
}

// Pages through the whole list, from its top to its end, and checks every page. A list that
// fetches its rows while it draws them may grow when its last page is drawn: its end is where it
// stops growing.
void everyPageUnshortened(QTableView &view)
{
    const QAbstractItemModel &model = *view.model();
    QVERIFY2(model.rowCount() > 0, "the list shows no rows");
    view.horizontalHeader()->setResizeContentsPrecision(0);
    QScrollBar &bar = *view.verticalScrollBar();
    bar.setValue(0);
    for (;;) {
        QTRY_VERIFY2(shortened(view).isEmpty(), qPrintable(shortened(view)));
        if (bar.value() == bar.maximum()) {
            const int rows = model.rowCount();
            QTest::qWait(50);
            if (rows == model.rowCount() && bar.value() == bar.maximum())
                break;
        }
        bar.setValue(bar.value() + bar.pageStep());
    }
}

// Appends 30 one-column rows, short but for the row `longRow`, one at a time.
void appendShortRowsAndOneLong(QStandardItemModel &model, int longRow)
{
    for (int row = 0; row < 30; ++row)
        model.appendRow(new QStandardItem(row == longRow ? QStringLiteral("a value much longer than all the others")
                                                         : QString::number(row)));
}

} // namespace

class TestColumns : public QObject {
    Q_OBJECT

    testsupport::ReferenceServer m_server;
    QList<prompt::Message> m_boxes;

    // Opens the search through its opener and runs `check` inside it once it is shown.
    template <typename Dialog>
    void inSearch(const std::function<QString()> &opener, const std::function<void(Dialog &)> &check);

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void givenWidthIsTheLeast();
    void sampleOfTheFirstRowsThenTheRowsInSight();
    void journal();
    void articleSearch();
    void partnerSearch_data();
    void partnerSearch();
    void serverList();
};

void TestColumns::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void TestColumns::init()
{
    testsupport::clerkSession(m_server.connString());
    m_boxes.clear();
    testsupport::answerBoxesWithOk(m_boxes);
}

void TestColumns::cleanupTestCase()
{
    testsupport::resetProgram();
    m_server.stop();
}

template <typename Dialog>
void TestColumns::inSearch(const std::function<QString()> &opener, const std::function<void(Dialog &)> &check)
{
    bool checked = false;
    prompt::setPlayer([&](QDialog &dialog) {
        auto *search = qobject_cast<Dialog *>(&dialog);
        if (search && QTest::qWaitForWindowExposed(search)) {
            check(*search);
            checked = true;
        }
        dialog.close();
    });
    opener();
    QVERIFY(checked);
    QVERIFY(m_boxes.isEmpty());
}

void TestColumns::givenWidthIsTheLeast()
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("A rather long header")});
    model.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("x"))});
    QTableView view;
    view.setModel(&model);
    view.setColumnWidth(0, 120);
    view.setColumnWidth(1, 10);
    columnfit::keepFitted(view, 10);
    QCOMPARE(view.columnWidth(0), 120); // wider than header and value: kept
    QCOMPARE(view.columnWidth(1), view.horizontalHeader()->sectionSizeHint(1));
    model.appendRow({new QStandardItem(QString(40, QLatin1Char('8'))), new QStandardItem(QStringLiteral("y"))});
    QCOMPARE(view.columnWidth(0), columnfit::cellWidth(view, QString(40, QLatin1Char('8'))));
    model.setHeaderData(1, Qt::Horizontal, QStringLiteral("An even longer header than before"));
    QCOMPARE(view.columnWidth(1), view.horizontalHeader()->sectionSizeHint(1));
}

void TestColumns::sampleOfTheFirstRowsThenTheRowsInSight()
{
    QStandardItemModel model(0, 1);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    columnfit::keepFitted(view, 5);
    const int least = view.columnWidth(0);
    appendShortRowsAndOneLong(model, 20); // rows 0 to 4 are measured as they arrive
    QCoreApplication::processEvents(); // the view lays its rows out
    const int longWidth = columnfit::cellWidth(view, model.item(20)->text());
    QVERIFY(longWidth > least);
    QCOMPARE(view.columnWidth(0), least);
    view.scrollTo(model.index(20, 0)); // the long row comes into sight
    QCOMPARE(view.columnWidth(0), longWidth);

    model.clear(); // a new filling: its first rows are measured again
    model.setColumnCount(1);
    QVERIFY(view.columnWidth(0) < longWidth);
    appendShortRowsAndOneLong(model, 2);
    QCOMPARE(view.columnWidth(0), longWidth);
}

void TestColumns::journal()
{
    testsupport::resetProgram();
    cacheapi::installSessionHooks();
    cacheapi::hooks().wait = [](int) {};
    cacheapi::hooks().endProgram = [] {};
    global::connection().ServerRecord = QStringLiteral("1 0 ADM geheim 127.0.0.1 %1 VELTAR").arg(m_server.port());
    FMStart &window = FMStart::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    child<QComboBox>(window, "litage").setCurrentText(QStringLiteral("30"));
    auto &timer = child<QTimer>(window, "Timer1");
    child<QPushButton>(window, "BUSuch").click();
    QTRY_VERIFY(!timer.isActive());
    auto &list = child<QTableView>(window, "List1");
    QVERIFY(list.model()->rowCount() > 500);
    everyPageUnshortened(list);
}

void TestColumns::articleSearch()
{
    inSearch<FMArtsu>(VeltarSu::vt_ar_su, [](FMArtsu &dialog) {
        child<QComboBox>(dialog, "SAKTIV").setCurrentIndex(0); // every article, active or not
        child<QPushButton>(dialog, "BUSuch").click();
        everyPageUnshortened(dialog.list());
        QCOMPARE(VeltarSu::module().ArtsuAnzahl, 305);
    });
}

void TestColumns::partnerSearch_data()
{
    QTest::addColumn<bool>("suppliers");
    QTest::newRow("suppliers") << true;
    QTest::newRow("customers") << false;
}

void TestColumns::partnerSearch()
{
    QFETCH(bool, suppliers);
    inSearch<PartnerSearch>(suppliers ? VeltarSu::vt_lnr_su : VeltarSu::vt_knr_su, [](PartnerSearch &dialog) {
        child<QLineEdit>(dialog, "SKBEZ").setText(QStringLiteral("E"));
        child<QPushButton>(dialog, "BUSuch").click();
        everyPageUnshortened(dialog.list());
    });
}

void TestColumns::serverList()
{
    FMServer &window = FMServer::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    everyPageUnshortened(*window.findChild<QTableView *>());
    window.hide();
}

QTEST_MAIN(TestColumns)
#include "tst_columns.moc"
