/*
 * Tests the pure document functions: rounding a row's VAT, adding rows and measuring imbalance,
 * grouping rows by account and by VAT code, the row and header checks, and building a registration
 * from a resolved document. A registration holds journal lines, purchase VAT records, entry rows
 * and due-date data, and it is built without opening any file. Every test builds its rows with
 * rowsOf, calls one Documents function and compares the result field by field. Only
 * BuildRegistrationTest has a fixture, and its helper returns a fresh ResolvedDocument on each
 * call, so no state passes between tests.
 */
#include "documents/documentchecks.h"
#include "documents/documentposting.h"
#include "documents/vatdocument.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace Documents;

namespace {

// Puts the listed rows into slots 0, 1, 2… in order. A `{}` in the list gives an empty row in that
// slot, and any slot past the list stays as DocumentRows starts it.
DocumentRows rowsOf(std::initializer_list<DocumentRow> rows)
{
    DocumentRows out;
    int i = 0;
    for (const DocumentRow &row : rows)
        out[i++] = row;
    return out;
}

// One rounding case: the taxable amount, the rate in percent and the VAT expected after rounding
// to the cent.
struct RowVatCase {
    double taxable;
    double rate;
    double vat;
};

// Lets gtest name a failing case as "taxable at rate%" instead of dumping the struct's bytes.
void PrintTo(const RowVatCase &c, std::ostream *os)
{
    *os << c.taxable << " at " << c.rate << "%";
}

class RowVatTest : public ::testing::TestWithParam<RowVatCase> {};

// Half a cent rounds up, towards plus infinity also for negative amounts.
TEST_P(RowVatTest, RoundsToTheCentHalfUp)
{
    const RowVatCase c = GetParam();
    EXPECT_DOUBLE_EQ(RowVatAmount(c.taxable, c.rate), c.vat);
}

// Further traces: 0,05 at 10% is 0,005 and gives 0,01, while -0,05 gives 0. 33,33 at 20% is 6,666
// and gives 6,67, and 1234,56 at 4% is 49,3824 and gives 49,38.
INSTANTIATE_TEST_SUITE_P(Cases, RowVatTest,
                         ::testing::Values(RowVatCase{100, 22, 22}, RowVatCase{0.05, 10, 0.01},
                                           RowVatCase{0.04, 10, 0}, RowVatCase{-0.05, 10, 0},
                                           RowVatCase{-0.06, 10, -0.01},
                                           RowVatCase{33.33, 20, 6.67},
                                           RowVatCase{10.25, 10, 1.03},
                                           RowVatCase{-10.25, 10, -1.02},
                                           RowVatCase{1234.56, 4, 49.38}));

TEST(DocumentTotalsTest, TotalAddsRowsInTheCurrencyTypeAndImbalanceIsToTheCent)
{
    // The empty row in slot 1 adds nothing, so the total is 0,1 + 0,02 + 0,2 + 0,04.
    const DocumentRows rows = rowsOf({{"Merci", 0.1, "22", 0.02}, {}, {"Merci", 0.2, "22", 0.04}});
    EXPECT_DOUBLE_EQ(DocumentTotal(rows), 0.36);
    EXPECT_EQ(DocumentImbalance(0.36, rows), 0);
    // Less than half a cent passes; half a cent or more is refused.
    EXPECT_EQ(DocumentImbalance(0.364, rows), 0);
    // Here the header is 0,005 above the rows, and the imbalance is reported as the rounded cent.
    EXPECT_DOUBLE_EQ(DocumentImbalance(0.365, rows), 0.01);
    // Here the header is below the rows (0,30 against 0,36), and the imbalance is still 0,06 and
    // positive, as it is above.
    EXPECT_DOUBLE_EQ(DocumentImbalance(0.30, rows), 0.06);
}

TEST(DocumentGroupsTest, RowsMergeByExactTextInOrderOfFirstAppearanceAfterTheEmptyGroup)
{
    // The accounts differ in case on purpose: "merci" must not join "Merci". The two "Merci" rows
    // net 100 − 30 = 70.
    const DocumentRows rows = rowsOf({{"Merci", 100, "22", 22},
                                      {"Servizi", 50, "10", 5},
                                      {},
                                      {"merci", 10, "22", 2.2},
                                      {"Merci", -30, "22", -6.6}});
    const QList<AccountGroup> accounts = GroupByAccount(rows);
    // Group 0 is the empty group, with no account and 0. The blank row in slot 2 adds no group of
    // its own, so three texts give four groups.
    ASSERT_EQ(accounts.size(), 4);
    EXPECT_EQ(accounts[0], (AccountGroup{"", 0}));
    EXPECT_EQ(accounts[1], (AccountGroup{"Merci", 70}));
    EXPECT_EQ(accounts[2], (AccountGroup{"Servizi", 50}));
    EXPECT_EQ(accounts[3], (AccountGroup{"merci", 10}));

    // By code, 22 collects 100 + 10 − 30 = 80 of taxable and 22 + 2,2 − 6,6 = 17,6 of VAT. Code 10
    // comes third.
    const QList<VatCodeGroup> codes = GroupByVatCode(rows);
    ASSERT_EQ(codes.size(), 3);
    EXPECT_EQ(codes[0].code, QString());
    EXPECT_EQ(codes[1].code, QStringLiteral("22"));
    EXPECT_DOUBLE_EQ(codes[1].taxable, 80);
    EXPECT_DOUBLE_EQ(codes[1].vat, 17.6);
    EXPECT_FALSE(GroupHasVatRecord(codes[0]));
    // A group gets a VAT record only when its VAT is not zero, whatever its taxable amount.
    EXPECT_TRUE(GroupHasVatRecord({"22", 0, 22}));
    EXPECT_FALSE(GroupHasVatRecord({"22", 0, 0}));
}

TEST(DocumentGroupsTest, GroupSumsAreMadeInTheCurrencyType)
{
    // As doubles 0,10 + 0,20 is not 0,30: the journal line would store the error.
    const DocumentRows rows = rowsOf({{"Merci", 0.1, "22", 0.1}, {"Merci", 0.2, "22", 0.2}});
    // The comparisons are exact (EXPECT_EQ), not within a tolerance, so they pass only if the sums
    // are made in the currency type and then converted.
    EXPECT_EQ(GroupByAccount(rows).at(1), (AccountGroup{"Merci", 0.3}));
    const VatCodeGroup code = GroupByVatCode(rows).at(1);
    EXPECT_EQ(code.taxable, 0.3);
    EXPECT_EQ(code.vat, 0.3);
}

// The row is placed in slot 3, after a valid row in slot 0. An empty message means the rows must
// pass, and field is the cell the refusal must focus.
struct RowCheckCase {
    DocumentRow row;
    QString message;
    DocumentField field;
};

void PrintTo(const RowCheckCase &c, std::ostream *os)
{
    *os << (c.message.isEmpty() ? "passes" : qPrintable(c.message));
}

class RowCheckTest : public ::testing::TestWithParam<RowCheckCase> {};

TEST_P(RowCheckTest, FirstFailingRuleOfTheRowRefusesWithItsCell)
{
    const RowCheckCase c = GetParam();
    DocumentRows rows = rowsOf({{"Merci", 100, "22", 22}});
    rows[3] = c.row;
    // CheckRows stops at the first rule that fails. The refusal's focus names both the field and
    // the row index, here always 3.
    const CheckResult refusal = CheckRows(rows);
    if (c.message.isEmpty()) {
        EXPECT_FALSE(refusal);
        return;
    }
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text, c.message);
    EXPECT_EQ(refusal->title, QStringLiteral("Errore"));
    EXPECT_EQ(refusal->focus, (FieldRef{c.field, 3}));
}

