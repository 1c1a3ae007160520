#pragma once
// The customer search "Suche nach Kunden": customers by short name, optionally of one customer
// group and postcode.

#include "PartnerSearch.h"

class FMKnrsu : public PartnerSearch {
    Q_OBJECT

public:
    explicit FMKnrsu(QWidget *parent = nullptr);

protected:
    void search() override;
};
