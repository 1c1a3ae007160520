#pragma once
// The article search "Suche nach Artikel": articles by the start of their short description and
// by main group, subgroup, supplier, department, active and listed state. The hits arrive from
// the server in portions of four while the list draws them.

#include "SearchField.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class VirtualList;
class VirtualRow;

class FMArtsu : public QDialog {
    Q_OBJECT

public:
    explicit FMArtsu(QWidget *parent = nullptr);

    // The seven values that start a new search: text, main group, subgroup, supplier,
    // department, active, listed.
    QStringList searchValues() const;
    VirtualList &list() const { return *ARTSULI; }

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void Form_Unload();
    void SHGRP_Click();
    void SKBEZ_LostFocus();
    void SLNR_KeyUp(int keyCode, int shift);
    void Suchen_Click();
    void BUSuch_Click();
    void ARTSULI_GetData(int row, VirtualRow &cells);
    void ARTSULI_DblClick();

private:
    void createControls();
    void createGroups(QGridLayout &grid);
    void createSupplierRow(QGridLayout &grid);
    void createStates(QGridLayout &grid);
    void connectControls();
    void fetchThrough(int row);

    searchfield::Watches m_watches;
    QLineEdit *SKBEZ;
    QComboBox *SHGRP;
    QComboBox *SUGRP;
    QLineEdit *SLNR;
    QLineEdit *LBEZ;
    QPushButton *Suchen;
    QComboBox *SABTNR;
    QComboBox *SAKTIV;
    QComboBox *SGEL;
    QPushButton *BUSuch;
    VirtualList *ARTSULI;
    bool m_fetching = false;
};
