#pragma once
// The printed goods-receipt journal: landscape pages with the title, the filter values of the
// query, the print date and "Seite x von y"; all 17 columns fitted to the page width, amounts
// right-aligned as on screen.

#include <QDate>

class QPrinter;

namespace journal {

class JournalModel;
struct Filter;

// Landscape with narrow margins: the page the journal is laid out for.
void setUpPrinter(QPrinter &printer);

// Prints the list's rows (the pages of the printer's page range, all when none is set).
void printJournal(QPrinter &printer, const JournalModel &list, const Filter &filter, const QDate &printDate);

} // namespace journal