// The trailing space in the second message is part of the text compared. The last case shows the
// order of the rules: an account with no taxable is reported before the typed VAT.
INSTANTIATE_TEST_SUITE_P(
    Rules, RowCheckTest,
    ::testing::Values(
        RowCheckCase{{}, "", DocumentField::None},
        RowCheckCase{{"Merci", 0, "22", 0}, "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE",
                     DocumentField::Taxable},
        RowCheckCase{{"", 10, "22", 2.2}, "E' STATO INSERITO L'IMPONIBILE MA NON LA CONTROPARTITA ",
                     DocumentField::Account},
        RowCheckCase{{"Merci", 10, "", 0}, "E' STATO INSERITO L'IMPONIBILE MA NON IL CODICE IVA",
                     DocumentField::VatCode},
        RowCheckCase{{"", 0, "22", 2}, "E' STATO INSERITO UN IMPORTO IVA MA NON LA CONTROPARTITA",
                     DocumentField::Account},
        // An account with taxable 0 fails rule a before rule e.
        RowCheckCase{{"Merci", 0, "", 2}, "E' STATA INSERITA LA CONTROPARTITA MA NON L'IMPONIBILE",
                     DocumentField::Taxable}));

TEST(DocumentChecksTest, HeaderChecksSayWhatToTellAndWhereTheFocusGoes)
{
    DocumentHeader header;
    header.registrationDate = QStringLiteral("10/03/2024");
    header.documentDate = QStringLiteral("11/03/2024");
    // The dates are in dd/MM/yyyy. A registration on 10/03 before a document of 11/03 is refused.
    const CheckResult order = CheckDateOrder(header);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->text, QStringLiteral("La data di registrazione è precedente alla data del documento"));
    // A document date left as the empty mask is not compared at all.
    header.documentDate = QStringLiteral("__/__/____");
    EXPECT_FALSE(CheckDateOrder(header));

    // The header carries no party, so the refusal uses the message the caller passes and puts the
    // focus on the party field.
    const CheckResult party = CheckPartyPresent(header, QStringLiteral("NON E' STATO INSERITO IL FORNITORE"));
    ASSERT_TRUE(party);
    EXPECT_EQ(party->focus.as<DocumentField>(), DocumentField::Party);

    // The header as built, with no total set, is refused.
    ASSERT_TRUE(CheckTotalPresent(header));
    header.total = 122.004;
    const DocumentRows rows = rowsOf({{"Merci", 100, "22", 22}});
    // 122,004 differs from the rows' 122 by less than half a cent, so the check passes. 123,5
    // leaves 1,50, which is reported as the text of an "SBILANCIO" box that moves the focus
    // nowhere.
    EXPECT_FALSE(CheckBalance(header, rows));
    header.total = 123.5;
    const CheckResult balance = CheckBalance(header, rows);
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->text, QStringLiteral("1,50"));
    EXPECT_EQ(balance->title, QStringLiteral("SBILANCIO"));
    EXPECT_EQ(balance->focus.as<DocumentField>(), DocumentField::None);
}

