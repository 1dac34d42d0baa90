#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class Session;

namespace Journal {

// "Prima Nota": the journal lines of a date range, read only, optionally of one
// entry kind, a blank row before each registration.
class VMC : public QWidget {
    Q_OBJECT

public:
    explicit VMC(Session &session, QWidget *parent = nullptr);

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
    QTreeWidget *XPLV1 = nullptr;      // the journal list
    QLabel *Image1 = nullptr;

    // Rebuilds the list from the two dates and the chosen kind.
    void FillJournalList();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();
    void SetUpJournalColumns();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();

    Session &m_session;
    QButtonGroup *m_kinds = nullptr;
    bool m_placed = false;
};

} // namespace Journal
