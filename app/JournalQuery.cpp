#include "JournalQuery.h"

#include "JournalModel.h"
#include "access/DbCall.h"
#include "access/Global.h"
#include "access/Session.h"

namespace journal {

namespace {

const QString kOperation = QStringLiteral("FMStart.Timer1_Timer Warenzugangsprotokoll");

// Asks the server to prepare the journal; the handle names it for the class query. The object
// is only released: the server forgets it with the session.
QString prepare(server::Factory &factory, const Filter &filter)
{
    const auto journal = factory.newObject(QStringLiteral("VT.WazugJour"));
    return journal->call(QStringLiteral("getliste"), filter.arguments());
}

} // namespace

QStringList Filter::arguments() const
{
    return {firma, filiale, date.toString(QStringLiteral("dd.MM.yyyy")), article, daysBack,
            QString::number(special)};
}

void fetch(server::Factory &factory, const Filter &filter, JournalModel &list,
           const std::function<void()> &listEmptied)
{
    const QString handle = prepare(factory, filter);
    auto rows = factory.resultSet(QStringLiteral("VT.XW"), QStringLiteral("Liste"));
    rows->execute({handle});
    list.clear();
    listEmptied();
    while (rows->next())
        list.append(rows->columnValue(1));
    list.publish();
    rows->close();
}

bool query(const Filter &filter, JournalModel &list, const std::function<void()> &listEmptied)
{
    bool begun = false;
    bool loaded = false;
    try {
        cacheapi::Verbinden(false);
        cacheapi::ZugriffBeginn(false, false);
        begun = true;
        fetch(*global::session().Factory, filter, list, listEmptied);
        loaded = true;
    } catch (const server::ServerError &error) {
        list.clear();
        cacheapi::CacheFehlermeldung(error, kOperation);
    }
    if (begun)
        cacheapi::ZugriffEnde(false);
    return loaded;
}

} // namespace journal
