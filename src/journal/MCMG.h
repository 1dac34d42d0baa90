#pragma once

#include "journal/genericentrywindow.h"

#include <QWidget>

class QPushButton;

namespace Journal {

// "Registrazione movimento generico": a journal entry of up to a hundred rows,
// each naming a postable account by its description with a debit or a credit.
class MCMG : public QWidget, public GenericEntryWindow {
    Q_OBJECT

public:
    explicit MCMG(Session &session, QWidget *parent = nullptr);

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

    bool m_placed = false;
};

} // namespace Journal
