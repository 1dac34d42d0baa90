#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class Session;

namespace Archives {

// "Cancellazione archivi": deletes a working year of another company and, with
// its last year, the company itself.
class cancella : public QDialog {
    Q_OBJECT

public:
    cancella(Session &session, QWidget *parent = nullptr);

    QComboBox *Combo1 = nullptr;      // "Azienda"
    QComboBox *Combo2 = nullptr;      // "Anno di lavoro"
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

private:
    void Form_Load();
    void Combo1_Click();
    void ListCompanyYears(short position);
    void DeleteCompanyYear();
    void Command2_Click();

    Session &m_session;
    QStringList m_companies;
};

} // namespace Archives
