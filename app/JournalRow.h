#pragma once
// One row of the goods-receipt journal as the server sends it: 17 fields separated by "|".
// The list shows it in 17 columns; each column's text is made from the row when it is shown:
// amounts read locale-independently and formatted with the user's locale, the two "per" fields
// joined, the new stock value computed, and the server's 7-bit letters converted.

#include <QString>
#include <Qt>

#include <array>

namespace journal {

constexpr int kColumnCount = 17;

// The list's title, the heading of the printed journal.
constexpr char kListTitle[] = "Veltar Warenzugangs Protokoll";

struct Column {
    const char *header;
    int width;                 // relative to the other columns (pixels at 96 dpi on screen)
    Qt::Alignment alignment;
};

// The list's columns in display order.
const std::array<Column, kColumnCount> &columns();

// The text of a column (from 0) of a journal row, as the list shows it.
QString cellText(const QString &row, int column);

// An amount in the form "###,###,##0.00" with the separators of the user's locale; a value that
// rounds to zero shows without a minus sign.
QString formatAmount(double value);

// The server's 7-bit letters (DIN 66003) as the German letters they stand for: [ \ ] { | } ~
// become Ä Ö Ü ä ö ü ß; every other character passes unchanged.
QString Umlaute7Bit(const QString &text);

} // namespace journal
