/*
 * Builds the purchase invoice entry window and, through the protected constructor, its supplier
 * credit note variant mcca. entryWindow turns the document kind into captions, object names and
 * form options for DocumentEntryWindow. The constructor then binds the register and protocol
 * fields, creates a hidden payment-terms combo for invoices only, and hands the form to
 * PurchaseFields, which connects the field handlers. save dispatches on m_document to the invoice
 * or credit note registration. clearForNext empties the payment terms before the base class clears
 * the rest.
 */
#include "purchases/MCFA.h"

#include "purchases/creditnote.h"

#include "core/datafiles.h"
#include "core/records/duerecords.h"
#include "core/session.h"

#include <QComboBox>
#include <QLineEdit>

namespace Purchases {

using namespace Documents;

namespace {

WindowOptions entryWindow(MCFA::Document document)
{
    const bool invoice = document == MCFA::Document::Invoice;
    WindowOptions options;
    options.objectName = invoice ? QStringLiteral("MCFA") : QStringLiteral("mcca");
    options.caption = invoice ? QStringLiteral("Registrazione fattura acquisto")
                           : QStringLiteral("Registrazione nota credito fornitore");
    options.form.grid.accountKinds = DocumentKinds::PurchaseInvoice.accountKinds;
    // For a credit note, ShowCreditNoteReference renames the register field to Text10 and shows
    // the reference number and date of the invoice credited.
    if (!invoice) {
        ShowCreditNoteReference(options.form);
        options.form.totalCaption = QStringLiteral("Totale");
    }
    options.description =
        invoice ? QStringLiteral("Fattura acquisto") : QStringLiteral("Nota credito");
    options.newPartyCaption = invoice ? QStringLiteral("Nuovo &fornitore")
                                   : QStringLiteral("&Nuovo fornitore");
    options.newPartyWindow = QStringLiteral("regforn");
    options.closeButtonFirst = !invoice;
    return options;
}

} // namespace

// Delegates with Document::Invoice, so a plain MCFA is always the invoice window; only mcca asks
// for the credit note.
MCFA::MCFA(Session &session, QWidget *parent) : MCFA(session, Document::Invoice, parent) {}

MCFA::MCFA(Session &session, Document document, QWidget *parent)
    : DocumentEntryWindow(session, entryWindow(document), parent), m_document(document)
{
    const bool invoice = document == Document::Invoice;
    Text8 = form->Text8;
    TEXT7 = form->TEXT7;
    if (invoice) {
        // Combo1 must exist before PurchaseFields is built, since the fields keep the pointer and
        // set the supplier's terms in it; for credit notes it stays nullptr.
        Combo1 = new QComboBox(this);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->hide();
    }
    // The arguments say credit note when not an invoice, and entry rather than revision.
    m_fields = std::make_unique<PurchaseFields>(session, !invoice, false, form, Combo1);
    // Form_Load fills Combo1, so it runs only when the combo exists.
    if (invoice)
        Form_Load();
}

MCFA::~MCFA() = default;

// Every payment condition in description order, none selected.
void MCFA::Form_Load()
{
    Isam::File terms;
    OpenPaymentTermsFile(m_session, terms);
    terms.beforeFirst(PaymentTermsRecord::DescriptionIndex);
    PaymentTermsRecord record;
    while (ReadRecord(terms, PaymentTermsRecord::DescriptionIndex, Isam::GetOperation::Next,
                      QString(), record)
           == Isam::StatusOk)
        Combo1->addItem(record.description);
    ClosePaymentTermsFile(m_session, terms);
    Combo1->setCurrentIndex(-1);
}

SaveOutcome MCFA::save(VatDocument &doc)
{
    if (m_document == Document::Invoice)
        return SavePurchaseInvoice(m_session, doc, Combo1->currentIndex() >= 0);
    return SaveSupplierCreditNote(m_session, doc);
}

void MCFA::clearForNext()
{
    // Combo1 is nullptr in credit note windows.
    if (Combo1)
        Combo1->setCurrentIndex(-1);
    DocumentEntryWindow::clearForNext();
}

mcca::mcca(Session &session, QWidget *parent) : MCFA(session, Document::CreditNote, parent)
{
    // These hide MCFA's members of the same name: through an mcca, Text8 is the reference number,
    // while MCFA::Text8 and Text10 both hold the register field.
    Text8 = form->referenceNumber;
    text9 = form->referenceDate;
    Text10 = form->Text8;
}

} // namespace Purchases
