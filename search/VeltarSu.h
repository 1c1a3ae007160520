#pragma once
// The search module: the article, supplier and customer searches. Each opener shows its dialog
// modally and returns the number the user chose by double-click, or "" when the dialog was
// closed without a choice.

#include <QString>
#include <QVector>

class FMArtsu;
class FMKnrsu;
class FMLnrsu;

namespace VeltarSu {

// One supplier or customer found by the partner search.
struct SuchZeile {
    QString Nr;      // supplier or customer number
    QString KBez;    // short name (search key)
    QString Name;    // name, in display form
    QString Plz;     // postcode
    QString Strasse; // street, in display form
};

// One article found by the article search.
struct ArtsuZeile {
    QString ArtNr;
    QString Bezeichnung;
    QString AbtNr;
};

// A partner search shows at most this many rows; the stores hold them at indices 1 to 500.
constexpr int kSuchZeilenMax = 500;
// The article search fetches its hits in portions of this many.
constexpr int kArtsuPortion = 4;

// The values of the search module; they live for the whole program run.
struct Module {
    QVector<ArtsuZeile> ArtsuZeilen;  // hit n of the current article search at index n, from 1
    int ArtsuAnzahl = 0;              // hits fetched; 0: the next fetch starts a new search
    QString ArtsuWahl;                // the article number chosen, "" when none
    QVector<SuchZeile> LnrsuZeilen = QVector<SuchZeile>(kSuchZeilenMax + 1);
    QString LnrsuWahl;
    QVector<SuchZeile> KnrsuZeilen = QVector<SuchZeile>(kSuchZeilenMax + 1);
    QString KnrsuWahl;
};

Module &module();

QString vt_ar_su();
QString vt_lnr_su();
QString vt_knr_su();

// A partner row from its five texts, in this order.
SuchZeile neueSuchZeile(const QString &nr, const QString &kbez, const QString &name, const QString &plz,
                        const QString &strasse);
// An article hit from a server row "artnr`description`abtnr"; missing fields are empty.
ArtsuZeile ArtikelZeileZerlegen(const QString &row);

// Fetches the next portion of article hits (a new search when ArtsuAnzahl is 0) and tells the
// dialog's list how many rows it has.
void getarsu(FMArtsu &dialog);
// Run the supplier or customer search with the dialog's search text and filters.
void getlnrsu(FMLnrsu &dialog);
void getknrsu(FMKnrsu &dialog);

} // namespace VeltarSu
