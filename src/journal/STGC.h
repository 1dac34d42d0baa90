#pragma once

#include "journal/printdates.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Journal {
struct JournalBookState;

// "Stampa giornale di contabilità": the official journal book of a date range,
// numbered on from the last definitive print.
class STGC : public QWidget, public PrintDateRange {
    Q_OBJECT
public:
    STGC(Session &session, QWidget *parent = nullptr);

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
    void command1_Click();
    void Command2_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showProposals(const JournalBookState &state);
};

} // namespace Journal
