#pragma once
// The start-up window: the filters of the goods-receipt journal (article number, start date,
// days back, special search), the journal list and the buttons "Suchen", "Drucken" and
// "Schliessen". Loading it logs the user in; closing it ends the program.

#include "JournalQuery.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

template <typename Window>
class SingleWindow;

namespace journal {
class JournalModel;
}

class FMStart : public QWidget {
    Q_OBJECT

public:
    // The one main window, created and loaded (login, start-up lines, filters, placement) on
    // first access; after it was unloaded the next access loads a new one.
    static FMStart &instance();
    // True while a main window is loaded.
    static bool isLoaded();

public slots:
    // The journal query, which "Suchen" arms.
    void Timer1_Timer();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void BUClose_Click();
    void BUSuch_Click();
    void BUDruck_Click();
    void Suchen_Click();
    void TXTAnr_Change();

private:
    friend class SingleWindow<FMStart>;
    FMStart();
    void createFilters();
    void createButtons();
    void createList();
    void setTabOrder();
    void connectHandlers();

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void setQuerying(bool querying);
    journal::Filter filter() const;

    QLineEdit *TXTAnr;
    QPushButton *Suchen;
    QDateEdit *TXTDatum;
    QLabel *Label3;
    QComboBox *litage;
    QComboBox *co_suchtyp;
    QPushButton *BUSuch;
    QPushButton *BUDruck;
    QPushButton *BUClose;
    QTableView *List1;
    QTimer *Timer1;

    journal::JournalModel *m_journal;
    journal::Filter m_shownFilter; // the filter of the journal the list shows
};

namespace journal {

// The journal list's size in twips for a main window of the given outer size in twips; none when
// the window is lower than 1400 or narrower than 500 twips (the list then keeps its size).
std::optional<QSizeF> listSize(const QSizeF &windowTwips);

} // namespace journal
