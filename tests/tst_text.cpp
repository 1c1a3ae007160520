// The text utilities: cutting server answers into pieces, replacing, letter conversion by mode,
// selecting a field's text.

#include "shared/Text.h"

#include <QLineEdit>
#include <QTest>

using namespace cacheapi;

class TestText : public QObject {
    Q_OBJECT

private slots:
    void piece_data();
    void piece();
    void pieceOfLongText();
    void piececount_data();
    void piececount();
    void ersetze_data();
    void ersetze();
    void umwandeln_data();
    void umwandeln();
    void readNumber_data();
    void readNumber();
    void markieren();
};

void TestText::piece_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    // Pieces are numbered from 1. A number outside 1 to the piece count gives the fallback, and so
    // does an empty piece.
    QTest::newRow("first") << "A|B|C" << "|" << 1 << "x" << "A";
    QTest::newRow("middle") << "A|B|C" << "|" << 2 << "x" << "B";
    QTest::newRow("last") << "A|B|C" << "|" << 3 << "x" << "C";
    QTest::newRow("beyond the last") << "A|B|C" << "|" << 4 << "x" << "x";
    QTest::newRow("number zero") << "A|B|C" << "|" << 0 << "x" << "x";
    QTest::newRow("negative number") << "A|B|C" << "|" << -1 << "x" << "x";
    QTest::newRow("empty piece gives the default") << "A||C" << "|" << 2 << "x" << "x";
    // An empty source gives an empty text even when a fallback is given.
    QTest::newRow("empty source ignores the default") << "" << "|" << 1 << "x" << "";
    QTest::newRow("leading delimiter") << "|A" << "|" << 1 << "x" << "x";
    QTest::newRow("after leading delimiter") << "|A" << "|" << 2 << "x" << "A";
    // A delimiter of several characters is matched as a whole, so a single colon stays inside a
    // piece.
    QTest::newRow("two-character delimiter") << "1::2::3" << "::" << 3 << "" << "3";
    QTest::newRow("single colon stays in the piece") << "a:b::c" << "::" << 1 << "" << "a:b";
    // Matches do not overlap: in "a:::b" the first "::" at index 1 ends piece 1, so piece 2 is
    // ":b".
    QTest::newRow("no overlap of matches") << "a:::b" << "::" << 2 << "" << ":b";
    QTest::newRow("no default given") << "A" << "|" << 2 << "" << "";
    // QChar 0xFF works as a delimiter like any other character.
    QTest::newRow("record separator 255") << QString::fromUtf8("1`Obst\u00ff2`Brot") << QString(QChar(0xFF)) << 2 << ""
                                          << "2`Brot";
    // An empty delimiter finds no pieces, so the fallback comes back.
    QTest::newRow("empty delimiter") << "abc" << "" << 1 << "x" << "x";
}

void TestText::piece()
{
    QFETCH(QString, source);
    QFETCH(QString, delimiter);
    QFETCH(int, number);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(cacheapi::piece(source, delimiter, number, fallback), expected);
}

void TestText::pieceOfLongText()
{
    // Answers longer than 32,767 characters are cut like short ones.
    QString source = QString(40000, QLatin1Char('a')) + QStringLiteral("|Ende");
    // Piece 1 is 40,000 characters long, and piece 2 is found behind it.
    QCOMPARE(cacheapi::piece(source, QStringLiteral("|"), 2), QStringLiteral("Ende"));
    QCOMPARE(cacheapi::piece(source, QStringLiteral("|"), 1).size(), 40000);
    QString many;
    for (int i = 1; i <= 40000; ++i)
        many += QString::number(i) + QLatin1Char(';');
    // many ends with ';'. A trailing delimiter opens no piece, so the count is 40000, not 40001.
    QCOMPARE(cacheapi::piece(many, QStringLiteral(";"), 39999), QStringLiteral("39999"));
    QCOMPARE(cacheapi::piececount(many, QStringLiteral(";")), 40000);
}

void TestText::piececount_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << "" << "|" << 0;
    QTest::newRow("one piece") << "A" << "|" << 1;
    QTest::newRow("two pieces") << "A|B" << "|" << 2;
    // The count ignores a trailing delimiter: "A|B|" gives 2, a lone "|" gives 1 and "||" gives 2.
    QTest::newRow("trailing delimiter opens nothing") << "A|B|" << "|" << 2;
    QTest::newRow("lone delimiter") << "|" << "|" << 1;
    QTest::newRow("two delimiters") << "||" << "|" << 2;
    QTest::newRow("longer delimiter never found") << "A::B" << "::" << 1;
}

void TestText::piececount()
{
    QFETCH(QString, source);
    QFETCH(QString, delimiter);
    QFETCH(int, expected);
    QCOMPARE(cacheapi::piececount(source, delimiter), expected);
}

