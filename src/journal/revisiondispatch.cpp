/*
 * Routes a journal row chosen for revision to what may be done with its registration.
 * OpenRevisionForm takes the registration number from the row and reads its first journal line. It
 * refuses registrations made through document issue and those the printed book already holds.
 * Otherwise it opens a revision window, cancels a deferred-VAT collection or a year-end
 * registration, or answers OtherKind. A window comes from RevisionRegistry by entry kind and opens
 * only while a RevisionHold is held; RegisterGenericEntryRevision adds the generic entry's window
 * to that registry.
 */
#include "journal/revisiondispatch.h"

#include "core/bookchecks.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/postinglock.h"
#include "core/records/journalrecords.h"
#include "core/session.h"
#include "journal/MCMG2.h"
#include "journal/journalscan.h"
#include "journal/revisionregistry.h"
#include "journal/yearendcancel.h"
#include "platform/ui/dialogs.h"

#include <optional>

namespace Journal {
namespace {

// The registration's first line on the registration-number index.
std::optional<JournalLineRecord> firstLineOf(Session &session, const QString &registrationNumber)
{
    // The journal is opened and closed around this one read, and the read status stays in
    // session.lastIsamStatus.
    Isam::File journal;
    OpenJournalFile(session, journal);
    JournalLineRecord line;
    session.lastIsamStatus = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                        Isam::GetOperation::Equal, registrationNumber, line);
    // The number is compared again after the Equal read, so a read that lands on another
    // registration counts as not found.
    const bool found = session.lastIsamStatus == Isam::StatusOk
        && line.registrationNumber == registrationNumber;
    CloseJournalFile(session, journal);
    if (!found)
        return std::nullopt;
    return line;
}

QString kindName(const QString &kind)
{
    if (kind == EntryKind::GenericEntry)
        return QStringLiteral("movimento generico");
    if (kind == EntryKind::PurchaseInvoiceEntry)
        return QStringLiteral("fattura acquisto");
    if (kind == EntryKind::SupplierCreditNoteEntry)
        return QStringLiteral("nota credito fornitore");
    if (kind == EntryKind::SalesInvoiceEntry)
        return QStringLiteral("fattura vendita");
    if (kind == EntryKind::CustomerCreditNoteEntry)
        return QStringLiteral("nota credito cliente");
    if (kind == EntryKind::InvoiceCollectionEntry)
        return QStringLiteral("incasso fattura");
    if (kind == EntryKind::InvoicePaymentEntry)
        return QStringLiteral("pagamento fattura");
    // Any kind not listed above, daily receipts included, is named "corrispettivo".
    return QStringLiteral("corrispettivo");
}

bool hasRevisionWindow(const QString &kind, qint16 origin)
{
    using namespace EntryKind;
    // Sales invoices and invoice collections have a window only when of ordinary origin. Other
    // origins fall through to the cancellation branches or to OtherKind.
    if (kind == SalesInvoiceEntry || kind == InvoiceCollectionEntry)
        return origin == EntryOrigin::OrdinaryOrigin;
    return kind == GenericEntry || kind == PurchaseInvoiceEntry || kind == SupplierCreditNoteEntry
        || kind == CustomerCreditNoteEntry || kind == InvoicePaymentEntry
        || kind == DailyReceiptsEntry;
}

RevisionOutcome showRevisionWindow(Session &session, const JournalLineRecord &line,
                                   QWidget *parent)
{
    // A kind with no registered opener gets an information message instead of a window.
    const RevisionRegistry::Opener open = RevisionRegistry::opener(line.entryKind);
    if (!open) {
        Ui::dialogs().message(QStringLiteral("La revisione delle registrazioni di tipo \"%1\" "
                                             "non è ancora disponibile.")
                                  .arg(kindName(line.entryKind)),
                              QStringLiteral("Attenzione"), Ui::Icon::Information);
        return RevisionOutcome::NotAvailable;
    }
    // From the moment the window takes the registration out until it closes,
    // no official book is printed for good.
    const RevisionHold hold(session);
    // The folder refusal is checked before whether the counter could be held.
    if (const CheckResult refused =
            hold.folderRefusal(QStringLiteral("la revisione non è stata aperta"))) {
        ShowRefusal(*refused);
        return RevisionOutcome::NotAvailable;
    }
    if (!hold.isHeld()) {
        Ui::dialogs().message(QStringLiteral("Non è stato possibile riservare il contatore della "
                                             "stampa del giornale: la revisione non è stata "
                                             "aperta."),
                              QStringLiteral("ATTENZIONE"), Ui::Icon::Exclamation);
        return RevisionOutcome::NotAvailable;
    }
    // With the folder held no restore replaces the files until the window
    // closes; what it loads comes from those now on disk.
    FollowKeptFiles(session);
    open(session, line.registrationNumber, parent);
    return RevisionOutcome::RevisionShown;
}

} // namespace

