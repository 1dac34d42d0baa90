#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// "Variazione Piano dei Conti": the description and opening balance of an entry.
class VARPC : public QWidget {
    Q_OBJECT

public:
    explicit VARPC(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;         // "Mastro/Conto/Sottoconto"
    QLineEdit *TEXT7 = nullptr;       // the entry to change
    QLabel *Label2 = nullptr;         // "Descrizione:"
    QLineEdit *Text1 = nullptr;       // its description
    QLabel *Label3 = nullptr;         // "Saldo iniziale:"
    QLineEdit *Text2 = nullptr;       // its opening balance
    QPushButton *Command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    // The code of the entry loaded by the last successful lookup; "" for none.
    QString loadedCode() const { return m_loadedCode; }

    // The load action of the account field.
    void TEXT7_LostFocus();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void TEXT7_GotFocus();
    void Command1_Click();
    void Command2_Click();
    void forgetLoadedEntry();

    Session &m_session;
    QString m_loadedCode;
    QString m_loadedDescription;
};
