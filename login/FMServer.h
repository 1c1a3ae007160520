#pragma once
// The server list window "VELTAR Server": the connection entries the database server keeps for
// the companies, the values of the picked entry, correcting and saving them on the server, and
// making them the user's standard. It also holds the idle timers of the server session.

#include "access/Global.h"
#include "shared/SingleWindow.h"

#include <QDialog>
#include <QTimer>

class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QTableView;

class FMServer : public QDialog, public SingleWindow<FMServer> {
    Q_OBJECT
    friend class SingleWindow<FMServer>;

public:
    // The number of the entry whose values are shown; kNoEntry until one is picked.
    static constexpr int kNoEntry = 255;
    int CurrentId() const { return m_currentId; }

    // Shows company, branch, server, port, namespace and WJ of the record.
    void zeigen(const global::Connection &values);
    // The record with the company, branch, server, port, namespace and WJ this window shows.
    global::Connection werte(global::Connection record = {}) const;

    // Stores the shown values as the user's standard connection record.
    void Sichern();

    QTimer Lock;
    QTimer ArchivLock;

public slots:
    void Form_Load();
    void mRechts_Click(int index);
    void Lock_Timer();
    void ArchivLock_Timer();

private slots:
    void ctList_Click();
    void ctList_MouseDown(Qt::MouseButton button, const QPoint &pos);
    void BUEdit_Click();
    void BUZurueck_Click();

private:
    FMServer();
    QWidget *createList();
    QWidget *createFields();
    QWidget *createButtons();
    void createMenu();
    void createTimers();
    bool eventFilter(QObject *watched, QEvent *event) override;

    void listeLaden();
    bool eintragLaden(const QString &number);
    bool eintragSpeichern();
    void felderFreigeben(bool editing);
    QString selectedRowText() const;

    QLineEdit *const BFIRMA;
    QLineEdit *const BFIL;
    QLineEdit *const BSERVERIP;
    QLineEdit *const BPORT;
    QLineEdit *const BNAMESPACE;
    QLineEdit *const BWJ;
    QStandardItemModel *const m_model;
    QTableView *const ctList;
    QPushButton *const BUEdit;
    QPushButton *const BUZurueck;
    QMenu *HRechts = nullptr;
    int m_currentId = kNoEntry;
};
