#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

namespace Ledger {

struct CardPrintOptions;

// "Stampa scheda contabile": prints the ledger card of one account, or of
// every sub-account, customer or supplier, for a date range.
class STSCHED : public QWidget {
    Q_OBJECT

public:
    explicit STSCHED(Session &session, QWidget *parent = nullptr);

    QRadioButton *Option1 = nullptr;  // "Solo un sottoconto"
    QRadioButton *Option2 = nullptr;  // "Tutti i sottoconti"
    QRadioButton *Option3 = nullptr;  // "Tutti i clienti"
    QRadioButton *Option4 = nullptr;  // "Tutti i fornitori"
    QLabel *Label1 = nullptr;         // "Sottoconto"
    QLineEdit *Text1 = nullptr;       // the account's description
    QLabel *Label2 = nullptr;         // "Dalla data:"
    QLineEdit *text2 = nullptr;
    QLabel *Label3 = nullptr;         // "Alla data:"
    QLineEdit *text3 = nullptr;
    QCheckBox *Check3 = nullptr;      // "Solo se movimentati"
    QCheckBox *Check1 = nullptr;      // "Solo se con saldo finale diverso da zero"
    QCheckBox *Check2 = nullptr;      // "Anteprima di stampa"
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    void Option1_Click();
    void OtherOption_Click();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void text3_GotFocus();
    void text3_LostFocus();
    void command1_Click();
    void Command2_Click();

    // The print's options as the controls stand.
    CardPrintOptions options() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void setAccountFieldUsable(bool usable);

    Session &m_session;
    bool m_placed = false;
};

} // namespace Ledger