// The registration of a resolved document, without any file.
class BuildRegistrationTest : public ::testing::Test {
protected:
    // Party 00100, accounts Merci → 00200 and Servizi → 00201, and three VAT codes. Code N has
    // rate 22 and 100 in its third field, and the non-deductible test below treats it as
    // non-deductible.
    ResolvedDocument resolved(const DocumentRows &rows, double total)
    {
        ResolvedDocument r;
        DocumentHeader &h = r.document.header;
        h.registrationDate = QStringLiteral("15/03/2024");
        h.documentNumber = QStringLiteral("77");
        h.documentDate = QStringLiteral("__/__/____");
        h.description = QStringLiteral("Fattura acquisto");
        h.protocolNumber = QStringLiteral("12");
        h.party = QStringLiteral("Rossi Srl");
        h.total = total;
        r.document.rows = rows;
        r.party = {QStringLiteral("00100"), {}};
        r.accounts.insert(QStringLiteral("Merci"), {QStringLiteral("00200"), {}});
        r.accounts.insert(QStringLiteral("Servizi"), {QStringLiteral("00201"), {}});
        r.vatCodes.insert(QStringLiteral("22"), VatCodeRecord{"22", 22, 0, "Iva 22%"});
        r.vatCodes.insert(QStringLiteral("10"), VatCodeRecord{"10", 10, 0, "Iva 10%"});
        r.vatCodes.insert(QStringLiteral("N"), VatCodeRecord{"N", 22, 100, "Indetraibile"});
        return r;
    }
};

