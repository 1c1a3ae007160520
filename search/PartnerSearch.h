#pragma once
// The dialog that the supplier search (FMLnrsu) and the customer search (FMKnrsu) share: a search
// text, a filter list filled from the server, for customers a postcode field, the search button
// and a virtual list of at most 500 partners, of which the user picks one with a double-click.
// What differs between the two is described by a PartnerKind.

#include "SearchField.h"
#include "VeltarSu.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class VirtualList;
class VirtualRow;

// One control of a partner search: its name, what it is, its caption and its place in twips; a
// label names the control it captions. The kind's controls are listed in the order of their tab
// index.
struct PartnerControl {
    enum Role { Label, SearchText, Filter, Postcode, SearchButton, List };
    QString name;
    Role role;
    QString caption;
    QRect place;
    QString captioned = {};
};

struct PartnerKind {
    QString window;              // the window's name: its placement key and the name it logs under
    QString caption;
    QString column1;             // header of the number column
    int insideHeight;            // twips; the inside is 7650 twips wide
    QList<PartnerControl> controls;
    QString filterClass;         // the class query that fills the filter list
    QString filterQuery;
    QStringList filterArguments; // after the company
    bool emptyFilterItemFirst;   // the empty item is added before the server is asked
    bool filterFailureLogged;    // a failing filter list writes "Ende mit Fehler"
    QString filterFailure;       // operation text of the error report
    QString refusal;             // log phase when the search text is empty
    bool keyUpLogged;            // every key released in the search field is logged
    bool lostFocusStartEnde;     // leaving the search field logs "Start" and "Ende", not "Start/Ende"
};

class PartnerSearch : public QDialog {
    Q_OBJECT

public:
    // The texts the searches send to the server.
    QString searchText() const;
    QString filterText() const;
    QString postcodeText() const;
    VirtualList &list() const { return *m_list; }

protected:
    PartnerSearch(const PartnerKind &kind, QVector<VeltarSu::SuchZeile> &rows, QString &choice,
                  QWidget *parent = nullptr);
    // Runs the query of this search (getlnrsu, getknrsu).
    virtual void search() = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private slots:
    void Form_Load();
    void Form_Paint();
    void Form_Unload();
    void BUSuch_Click();
    void SKBEZ_KeyUp(int keyCode, int shift);
    void SKBEZ_LostFocus();
    void List_GetData(int row, VirtualRow &cells);
    void List_DblClick();

private:
    void createControls();
    void fitCaptions();
    QWidget *createControl(const PartnerControl &control);
    void setColumns();
    void fillFilter();
    void log(const QString &handler, const QString &phase, const QString &detail = {}) const;

    const PartnerKind &m_kind;
    QVector<VeltarSu::SuchZeile> &m_rows;
    QString &m_choice;
    searchfield::Watches m_watches;
    QLineEdit *m_searchText = nullptr;
    QComboBox *m_filter = nullptr;
    QLineEdit *m_postcode = nullptr;
    QPushButton *m_searchButton = nullptr;
    VirtualList *m_list = nullptr;
    QString m_listName;
};
