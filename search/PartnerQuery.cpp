// The supplier and customer queries: class query KkrSuche of VT.Windows, at most 500 rows into
// the search's store, then the dialog's list is told how many rows it has.

#include "FMKnrsu.h"
#include "FMLnrsu.h"
#include "VeltarSu.h"
#include "VirtualList.h"
#include "access/Global.h"
#include "access/ServerInterface.h"
#include "access/Session.h"
#include "access/Zugriff.h"
#include "shared/Log.h"
#include "shared/Text.h"

namespace VeltarSu {

namespace {

QString display(const QString &stored)
{
    return cacheapi::umwandeln(stored, QStringLiteral("VELTAR"), false);
}

// Reads up to 500 rows into rows[1..]; returns their number.
int readRows(server::ResultSet &result, QVector<SuchZeile> &rows)
{
    int n = 0;
    while (n < kSuchZeilenMax && result.next()) {
        ++n;
        rows[n] = neueSuchZeile(result.columnValue(1), result.columnValue(2), display(result.columnValue(3)),
                                result.columnValue(4), display(result.columnValue(5)));
    }
    return n;
}

// The error report closes the guard's level when the query fails.
void runQuery(PartnerSearch &dialog, const QStringList &arguments, QVector<SuchZeile> &rows,
              const QString &procedure, const QString &failure)
{
    cacheapi::logeintrag(procedure, QStringLiteral("Start"), QString(), 0);
    int n = 0;
    const bool found = cacheapi::imZugriff({failure, procedure, 0, cacheapi::FailureCloses::ReportOnly}, [&] {
        auto result = global::session().Factory->resultSet(VT::Windows::Class, VT::Windows::KkrSuche);
        result->execute(arguments);
        n = readRows(*result, rows);
        cacheapi::ObjektSchliessen(result);
    });
    if (!found)
        return;
    dialog.list().setRowCount(n);
    dialog.list().redraw();
    cacheapi::logeintrag(procedure, QStringLiteral("Ende"), QString(), 0);
}

} // namespace

// Suppliers: the collective account is everything in front of the first "|" of the chosen item.
void getlnrsu(FMLnrsu &dialog)
{
    runQuery(dialog,
             {global::connection().Firma, QStringLiteral("L"), dialog.searchText(),
              cacheapi::piece(dialog.filterText(), QStringLiteral("|"), 1, QStringLiteral("1"))},
             module().LnrsuZeilen, QStringLiteral("VeltarSU.getlnrsu"),
             QStringLiteral("VeltarSu.getlnrsu Suche Lieferantennummer"));
}

// Customers: the group code is the first two characters of the chosen item.
void getknrsu(FMKnrsu &dialog)
{
    runQuery(dialog,
             {global::connection().Firma, QStringLiteral("K"), dialog.searchText(), dialog.filterText().left(2),
              dialog.postcodeText()},
             module().KnrsuZeilen, QStringLiteral("VeltarSU.getknrsu"),
             QStringLiteral("VeltarSu getknrsu Kundennummer Suche"));
}

} // namespace VeltarSu
