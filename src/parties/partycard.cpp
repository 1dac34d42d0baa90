/*
 * Builds the data behind a customer or supplier card: the party's chart entry and one or more
 * due-date lists, each holding fixed-width text lines and the sum of their amounts.
 * LookUpPartyCard finds the party by name. For a customer it then fills the remittance list and
 * then the bank-receipt list; for a supplier it fills a single list. Each list is filled by
 * scanParty, which walks the party's records through an index, and addLine, which formats one line
 * and adds its amount to the list total. TellCardOverflow then passes every held total and list
 * total to one overflow notice.
 */
#include "parties/partycard.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/accounttotals.h"
#include "core/numbers.h"
#include "core/records/duerecords.h"
#include "core/session.h"
#include "core/sumoverflow.h"
#include "parties/parties.h"

namespace Parties {

namespace {

// Used both to format amounts and to right-align them in due-date lines, so the amount column
// stays under its heading.
constexpr int AmountWidth = 14;

QString shownDate(const QString &ymd)
{
    // Record dates are year-month-day digits; they pass through day-month-year digits on the way
    // to the shown text.
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// Reads the records of one party through an index whose key starts with the
// party's code, in the index's order, handing each to `visit`. The record
// manager's get-equal finds the first such record itself when there is one;
// otherwise it leaves the reading where the code would stand.
template <class R, class Visit>
void scanParty(Isam::File &file, int keyNumber, QString R::*codeField, const QString &code,
               Visit visit)
{
    R record;
    // The code alone is the search key, so a match is the party's first record in the index's
    // order.
    Isam::Status status = ReadRecord(file, keyNumber, Isam::GetOperation::Equal, code, record);
    if (status == Isam::StatusOk) {
        // A found record that carries another code means the party has no records here.
        if (record.*codeField != code)
            return;
        visit(record);
    } else if (status != Isam::StatusNotFound) {
        // Any status other than found or not-found ends the scan without visiting anything.
        return;
    }
    // Because the index key starts with the code, the party's records are contiguous, and the
    // first record with another code ends the walk.
    while (ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record)
           == Isam::StatusOk) {
        if (record.*codeField != code)
            return;
        visit(record);
    }
}

template <class R>
void addLine(DueDateList &list, PartyKind kind, const R &record)
{
    // The record type must have documentRef, documentDate, amount and dueDate members.
    list.lines.append(DueDateLine(kind, record.documentRef, record.documentDate, record.amount,
                                  record.dueDate));
    // The total grows with each line added, so it always covers exactly the lines in the list.
    list.total += record.amount;
}

} // namespace

int DueReferenceWidth(PartyKind kind)
{
    // This width must match the column layout of DueDateHeading for the same kind.
    return kind == PartyKind::Customer ? 7 : 6;
}

QString DueDateHeading(PartyKind kind)
{
    return kind == PartyKind::Customer
        ? QStringLiteral("N. e data fatt.            Importo Scadenza ")
        : QStringLiteral("N. e data fatt.         Importo   Scadenza ");
}

QString CardAmount(const CurrencyTotal &value)
{
    return FormatTotal(value, QString::fromLatin1(NumberMask::AmountShort), AmountWidth);
}

QString CardAmount(double value)
{
    // Going through CurrencyTotal makes both overloads format in the same way.
    return CardAmount(CurrencyTotal::fromDouble(value));
}

QString DueDateLine(PartyKind kind, const QString &documentRef, const QString &documentDate,
                    double amount, const QString &dueDate)
{
    // The reference is read as a number and written back plain, then padded to the kind's width;
    // for a customer, "123" takes 7 columns, followed by a blank, the document date, a blank, the
    // amount in 14 columns, a blank and the due date.
    return LeftAligned(PlainNumber(Val(documentRef)), DueReferenceWidth(kind)) + QLatin1Char(' ')
        + shownDate(documentDate) + QLatin1Char(' ')
        + RightAligned(CardAmount(amount), AmountWidth) + QLatin1Char(' ') + shownDate(dueDate);
}

DueDateList CustomerRemittanceDues(Session &session, const QString &customerCode)
{
    // The list starts with no lines and an empty total.
    DueDateList list{QStringLiteral("Rimesse dir."), DueDateHeading(PartyKind::Customer), {}, {}};
    Isam::File file;
    OpenCustomerDueFile(session, file);
    scanParty(file, CustomerDueRecord::CustomerDueDateIndex, &CustomerDueRecord::customerCode,
              customerCode, [&](const CustomerDueRecord &r) {
                  // Closed due dates are skipped, so neither the lines nor the total include them.
                  if (r.isOpen())
                      addLine(list, PartyKind::Customer, r);
              });
    CloseCustomerDueFile(session, file);
    return list;
}

DueDateList CustomerBankDues(Session &session, const QString &customerCode,
                             const QString &todayYmd)
{
    DueDateList list{QStringLiteral("Ric. bancarie"), DueDateHeading(PartyKind::Customer), {}, {}};
    Isam::File file;
    OpenCustomerBankDueFile(session, file);
    scanParty(file, CustomerBankDueRecord::CustomerIndex, &CustomerBankDueRecord::customerCode,
              customerCode, [&](const CustomerBankDueRecord &r) {
                  // Both dates are year-month-day digits, so comparing the text follows date
                  // order; a receipt due today is kept.
                  if (r.dueDate >= todayYmd)
                      addLine(list, PartyKind::Customer, r);
              });
    CloseCustomerBankDueFile(session, file);
    return list;
}

DueDateList SupplierDues(Session &session, const QString &supplierCode)
{
    // A supplier has one list, so it has no caption.
    DueDateList list{QString(), DueDateHeading(PartyKind::Supplier), {}, {}};
    Isam::File file;
    OpenSupplierDueFile(session, file);
    scanParty(file, SupplierDueRecord::SupplierDueDateIndex, &SupplierDueRecord::supplierCode,
              supplierCode, [&](const SupplierDueRecord &r) {
                  if (r.isOpen())
                      addLine(list, PartyKind::Supplier, r);
              });
    CloseSupplierDueFile(session, file);
    return list;
}

std::optional<PartyCard> LookUpPartyCard(Session &session, PartyKind kind, const QString &name,
                                         const QString &todayYmd)
{
    std::optional<ChartEntry> party = FindParty(session, kind, name);
    if (!party)
        return std::nullopt;
    PartyCard card;
    card.party = std::move(*party);
    if (kind == PartyKind::Customer) {
        // The order matters: the window fills its lists by position, remittances first and bank
        // receipts second.
        card.dueDates.append(CustomerRemittanceDues(session, card.party.code));
        card.dueDates.append(CustomerBankDues(session, card.party.code, todayYmd));
    } else {
        card.dueDates.append(SupplierDues(session, card.party.code));
    }
    return card;
}

void TellCardOverflow(const PartyCard &card)
{
    SumOverflowNotice notice;
    // Every held total and every list total is noted first; tell is called once afterwards.
    for (const CurrencyTotal &total : HeldTotalsOf(card.party.record).inOrder())
        notice.note(total);
    for (const DueDateList &list : card.dueDates)
        notice.note(list.total);
    notice.tell(QStringLiteral("La scheda non mostra tutti i totali."),
                SumOverflowNotice::Shown::OnScreen);
}

} // namespace Parties
