// The printed goods-receipt journal, printed to PDF files and read back with pdftotext: title,
// filter values, print date and "Seite x von y" on every page, landscape, all 17 columns within
// the page width, amounts right-aligned, the printer's page range.

#include "app/JournalModel.h"
#include "app/JournalPrint.h"
#include "app/JournalQuery.h"

#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace journal;

namespace {

// The four raw journal lines that fill() cycles through, fields split at '|'. The first row leaves
// every number empty. The others use the 7-bit characters that the first-page checks expect
// printed as Ä, ß and Ü ("Äpfel", "Straßenbesen", "MÜL").
const QStringList kRows{
    QStringLiteral("12.12.2026|KO|602007|Kerzen wei~ 10 St||||||||||||PCK|06:02 ADM"),
    QStringLiteral("12.12.2026|WE|805002|Kaffee Crema 1kg|10|100.5|9.99|10|100|1000|10173|4711001|4500815|3|1|PCK|06:05 ADM"),
    QStringLiteral("12.12.2026|WE|101001|[pfel Elstar 1kg|40|44.8|1.1|1.11|149.5|165.25|12422|4711201|4500911|1|1|KG|06:15 M]L"),
    QStringLiteral("12.12.2026|WE|603001|Stra~enbesen|6|38.4|6.36|6.36|105|667.97|24186|4711202|||1|ST|06:18 M]L"),
};

// A word on a printed page and where it ends, in points from the page's left edge.
struct Word {
    // One-based, counted up at each <page> element that readBack meets.
    int page;
    QString text;
    double left;
    double right;
};

// Holds one PDF as read back. Width and height are overwritten at each page, so they hold the last
// page's size; pageTexts has one entry per page.
struct PrintedPdf {
    double width = 0;
    double height = 0;
    QList<Word> words;
    QStringList pageTexts;
};

// Waits up to 60 s. A timeout or a nonzero exit only logs a warning: the stdout captured so far is
// still returned, so a missing pdftotext shows up as empty results in the checks that follow.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads a PDF back: the words with their boxes (pdftotext -bbox) and each page's text.
PrintedPdf readBack(const QString &pdf)
{
    PrintedPdf printed;
    // With -bbox and "-", pdftotext writes an XHTML document to stdout: <page width height>
    // elements holding <word xMin yMin xMax yMax> elements.
    QXmlStreamReader html(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    int page = 0;
    // readNextStartElement also stops, returning false, at end elements. The atEnd() test keeps
    // the loop going past them, and the isStartElement() check below skips those stops.
    while (html.readNextStartElement() || !html.atEnd()) {
        if (!html.isStartElement())
            continue;
        const QXmlStreamAttributes a = html.attributes();
        if (html.name() == QLatin1String("page")) {
            ++page;
            printed.width = a.value(QLatin1String("width")).toDouble();
            printed.height = a.value(QLatin1String("height")).toDouble();
        } else if (html.name() == QLatin1String("word")) {
            const double left = a.value(QLatin1String("xMin")).toDouble();
            const double right = a.value(QLatin1String("xMax")).toDouble();
            // readElementText consumes up to the word's end element, so the next pass starts after
            // it.
            printed.words.append({page, html.readElementText(), left, right});
        }
    }
    // A second run with -layout gives each page's text with its columns kept, pages ending in a
    // form feed. SkipEmptyParts drops the empty piece after the last one, so the list size equals
    // the page count.
    const QString text = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    printed.pageTexts = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    return printed;
}

} // namespace

class TestJournalPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The header checks expect these values back as "Firma: 1", "Datum ab: 12.12.2026", "Tage
    // zurück: 3", "Art.-Nr.: 101001" and "Lagermenge < 0".
    Filter m_filter{QStringLiteral("1"), QStringLiteral("0"), QDate(2026, 12, 12), QStringLiteral("101001"),
                    QStringLiteral("3"), 2, QStringLiteral("Lagermenge < 0")};
    // A fixed print date, so "Gedruckt am 14.12.2026" can be matched.
    const QDate m_printed{2026, 12, 14};

