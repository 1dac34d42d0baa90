/*
 * Builds the revision windows for a registered purchase invoice (MCFA2) and supplier credit note
 * (mcca2), and registers each as the journal's opener for its entry kind. revisionWindow derives
 * captions, the close question and the credit note's header layout from the document kind. The
 * constructor binds the fields and wires PurchaseFields in revision mode, then opens the
 * registration and shows what was read. save posts the document again, writing due dates only when
 * Check1 is ticked.
 */
#include "purchases/MCFA2.h"

#include "purchases/creditnote.h"

#include "core/records/journalrecords.h"
#include "journal/revisionregistry.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Purchases {

using namespace Documents;

namespace {

// The description takes 30 characters here: a registered one may be longer
// than the entry window's 25.
constexpr int RevisedDescriptionLength = 30;

WindowOptions revisionWindow(MCFA2::Document document)
{
    const bool invoice = document == MCFA2::Document::Invoice;
    WindowOptions options;
    options.objectName = invoice ? QStringLiteral("MCFA2") : QStringLiteral("mcca2");
    options.caption = invoice ? QStringLiteral("Revisione fattura acquisto")
                           : QStringLiteral("Revisione nota credito fornitore");
    // The question joins a kind-specific subject to a shared tail; it is asked when the window is
    // closed without registering.
    options.closeQuestion = (invoice ? QStringLiteral("La fattura è stata tolta")
                                  : QStringLiteral("La nota di credito è stata tolta"))
                         + QStringLiteral(" dalla prima nota: chiudendo senza registrare resterà "
                                          "cancellata. Chiudere ugualmente?");
    options.checkCaption = QStringLiteral("Registra anche nello scadenzario");
    // A credit note's register stays hidden, as in its entry window.
    options.form.registerShown = invoice;
    if (!invoice) {
        ShowCreditNoteReference(options.form);
        options.form.descriptionLength = RevisedDescriptionLength;
        options.form.referenceDateCaption = QStringLiteral("Data:");
    }
    options.form.grid.accountKinds = DocumentKinds::PurchaseInvoice.accountKinds;
    return options;
}

} // namespace

MCFA2::MCFA2(Session &session, const QString &registrationNumber, QWidget *parent)
    : MCFA2(session, Document::Invoice, registrationNumber, parent)
{
}

MCFA2::MCFA2(Session &session, Document document, const QString &registrationNumber,
             QWidget *parent)
    : DocumentRevisionWindow(session, revisionWindow(document), parent), m_document(document)
{
    const bool invoice = document == Document::Invoice;
    Text8 = form->Text8;
    TEXT7 = form->TEXT7;
    // No combo is passed: revisions pick no payment terms, and true puts the handlers in revision
    // mode.
    m_fields = std::make_unique<PurchaseFields>(session, !invoice, true, form);

    const std::optional<LoadedInvoice> loaded =
        invoice ? OpenPurchaseInvoiceRevision(m_session, registrationNumber)
                : OpenSupplierCreditNoteRevision(m_session, registrationNumber);
    // Nothing is shown when the open returns nullopt. dueDatesKept tells showLoaded that the due
    // dates stayed in place.
    if (loaded)
        showLoaded(loaded->document, loaded->dueDatesKept, DueParty::Supplier);
}

MCFA2::~MCFA2() = default;

SaveOutcome MCFA2::save(VatDocument &doc)
{
    // Check1 is the "Registra anche nello scadenzario" box; its state decides whether due dates
    // are written.
    if (m_document == Document::Invoice)
        return SaveRevisedPurchaseInvoice(m_session, doc, Check1->isChecked());
    return SaveRevisedSupplierCreditNote(m_session, doc, Check1->isChecked());
}

void RegisterPurchaseInvoiceRevision()
{
    // The opener is keyed by the invoice entry kind, so a journal registration of that kind opens
    // in ShowRevision<MCFA2>.
    RevisionRegistry::registerOpener(QString(EntryKind::PurchaseInvoiceEntry),
                                     &ShowRevision<MCFA2>);
}

mcca2::mcca2(Session &session, const QString &registrationNumber, QWidget *parent)
    : MCFA2(session, Document::CreditNote, registrationNumber, parent)
{
    // As in mcca, these hide MCFA2's Text8; MCFA2::Text8 and Text10 both hold the register field.
    Text8 = form->referenceNumber;
    text9 = form->referenceDate;
    Text10 = form->Text8;
}

void RegisterSupplierCreditNoteRevision()
{
    // Same registry, keyed by the credit note entry kind, opening mcca2.
    RevisionRegistry::registerOpener(QString(EntryKind::SupplierCreditNoteEntry),
                                     &ShowRevision<mcca2>);
}

} // namespace Purchases
