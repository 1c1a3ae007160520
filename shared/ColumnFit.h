#pragma once
// Columns of a list wide enough for what they show. A column keeps the width it was given as its
// least width and grows, never shrinks, to fit its header and the widest value it has shown, in
// the font and at the resolution actually in use.

class QString;
class QTableView;

namespace columnfit {

// The width in pixels that a cell of the view needs to show the text unshortened.
int cellWidth(const QTableView &view, const QString &text);
// Widens the column (from 0) to at least `width` pixels; never narrows it.
void widen(QTableView &view, int column, int width);
// Widens every column to fit its header.
void fitHeaders(QTableView &view);
// Widens every column to fit the texts of the rows first to last (from 0).
void fitRows(QTableView &view, int first, int last);

// Keeps the columns of a view fitted while its list fills and is scrolled: the headers whenever
// they change, at most `sample` rows of each filling as they arrive (counted from the first row of
// the filling), and the rows in sight whenever the list scrolls. A list of a million rows thus
// costs a sample and a screenful, never a pass over every row.
void keepFitted(QTableView &view, int sample);

} // namespace columnfit
