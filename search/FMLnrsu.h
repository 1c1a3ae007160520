#pragma once
// The supplier search "Suche nach Lieferant": suppliers by short name, optionally of one
// collective account.

#include "PartnerSearch.h"

class FMLnrsu : public PartnerSearch {
    Q_OBJECT

public:
    explicit FMLnrsu(QWidget *parent = nullptr);

protected:
    void search() override;
};
