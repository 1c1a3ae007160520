#include "JournalQuery.h"

#include "JournalModel.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Zugriff.h"

#include <QElapsedTimer>

#include <algorithm>

namespace journal {

namespace {

const QString kOperation = QStringLiteral("FMStart.Timer1_Timer Warenzugangsprotokoll");
// How often the rows received so far are shown while a journal arrives: every tenth of a second,
// or less often when showing them takes longer (painting the list costs more than reading many
// rows), so that showing takes at most a twentieth of the time.
constexpr qint64 kShowEveryMs = 100;
constexpr qint64 kShowShare = 20;
// Rows between two looks at the clock.
constexpr qint64 kRowsBetweenLooks = 256;

// Asks the server to prepare the journal; the handle names it for the class query. The object
// is only released: the server forgets it with the session.
QString prepare(server::Factory &factory, const Filter &filter)
{
    const auto journal = factory.newObject(VT::WazugJour::Class);
    return journal->call(VT::WazugJour::getliste, filter.arguments());
}

} // namespace

QStringList Filter::arguments() const
{
    return {firma, filiale, date.toString(QStringLiteral("dd.MM.yyyy")), article, daysBack,
            QString::number(special)};
}

void fetch(server::Factory &factory, const Filter &filter, JournalModel &list,
           const std::function<void()> &listEmptied, const std::function<void()> &rowsShown)
{
    const QString handle = prepare(factory, filter);
    auto rows = factory.resultSet(VT::XW::Class, VT::XW::Liste);
    rows->execute({handle});
    list.clear();
    listEmptied();
    QElapsedTimer sinceShown;
    sinceShown.start();
    qint64 pause = kShowEveryMs;
    QString row;
    for (qint64 n = 1; rows->next(); ++n) {
        rows->readColumn(1, row);
        list.append(row);
        if (n % kRowsBetweenLooks == 0 && sinceShown.hasExpired(pause)) {
            sinceShown.restart();
            list.publish();
            if (rowsShown)
                rowsShown();
            pause = std::max(kShowEveryMs, kShowShare * sinceShown.elapsed());
            sinceShown.restart();
        }
    }
    list.publish();
    rows->close();
}

bool query(const Filter &filter, JournalModel &list, const std::function<void()> &listEmptied,
           const std::function<void()> &rowsShown)
{
    cacheapi::Operation journal{kOperation};
    journal.connectFirst = true;
    journal.failed = [&list] { list.clear(); };
    return cacheapi::imZugriff(journal, [&] { fetch(*global::session().Factory, filter, list, listEmptied, rowsShown); });
}

} // namespace journal
