#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

namespace Forms {
class DateField;
}

namespace BalanceSheet {

struct PrintOptions;

// "Stampa Bilancio": the balance sheet of the working year, from the chart's
// balances or from the journal lines of a period, to the printer or the preview.
// The window writes nothing and stays open, as it was, after a run.
class BIL : public QWidget {
    Q_OBJECT
public:
    explicit BIL(Session &session, QWidget *parent = nullptr);

    QRadioButton *Option1 = nullptr;   // "Dal piano dei conti"
    QRadioButton *Option2 = nullptr;   // "Dai movimenti contabili "
    QLabel *Label2 = nullptr;          // "dalla data:"
    Forms::DateField *Text1 = nullptr;
    QLabel *Label1 = nullptr;          // "alla data:"
    Forms::DateField *text2 = nullptr;
    QLabel *Label3 = nullptr;          // "Data di stampa:"
    Forms::DateField *text3 = nullptr;
    QCheckBox *Check3 = nullptr;       // "Intestazione azienda completa"
    QCheckBox *Check4 = nullptr;       // "Numerazione fogli dal n.:"
    QLineEdit *text10 = nullptr;
    QCheckBox *Check5 = nullptr;       // "Stampa: <year>/numero"
    QCheckBox *Check2 = nullptr;       // "Anteprima di stampa"
    QPushButton *command1 = nullptr;   // "OK"
    QPushButton *Command2 = nullptr;   // "&Annulla"

    void Form_Load();
    void Check3_Click();
    void Check4_Click();
    void command1_Click();
    void Command2_Click();

    // The options a run takes from the fields.
    PrintOptions options() const;

private:
    Session &m_session;
};

} // namespace BalanceSheet