TEST_F(BuildRegistrationTest, LinesCarryTheHeaderAndKeysOfAPurchaseInvoice)
{
    // The last argument is false, so non-deductible VAT is not moved onto the rows' accounts. The
    // lines come in order: supplier, then the row accounts, then VAT.
    const DocumentRegistration reg = BuildDocumentRegistration(
        DocumentKinds::PurchaseInvoice, resolved(rowsOf({{"Merci", 100, "22", 22}}), 122), false);
    ASSERT_EQ(reg.lines.size(), 3);
    const JournalLineRecord &supplier = reg.lines[0];
    EXPECT_EQ(supplier.accountCode, QStringLiteral("00100"));
    EXPECT_EQ(supplier.debit, 0);
    EXPECT_EQ(supplier.credit, 122);
    // Dates become yyyyMMdd, the document number is padded to six digits and the protocol number
    // to five.
    EXPECT_EQ(supplier.registrationDate, QStringLiteral("20240315"));
    // No document date typed: the registration date.
    EXPECT_EQ(supplier.documentDate, QStringLiteral("20240315"));
    EXPECT_EQ(supplier.documentNumber, QStringLiteral("000077"));
    EXPECT_EQ(supplier.protocolNumber, QStringLiteral("00012"));
    // The open-item key is the party code, the document date and the document number joined. The
    // journal-order key is the registration date followed by "000012".
    EXPECT_EQ(supplier.openItemKey, QStringLiteral("0010020240315000077"));
    EXPECT_EQ(supplier.journalOrderKey, QStringLiteral("20240315000012"));
    EXPECT_EQ(supplier.entryKind, QStringLiteral("fa"));
    EXPECT_EQ(supplier.registerNumber, QStringLiteral("1"));
    EXPECT_EQ(supplier.registrationNumber, QString());
    EXPECT_EQ(reg.lines[1].accountCode, QStringLiteral("00200"));
    EXPECT_EQ(reg.lines[1].debit, 100);
    EXPECT_EQ(reg.lines[2].accountCode, QStringLiteral("00011"));
    EXPECT_EQ(reg.lines[2].debit, 22);

    ASSERT_EQ(reg.purchaseVat.size(), 1);
    const PurchaseVatRecord &vat = reg.purchaseVat[0];
    EXPECT_EQ(vat.month, QStringLiteral("03"));
    // The VAT record keeps dates as dd/MM/yyyy, falls back to the registration date for the
    // missing document date, and right-aligns the rate to three characters. The register-protocol
    // key is register "1" followed by "00012".
    EXPECT_EQ(vat.documentDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(vat.registrationDate, QStringLiteral("15/03/2024"));
    EXPECT_EQ(vat.rateText, QStringLiteral(" 22"));
    EXPECT_EQ(vat.registerProtocolKey, QStringLiteral("100012"));
    EXPECT_EQ(vat.supplierCode, QStringLiteral("00100"));

    ASSERT_EQ(reg.entryRows.size(), 1);
    EXPECT_EQ(reg.entryRows[0].cell2, QStringLiteral("100,00"));
    EXPECT_EQ(reg.entryRows[0].cell4, QStringLiteral("22,00"));
    EXPECT_EQ(reg.dueDates.documentRef, QStringLiteral("000077"));
    EXPECT_EQ(reg.dueDates.documentDate, QStringLiteral("20240315"));
}

TEST_F(BuildRegistrationTest, NonDeductibleVatGoesToItsAccountOrOnEachRowsAccountAsCost)
{
    // Total 195,2 is 100 + 22 + 50 + 11 + 10 + 2,2. The two Servizi rows join into one account
    // line of 60.
    const DocumentRows rows = rowsOf({{"Merci", 100, "22", 22},
                                      {"Servizi", 50, "N", 11},
                                      {"Servizi", 10, "N", 2.2}});
    DocumentRegistration reg = BuildDocumentRegistration(DocumentKinds::PurchaseInvoice,
                                                         resolved(rows, 195.2), false);
    // With the flag false, the deductible 22 goes to 00011 and the non-deductible 11 + 2,2 = 13,2
    // goes as one line to 00014.
    ASSERT_EQ(reg.lines.size(), 5);
    EXPECT_EQ(reg.lines[3].accountCode, QStringLiteral("00011"));
    EXPECT_DOUBLE_EQ(reg.lines[3].debit, 22);
    EXPECT_EQ(reg.lines[4].accountCode, QStringLiteral("00014"));
    EXPECT_DOUBLE_EQ(reg.lines[4].debit, 13.2);

    // With the flag true, each non-deductible row becomes its own cost line on its row's account,
    // with " (Iva ind.)" added to the description. There is no 00014 line, and the VAT records
    // still number one per code.
    reg = BuildDocumentRegistration(DocumentKinds::PurchaseInvoice, resolved(rows, 195.2), true);
    ASSERT_EQ(reg.lines.size(), 6);
    EXPECT_EQ(reg.lines[4].accountCode, QStringLiteral("00201"));
    EXPECT_DOUBLE_EQ(reg.lines[4].debit, 11);
    EXPECT_EQ(reg.lines[4].description, QStringLiteral("Fattura acquisto (Iva ind.)"));
    EXPECT_EQ(reg.lines[5].accountCode, QStringLiteral("00201"));
    EXPECT_DOUBLE_EQ(reg.lines[5].debit, 2.2);
    EXPECT_EQ(reg.purchaseVat.size(), 2);
}

TEST_F(BuildRegistrationTest, NegativeAmountsCreditAndAZeroTaxableCodeWithVatKeepsItsRecord)
{
    // The second row's VAT was typed by hand: the code's taxable amounts
    // cancel out but its VAT does not.
    const DocumentRows rows = rowsOf({{"Merci", 100, "22", 22},
                                      {"Servizi", -100, "22", -20},
                                      {"Merci", -40, "10", -4}});
    const DocumentRegistration reg = BuildDocumentRegistration(DocumentKinds::PurchaseInvoice,
                                                               resolved(rows, -42), false);
    ASSERT_EQ(reg.lines.size(), 4);
    EXPECT_EQ(reg.lines[0].credit, -42);
    // Merci nets 100 − 40 = 60 in debit. The Servizi row's -100 is written as a credit of 100.
    EXPECT_DOUBLE_EQ(reg.lines[1].debit, 60);
    EXPECT_EQ(reg.lines[2].accountCode, QStringLiteral("00201"));
    EXPECT_DOUBLE_EQ(reg.lines[2].credit, 100);
    // All VAT nets to 22 − 20 − 4 = −2, which becomes a single line with a credit of 2 and a debit
    // of 0.
    EXPECT_EQ(reg.lines[3].accountCode, QStringLiteral("00011"));
    EXPECT_DOUBLE_EQ(reg.lines[3].debit, 0);
    EXPECT_DOUBLE_EQ(reg.lines[3].credit, 2);
    ASSERT_EQ(reg.purchaseVat.size(), 2);
    EXPECT_EQ(reg.purchaseVat[0].vatCode, QStringLiteral("22"));
    // Code 22's taxable amounts cancel (100 − 100), yet its VAT of 22 − 20 = 2 keeps a record for
    // it.
    EXPECT_DOUBLE_EQ(reg.purchaseVat[0].taxable, 0);
    EXPECT_DOUBLE_EQ(reg.purchaseVat[0].vat, 2);
}

} // namespace
