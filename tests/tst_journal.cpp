// The goods-receipt journal list without a server: column texts made from the rows as the server
// sends them (amounts in the user's locale, the "per" fields, the new stock value, 7-bit
// letters), the rows kept as received, the list model that publishes them in insertions, and the
// fetch that shows the rows received so far while more arrive.

#include "app/JournalModel.h"
#include "app/JournalQuery.h"
#include "app/JournalRow.h"
#include "app/RowStore.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace journal;

namespace {

// Rows of the demo journal's day of loading, as the server sends them.
const QString kEmptyNumbers = QStringLiteral("12.12.2026|KO|602007|Kerzen wei~ 10 St||||||||||||PCK|06:02 ADM");
// Raw fields 0 to 16 are date, type, article, description, quantity, received value, dest, dest
// new, stock quantity, stock value, supplier, delivery note, order, order position, the two "per"
// parts and stand; the expected cells show that cell 8 joins raw fields 14 and 15 with a blank and
// cells 9 to 16 take raw fields 8 to 16 except 14 and 15.
const QString kCoffee =
    QStringLiteral("12.12.2026|WE|805002|Kaffee Crema 1kg|10|100.5|9.99|10|100|1000|10173|4711001|4500815|3|1|PCK|06:05 ADM");
// Both "per" parts and the four number fields before them are empty, and the description and stand
// carry 7-bit letters.
const QString kNoPer =
    QStringLiteral("12.12.2026|WE|503004|Taschent}cher 10x10|24|22.8|0.95|0.95|72|68.4|10519|4711002|||||06:09 M]L");
// The new stock value expected from this row is 44.8 + 165.25 = 210.05, shown as "210,05".
const QString kApples = QStringLiteral(
    "12.12.2026|WE|101001|[pfel Elstar 1kg|40|44.8|1.1|1.11|149.5|165.25|12422|4711201|4500911|1|1|KG|06:15 M]L");
// A return with negative quantity and value, whose new stock value is -12.6 + 159.6 = 147.0.
const QString kReturn = QStringLiteral(
    "05.12.2026|RE|601008|Entkalker 500ml|-9|-12.6|1.4|1.4|114|159.6|83006||||1|FL|09:38 ADM");
// Carries a value in the millions with three decimals, a number padded with blanks and a negative
// stock quantity, and stops before the "per" and stand fields are filled.
const QString kLarge = QStringLiteral("01.12.2026|WE|602008|Standmixer 1000W|1|1234567.891|150| 162 |-1|0|||||||");

// The default locale for the whole test, because the expected cell texts use comma decimals and
// dot grouping.
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A journal of `rows` rows whose rows arrive at once, except for a pause after the row `pauseAfter`
// (a batch still on its way).
class ArrivingJournal : public server::Factory, public server::ResultSet {
public:
    // The same object is the factory and the result set, so it has to outlive every Forward it
    // hands out from resultSet().
    ArrivingJournal(int rows, int pauseAfter, std::chrono::milliseconds pause)
        : m_rows(rows)
        , m_pauseAfter(pauseAfter)
        , m_pause(pause)
    {
    }

    bool connect(const QString &) override { return true; }
    bool isConnected() const override { return true; }
    void disconnect() override {}
    std::unique_ptr<server::ServerObject> newObject(const QString &) override { return std::make_unique<Handle>(); }
    std::unique_ptr<server::ServerObject> openObject(const QString &, const QString &) override { return {}; }
    // Each result set forwards to this object, so all of them share one row counter, which
    // execute() restarts at zero.
    std::unique_ptr<server::ResultSet> resultSet(const QString &, const QString &) override
    {
        return std::make_unique<Forward>(*this);
    }

