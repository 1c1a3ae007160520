/*
 * cellText turns one raw journal row, whose fields are separated by bars, into the text of one of
 * the 17 columns. kSources says where each column's text comes from: a single field, a field
 * formatted as an amount, two fields joined, or the sum of two amounts. kColumns holds the header,
 * width units and alignment that both the list and the print use.
 */
#include "JournalRow.h"

#include "shared/Text.h"

#include <QLocale>

#include <cmath>

namespace journal {

namespace {

// Where a column's text comes from.
enum class Source {
    Text,           // a field unchanged
    Amount,         // a field read as a number and formatted
    // The "per" column consumes fields 15 and 16, which is why the last column reads field 17.
    Per,            // fields 15 and 16 joined by one blank
    NewStockValue,  // received value plus stock value
};

struct ColumnSource {
    Source source;
    int field; // from 1; unused for Per and NewStockValue
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft;
constexpr Qt::Alignment kRight = Qt::AlignRight;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter;

constexpr int kReceivedValue = 6;
constexpr int kStockValue = 10;
constexpr int kPerFirst = 15;
constexpr int kPerSecond = 16;

const std::array<Column, kColumnCount> kColumns{{
    {"Datum", 110, kLeft},       {"Typ", 30, kLeft},         {"Art.-Nr", 50, kLeft},
    {"Bezeichnung", 180, kLeft}, {"Zug.-Menge", 65, kRight}, {"Zug.-Wert", 75, kRight},
    {"Dest", 75, kRight},        {"Dest neu", 75, kRight},   {"per", 60, kLeft},
    {"Lag.-Menge", 65, kRight},  {"Lag.-Wert", 75, kRight},  {"Lag.-Wert neu", 90, kRight},
    {"Lief.-Nr", 50, kCentre},   {"Lieferschein-Nr", 90, kLeft}, {"BE.-Nr", 60, kLeft},
    {"BE-Pos", 50, kLeft},       {"Stand", 75, kLeft},
}};

// These are in the column order of kColumns. For example, index 11, "Lag.-Wert neu", adds field 6
// to field 10, so values 12.5 and 100 give formatAmount(112.5).
const std::array<ColumnSource, kColumnCount> kSources{{
    {Source::Text, 1},   {Source::Text, 2},   {Source::Text, 3},    {Source::Text, 4},
    {Source::Amount, 5}, {Source::Amount, 6}, {Source::Amount, 7},  {Source::Amount, 8},
    {Source::Per, 0},    {Source::Amount, 9}, {Source::Amount, 10}, {Source::NewStockValue, 0},
    {Source::Text, 11},  {Source::Text, 12},  {Source::Text, 13},   {Source::Text, 14},
    {Source::Text, 17},
}};

QString field(const QString &row, int number)
{
    static const QString bar = QStringLiteral("|");
    return cacheapi::piece(row, bar, number);
}

double number(const QString &row, int fieldNumber)
{
    return cacheapi::readNumber(field(row, fieldNumber));
}

QString rawCellText(const QString &row, const ColumnSource &column)
{
    switch (column.source) {
    case Source::Text:
        return field(row, column.field);
    case Source::Amount:
        return formatAmount(number(row, column.field));
    case Source::Per:
        return field(row, kPerFirst) + QLatin1Char(' ') + field(row, kPerSecond);
    case Source::NewStockValue:
        return formatAmount(number(row, kReceivedValue) + number(row, kStockValue));
    }
    // This is reached only for a value outside the enum's four cases.
    return {};
}

} // namespace

const std::array<Column, kColumnCount> &columns()
{
    return kColumns;
}

QString cellText(const QString &row, int column)
{
    if (column < 0 || column >= kColumnCount)
        return {};
    // The row is split into fields before characters are replaced, so the bar that separates
    // fields is never turned into a letter.
    return Umlaute7Bit(rawCellText(row, kSources[size_t(column)]));
}

QString formatAmount(double value)
{
    constexpr double kHalfCent = 0.005;
    // Amounts below half a cent are set to zero, so that −0.004 prints as zero and not with a
    // minus sign. The text then uses the default locale's separators with exactly two decimals.
    if (std::fabs(value) < kHalfCent)
        value = 0.0; // also turns -0 into 0
    return QLocale().toString(value, 'f', 2);
}

QString Umlaute7Bit(const QString &text)
{
    // Seven ASCII punctuation characters are replaced one for one by the code points below. Every
    // other character is kept, so the length never changes.
    QString result = text;
    for (QChar &c : result) {
        switch (c.unicode()) {
        case '[': c = QChar(0xC4); break;
        case '\\': c = QChar(0xD6); break;
        case ']': c = QChar(0xDC); break;
        case '{': c = QChar(0xE4); break;
        case '|': c = QChar(0xF6); break;
        case '}': c = QChar(0xFC); break;
        case '~': c = QChar(0xDF); break;
        default: break;
        }
    }
    return result;
}

} // namespace journal
