/*
 * Builds the two sales revision windows on the shared DocumentRevisionWindow base. revisionWindow
 * turns the kind into window options, the constructor attaches the sales header handlers to the
 * form and loads the registration, and save hands the edited document on together with the
 * due-date box's tick. mcfv2 and mccv2 only fix the kind and expose form fields under their own
 * names. RegisterSalesRevisions ties them to the journal revision's entry kinds.
 */
#include "sales/salesrevisionwindow.h"

#include "core/records/journalrecords.h"
#include "journal/revisionregistry.h"

#include <QCheckBox>
#include <QLineEdit>

namespace Sales {

using namespace Documents;

namespace {

// Every option depends only on whether the kind is Invoice; any other kind gets the credit-note
// object name and caption.
WindowOptions revisionWindow(SalesKind kind)
{
    const bool invoice = kind == SalesKind::Invoice;
    WindowOptions options;
    options.objectName = invoice ? QStringLiteral("mcfv2") : QStringLiteral("mccv2");
    options.caption = invoice ? QStringLiteral("Revisione fattura vendita")
                           : QStringLiteral("Revisione nota credito cliente");
    options.closeQuestion =
        QStringLiteral("Il documento è stato tolto dalla prima nota: chiudendo "
                       "senza registrare resterà cancellato. Chiudere ugualmente?");
    options.checkCaption = QStringLiteral("Registra anche nello scadenzario");
    options.form = SalesFormOptions(kind);
    return options;
}

} // namespace

SalesRevisionWindow::SalesRevisionWindow(Session &session, SalesKind kind,
                                         const QString &registrationNumber, QWidget *parent)
    : DocumentRevisionWindow(session, revisionWindow(kind), parent), m_kind(kind)
{
    // Set before the subclasses' member initialisers run, since mcfv2 and mccv2 copy this pointer
    // into their own members.
    registerField = form->Text8;
    // Built with revision true, after the base has created the form, so the header handlers are in
    // place before showLoaded fills the fields.
    m_fields = std::make_unique<SalesFields>(session, kind, true, form);
    const std::optional<LoadedSalesDocument> loaded =
        OpenSalesDocumentRevision(m_session, m_kind, registrationNumber);
    // When the registration cannot be opened, nothing is loaded into the form.
    if (loaded)
        showLoaded(loaded->document, loaded->dueDatesKept, DueParty::Customer);
}

SalesRevisionWindow::~SalesRevisionWindow() = default;

SaveOutcome SalesRevisionWindow::save(VatDocument &doc)
{
    // Check1 is the box captioned by checkCaption; its tick is passed through unchanged.
    return SaveRevisedSalesDocument(m_session, m_kind, doc, Check1->isChecked());
}

mcfv2::mcfv2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SalesRevisionWindow(session, SalesKind::Invoice, registrationNumber, parent),
      TEXT7(registerField)
{
}

// The credit note exposes three form fields, among them the credited invoice's number and date
// from the form's reference fields.
mccv2::mccv2(Session &session, const QString &registrationNumber, QWidget *parent)
    : SalesRevisionWindow(session, SalesKind::CreditNote, registrationNumber, parent),
      text9(registerField),
      TEXT7(form->referenceNumber),
      Text8(form->referenceDate)
{
}

void RegisterSalesRevisions()
{
    // Each opener is keyed by the entry-kind text, so a journal line of that kind opens the
    // matching window.
    RevisionRegistry::registerOpener(QString(EntryKind::SalesInvoiceEntry),
                                     &ShowRevision<mcfv2>);
    RevisionRegistry::registerOpener(QString(EntryKind::CustomerCreditNoteEntry),
                                     &ShowRevision<mccv2>);
}

} // namespace Sales