    void execute(const QStringList &) override { m_row = 0; }
    // The sleep comes before the increment, so with 2000 rows and a pause after row 600 the first
    // 600 rows arrive at once, then the pause, then rows 601 to 2000; next() returns false once
    // the counter passes m_rows.
    bool next() override
    {
        if (m_row == m_pauseAfter)
            std::this_thread::sleep_for(m_pause);
        return ++m_row <= m_rows;
    }
    // The first field becomes the row number and the rest is the coffee row from its first
    // separator on, so a row's date column reads its 1-based position, e.g. "601" for the row
    // after the pause.
    QString columnValue(int) const override { return QString::number(m_row) + kCoffee.mid(10); }
    void close() override {}

private:
    // Answers every method call with "1" and every property with an empty text.
    struct Handle : server::ServerObject {
        QString property(const QString &) override { return {}; }
        void setProperty(const QString &, const QString &) override {}
        QString call(const QString &, const QStringList &) override { return QStringLiteral("1"); }
    };
    // A reference to the shared journal, not a copy, so execute() and next() on any result set
    // move the same counter.
    struct Forward : server::ResultSet {
        explicit Forward(server::ResultSet &rows) : rows(rows) {}
        void execute(const QStringList &args) override { rows.execute(args); }
        bool next() override { return rows.next(); }
        QString columnValue(int column) const override { return rows.columnValue(column); }
        void close() override { rows.close(); }
        server::ResultSet &rows;
    };

    // Total rows delivered, the row after which next() pauses, and how long it pauses; m_row
    // counts the rows delivered so far.
    int m_rows;
    int m_pauseAfter;
    std::chrono::milliseconds m_pause;
    int m_row = 0;
};

} // namespace

class TestJournal : public QObject {
    Q_OBJECT

private slots:
    // cellText() and formatAmount() are expected to format with the default locale, so it is set
    // here and set back to C when the case ends.
    void initTestCase() { QLocale::setDefault(kGerman); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void columnTexts_data();
    void columnTexts();
    void wholeRow();
    void amounts_data();
    void amounts();
    void sevenBitLetters_data();
    void sevenBitLetters();
    void columnTable();

    void storeKeepsRowsAsReceived();
    void modelPublishesInOneInsertion();
    void modelShowsCellsAndHeaders();
    void modelClears();
    void rowsShownWhileTheyArrive();
};

void TestJournal::columnTexts_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("shown");

    // Row names give the column 1-based; every one of these numeric columns shows an empty field
    // as "0,00".
    for (int column : {4, 5, 6, 7, 9, 10, 11})
        QTest::addRow("empty numeric field, column %d", column + 1) << kEmptyNumbers << column << "0,00";
    // The "per" parts are joined with a blank even when the first is empty, so only the unit gives
    // " PCK" and two empty parts give " ".
    QTest::newRow("per with only its second part") << kEmptyNumbers << 8 << " PCK";
    QTest::newRow("per with both parts") << kCoffee << 8 << "1 PCK";
    QTest::newRow("per with both parts empty") << kNoPer << 8 << " ";
    QTest::newRow("received value") << kCoffee << 5 << "100,50";
    QTest::newRow("stock value") << kCoffee << 10 << "1.000,00";
    // Received value plus stock value: 100.5 + 1000 = 1100.5, grouped as "1.100,50".
    QTest::newRow("new stock value is received plus stock value") << kCoffee << 11 << "1.100,50";
    QTest::newRow("dest") << kCoffee << 6 << "9,99";
    QTest::newRow("dest new") << kCoffee << 7 << "10,00";
    QTest::newRow("stock quantity") << kApples << 9 << "149,50";
    QTest::newRow("date") << kCoffee << 0 << "12.12.2026";
    QTest::newRow("type") << kCoffee << 1 << "WE";
    QTest::newRow("article") << kCoffee << 2 << "805002";
    QTest::newRow("supplier") << kCoffee << 12 << "10173";
    QTest::newRow("delivery note") << kCoffee << 13 << "4711001";
    QTest::newRow("order") << kCoffee << 14 << "4500815";
    QTest::newRow("order position") << kCoffee << 15 << "3";
    QTest::newRow("stand") << kCoffee << 16 << "06:05 ADM";
    QTest::newRow("Ä in the description") << kApples << 3 << "Äpfel Elstar 1kg";
    QTest::newRow("ß in the description") << kEmptyNumbers << 3 << "Kerzen weiß 10 St";
    QTest::newRow("ü in the description") << kNoPer << 3 << "Taschentücher 10x10";
    QTest::newRow("7-bit person code in stand") << kNoPer << 16 << "06:09 MÜL";
    QTest::newRow("negative quantity") << kReturn << 4 << "-9,00";
    QTest::newRow("negative value") << kReturn << 5 << "-12,60";
    QTest::newRow("new stock value of a return") << kReturn << 11 << "147,00";
    QTest::newRow("millions grouped") << kLarge << 5 << "1.234.567,89";
    QTest::newRow("blanks around a number") << kLarge << 7 << "162,00";
    QTest::newRow("negative stock quantity") << kLarge << 9 << "-1,00";
    // A row with only two fields still answers every column: missing text fields are empty and
    // missing numbers are zero.
    QTest::newRow("missing fields are empty") << QStringLiteral("12.12.2026|WE") << 16 << "";
    QTest::newRow("missing numbers are zero") << QStringLiteral("12.12.2026|WE") << 11 << "0,00";
    QTest::newRow("missing per fields") << QStringLiteral("12.12.2026|WE") << 8 << " ";
    QTest::newRow("empty row") << QString() << 5 << "0,00";
    // Indices outside 0 to 16 give an empty text rather than failing.
    QTest::newRow("column beyond the last") << kCoffee << 17 << "";
    QTest::newRow("column before the first") << kCoffee << -1 << "";
}

