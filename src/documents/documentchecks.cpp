#include "documents/documentchecks.h"

#include "core/bookchecks.h"
#include "core/dates.h"
#include "core/numbers.h"

namespace Documents {
namespace {

const QString ErrorTitle = QStringLiteral("Errore");

Refusal rowRefusal(const char *text, DocumentField field, int row)
{
    return {QString::fromUtf8(text), ErrorTitle, {field, row}};
}

} // namespace

bool AskThroughDialogs(const Question &question)
{
    Ui::dialogs().beep();
    return Ui::dialogs().ask(question.text, QString(), Ui::Buttons::YesNo,
                             question.yesByDefault ? Ui::Answer::Yes : Ui::Answer::No,
                             Ui::Icon::Question)
        == Ui::Answer::Yes;
}

CheckResult CheckDateOrder(const DocumentHeader &header)
{
    if (DateTextToYmd(header.registrationDate) >= DateTextToYmd(EffectiveDocumentDate(header)))
        return std::nullopt;
    return Refusal{QStringLiteral("La data di registrazione è precedente alla data del documento"),
                   QString(), {}};
}

CheckResult CheckPartyPresent(const DocumentHeader &header, const QString &message)
{
    if (!header.party.isEmpty())
        return std::nullopt;
    return Refusal{message, ErrorTitle, {DocumentField::Party}};
}

CheckResult CheckTotalPresent(const DocumentHeader &header)
{
    if (header.total != 0)
        return std::nullopt;
    return Refusal{QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), ErrorTitle,
                   {DocumentField::Total}};
}

CheckResult CheckBalance(const DocumentHeader &header, const DocumentRows &rows)
{
    const double difference = DocumentImbalance(header.total, rows);
    if (difference == 0)
        return std::nullopt;
    return Refusal{FormatNumber(difference, QString::fromLatin1(NumberMask::Difference)),
                   QStringLiteral("SBILANCIO"), {}};
}

CheckResult CheckRows(const DocumentRows &rows)
{
    for (int r = 0; r < GridRowCount; ++r) {
        const DocumentRow &row = rows[r];
        const bool account = !row.account.isEmpty();
        const bool code = !row.vatCode.isEmpty();
        if (account && row.taxable == 0)
            return rowRefusal("E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE",
                              DocumentField::Taxable, r);
        if (!account && row.taxable != 0)
            return rowRefusal("E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ",
                              DocumentField::Account, r);
        if (row.taxable != 0 && !code)
            return rowRefusal("E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA",
                              DocumentField::VatCode, r);
        if (row.vat != 0 && !account)
            return rowRefusal("E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA",
                              DocumentField::Account, r);
        if (row.vat != 0 && !code)
            return rowRefusal("E' STATO INSERITO UN IMPORTO IVA MA NON IL CODICE IVA",
                              DocumentField::VatCode, r);
    }
    return std::nullopt;
}

namespace {

CheckResult refusedAtRegistrationDate(const ::CheckResult &refusal)
{
    if (!refusal)
        return std::nullopt;
    return Refusal{refusal->text, refusal->title, {DocumentField::RegistrationDate}};
}

} // namespace

CheckResult CheckJournalOpen(Session &session, const QString &registrationDate,
                             JournalChange change)
{
    return refusedAtRegistrationDate(
        JournalPrintedRefusal(session, DateFromText(registrationDate), change));
}

CheckResult CheckRegisterOpen(Session &session, VatRegisterBook book,
                              const QString &registerNumber, const QString &registrationDate,
                              JournalChange change)
{
    return refusedAtRegistrationDate(VatRegisterPrintedRefusal(
        session, book, registerNumber, DateFromText(registrationDate), change));
}

} // namespace Documents
