/*
 * Sets up the customer search on the shared PartnerSearch dialog: a fixed description of its
 * controls, filter query and logging, with the module's customer rows and choice as the dialog's
 * store and getknrsu as its query.
 */
#include "FMKnrsu.h"

#include "access/ServerInterface.h"

namespace {

const PartnerKind &customerSearch()
{
    // Kept as a static because the dialog holds it by reference for its whole life. The filter
    // query gets the company, an empty text and "J"; the empty filter item is there before the
    // server is asked, and every key release in the search field is logged.
    static const PartnerKind kind{
        QStringLiteral("FMKnrsu"),
        QStringLiteral("Suche nach Kunden"),
        QStringLiteral("KundenNr."),
        5700,
        {
            {QStringLiteral("BUSuch"), PartnerControl::SearchButton, QStringLiteral("Suchen"), {6480, 120, 1095, 375}},
            {QStringLiteral("SKBEZ"), PartnerControl::SearchText, QString(), {840, 120, 1935, 300}},
            {QStringLiteral("PLZ"), PartnerControl::Postcode, QString(), {3240, 120, 495, 285}},
            {QStringLiteral("SKGRP"), PartnerControl::Filter, QString(), {4680, 120, 1695, 315}},
            {QStringLiteral("KNRSULI"), PartnerControl::List, QString(), {120, 600, 7455, 5055}},
            {QStringLiteral("Label1"), PartnerControl::Label, QStringLiteral("Kurzbez.:"), {120, 120, 735, 255}},
            {QStringLiteral("Label2"), PartnerControl::Label, QStringLiteral("K Gruppe:"), {3840, 120, 735, 255}},
            {QStringLiteral("Label3"), PartnerControl::Label, QStringLiteral("PLZ:"), {2880, 120, 375, 255}},
        },
        VT::ParKundenGruppen::Class,
        VT::ParKundenGruppen::Gruppen,
        {QString(), QStringLiteral("J")},
        true,
        false,
        QStringLiteral("FMKnrsu.Form_Load Kundengruppen für Kundensuche"),
        QStringLiteral("Ende Abbruch Suchbegriff zu Kurz"),
        true,
        true,
    };
    return kind;
}

} // namespace

FMKnrsu::FMKnrsu(QWidget *parent)
    : PartnerSearch(customerSearch(), VeltarSu::module().KnrsuZeilen, VeltarSu::module().KnrsuWahl, parent)
{
}

void FMKnrsu::search()
{
    VeltarSu::getknrsu(*this);
}
