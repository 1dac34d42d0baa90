#pragma once

#include "duedates/duewindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Forms {
class DateField;
}

namespace DueDates {

struct ManualDueDate;

// "Registrazione scadenzario": one customer or supplier due date entered by
// hand, without a journal entry.
class REGSCA : public DueWindow {
    Q_OBJECT

public:
    explicit REGSCA(Session &session, QWidget *parent = nullptr);

    QRadioButton *Option1 = nullptr;    // "Clienti"
    QRadioButton *Option2 = nullptr;    // "Fornitori"
    QRadioButton *Option3 = nullptr;    // "Rimesse dirette"
    QRadioButton *Option4 = nullptr;    // "Ricevute bancarie"
    QLabel *Label1 = nullptr;           // "Cliente:" / "Fornitore:"
    QLineEdit *Text1 = nullptr;         // the party's name
    QLineEdit *text10 = nullptr;        // the register digit of a customer document
    QLabel *Label2 = nullptr;           // "Numero fatt.:"
    QLineEdit *text2 = nullptr;         // invoice number
    QLabel *Label3 = nullptr;           // "Data fattura:"
    Forms::DateField *text3 = nullptr;  // invoice date
    QLabel *Label4 = nullptr;           // "Importo:"
    QLineEdit *text4 = nullptr;         // amount
    QLabel *Label5 = nullptr;           // "Scadenza:"
    Forms::DateField *text5 = nullptr;  // due date
    QPushButton *command1 = nullptr;    // "&Registra"
    QPushButton *Command2 = nullptr;    // "&Annulla"

    // What the fields hold, as "&Registra" takes it.
    ManualDueDate entry() const;

    void command1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Option1_Click();
    void Option2_Click();
    void Text1_LostFocus();
    bool Text1_KeyPress(const QKeyEvent *event);
    bool text10_KeyPress(const QKeyEvent *event);
    void text10_LostFocus();
    void dateField_GotFocus(Forms::DateField *field);
    void dateField_LostFocus(Forms::DateField *field);
    void text4_LostFocus();
    void Command2_Click();
    void clearEntryFields();
};

} // namespace DueDates
