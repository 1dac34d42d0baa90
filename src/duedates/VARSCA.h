#pragma once

#include "duedates/duedatelistwindow.h"

class QLineEdit;
class QPushButton;

namespace DueDates {

// "Variazione scadenzario": the amount and due date of one listed open due
// date changed, or the due date deleted.
class VARSCA : public DueDateListWindow {
    Q_OBJECT

public:
    explicit VARSCA(Session &session, QWidget *parent = nullptr);

    QLabel *Label3 = nullptr;           // "Importo:"
    QLineEdit *text2 = nullptr;         // amount to write
    QLabel *Label4 = nullptr;           // "Scadenza:"
    Forms::DateField *text3 = nullptr;  // due date to write
    QPushButton *command1 = nullptr;    // "&Varia"
    QPushButton *Command2 = nullptr;    // "&Elimina"
    QPushButton *command3 = nullptr;    // "&Annulla"

    void Text1_LostFocus();
    void List1_Click();
    void command1_Click();
    void Command2_Click();

private:
    void Form_Load();
    void Text1_GotFocus();
    void text3_LostFocus();
    void ClearDueDateWindow() override;
    void afterOptionChosen() override;
};

} // namespace DueDates
