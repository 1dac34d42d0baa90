#pragma once

#include "sales/salesdocument.h"
#include "sales/salesfields.h"

#include <QWidget>

#include <memory>

class QLineEdit;
class QPushButton;
class Session;

namespace Documents {
class DocumentForm;
class DocumentGrid;
} // namespace Documents

namespace Sales {

// The entry window of a sales invoice or a customer credit note: the
// document typed and posted, then the window cleared for the next one of the
// same date, description and register.
class SalesEntryWindow : public QWidget {
    Q_OBJECT

public:
    SalesEntryWindow(Session &session, SalesKind kind, QWidget *parent = nullptr);
    ~SalesEntryWindow() override;

    Documents::DocumentForm *form = nullptr;
    QLineEdit *Text1 = nullptr;          // "Data reg.:"
    QLineEdit *registerField = nullptr;  // "Registro:"
    QLineEdit *text2 = nullptr;          // "N. doc.:"
    QLineEdit *text3 = nullptr;          // "Data doc.:"
    QLineEdit *text4 = nullptr;          // "Descrizione:"
    QLineEdit *text5 = nullptr;          // "Cliente:"
    QLineEdit *text6 = nullptr;          // "Totale:"
    Documents::DocumentGrid *grid = nullptr;
    QPushButton *command1 = nullptr;  // "&Registra"
    QPushButton *Command2 = nullptr;  // "&Nuovo cliente"
    QPushButton *command3 = nullptr;  // "Nuovo &sottoc."
    QPushButton *command4 = nullptr;  // "&Annulla"

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void command1_Click();
    void Command2_Click();
    void command3_Click();
    void command4_Click();

    Session &m_session;
    SalesKind m_kind;
    std::unique_ptr<SalesFields> m_fields;
    bool m_placed = false;
};

// "Registrazione fattura vendita".
class mcfv : public SalesEntryWindow {
    Q_OBJECT

public:
    explicit mcfv(Session &session, QWidget *parent = nullptr);

    QLineEdit *TEXT7 = nullptr;  // the register
};

// "Registrazione nota credito cliente".
class mccv : public SalesEntryWindow {
    Q_OBJECT

public:
    explicit mccv(Session &session, QWidget *parent = nullptr);

    QLineEdit *text9 = nullptr;  // the register
    QLineEdit *TEXT7 = nullptr;  // the credited invoice's number
    QLineEdit *Text8 = nullptr;  // the credited invoice's date
};

} // namespace Sales
