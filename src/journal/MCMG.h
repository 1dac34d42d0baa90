#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Session;

namespace Journal {

class GenericEntryForm;

// "Registrazione movimento generico": a journal entry of up to a hundred rows,
// each naming a postable account by its description with a debit or a credit.
class MCMG : public QWidget {
    Q_OBJECT

public:
    explicit MCMG(Session &session, QWidget *parent = nullptr);

    GenericEntryForm *form = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *text2 = nullptr;
    QLineEdit *text3 = nullptr;
    QLineEdit *text4 = nullptr;
    QSpinBox *Spin1 = nullptr;
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *command3 = nullptr;  // "Nuovo &sottoc."
    QPushButton *command4 = nullptr;  // "&Annulla"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void command3_Click();
    void command4_Click();

    Session &m_session;
    bool m_placed = false;
};

} // namespace Journal
