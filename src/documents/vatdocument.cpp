/*
 * Implements the arithmetic the VAT windows and their saves share: the lookup of a VAT code, a
 * row's VAT, the receipts' split of a gross amount, the document total and imbalance, and the
 * grouping of rows by counter-account and by VAT code. Row sums go through the Currency type,
 * adding each row's taxable before its VAT. Grouping keeps a list of Currency sums indexed like
 * the groups and turns them into doubles only at the end. FindVatCode is where the VAT table is
 * read, and ComputeRowVat turns its result into the outcome a code cell acts on.
 */
#include "documents/vatdocument.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/records/exactlookup.h"
#include "core/session.h"

#include <algorithm>
#include <cmath>

namespace Documents {
namespace {

constexpr int VatCodeIndex = 1;

} // namespace

std::optional<VatCodeRecord> FindVatCode(Session &session, const QString &code)
{
    // A blank or all-space code returns before any file is touched, so it never refreshes the kept
    // files.
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // Every computation of a document's rows reads the VAT table now on disk.
    FollowKeptFiles(session);
    VatCodeRecord record;
    // The read's status stays in the session: after a miss it holds the status of the uppercase
    // attempt.
    session.lastIsamStatus = ReadExactByIndex(session.vatCodeFile, VatCodeIndex,
                                              &VatCodeRecord::code, code, record);
    if (session.lastIsamStatus == Isam::StatusOk)
        return record;
    // The table is typed by hand: "a1" names the code "A1".
    session.lastIsamStatus = ReadExactByIndex(session.vatCodeFile, VatCodeIndex,
                                              &VatCodeRecord::code, code.toUpper(), record);
    if (session.lastIsamStatus == Isam::StatusOk)
        return record;
    return std::nullopt;
}

double RowVatAmount(double taxable, double rate)
{
    return RowVat(Currency::fromDouble(taxable), rate).toDouble();
}

RowVatResult ComputeRowVat(Session &session, const QString &code, double taxable)
{
    using Outcome = RowVatResult::Outcome;
    // Only a truly empty code counts as EmptyCode; a code of spaces reaches FindVatCode, gets
    // nullopt and becomes UnknownCode.
    if (code.isEmpty())
        return {Outcome::EmptyCode, 0, QString()};
    const std::optional<VatCodeRecord> vatCode = FindVatCode(session, code);
    if (!vatCode)
        return {Outcome::UnknownCode, 0, QString()};
    // A zero rate gives back the code's description and no VAT, so the window can show which
    // exemption applies.
    if (vatCode->rate == 0)
        return {Outcome::ZeroRate, 0, vatCode->description};
    return {Outcome::Computed, RowVatAmount(taxable, vatCode->rate), QString()};
}

VatSplit ExtractVat(double gross, double rate)
{
    const Currency g = Currency::fromDouble(gross);
    // 100,05 at 20 %: if q floors to 83,38, its VAT rounds to 16,68, making 100,06, one cent over,
    // so the result is 83,37 and 16,68. Only an excess of exactly one cent is moved; in every
    // other case the VAT is the gross minus the taxable.
    const double q = gross / (rate / 100 + 1) + 0.005;
    const double b = std::floor(q * 100) / 100;
    const Currency taxable = Currency::fromDouble(b);
    const Currency c = Currency::fromDouble(b * rate / 100).roundedHalfUpToCents();
    if (taxable + c - g == Currency::fromUnits(Currency::UnitsPerOne / 100))
        return {(g - c).toDouble(), c.toDouble()};
    return {b, (g - taxable).toDouble()};
}

namespace {

Currency rowsSum(const DocumentRows &rows)
{
    Currency total;
    // Each amount is taken to Currency before it is added, so rows add in fixed decimals; empty
    // rows add zero.
    for (const DocumentRow &row : rows) {
        total += Currency::fromDouble(row.taxable);
        total += Currency::fromDouble(row.vat);
    }
    return total;
}

// Where the group of `key` stands, appended with its sums when it is new.
template<typename Group, typename Sums>
qsizetype groupOf(QList<Group> &groups, QList<Sums> &sums, QString Group::*key,
                  const QString &value)
{
    // A linear search by exact string equality. A new value is appended to both lists together, so
    // a group's index is always its sum's index.
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups.at(i).*key == value)
            return i;
    }
    Group group;
    group.*key = value;
    groups.append(group);
    sums.append(Sums{});
    return groups.size() - 1;
}

} // namespace

double DocumentTotal(const DocumentRows &rows)
{
    return rowsSum(rows).toDouble();
}

double DocumentImbalance(double total, const DocumentRows &rows)
{
    // A row of 99,996 against a total of 100 leaves 0,004, which rounds to 0,00, so the document
    // counts as balanced.
    return (Currency::fromDouble(total) - rowsSum(rows)).abs().roundedHalfUpToCents().toDouble();
}

QList<AccountGroup> GroupByAccount(const DocumentRows &rows)
{
    // Index 0 is seeded with the empty account and a zero sum, so it is there with amount 0 even
    // when every row has an account. Only taxable amounts are summed per account; VAT is not part
    // of these groups.
    QList<AccountGroup> groups{AccountGroup{}};
    QList<Currency> sums{Currency()};
    for (const DocumentRow &row : rows)
        sums[groupOf(groups, sums, &AccountGroup::account, row.account)]
            += Currency::fromDouble(row.taxable);
    for (qsizetype i = 0; i < groups.size(); ++i)
        groups[i].amount = sums.at(i).toDouble();
    return groups;
}

QList<VatCodeGroup> GroupByVatCode(const DocumentRows &rows)
{
    // The same seed as GroupByAccount: index 0 is the empty code, where rows without a code
    // gather, and GroupHasVatRecord rejects it by that empty code.
    QList<VatCodeGroup> groups{VatCodeGroup{}};
    QList<std::pair<Currency, Currency>> sums{{}};
    for (const DocumentRow &row : rows) {
        auto &[taxable, vat] = sums[groupOf(groups, sums, &VatCodeGroup::code, row.vatCode)];
        taxable += Currency::fromDouble(row.taxable);
        vat += Currency::fromDouble(row.vat);
    }
    for (qsizetype i = 0; i < groups.size(); ++i) {
        groups[i].taxable = sums.at(i).first.toDouble();
        groups[i].vat = sums.at(i).second.toDouble();
    }
    return groups;
}

bool GroupHasVatRecord(const VatCodeGroup &group)
{
    // A code whose sums are both zero, such as one typed in a row with no amounts, writes no
    // record either.
    return !group.code.isEmpty() && (group.taxable != 0 || group.vat != 0);
}

bool IsBlankDocumentDate(const QString &text)
{
    // The empty mask is compared exactly, untrimmed; any other partial text counts as a date.
    return text.trimmed().isEmpty() || text == QLatin1String(EmptyDateMask);
}

QString EffectiveDocumentDate(const DocumentHeader &header)
{
    return IsBlankDocumentDate(header.documentDate) ? header.registrationDate
                                                    : header.documentDate;
}

} // namespace Documents
