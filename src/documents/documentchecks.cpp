/*
 * Implements the save checks of a VAT document. Each check takes the header, the rows, a list of
 * rate changes or the session, and returns nothing when the document passes or a Refusal with the
 * text, the box title and the field (and row) to focus. The journal and register checks take the
 * refusal of the book checks and move its focus to the registration date. CheckRatesUnchanged
 * gathers every rate change into one message that lists rows counted from 1. AskThroughDialogs is
 * the dialogs-based answer to a save's question.
 */
#include "documents/documentchecks.h"

#include "core/amounttext.h"
#include "core/bookchecks.h"
#include "core/dates.h"
#include "core/numbers.h"

#include <QStringList>

#include <algorithm>

namespace Documents {
namespace {

// Title of the boxes of most refusals here; CheckDateOrder's and CheckRatesUnchanged's use another
// title or none.
const QString ErrorTitle = QStringLiteral("Errore");

// A refusal that sends the focus to the cell `field` of grid row `row` (counted from 0), titled
// "Errore".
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
    // Both dates become comparable year-month-day values, so equal dates pass; the registration
    // date is compared with EffectiveDocumentDate rather than the raw document date field.
    if (DateTextToYmd(header.registrationDate) >= DateTextToYmd(EffectiveDocumentDate(header)))
        return std::nullopt;
    // No title and no focus field: the focus stays where it is.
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
    // The total is compared exactly with zero, so any nonzero amount, negative ones included,
    // passes.
    if (header.total != 0)
        return std::nullopt;
    return Refusal{QStringLiteral("NON E' STATO INSERITO L'IMPORTO DELLA FATTURA"), ErrorTitle,
                   {DocumentField::Total}};
}

CheckResult CheckBalance(const DocumentHeader &header, const DocumentRows &rows)
{
    // Any nonzero difference, however small, refuses; the box's whole text is that difference
    // formatted by the Difference mask.
    const double difference = DocumentImbalance(header.total, rows);
    if (difference == 0)
        return std::nullopt;
    return Refusal{FormatNumber(difference, QString::fromLatin1(NumberMask::Difference)),
                   QStringLiteral("SBILANCIO"), {}};
}

CheckResult CheckRows(const DocumentRows &rows)
{
    // Rows are checked in grid order, and within a row the rules in the order written, so only the
    // first failure is reported. For example, a row with an account, taxable 0 and VAT 5 is
    // refused at its taxable cell before the VAT rules are reached.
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

// Keeps the text and title of the book check's refusal (the global CheckResult) and replaces its
// focus with the registration date; no refusal stays no refusal.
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
    // The registration date text is turned into a date before the journal check sees it.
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

namespace {

// "1", "1 e 2", "1, 2 e 3".
QString rowNumbers(const QList<int> &rows)
{
    // Rows are held from 0 and shown from 1: rows {0, 2, 5} give "1, 3 e 6", and a single row {4}
    // gives "5".
    QStringList numbers;
    for (int row : rows)
        numbers.append(QString::number(row + 1));
    const QString last = numbers.takeLast();
    return numbers.isEmpty() ? last : numbers.join(QStringLiteral(", ")) + QStringLiteral(" e ") + last;
}

} // namespace

CheckResult CheckRatesUnchanged(const QList<RateChange> &changes)
{
    if (changes.isEmpty())
        return std::nullopt;
    QString text = QStringLiteral("L'aliquota iva con cui era calcolata l'iva mostrata è cambiata "
                                  "nella tabella iva:");
    // Starts past the last grid row so that any change's row lowers it; the focus ends on the
    // lowest row across all changes. min_element is dereferenced, so each change needs at least
    // one row.
    int firstRow = GridRowCount;
    for (const RateChange &change : changes) {
        // One line per changed code, "\r" separating the lines of the box; "riga" or "righe"
        // follows the number of rows listed.
        text += QStringLiteral("\rcodice %1: era %2%, ora è %3% (%4 %5)")
                    .arg(change.code, VatRateText(change.shownRate),
                         VatRateText(change.rateInForce),
                         change.rows.size() == 1 ? QStringLiteral("riga") : QStringLiteral("righe"),
                         rowNumbers(change.rows));
        firstRow = std::min(firstRow, *std::min_element(change.rows.begin(), change.rows.end()));
    }
    text += QStringLiteral("\rL'iva di queste righe è stata ricalcolata con l'aliquota in vigore "
                           "e il totale aggiornato.\rIl documento non è stato registrato: "
                           "controllare gli importi mostrati e premere di nuovo \"Registra\".");
    return Refusal{text, QStringLiteral("Attenzione"), {DocumentField::Taxable, firstRow}};
}

} // namespace Documents