RevisionOutcome OpenRevisionForm(Session &session, const QString &chosenRow, QWidget *parent)
{
    const QString registrationNumber = RegistrationNumberOfRow(chosenRow);
    // An empty number means no row was chosen.
    if (registrationNumber.isEmpty()) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("Non è stato scelto un articolo"),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
        return RevisionOutcome::NothingChosen;
    }
    const std::optional<JournalLineRecord> line = firstLineOf(session, registrationNumber);
    // Not found returns without a message of its own.
    if (!line)
        return RevisionOutcome::NotFound;
    // Registrations made through document issue are refused before their kind is considered.
    if (line->origin == EntryOrigin::DocumentIssueOrigin) {
        Ui::dialogs().beep();
        Ui::dialogs().message(
            QStringLiteral("La registrazione è stata effettuata con l'emissione documenti"),
            QStringLiteral("Attenzione"), Ui::Icon::Exclamation);
        return RevisionOutcome::DocumentIssue;
    }

    const QString &kind = line->entryKind;
    // A registration the official book holds stays as printed, whatever its kind.
    const JournalChange change =
        hasRevisionWindow(kind, line->origin) ? JournalChange::Revise : JournalChange::Cancel;
    if (const CheckResult printed =
            JournalPrintedRefusal(session, DateFromYmd(line->registrationDate), change)) {
        ShowRefusal(*printed);
        return RevisionOutcome::PrintedForGood;
    }
    if (hasRevisionWindow(kind, line->origin))
        return showRevisionWindow(session, *line, parent);
    // Deferred-VAT sales invoices get neither a window nor a cancellation here.
    if (kind == EntryKind::SalesInvoiceEntry && line->origin == EntryOrigin::DeferredVatOrigin) {
        Ui::dialogs().message(QStringLiteral("Le fatture di vendita con Iva ad esigibilità "
                                             "differita non si revisionano da questo programma."),
                              QStringLiteral("Attenzione"), Ui::Icon::Information);
        return RevisionOutcome::NotAvailable;
    }
    if (kind == EntryKind::InvoiceCollectionEntry
        && line->origin == EntryOrigin::DeferredVatOrigin) {
        // A deferred-VAT collection is cancelled directly, without a window.
        CancelDeferredVatCollection(session, registrationNumber);
        return RevisionOutcome::Cancellation;
    }
    // Year-end closing and opening registrations are cancelled as a whole.
    if (kind == EntryKind::EconomicAccountsClosingEntry
        || kind == EntryKind::PatrimonialAccountsClosingEntry
        || kind == EntryKind::OpeningBalanceEntry) {
        CancelYearEndRegistrations(session, kind, registrationNumber);
        return RevisionOutcome::Cancellation;
    }
    // Any other kind returns with no message.
    return RevisionOutcome::OtherKind;
}

void RegisterGenericEntryRevision()
{
    // Must run before OpenRevisionForm for a generic entry to open its window; until then it gets
    // the not-available message.
    RevisionRegistry::registerOpener(QString(EntryKind::GenericEntry), &ShowGenericEntryRevision);
}

} // namespace Journal
