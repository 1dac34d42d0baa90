/*
 * Takes a posted collection or payment out of the journal so that it can be edited again.
 * OpenSettlementRevision rebuilds a Settlement from the journal lines and entry rows stored under
 * a registration number. It then deletes those lines and reverses their totals, all within one
 * Registration that is either committed or failed as a whole. Every refusal happens before the
 * first removal and fails the registration, so a refused revision leaves the journal as it was.
 */
#include "settlements/settlement.h"

#include "accounts/chart.h"
#include "core/bookchecks.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/journalrecords.h"
#include "core/registration.h"
#include "core/session.h"
#include "documents/documentposting.h"
#include "settlements/settlementkinds.h"

namespace Settlements {

namespace {

// Turns a stored year-month-day value back into the day-month-year date text that the form's date
// fields hold.
QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// Each caller fails the registration before it returns this refusal, which is why the text can say
// that nothing was deleted.
Refusal notRevisable(const QString &number, const QString &why)
{
    return Refusal{QStringLiteral("La registrazione n. %1 non può essere revisionata: %2. Non è "
                                  "stato cancellato nulla.")
                       .arg(number, why),
                   QStringLiteral("Attenzione"),
                   {}};
}

} // namespace

std::variant<Settlement, Refusal> OpenSettlementRevision(Session &session, SettlementKind kind,
                                                         const QString &registrationNumber)
{
    const KindTraits &traits = Traits(kind);
    // One registration takes the settlement out: it holds the journal
    // counter's lock while the lines are read again and removed, so no other
    // workstation removes them twice or posts in between, and it commits the
    // removal whole.
    Registration::Sites sites;
    sites.numberRead = traits.revisionSites.cashLine.counterRead;
    Registration removal(session, {}, sites);
    if (!removal.isStarted())
        return Refusal::alreadyTold();
    Isam::File *journal = removal.journal();
    Isam::File *entryRowsFile = removal.entryRows();
    if (!journal || !entryRowsFile)
        return Refusal::alreadyTold();

    // Every line stored under the number, each with its key; the keys are what the removals below
    // use.
    const auto lines = Documents::RecordsWithKey(*journal,
                                                 JournalLineRecord::RegistrationNumberIndex,
                                                 &JournalLineRecord::registrationNumber,
                                                 registrationNumber);
    if (lines.isEmpty()) {
        removal.fail();
        return Refusal{QStringLiteral("La registrazione n. %1 non risulta più in prima nota: "
                                      "non è stato cancellato nulla.")
                           .arg(registrationNumber),
                       QStringLiteral("Attenzione"),
                       {}};
    }
    // The cash or bank line is written first by the posting, so the header's dates, number,
    // description and amount all come from this line.
    const JournalLineRecord &first = lines.first().second;
    if (first.entryKind != traits.entryKind) {
        removal.fail();
        return notRevisable(registrationNumber,
                            QStringLiteral("non è un %1").arg(DefaultDescription(kind).toLower()));
    }

    Settlement settlement;
    settlement.kind = kind;
    SettlementHeader &h = settlement.header;
    h.registrationDate = storedDateAsText(first.registrationDate);
    if (CheckResult printed = JournalPrintedRefusal(session, DateFromText(h.registrationDate),
                                                    JournalChange::Revise)) {
        removal.fail();
        return *printed;
    }
    // Rewritten through the six-digit mask, the same way the header's document number is shown.
    h.documentNumber = FormatNumber(Val(first.documentNumber), QStringLiteral("######"));
    h.documentDate = storedDateAsText(first.documentDate);
    h.description = first.description;
    // The total sits on whichever side the kind posts its cash line, so for a kind with
    // cashInDebit it is the debit.
    h.amount = traits.cashInDebit ? first.debit : first.credit;

    // Whatever the save will need must still be there before anything goes:
    // the cash or bank account, and the party of the first party line.
    const std::optional<ChartEntry> account = ReadAccount(session, first.accountCode);
    if (!account || account->record.kind != AccountKind::Subaccount) {
        removal.fail();
        return notRevisable(registrationNumber,
                            QStringLiteral("il conto %1 non è più un sottoconto del piano dei "
                                           "conti")
                                .arg(first.accountCode));
    }
    h.counterAccount = account->record.description;
    // The line after the cash line is the first party line, because the posting writes party lines
    // right after the cash line; a registration with only one line leaves the party blank.
    if (lines.size() > 1) {
        const QString &partyCode = lines.at(1).second.accountCode;
        const std::optional<ChartEntry> party = ReadAccount(session, partyCode);
        if (!party || !IsPartyKind(kind, party->record.kind)) {
            removal.fail();
            return notRevisable(registrationNumber,
                                QStringLiteral("il conto %1 non è più un %2 del piano dei conti")
                                    .arg(partyCode, QString::fromLatin1(traits.partyName)));
        }
        h.party = party->record.description;
    }

    // Every row the registration stored, in the order it was typed.
    int r = 0;
    for (const auto &[key, row] :
         Documents::RecordsWithKey(*entryRowsFile, EntryRowRecord::RegistrationNumberIndex,
                                   &EntryRowRecord::registrationNumber, registrationNumber)) {
        // Any stored rows beyond the form's InvoiceRowCount are dropped.
        if (r == InvoiceRowCount)
            break;
        // The fifth field stays empty; only a new settlement matches rows to due dates, so a
        // revision save never needs it.
        settlement.rows[r++] = InvoiceRow{row.cell1, row.cell2, row.cell3, row.cell4, QString()};
    }

    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto &[key, line] = lines.at(i);
        // The first line is reported at its own delete position and every later line at a shared
        // one. Totals are reversed only for lines whose removal succeeded.
        if (removal.remove(*journal, key,
                           i == 0 ? traits.revisionLoad.firstLineDelete
                                  : traits.revisionLoad.laterLineDelete))
            removal.postToTotals(line.accountCode, line.debit * -1, line.credit * -1);
    }
    // On a failed commit the registration's own refusal is returned; otherwise the rebuilt
    // settlement is returned to fill the form.
    if (!removal.commit(2015))
        return removal.refusal();
    return settlement;
}

} // namespace Settlements
