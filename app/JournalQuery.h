#pragma once
// The goods-receipt journal query: the server prepares the journal for the filter values
// (VT.WazugJour getliste), the rows come back through the class query Liste of VT.XW and go
// into the journal list as received.

#include "access/Factory.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace journal {

class JournalModel;

struct Filter {
    QString firma;
    QString filiale;
    QDate date;             // start date
    QString article;        // may be empty
    QString daysBack;       // may be empty; sent also with an article number
    int special = 0;        // special search 0 to 3, -1 when the user typed instead of choosing
    QString specialText;    // what the special-search field showed, for the printed journal

    // The six values getliste takes, in its order; the date as DD.MM.YYYY.
    QStringList arguments() const;
};

// Fetches the journal into the list: prepares it on the server, empties the list and lets
// `listEmptied` run (the emptied list repaints), then appends every row in the order the server
// delivers it. While rows arrive, those received so far are shown every few hundredths of a
// second and `rowsShown` runs (the window paints them). Raises ServerError.
void fetch(server::Factory &factory, const Filter &filter, JournalModel &list,
           const std::function<void()> &listEmptied, const std::function<void()> &rowsShown = {});

// The whole query on the program's session, inside the busy guard. A failure is shown with the
// common error report and leaves the list empty, so that part of a journal never passes for the
// whole one; the guard is closed in every case. True when the journal was loaded.
bool query(const Filter &filter, JournalModel &list, const std::function<void()> &listEmptied,
           const std::function<void()> &rowsShown = {});

} // namespace journal
