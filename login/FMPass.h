#pragma once
// The login window "VELTAR Benutzeranmeldung": the password, the personnel code (kept for older
// programs), the work-place location, and the way to the server list.

#include "shared/SingleWindow.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class FMPass : public QDialog, public SingleWindow<FMPass> {
    Q_OBJECT
    friend class SingleWindow<FMPass>;

public:
    // True while no standard server entry is stored; every activation then asks for one.
    bool KeinDefaultEintrag = false;

    // Whether the work-place locations could be fetched; fetches them again when they could not.
    bool standorteBereit();

    // The login window's exit action: the program ends. Needs no loaded window.
    static void Abbruch();

    // The personnel code and the password the window shows; the password as typed.
    void personalCodeZeigen(const QString &code);
    void passwortZeigen(const QString &passwort);
    QString passwort() const;
    // Selects the refused password and puts the cursor into it.
    void passwortMarkieren();

private slots:
    void Form_Load();
    void Form_Activate();
    void co_standort_Click(int index);
    void BUSpeich_Click();
    void BUAusst_Click();
    void cmdServer_Click();
    void Form_QueryUnload(int unloadMode);

private:
    // Where a closing request comes from: the window's close box or system menu, or the program.
    enum UnloadMode { vbFormControlMenu = 0, vbFormCode = 1 };

    FMPass();
    QWidget *createFields();
    QWidget *createButtons();
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

    bool standorteLaden();
    void standorteZeigen(const QString &liste);
    void neuAnmelden(QWidget &main);
    void Form_Unload();

    QLineEdit *const BUSER;
    QLineEdit *const BPASSWORT;
    QComboBox *const co_standort;
    QPushButton *const BUSpeich;
    QPushButton *const BUAusst;
    QPushButton *const cmdServer;
    bool m_standorteGeladen = false;
    bool m_activating = false;
    bool m_programLeft = false; // the user went from this window to another program
    bool m_closing = false;
};
