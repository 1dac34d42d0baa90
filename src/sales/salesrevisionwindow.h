#pragma once

#include "documents/documentwindow.h"
#include "journal/revisiondialog.h"
#include "sales/salesdocument.h"
#include "sales/salesfields.h"

#include <memory>

class QLineEdit;
class Session;

namespace Sales {

// The revision of a registered sales invoice or customer credit note, shown
// modally by the journal revision: while it opens, the document leaves the
// running totals, the journal, the sales VAT register and the due dates;
// "&Registra" posts it again under a new number and closes, "&Elimina" closes
// leaving it deleted. The close box asks first, since it too would leave the
// document deleted. Due dates of which one is already collected all stay as
// they are: the due-date box is then unticked and disabled, and the window
// says so when it opens.
class SalesRevisionWindow : public Documents::DocumentRevisionWindow<Journal::RevisionDialog> {
    Q_OBJECT

public:
    SalesRevisionWindow(Session &session, SalesKind kind, const QString &registrationNumber,
                        QWidget *parent = nullptr);
    ~SalesRevisionWindow() override;

    QLineEdit *registerField = nullptr;

protected:
    SaveOutcome save(Documents::VatDocument &doc) override;

private:
    SalesKind m_kind;
    std::unique_ptr<SalesFields> m_fields;
};

// "Revisione fattura vendita".
class mcfv2 : public SalesRevisionWindow {
    Q_OBJECT

public:
    mcfv2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *TEXT7 = nullptr;  // the register
};

// "Revisione nota credito cliente".
class mccv2 : public SalesRevisionWindow {
    Q_OBJECT

public:
    mccv2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *text9 = nullptr;  // the register
    QLineEdit *TEXT7 = nullptr;  // the credited invoice's number
    QLineEdit *Text8 = nullptr;  // the credited invoice's date
};

// Registers the revisions of kinds "fv" and "cv" in the journal's RevisionRegistry.
void RegisterSalesRevisions();

} // namespace Sales
