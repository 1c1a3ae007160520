// The article search's fetching: the first portion of a new search through GETARF with the
// dialog's seven values, every further portion through GETARN, four hits at most each.

#include "FMArtsu.h"
#include "VeltarSu.h"
#include "VirtualList.h"
#include "access/DbCall.h"
#include "access/ServerInterface.h"
#include "shared/Log.h"
#include "shared/Text.h"

namespace VeltarSu {

namespace {

const QChar kRowSeparator(0xFF);

cacheapi::RoutineLine portionLine(const FMArtsu &dialog)
{
    if (module().ArtsuAnzahl != 0)
        return cacheapi::routine::GETARN();
    return cacheapi::routine::GETARF(dialog.searchValues());
}

// Stores the hits of one answer after those fetched so far; true when the search is complete.
bool storePortion(const QString &answer)
{
    Module &m = module();
    const QStringList rows = answer.split(kRowSeparator);
    for (int i = 0; i < kArtsuPortion; ++i) {
        if (i >= rows.size() || rows[i].isEmpty())
            return true;
        ++m.ArtsuAnzahl;
        if (m.ArtsuZeilen.size() <= m.ArtsuAnzahl)
            m.ArtsuZeilen.resize(m.ArtsuAnzahl + 1);
        m.ArtsuZeilen[m.ArtsuAnzahl] = ArtikelZeileZerlegen(rows[i]);
    }
    return false;
}

} // namespace

ArtsuZeile ArtikelZeileZerlegen(const QString &row)
{
    const QString backquote = QStringLiteral("`");
    return {cacheapi::piece(row, backquote, 1), cacheapi::piece(row, backquote, 2), cacheapi::piece(row, backquote, 3)};
}

// A failed fetch adds no hit and completes the search: the list then shows what was fetched.
void getarsu(FMArtsu &dialog)
{
    const QString procedure = QStringLiteral("VeltarSU.getarsu");
    cacheapi::logeintrag(procedure, QStringLiteral("Start"), QString(), 0);
    dialog.setCursor(Qt::WaitCursor);
    bool error = false;
    const QString answer = cacheapi::dbcall(portionLine(dialog), error);
    dialog.unsetCursor();
    const bool complete = error || storePortion(answer);
    const int count = module().ArtsuAnzahl;
    VirtualList &list = dialog.list();
    if (complete) {
        list.setRowCount(count);
        list.redraw();
        list.setCurrentRow(count);
        list.redraw();
    } else {
        list.setRowCount(count + count / 2);
    }
    cacheapi::logeintrag(procedure, QStringLiteral("Ende"), QString(), 0);
}

} // namespace VeltarSu
