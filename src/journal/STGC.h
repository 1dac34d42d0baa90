#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

namespace Forms {
class DateField;
}

namespace Journal {
struct JournalBookState;

// "Stampa giornale di contabilità": the official journal book of a date range,
// numbered on from the last definitive print.
class STGC : public QWidget {
    Q_OBJECT
public:
    STGC(Session &session, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;   // "Dalla data:"
    Forms::DateField *Text1 = nullptr;
    QLabel *Label2 = nullptr;   // "Alla data:"
    Forms::DateField *text2 = nullptr;
    QLabel *Label3 = nullptr;   // "Numero progr.:"
    QLineEdit *text3 = nullptr;
    QLabel *Label5 = nullptr;   // "Data ultima stampa:"
    QLabel *Label4 = nullptr;
    QCheckBox *Check3 = nullptr;
    QCheckBox *Check4 = nullptr;
    QLineEdit *text10 = nullptr;
    QCheckBox *Check5 = nullptr;
    QCheckBox *Check2 = nullptr;
    QCheckBox *Check1 = nullptr;
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

    void Form_Load();
    void Check3_Click();
    void Check4_Click();
    void Text1_GotFocus();
    void Text1_LostFocus();
    void text2_GotFocus();
    void text2_LostFocus();
    void command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProposals(const JournalBookState &state);

    Session &m_session;
    bool m_placed = false;
};

} // namespace Journal