void TestText::ersetze_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("wholeTexts");
    QTest::addColumn<QString>("expected");
    // Without wholeTexts, only the first character of search is replaced by the first character of
    // replacement. That gives "XbcXb" from "abcab", and an empty replacement removes the
    // character.
    QTest::newRow("single characters") << "M}ller" << "}" << "ü" << false << "Müller";
    QTest::newRow("only first characters count") << "abcab" << "ab" << "XY" << false << "XbcXb";
    QTest::newRow("whole texts") << "abcab" << "ab" << "XY" << true << "XYcXY";
    // With wholeTexts the text is scanned left to right without overlap: "aaa" becomes "ba".
    // Inserted text is never scanned again.
    QTest::newRow("left to right without overlap") << "aaa" << "aa" << "b" << true << "ba";
    QTest::newRow("replacement not searched again") << "ß" << "ß" << "SS" << true << "SS";
    QTest::newRow("replacement longer, text grows") << "Straße" << "ß" << "SS" << true << "StraSSe";
    QTest::newRow("case sensitive") << "Aa" << "a" << "x" << false << "Ax";
    QTest::newRow("empty replacement removes") << "a-b" << "-" << "" << false << "ab";
    // An empty search leaves the source unchanged.
    QTest::newRow("empty search changes nothing") << "abc" << "" << "x" << true << "abc";
}

void TestText::ersetze()
{
    QFETCH(QString, source);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, wholeTexts);
    QFETCH(QString, expected);
    QCOMPARE(cacheapi::ersetze(source, search, replacement, wholeTexts), expected);
}

void TestText::umwandeln_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("upperCase");
    QTest::addColumn<QString>("expected");
    // Mode names are case-sensitive. VELTARSUCHE spells umlauts and ß as letter pairs for search
    // keys, VELTAR and VELTARSZ turn the server's bracket characters into letters, GUIVELTAR does
    // the reverse, and RTF writes \' hex escapes.
    QTest::newRow("search key spells umlauts") << "Müller" << "VELTARSUCHE" << true << "MUELLER";
    QTest::newRow("search key sharp s") << "Straße" << "VELTARSUCHE" << true << "STRASSE";
    QTest::newRow("search key all umlauts") << "äöüÄÖÜß" << "VELTARSUCHE" << true << "AEOEUEAEOEUESS";
    QTest::newRow("from the server") << "M}ller" << "VELTAR" << false << "Müller";
    QTest::newRow("from the server, all letters") << "[\\]{|}~õ" << "VELTAR" << false << "ÄÖÜäöüß§";
    // VELTARSZ converts like VELTAR but leaves backslash and bar as they are.
    QTest::newRow("from the server, bar and backslash kept") << "[\\]{|}~õ" << "VELTARSZ" << false << "Ä\\Üä|üß§";
    QTest::newRow("to the server, upper-cased") << "Müller" << "GUIVELTAR" << true << "M]LLER";
    // Upper-casing keeps ß, so it still reaches the conversion as a single character.
    QTest::newRow("to the server, sharp s kept by upper-casing") << "Straße" << "GUIVELTAR" << true << "STRA~E";
    QTest::newRow("to the server, as typed") << "äöüßÄÖÜ§" << "GUIVELTAR" << false << "{|}~[\\]õ";
    QTest::newRow("rich text escapes") << "äöüßÄÖÜ" << "RTF" << false << "\\'e4\\'f6\\'fc\\'df\\'C4\\'d6\\'dc";
    // The lower-case "veltar" is no known mode, so only the upper-casing applies.
    QTest::newRow("unknown mode only upper-cases") << "Müller x" << "veltar" << true << "MÜLLER X";
    QTest::newRow("unknown mode without upper-casing") << "Müller" << "" << false << "Müller";
}

void TestText::umwandeln()
{
    QFETCH(QString, text);
    QFETCH(QString, mode);
    QFETCH(bool, upperCase);
    QFETCH(QString, expected);
    QCOMPARE(cacheapi::umwandeln(text, mode, upperCase), expected);
}

void TestText::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    // Reads from the left, skipping blanks, taking a leading '-' and one '.', and stopping at the
    // first other character. " 1 2.5" gives 12.5, and nothing readable gives 0.
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("integer") << "1000" << 1000.0;
    QTest::newRow("decimal point") << "100.5" << 100.5;
    QTest::newRow("leading point") << ".95" << 0.95;
    QTest::newRow("negative") << "-2.4" << -2.4;
    QTest::newRow("negative leading point") << "-.25" << -0.25;
    QTest::newRow("blanks ignored") << " 1 2.5" << 12.5;
    QTest::newRow("stops at a comma") << "1,5" << 1.0;
    QTest::newRow("stops at a second point") << "1.2.3" << 1.2;
    QTest::newRow("stops at text") << "12kg" << 12.0;
    QTest::newRow("nothing readable") << "abc" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("sign after digits ends") << "5-3" << 5.0;
}

void TestText::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(cacheapi::readNumber(text), expected);
}

void TestText::markieren()
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *field = new QLineEdit(QStringLiteral("abc"), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus starts on the other field so that any later focus move to the field shows.
    other->setFocus();

    // With true, all the text is selected from position 0 and focus stays where it was.
    cacheapi::markieren(*field, true);
    QCOMPARE(field->selectionStart(), 0);
    QCOMPARE(field->selectedText(), QStringLiteral("abc"));
    QVERIFY(!field->hasFocus());

    field->deselect();
    // With false, the text is selected and focus moves to the field. Focus arrives through events,
    // hence QTRY_VERIFY.
    cacheapi::markieren(*field, false);
    QCOMPARE(field->selectedText(), QStringLiteral("abc"));
    QTRY_VERIFY(field->hasFocus());

    // A field whose window is hidden only gets its text selected.
    QLineEdit hidden(QStringLiteral("xy"));
    cacheapi::markieren(hidden, false);
    QCOMPARE(hidden.selectedText(), QStringLiteral("xy"));
    QVERIFY(!hidden.hasFocus());
}

QTEST_MAIN(TestText)
#include "tst_text.moc"
