#pragma once

#include "forms/entryformguard.h"
#include "yearend/closingentries.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;

namespace YearEnd {

// The window of a year-end posting step: the registration date, the document
// number and the transitory account, then "OK" posts the step's registration.
// CHE, CHP and BAP are this window for their step.
class YearEndEntryWindow : public QDialog {
    Q_OBJECT

public:
    YearEndEntryWindow(Session &session, YearEndStep step, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;         // "Data registrazione:"
    QLabel *Label2 = nullptr;         // "Conto transitorio"
    QLabel *Label3 = nullptr;         // "N. doc.:"
    QLineEdit *Text1 = nullptr;       // registration date
    QLineEdit *text3 = nullptr;       // document number
    QLineEdit *text2 = nullptr;       // transitory account
    QPushButton *command1 = nullptr;  // "OK"
    QPushButton *Command2 = nullptr;  // "&Annulla"

    YearEndStep step() const { return m_step; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();
    void Text1_GotFocus();
    bool Text1_LostFocus();
    bool text3_KeyPress(const QKeyEvent *event);
    bool text2_LostFocus();

    Session &m_session;
    YearEndStep m_step;
    // A message box shown meanwhile may have left the window inactive: a
    // refused field takes the focus back with the window brought forward.
    Forms::EntryFormGuard m_guard{this};
};

class CHE : public YearEndEntryWindow {
    Q_OBJECT
public:
    CHE(Session &session, QWidget *parent = nullptr)
        : YearEndEntryWindow(session, YearEndStep::EconomicClosing, parent)
    {
    }
};

class CHP : public YearEndEntryWindow {
    Q_OBJECT
public:
    CHP(Session &session, QWidget *parent = nullptr)
        : YearEndEntryWindow(session, YearEndStep::PatrimonialClosing, parent)
    {
    }
};

class BAP : public YearEndEntryWindow {
    Q_OBJECT
public:
    BAP(Session &session, QWidget *parent = nullptr)
        : YearEndEntryWindow(session, YearEndStep::OpeningEntries, parent)
    {
    }
};

} // namespace YearEnd