void TestJournal::columnTexts()
{
    QFETCH(QString, row);
    QFETCH(int, column);
    QFETCH(QString, shown);
    QCOMPARE(cellText(row, column), shown);
}

void TestJournal::wholeRow()
{
    QStringList shown;
    // Walks every column of one row, so the computed column 11 and the joined "per" column are
    // checked together with the plain ones.
    for (int column = 0; column < kColumnCount; ++column)
        shown << cellText(kApples, column);
    QCOMPARE(shown, (QStringList{"12.12.2026", "WE", "101001", "Äpfel Elstar 1kg", "40,00", "44,80", "1,10", "1,11",
                                 "1 KG", "149,50", "165,25", "210,05", "12422", "4711201", "4500911", "1",
                                 "06:15 MÜL"}));
}

void TestJournal::amounts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("zero") << kGerman << 0.0 << "0,00";
    QTest::newRow("negative zero") << kGerman << -0.0 << "0,00";
    // Amounts round to two decimals, and a negative value that rounds to zero shows no minus sign,
    // like negative zero.
    QTest::newRow("negative, rounds to zero") << kGerman << -0.004 << "0,00";
    QTest::newRow("negative, rounds to a cent") << kGerman << -0.006 << "-0,01";
    QTest::newRow("below one") << kGerman << 0.95 << "0,95";
    QTest::newRow("thousands") << kGerman << 1234.5 << "1.234,50";
    QTest::newRow("rounds up into the next thousand") << kGerman << 999.999 << "1.000,00";
    QTest::newRow("negative thousands") << kGerman << -98765.4321 << "-98.765,43";
    QTest::newRow("billions") << kGerman << 1234567890.1 << "1.234.567.890,10";
    QTest::newRow("English separators") << QLocale(QLocale::English, QLocale::UnitedStates) << 1234.5 << "1,234.50";
    // The Swiss locale groups thousands with a typographic apostrophe, not a dot.
    QTest::newRow("Swiss separators") << QLocale(QLocale::German, QLocale::Switzerland) << 1234.5 << "1’234.50";
}

void TestJournal::amounts()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, shown);
    // formatAmount() takes no locale argument, so the case sets the default around the call and
    // restores German before comparing, so that a failing compare does not leave the other locale
    // behind.
    QLocale::setDefault(locale);
    const QString text = formatAmount(value);
    QLocale::setDefault(kGerman);
    QCOMPARE(text, shown);
}

