#pragma once

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Session;

namespace Forms {
class DateField;
}

namespace Journal {

// "Stampa Prima Nota": the journal of a date range, of every kind or of one.
class STMC : public QWidget {
    Q_OBJECT
public:
    STMC(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;   // "Dalla data:"
    Forms::DateField *Text1 = nullptr;
    QLabel *Label2 = nullptr;   // "Alla data:"
    Forms::DateField *text2 = nullptr;
    QRadioButton *Option1 = nullptr;  // "Tutti"
    QRadioButton *Option9 = nullptr;  // "Mov. generico"
    QRadioButton *Option2 = nullptr;  // "Fattura vendita"
    QRadioButton *Option3 = nullptr;  // "Fattura acquisto"
    QRadioButton *Option4 = nullptr;  // "Nota credito forn."
    QRadioButton *Option5 = nullptr;  // "Nota cred. cliente"
    QRadioButton *Option6 = nullptr;  // "Incasso fattura"
    QRadioButton *Option7 = nullptr;  // "Pagamento fattura"
    QRadioButton *Option8 = nullptr;  // "Corrispettivo"
    QCheckBox *Check2 = nullptr;
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QLabel *Image1 = nullptr;

    void Form_Load();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void command1_Click();
    void Command2_Click();

    // The kind filter of the selected option: an entry kind or "tt".
    QString kindFilter() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &m_session;
    QButtonGroup *m_kinds = nullptr;
    bool m_placed = false;
};

} // namespace Journal
