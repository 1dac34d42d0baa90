#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class Session;

namespace Journal {

class GenericEntryForm;

// "Revisione movimento generico": while it opens, the registration leaves the
// running totals and the journal; "&Registra" posts it again under a new
// number, "&Elimina" leaves it deleted.
class MCMG2 : public QDialog {
    Q_OBJECT

public:
    MCMG2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    GenericEntryForm *form = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *text2 = nullptr;
    QLineEdit *text3 = nullptr;
    QLineEdit *text4 = nullptr;
    QSpinBox *Spin1 = nullptr;
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Elimina"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load(const QString &registrationNumber);
    void command1_Click();
    void Command2_Click();

    Session &m_session;
    bool m_placed = false;
    bool m_leaving = false;
};

// The revision window of a generic entry, shown modally; what the journal
// revision dispatch runs for a registration of kind "mg".
void ShowGenericEntryRevision(Session &session, const QString &registrationNumber,
                              QWidget *parent);

} // namespace Journal