void TestJournal::sevenBitLetters_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");

    // As the rows show, "[", "\", "]", "{", "|", "}" and "~" become "Ä", "Ö", "Ü", "ä", "ö", "ü"
    // and "ß".
    QTest::newRow("Ä") << "[pfel" << "Äpfel";
    QTest::newRow("ß") << "Stra~e" << "Straße";
    QTest::newRow("Ö") << "\\l" << "Öl";
    QTest::newRow("Ü ü") << "]ber M}nchen" << "Über München";
    QTest::newRow("ä ö") << "K{se und K|ln" << "Käse und Köln";
    QTest::newRow("every letter") << "[\\]{|}~" << "ÄÖÜäöüß";
    // Characters outside those seven pass through unchanged, even other punctuation and letters
    // above 7 bits.
    QTest::newRow("others pass") << "A-z 0-9 §õ@^`" << "A-z 0-9 §õ@^`";
    QTest::newRow("line feeds stay") << "a\n[\nb" << "a\nÄ\nb";
    QTest::newRow("empty") << "" << "";
}

void TestJournal::sevenBitLetters()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(Umlaute7Bit(stored), shown);
}

void TestJournal::columnTable()
{
    QStringList headers;
    QList<int> widths;
    QList<int> rightAligned;
    // The table is read through columns(), and the right-aligned columns are collected 1-based to
    // match the header list.
    for (int c = 0; c < kColumnCount; ++c) {
        headers << QString::fromUtf8(columns()[size_t(c)].header);
        widths << columns()[size_t(c)].width;
        if (columns()[size_t(c)].alignment & Qt::AlignRight)
            rightAligned << c + 1;
    }
    QCOMPARE(headers, (QStringList{"Datum", "Typ", "Art.-Nr", "Bezeichnung", "Zug.-Menge", "Zug.-Wert", "Dest",
                                   "Dest neu", "per", "Lag.-Menge", "Lag.-Wert", "Lag.-Wert neu", "Lief.-Nr",
                                   "Lieferschein-Nr", "BE.-Nr", "BE-Pos", "Stand"}));
    // One width per column in the order of the headers, 17 in all as kColumnCount.
    QCOMPARE(widths, (QList<int>{110, 30, 50, 180, 65, 75, 75, 75, 60, 65, 75, 90, 50, 90, 60, 50, 75}));
    QCOMPARE(rightAligned, (QList<int>{5, 6, 7, 8, 10, 11, 12}));
    // Index 12 is the supplier number, which is centered on its own rather than left-aligned like
    // the other text columns.
    QCOMPARE(columns()[12].alignment, Qt::Alignment(Qt::AlignHCenter));
}

