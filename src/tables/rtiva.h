#pragma once

#include "core/records/companyrecords.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Session;

namespace Tables {

class NumberField;

// "Registrazione tabella Iva": the 25 rows of the VAT code table, edited as a
// whole and saved only when no code is typed twice.
class rtiva : public QDialog {
    Q_OBJECT

public:
    rtiva(Session &session, QWidget *parent = nullptr);

    // One control per row 0..24 in each list; every control of a list carries
    // the list's name and its row in the property "index".
    QList<QLineEdit *> Text1;     // code
    QList<NumberField *> text2;   // rate
    QList<QCheckBox *> Check1;    // non-deductible
    QList<QLineEdit *> text4;     // description
    QPushButton *command1 = nullptr;
    QPushButton *Command2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();
    void Text1_GotFocus(int index);
    // Row `row` as its controls hold it.
    VatCodeRecord typedRow(int row) const;

    Session &m_session;
    QList<VatCodeRecord> m_stored; // the rows as read
    QList<VatCodeRecord> m_shown;  // the rows as the controls first held them
};

} // namespace Tables
