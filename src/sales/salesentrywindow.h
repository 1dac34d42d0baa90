#pragma once

#include "documents/documentwindow.h"
#include "sales/salesdocument.h"
#include "sales/salesfields.h"

#include <memory>

class QLineEdit;
class Session;

namespace Sales {

// The entry window of a sales invoice or a customer credit note: the
// document typed and posted, then the window cleared for the next one of the
// same date, description and register.
class SalesEntryWindow : public Documents::DocumentEntryWindow {
    Q_OBJECT

public:
    SalesEntryWindow(Session &session, SalesKind kind, QWidget *parent = nullptr);
    ~SalesEntryWindow() override;

    QLineEdit *registerField = nullptr;  // "Registro:"

protected:
    SaveOutcome save(Documents::VatDocument &doc) override;

private:
    SalesKind m_kind;
    std::unique_ptr<SalesFields> m_fields;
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