void TestJournal::storeKeepsRowsAsReceived()
{
    RowStore store;
    QStringList rows;
    // Rows of 1 to 13 repeated pieces fill several of the store's blocks, so lookups must cross
    // block borders.
    for (int i = 0; i < 30000; ++i) // several blocks
        rows << QStringLiteral("%1|").arg(i).repeated(1 + i % 13);
    // A row of 300 KiB is longer than one block, followed by an empty row and one more, so what
    // comes after an oversized row must still be found at its index.
    rows << QString(300 * 1024, QLatin1Char('x')); // longer than a block
    rows << QString();
    rows << QStringLiteral("after the long one");
    for (const QString &row : rows)
        store.append(row);
    QCOMPARE(store.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(store.at(i), rows[i]);
    // After clear() the store starts from size zero and takes new rows again at index 0.
    store.clear();
    QCOMPARE(store.size(), 0);
    store.append(kCoffee);
    QCOMPARE(store.at(0), kCoffee);
}

void TestJournal::modelPublishesInOneInsertion()
{
    JournalModel model;
    // The tester checks the model's signals and counts after every change and fails the test on
    // any inconsistency.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&model, &JournalModel::rowsInserted);
    for (int i = 0; i < 1000; ++i)
        model.append(i % 2 ? kCoffee : kApples);
    QCOMPARE(model.rowCount(), 0); // not published yet
    model.publish();
    QCOMPARE(model.rowCount(), 1000);
    QCOMPARE(inserted.size(), 1);
    // rowsInserted carries the parent, the first row and the last row, so the single insertion
    // spans rows 0 to 999.
    QCOMPARE(inserted[0][1].toInt(), 0);
    QCOMPARE(inserted[0][2].toInt(), 999);
    // With nothing queued, publish() emits no signal at all, not an empty insertion.
    model.publish(); // nothing new: no insertion
    QCOMPARE(inserted.size(), 1);
    model.append(kNoPer);
    model.publish();
    QCOMPARE(inserted.size(), 2);
    // The next insertion starts right after the rows already published.
    QCOMPARE(inserted[1][1].toInt(), 1000);
    QCOMPARE(model.text(1000, 3), QStringLiteral("Taschentücher 10x10"));
}

void TestJournal::modelShowsCellsAndHeaders()
{
    JournalModel model;
    model.append(kCoffee);
    model.publish();
    QCOMPARE(model.columnCount(), kColumnCount);
    for (int c = 0; c < kColumnCount; ++c) {
        const QModelIndex cell = model.index(0, c);
        QCOMPARE(cell.data().toString(), cellText(kCoffee, c));
        // Each cell adds vertical centering to its column's horizontal alignment, and the header
        // uses the same alignment.
        const auto alignment = Qt::Alignment(cell.data(Qt::TextAlignmentRole).toInt());
        QCOMPARE(alignment, columns()[size_t(c)].alignment | Qt::AlignVCenter);
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(columns()[size_t(c)].header));
        QCOMPARE(Qt::Alignment(model.headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt()), alignment);
    }
    QCOMPARE(model.index(0, 11).data().toString(), QStringLiteral("1.100,50"));
    // Only display text and alignment are served; the edit role gives an invalid value, and text()
    // beyond the last row gives an empty text.
    QVERIFY(!model.index(0, 0).data(Qt::EditRole).isValid());
    QCOMPARE(model.text(1, 0), QString()); // beyond the rows
}

void TestJournal::modelClears()
{
    JournalModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.append(kCoffee);
    model.append(kApples);
    model.publish();
    model.append(kNoPer); // pending, never published
    // The spy starts after the first publish, so it counts only the reset caused by clear().
    QSignalSpy reset(&model, &JournalModel::modelReset);
    model.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    // clear() drops queued rows as well, so a later publish() has nothing to insert.
    model.publish();
    QCOMPARE(model.rowCount(), 0); // the pending row went with the clear
    model.append(kApples);
    model.publish();
    QCOMPARE(model.text(0, 3), QStringLiteral("Äpfel Elstar 1kg"));
}

// While a journal arrives, the rows received so far are shown (published to the views, then the
// window may paint) now and then, in the server's order; the end shows them all.
void TestJournal::rowsShownWhileTheyArrive()
{
    // 2000 rows with a 120 ms pause after row 600, the stretch in which the test expects at least
    // one showing of the rows received so far.
    ArrivingJournal journal(2000, 600, std::chrono::milliseconds(120));
    JournalModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QList<int> shown;
    int emptied = 0;
    // The first callback counts how often the model is emptied, once at the start; the second
    // records the row count at each showing.
    fetch(journal, Filter{}, model, [&] { ++emptied; }, [&] { shown << model.rowCount(); });
    QCOMPARE(emptied, 1);
    QVERIFY2(!shown.isEmpty(), "no rows shown before the end");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Each showing must have more rows than the one before and fewer than all 2000, so every
        // one of them happens before the end.
        QVERIFY(shown[i] > (i ? shown[i - 1] : 0));
        QVERIFY(shown[i] < 2000);
    }
    QCOMPARE(model.rowCount(), 2000);
    // The date column holds the server's 1-based row number, so rows 0, 600 and 1999 prove that
    // the server's order is kept across the pause.
    for (int row : {0, 600, 1999})
        QCOMPARE(model.text(row, 0), QString::number(row + 1));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
