/*
 * Builds the texts of ledger-card and registration listings from journal lines and account
 * records. It finds a postable account by its description, formats the year totals of an account,
 * and lists an account's journal lines from a start date up to a limit. It also lists every line
 * of one registration as fixed-width text ending in the line's account code, which
 * AccountCodeOfRegistrationLine reads back.
 */
#include "ledger/ledgercard.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "ledger/ledgercardprint.h"
#include "journal/posting.h"

namespace Ledger {
namespace {

// A registration line has 30 description characters, then two 14-character amounts (debit, then
// credit), then 10 spaces, then the account code.
constexpr int RegistrationDescriptionWidth = 30;
constexpr int RegistrationAmountWidth = 14;
constexpr int RegistrationGap = 10;

QString storedDateAsText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

QString rowAmount(double value)
{
    // Zero amounts show as empty cells instead of a formatted zero.
    return value == 0 ? QString() : FormatStoredAmount(value, QString::fromLatin1(NumberMask::AmountRow));
}

QString registrationAmount(double value)
{
    return RightAligned(rowAmount(value), RegistrationAmountWidth);
}

} // namespace

std::optional<ChartEntry> FindCardAccount(Session &session, const QString &description)
{
    const QString wanted = description.trimmed();
    // A blank or all-space description returns nullopt without any lookup.
    if (wanted.isEmpty())
        return std::nullopt;
    // The description index compares without regard to letter case.
    std::optional<ChartEntry> entry = FindAccountByDescription(session, description);
    // Accounts that cannot take postings are treated as not found.
    if (!entry || !Journal::IsPostableKind(entry->record.kind))
        return std::nullopt;
    return entry;
}

QStringList CardTotalsTexts(const AccountRecord &account)
{
    const QString mask = QString::fromLatin1(NumberMask::AmountShort);
    const CardYearTotals year = ChartYearTotals(account);
    QStringList texts;
    // Gives four texts in the order opening, progressive debit, progressive credit and balance,
    // each formatted to the mask's width.
    for (const CurrencyTotal &total :
         {year.opening, year.progressiveDebit, year.progressiveCredit, year.balance})
        texts << FormatTotal(total, mask, int(mask.size()));
    return texts;
}

void TellCardTotalsOverflow(const AccountRecord &account)
{
    const CardYearTotals year = ChartYearTotals(account);
    SumOverflowNotice notice;
    // Reports the same four totals that CardTotalsTexts formats.
    notice.note({year.opening, year.progressiveDebit, year.progressiveCredit, year.balance});
    notice.tell(QStringLiteral("I totali del conto non possono essere mostrati."),
                SumOverflowNotice::Shown::OnScreen);
}

QStringList LedgerRowCells(const JournalLineRecord &line)
{
    // A protocol number whose value is zero shows as an empty cell.
    const double protocol = Val(line.protocolNumber);
    return {storedDateAsText(line.registrationDate),
            PlainNumber(Val(line.documentNumber)),
            storedDateAsText(line.documentDate),
            protocol == 0 ? QString() : PlainNumber(protocol),
            line.description,
            rowAmount(line.debit),
            rowAmount(line.credit)};
}

LedgerListing ListLedgerRows(Session &session, const QString &code, const QString &fromYmd)
{
    LedgerListing listing;
    Isam::File journal;
    // When the journal cannot be opened, an empty listing is returned.
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return listing;

    // Lines in the account-date index are grouped by account, so the first line of another account
    // ends the listing.
    const auto belongs = [&](const JournalLineRecord &line) { return line.accountCode == code; };
    JournalLineRecord line;
    QString lineKey;
    // A line on the from date itself is found here and listed beyond the limit.
    Isam::Status status = ReadRecord(journal, JournalLineRecord::AccountDateIndex,
                                     Isam::GetOperation::Equal, code + fromYmd, line, &lineKey);
    session.lastIsamStatus = status;
    if (status == Isam::StatusOk && belongs(line) && line.registrationDate >= fromYmd)
        listing.rows.append({LedgerRowCells(line), lineKey});

    // Only the lines read by Next are counted, so a listing can hold up to LedgerListingLimit + 1
    // rows when the first read matched.
    int count = 0;
    while (true) {
        status = ReadRecord(journal, JournalLineRecord::AccountDateIndex, Isam::GetOperation::Next,
                            QString(), line, &lineKey);
        session.lastIsamStatus = status;
        if (status != Isam::StatusOk || !belongs(line))
            break;
        // Lines dated before the start are skipped and do not end the scan, since lines that
        // follow them may still belong.
        if (line.registrationDate < fromYmd)
            continue;
        // Once the limit has been reached, finding one more belonging line marks the listing as
        // truncated, so the truncated flag says more lines exist rather than merely that the limit
        // was hit.
        if (count == LedgerListingLimit) {
            listing.truncated = true;
            break;
        }
        listing.rows.append({LedgerRowCells(line), lineKey});
        ++count;
    }
    // The journal is closed on every path after a successful open, including a stop at the limit.
    CloseJournalFile(session, journal);
    return listing;
}

QString RegistrationLineText(const QString &accountDescription, const JournalLineRecord &line)
{
    // The description is cut and padded to exactly 30 characters, and the amounts are
    // right-aligned, so the account code always starts at the same column.
    return LeftAligned(accountDescription.left(RegistrationDescriptionWidth),
                       RegistrationDescriptionWidth)
        + registrationAmount(line.debit) + registrationAmount(line.credit)
        + QString(RegistrationGap, QLatin1Char(' ')) + line.accountCode;
}

// The key can be that of any line of the registration; the number is taken from it and every line
// with that same number is listed. A line whose account cannot be read gets a blank description.
QStringList RegistrationLines(Session &session, const QString &lineKey)
{
    QStringList lines;
    Isam::File journal;
    if (OpenJournalFile(session, journal) != Isam::StatusOk)
        return lines;

    JournalLineRecord line;
    session.lastIsamStatus = ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                        lineKey, line);
    if (session.lastIsamStatus == Isam::StatusOk) {
        const QString number = line.registrationNumber;
        // The index also finds numbers that merely begin with this one.
        Isam::Status status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                         Isam::GetOperation::Equal, number, line);
        while (status == Isam::StatusOk && line.registrationNumber == number) {
            AccountRecord account;
            const Isam::Status read = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                                 Isam::GetOperation::Equal, line.accountCode,
                                                 account);
            lines.append(RegistrationLineText(read == Isam::StatusOk ? account.description
                                                                     : QString(),
                                              line));
            status = ReadRecord(journal, JournalLineRecord::RegistrationNumberIndex,
                                Isam::GetOperation::Next, QString(), line);
        }
    }
    CloseJournalFile(session, journal);
    return lines;
}

QString AccountCodeOfRegistrationLine(const QString &text)
{
    // The code is taken from the end of the text, so any gap spaces picked up before a code
    // shorter than AccountKeyLength are trimmed off.
    return text.right(AccountKeyLength).trimmed();
}

} // namespace Ledger
