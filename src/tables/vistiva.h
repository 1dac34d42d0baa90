#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class Session;

namespace Tables {

// "Tabella Iva": the 25 rows of the VAT code table as read when it opened.
class vistiva : public QWidget {
    Q_OBJECT

public:
    vistiva(Session &session, QWidget *parent = nullptr);

    // One label per row 0..24 in each list, named after the list, row in "index".
    QList<QLabel *> Label1;  // code
    QList<QLabel *> Label2;  // rate
    QList<QLabel *> Label3;  // "X", visible for a non-deductible row
    QList<QLabel *> Label4;  // description

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_KeyDown(QKeyEvent *event);

    Session &m_session;
};

} // namespace Tables