    // Every call writes the same journal.pdf in the temporary directory and reads it back at once.
    // A later print overwrites the earlier file. fromPage and toPage of 0 mean the whole document
    // to QPrinter.
    PrintedPdf print(const JournalModel &list, int fromPage = 0, int toPage = 0)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_dir.filePath(QStringLiteral("journal.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        setUpPrinter(printer);
        printer.setFromTo(fromPage, toPage);
        printJournal(printer, list, m_filter, m_printed);
        return readBack(printer.outputFileName());
    }

    static void fill(JournalModel &list, int rows)
    {
        for (int i = 0; i < rows; ++i)
            list.append(kRows[i % kRows.size()]);
        list.publish();
    }

private slots:
    // The German locale gives comma decimals and dot thousands, e.g. 1100.5 as "1.100,50", which
    // the amount checks rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void everyPageCarriesHeaderAndNumber();
    void landscapeAndFittedToWidth();
    void amountsRightAligned();
    void emptyListPrintsOnePage();
    void pageRangeOfThePrinter();
};

void TestJournalPrint::everyPageCarriesHeaderAndNumber()
{
    JournalModel list;
    fill(list, 150);
    const PrintedPdf pdf = print(list);
    const int pages = int(pdf.pageTexts.size());
    // 150 rows must spill onto a second page, or the per-page checks would prove nothing about
    // later pages.
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    int rowsPrinted = 0;
    for (int p = 0; p < pages; ++p) {
        const QString &text = pdf.pageTexts[p];
        QVERIFY(text.contains(QStringLiteral("Veltar Warenzugangs Protokoll")));
        QVERIFY(text.contains(QStringLiteral("Gedruckt am 14.12.2026")));
        const QRegularExpression filter(
            QStringLiteral("Datum ab: 12\\.12\\.2026 +Tage zurück: 3 +Art\\.-Nr\\.: 101001 +Lagermenge < 0"));
        QVERIFY(text.contains(filter));
        QVERIFY(text.contains(QStringLiteral("Firma: 1")));
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(p + 1).arg(pages)));
        QVERIFY(text.contains(QStringLiteral("Lieferschein-Nr")));
        // "12.12.2026 " matches each row's date cell and also the "Datum ab: 12.12.2026 " filter
        // line on every page, hence the expected 150 + pages.
        rowsPrinted += int(text.count(QStringLiteral("12.12.2026 ")));
    }
    QCOMPARE(rowsPrinted, 150 + pages); // every row once, plus the filter line of each page
    const QString &first = pdf.pageTexts[0];
    QVERIFY(first.contains(QStringLiteral("Äpfel Elstar 1kg")));
    QVERIFY(first.contains(QStringLiteral("Straßenbesen")));
    QVERIFY(first.contains(QStringLiteral("1.100,50")));
    QVERIFY(first.contains(QStringLiteral("06:15 MÜL")));
}

void TestJournalPrint::landscapeAndFittedToWidth()
{
    JournalModel list;
    fill(list, 8);
    const PrintedPdf pdf = print(list);
    // In landscape A4 the page is about 842 points wide and 595 high.
    QVERIFY2(pdf.width > pdf.height, qPrintable(QStringLiteral("%1 x %2").arg(pdf.width).arg(pdf.height)));
    double right = 0;
    for (const Word &word : pdf.words)
        right = std::max(right, word.right);
    // 10 mm is 10 / 25.4 * 72 ≈ 28.35 points, so no word may end beyond width − 28.
    QVERIFY2(right <= pdf.width - 28, qPrintable(QString::number(right))); // inside the 10 mm margin
    const QStringList headers{"Datum", "Typ", "Art.-Nr", "Bezeichnung", "Zug.-Menge", "Zug.-Wert", "Dest", "neu",
                              "per", "Lag.-Menge", "Lag.-Wert", "Lief.-Nr", "Lieferschein-Nr", "BE.-Nr", "BE-Pos",
                              "Stand"};
    // Each header must come back as a single word, so a header wrapped or clipped inside its cell
    // fails here.
    for (const QString &header : headers) {
        const bool found = std::any_of(pdf.words.begin(), pdf.words.end(), [&](const Word &w) { return w.text == header; });
        QVERIFY2(found, qPrintable(header));
    }
    // The last column is printed too, at the right end of the page.
    const auto stand = std::find_if(pdf.words.begin(), pdf.words.end(), [](const Word &w) { return w.text == "Stand"; });
    // With an 842-point page, "Stand" must start beyond about 716 points.
    QVERIFY(stand->left > pdf.width * 0.85);
}

