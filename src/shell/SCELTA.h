#pragma once

#include "core/records/companyrecords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class Session;

namespace Shell {

class MDIForm1;

// "Scelte iniziali": the company and working year to work on. Accepted once a
// choice has opened its files; rejected when the user closes it.
class SCELTA : public QDialog {
    Q_OBJECT

public:
    // `mainWindow` receives the chosen year and company name; may be null.
    SCELTA(Session &session, MDIForm1 *mainWindow, QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;  // company
    QLabel *Label2 = nullptr;
    QComboBox *Combo2 = nullptr;  // working year
    QPushButton *command1 = nullptr;

    // The chosen company's registry record, valid once accepted.
    const CompanyRecord &company() const { return m_company; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Combo1_Click();
    void Combo1_LostFocus();
    void Combo2_Click();
    void Combo2_LostFocus();
    void command1_Click();
    void buildYearList(bool fromClick);
    void rereadCompany(qint16 position);

    Session &m_session;
    MDIForm1 *m_mainWindow;
    CompanyRecord m_company;
};

} // namespace Shell
