#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Session;

namespace Journal {

// "Revisione prima nota": the journal lines of a date range as text rows; "&Varia"
// opens the revision of the chosen row's registration, or offers to cancel
// one that has no revision window.
class AMC : public QDialog {
    Q_OBJECT

public:
    explicit AMC(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;          // "Dalla data:"
    QLineEdit *Text1 = nullptr;        // from date
    QLabel *Label2 = nullptr;          // "Alla data:"
    QLineEdit *text2 = nullptr;        // to date
    QRadioButton *Option1 = nullptr;   // "Tutti"
    QRadioButton *Option2 = nullptr;   // "Fattura vendita"
    QRadioButton *Option3 = nullptr;   // "Fattura acquisto"
    QRadioButton *Option4 = nullptr;   // "Nota credito forn."
    QRadioButton *Option5 = nullptr;   // "Nota cred. cliente"
    QRadioButton *Option6 = nullptr;   // "Incasso fattura"
    QRadioButton *Option7 = nullptr;   // "Pagamento fattura"
    QRadioButton *Option8 = nullptr;   // "Corrispettivo"
    QRadioButton *Option9 = nullptr;   // "Mov. generico"
    QLabel *Label3 = nullptr;          // the column header
    QListWidget *List1 = nullptr;      // the revision list
    QPushButton *Command2 = nullptr;   // "&Varia"
    QPushButton *command1 = nullptr;   // "&Annulla"
    QLabel *Image1 = nullptr;

    void FillRevisionList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void Command2_Click();
    void command1_Click();

    Session &m_session;
    QButtonGroup *m_kinds = nullptr;
    bool m_placed = false;
};

} // namespace Journal