void TestJournalPrint::amountsRightAligned()
{
    JournalModel list;
    fill(list, 4);
    const PrintedPdf pdf = print(list);
    // "Zug.-Wert" is the sixth column: units 435 to 510 of 1275, spread over the width inside the
    // 10 mm margins. Its header and the received values of the four rows end at the same place.
    const double margin = 10 / 25.4 * 72;
    // On an 841.9-point page: (841.9 − 56.7) / 1275 ≈ 0.616 points per unit, so the column spans
    // about 296.2 to 342.4 points.
    const double unit = (pdf.width - 2 * margin) / 1275;
    const double left = margin + 435 * unit;
    const double right = margin + 510 * unit;
    QStringList texts;
    QList<double> ends;
    for (const Word &word : pdf.words) {
        // Only words lying wholly inside the span are taken, in reading order: the header first,
        // then one amount per row.
        if (word.left >= left && word.right <= right)
            texts << word.text, ends << word.right;
    }
    // The first row's empty value prints as 0,00. The other three are field 5 of kRows in German
    // format.
    QCOMPARE(texts, (QStringList{"Zug.-Wert", "0,00", "100,50", "44,80", "38,40"}));
    for (double end : ends)
        QVERIFY2(std::abs(end - ends.first()) < 0.5, qPrintable(QStringLiteral("%1 vs %2").arg(end).arg(ends.first())));
    // The shared right end lies within 3 points of the column's right edge, so the amounts are set
    // flush right, not merely aligned with each other.
    QVERIFY2(right - ends.first() < 3, qPrintable(QStringLiteral("%1 vs %2").arg(ends.first()).arg(right)));
}

void TestJournalPrint::emptyListPrintsOnePage()
{
    JournalModel list;
    const PrintedPdf pdf = print(list);
    // An empty model still prints one page carrying the header and the page number.
    QCOMPARE(pdf.pageTexts.size(), 1);
    QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Seite 1 von 1")));
    QVERIFY(pdf.pageTexts[0].contains(QStringLiteral("Veltar Warenzugangs Protokoll")));
}

void TestJournalPrint::pageRangeOfThePrinter()
{
    JournalModel list;
    fill(list, 200);
    // A full print gives the total page count; 200 rows must fill at least three pages.
    const int pages = int(print(list).pageTexts.size());
    QVERIFY(pages >= 3);
    // The range 2..2 yields only page 2, but its footer still counts all pages.
    const PrintedPdf second = print(list, 2, 2);
    QCOMPARE(second.pageTexts.size(), 1);
    QVERIFY(second.pageTexts[0].contains(QStringLiteral("Seite 2 von %1").arg(pages)));
    // A range running past the end stops at the last page: from pages − 1 to pages + 5 gives two
    // pages, the second being the last.
    const PrintedPdf tail = print(list, pages - 1, pages + 5);
    QCOMPARE(tail.pageTexts.size(), 2);
    QVERIFY(tail.pageTexts[1].contains(QStringLiteral("Seite %1 von %1").arg(pages)));
}

QTEST_MAIN(TestJournalPrint)
#include "tst_journal_print.moc"
