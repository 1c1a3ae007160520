/*
 * Sets up the supplier search on the shared PartnerSearch dialog, differing from the customer
 * search in its controls, its collective-account filter, its logging and its store, the module's
 * supplier rows and choice.
 */
#include "FMLnrsu.h"

#include "access/ServerInterface.h"

namespace {

const PartnerKind &supplierSearch()
{
    // Static, as the dialog keeps a reference to it. There is no postcode control, so postcodeText
    // stays empty; the filter query gets the company, "L" and two empty texts, and its list is
    // refilled only inside the guarded access.
    static const PartnerKind kind{
        QStringLiteral("FMLnrsu"),
        QStringLiteral("Suche nach Lieferant"),
        QStringLiteral("Lieferant.Nr."),
        5745,
        {
            {QStringLiteral("BUSuch"), PartnerControl::SearchButton, QStringLiteral("Suchen"), {6480, 120, 1095, 375}},
            {QStringLiteral("Label1"), PartnerControl::Label, QStringLiteral("Kurzbezeichnung:"), {120, 120, 1335, 255}},
            {QStringLiteral("LNRSULI"), PartnerControl::List, QString(), {120, 600, 7455, 5055}},
            {QStringLiteral("SKBEZ"), PartnerControl::SearchText, QString(), {1560, 120, 2175, 300}},
            {QStringLiteral("SSKTOK"), PartnerControl::Filter, QString(), {4680, 120, 1695, 315}},
            {QStringLiteral("Label2"), PartnerControl::Label, QStringLiteral("SAKonto:"), {3840, 120, 1335, 255}},
        },
        VT::KontoSammelKontoKreis::Class,
        VT::KontoSammelKontoKreis::SaKontoBez,
        {QStringLiteral("L"), QString(), QString()},
        false,
        true,
        QStringLiteral("FMLnrsu.Form_Load Lieferantensuche: Lieferantenarten"),
        QStringLiteral("Ende Abbruch Suchbegriff zu kurz"),
        false,
        false,
    };
    return kind;
}

} // namespace

FMLnrsu::FMLnrsu(QWidget *parent)
    : PartnerSearch(supplierSearch(), VeltarSu::module().LnrsuZeilen, VeltarSu::module().LnrsuWahl, parent)
{
}

void FMLnrsu::search()
{
    VeltarSu::getlnrsu(*this);
}
