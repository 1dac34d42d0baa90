#pragma once

#include "documents/documentwindow.h"
#include "journal/revisiondialog.h"
#include "purchases/purchasefields.h"

#include <memory>

class QLineEdit;
class Session;

namespace Purchases {

// "Revisione fattura acquisto", shown modally by the journal revision: while
// it opens, the registered invoice leaves the running totals, the journal, the
// purchase VAT register and the due dates; "&Registra" posts it again under a
// new number and closes, "&Elimina" closes leaving it deleted. The close box
// asks first, since it too would leave the invoice deleted. Due dates of
// which one is already paid all stay as they are: the due-date box is then
// unticked and disabled, and the window says so when it opens.
class MCFA2 : public Documents::DocumentRevisionWindow<Journal::RevisionDialog> {
    Q_OBJECT

public:
    MCFA2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);
    ~MCFA2() override;

    // The purchase documents revised in this window's way.
    enum class Document { Invoice, CreditNote };

    QLineEdit *Text8 = nullptr;  // register
    QLineEdit *TEXT7 = nullptr;  // protocol

protected:
    MCFA2(Session &session, Document document, const QString &registrationNumber,
          QWidget *parent);

    SaveOutcome save(Documents::VatDocument &doc) override;

private:
    const Document m_document;
    std::unique_ptr<PurchaseFields> m_fields;
};

// Registers it in the journal's RevisionRegistry for registrations of kind "fa".
void RegisterPurchaseInvoiceRevision();

// "Revisione nota credito fornitore": the revision window of a supplier credit
// note, shown modally by the journal revision, with the reference of the
// invoice credited. Its register field is Text10 (hidden); Text8 is the
// reference number.
class mcca2 : public MCFA2 {
    Q_OBJECT

public:
    mcca2(Session &session, const QString &registrationNumber, QWidget *parent = nullptr);

    QLineEdit *Text8 = nullptr;   // "N." of "Riferimento partita:"
    QLineEdit *text9 = nullptr;   // "Data:"
    QLineEdit *Text10 = nullptr;  // register, hidden
};

// Registers it in the journal's RevisionRegistry for registrations of kind "ca".
void RegisterSupplierCreditNoteRevision();

} // namespace Purchases
