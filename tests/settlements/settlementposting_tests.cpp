/*
 * Runs SaveSettlement end to end on the fixture company and checks everything a save writes: the
 * journal lines in order, the entry rows, the due dates it closes, account totals and the defaults
 * it remembers. expectLines compares the journal lines field by field, index by index.
 * Parameterised suites cover the side each discount line takes for every kind and sign, and every
 * refusal check, which must leave the journal, the rows, the due dates and the counter "mc"
 * untouched. The remaining tests pin down how a difference below a thousandth, a taken journal
 * key, date templates and due date matching are handled.
 */
#include "settlementfixture.h"

#include "core/memories.h"
#include "core/records/counterrecord.h"
#include "documents/documentposting.h"

#include <functional>

using namespace Settlements;
using Kind = SettlementKind;

namespace {

// One expected journal line; openItemKey is the account code followed by the invoice date and the
// document number padded to six digits, e.g. Rossi + "20240110000012".
struct ExpectedLine {
    QString account;
    double debit;
    double credit;
    QString description;
    QString openItemKey;
};

// The sizes are asserted first, so the loop never indexes past either list; SCOPED_TRACE adds the
// line index to each failure.
void expectLines(const QList<QPair<QString, JournalLineRecord>> &lines,
                 const QList<ExpectedLine> &expected)
{
    ASSERT_EQ(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        const JournalLineRecord &l = lines.at(i).second;
        EXPECT_EQ(l.accountCode, expected.at(i).account);
        EXPECT_EQ(l.debit, expected.at(i).debit);
        EXPECT_EQ(l.credit, expected.at(i).credit);
        EXPECT_EQ(l.description, expected.at(i).description);
        EXPECT_EQ(l.openItemKey, expected.at(i).openItemKey);
    }
}

class SettlementPosting : public SettlementTest {};

// Two invoices of a customer, one with a discount: the bank line, two party
// lines, the discount pair; the rows kept; the two due dates named closed and
// the others (a later instalment, another customer's) left open.
TEST_F(SettlementPosting, ACollectionOfTwoInvoicesWithADiscount)
{
    // Dues 1 and 2 match the two rows; due 3 is a later instalment of invoice 13 and due 4 is
    // Verdi's, with the same number and dates as due 1, so both must stay open.
    addDues(Kind::Collection,
            {{1, "100012", "20240110", Rossi, 100, "20240210"},
             {2, "200013", "20240115", Rossi, 50, "20240215"},
             {3, "200013", "20240115", Rossi, 50, "20240415"},
             {4, "100012", "20240110", Verdi, 100, "20240210"}});
    // The amount collected is 148 = 98 + 50; the 2 of discount is not part of it, so the customer
    // is credited 98 + 50 + 2 = 150.
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 148,
                              {{"12", "10/01/2024", "98", "2", "10/02/2024"},
                               {"0013", "15/01/2024", "50", "", "15/02/2024"}});

    const SaveOutcome outcome = SaveSettlement(session, s, SaveUse::NewSettlement);
    ASSERT_EQ(outcome.registrationNumber, 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    // Nothing to offer, as Rossi has no open negative due.
    EXPECT_TRUE(PartyToOfferCreditNotes(session, s, SaveUse::NewSettlement).isEmpty());
    // The save writes back into `s`: the "__/__/2024" template became the registration date.
    EXPECT_EQ(s.header.documentDate, QStringLiteral("15/03/2024"));

    // The registration date "20240315" followed by document number 7 padded to six digits.
    const QString own = QStringLiteral("20240315000007");
    const QString text = QStringLiteral("Incasso fattura");
    const QString discount = QStringLiteral("Incasso fattura (abbuono)");
    // The bank line carries the whole 148, followed by one party line per row and then the
    // discount pair: the party credited 2 under the first row's open item and "00020" debited 2
    // under the settlement's own key.
    expectLines(journalLines(),
                {{Bank, 148, 0, text, Bank + own},
                 {Rossi, 0, 98, text, Rossi + "20240110000012"},
                 {Rossi, 0, 50, text, Rossi + "20240115000013"},
                 {Rossi, 0, 2, discount, Rossi + "20240110000012"},
                 {"00020", 2, 0, text, "00020" + own}});
    // Every line of the registration carries the same number and kind, and the document number is
    // padded to six digits.
    for (const auto &[key, line] : journalLines()) {
        EXPECT_EQ(line.registrationNumber, QStringLiteral("1"));
        EXPECT_EQ(line.entryKind, QStringLiteral("if"));
        EXPECT_EQ(line.documentNumber, QStringLiteral("000007"));
        EXPECT_EQ(line.documentDate, QStringLiteral("20240315"));
        EXPECT_EQ(line.journalOrderKey, own);
        EXPECT_EQ(line.accountDateKey, line.accountCode + "20240315");
        EXPECT_TRUE(line.protocolNumber.isEmpty());
        EXPECT_TRUE(line.registerNumber.isEmpty());
    }

    // Cells keep the row texts as typed: "0013" is not reduced to "13".
    const auto rows = entryRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].second.registrationNumber, QStringLiteral("1"));
    EXPECT_EQ(rows[0].second.cell1, QStringLiteral("12"));
    EXPECT_EQ(rows[0].second.cell2, QStringLiteral("10/01/2024"));
    EXPECT_EQ(rows[0].second.cell3, QStringLiteral("98"));
    EXPECT_EQ(rows[0].second.cell4, QStringLiteral("2"));
    EXPECT_EQ(rows[1].second.cell1, QStringLiteral("0013"));

    // Only dues 1 and 2 get the registration date; the April instalment and Verdi's due stay open.
    EXPECT_EQ(paidDates(Kind::Collection),
              (QList<QPair<QString, QString>>{{"00000001", "20240315"},
                                              {"00000002", "20240315"},
                                              {"00000003", ""},
                                              {"00000004", ""}}));
    // Read as debit, credit and debit minus credit, e.g. Rossi 0 - 150 = -150.
    EXPECT_EQ(totals(Bank), (Totals{148, 0, 148}));
    EXPECT_EQ(totals(Rossi), (Totals{0, 150, -150}));
    EXPECT_EQ(totals(QString(SalesDiscountsAccount)), (Totals{2, 0, 2}));
    // The save remembers Bank as Rossi's collection account and the counter account's name, and it
    // offers the description for completion.
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::Collection, Rossi)->accountCode, Bank);
    EXPECT_EQ(RememberedCounterAccount(session, Kind::Collection, Rossi), "Banca & C.");
    EXPECT_EQ(DescriptionCompletion(session, "Inc"), text);
}

// A supplier paid with a negative discount: bank in credit, the supplier in
// debit, the discount pair on "00015" the other way round; a payment's order
// key ends in five nines; an open credit note is offered for removal.
TEST_F(SettlementPosting, APaymentWithANegativeDiscountOffersTheCreditNotes)
{
    // Due 2 is an open credit note of -30, which makes the save offer Bianchi's credit notes.
    addDues(Kind::Payment, {{1, "000345", "20240201", Bianchi, 200, "20240301"},
                            {2, "000350", "20240205", Bianchi, -30, "20240205"}});
    Settlement s = settlement(Kind::Payment, "Bianchi Srl", 200,
                              {{"345", "01/02/2024", "200", "-5", "01/03/2024"}});

    const SaveOutcome outcome = SaveSettlement(session, s, SaveUse::NewSettlement);
    ASSERT_TRUE(outcome.registrationNumber);
    EXPECT_EQ(PartyToOfferCreditNotes(session, s, SaveUse::NewSettlement), Bianchi);
    const QString own = QStringLiteral("20240315000007");
    const QString text = QStringLiteral("Pagamento fattura");
    // For a payment the sides swap: bank credit 200, supplier debit 200; the -5 discount credits
    // the supplier 5 and debits "00015" 5, so debits and credits are both 205.
    expectLines(journalLines(),
                {{Bank, 0, 200, text, Bank + own},
                 {Bianchi, 200, 0, text, Bianchi + "20240201000345"},
                 {Bianchi, 0, 5, text + " (abbuono)", Bianchi + "20240201000345"},
                 {"00015", 5, 0, text, "00015" + own}});
    // Every payment line shares the order key date + "99999", while each open item key still uses
    // the settlement's own key.
    for (const auto &[key, line] : journalLines())
        EXPECT_EQ(line.journalOrderKey, QStringLiteral("2024031599999"));
    // The credit note due is not closed by the payment.
    EXPECT_EQ(paidDates(Kind::Payment),
              (QList<QPair<QString, QString>>{{"00000001", "20240315"}, {"00000002", ""}}));
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::Payment, Bianchi)->accountCode, Bank);
}

// The expected debit and credit of the party's discount line (journal index 2) and of the discount
// account line (index 3).
struct DiscountCase {
    const char *name;
    Kind kind;
    double discount;
    double partyDebit, partyCredit;
    const char *account;
    double accountDebit, accountCredit;
};

class DiscountSides : public SettlementTest, public ::testing::WithParamInterface<DiscountCase> {};

TEST_P(DiscountSides, TheDiscountPairBalancesItself)
{
    const DiscountCase &c = GetParam();
    // Payments go to the agent, with one row of 100 that names no due date.
    Settlement s = settlement(c.kind, c.kind == Kind::Collection ? "Rossi Spa" : "Gialli agente",
                              100, {{"1", "01/03/2024", "100", TypedAmountText(c.discount)}});
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    const auto lines = journalLines();
    // The counter line, the party line, the party's discount line and the discount account line.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2].second.debit, c.partyDebit);
    EXPECT_EQ(lines[2].second.credit, c.partyCredit);
    EXPECT_EQ(lines[3].second.accountCode, QString::fromLatin1(c.account));
    EXPECT_EQ(lines[3].second.debit, c.accountDebit);
    EXPECT_EQ(lines[3].second.credit, c.accountCredit);
}

// A positive collection discount credits the party and debits "00020"; a positive payment discount
// debits the party and credits "00015"; a negative discount swaps both sides in each kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscountSides,
    ::testing::Values(DiscountCase{"CollectionPositive", Kind::Collection, 2, 0, 2, "00020", 2, 0},
                      DiscountCase{"CollectionNegative", Kind::Collection, -5, 5, 0, "00020", 0, 5},
                      DiscountCase{"PaymentPositive", Kind::Payment, 3, 3, 0, "00015", 0, 3},
                      DiscountCase{"PaymentNegative", Kind::Payment, -4, 0, 4, "00015", 4, 0}),
    [](const auto &info) { return std::string(info.param.name); });

// Positive discounts are written before negative ones, each pair together,
// and rows without an amount above 0 get no party line but keep their row.
TEST_F(SettlementPosting, LinesFollowTheRowsInTheirOrder)
{
    // 50 + 0 + 40 = 90; the middle row settles nothing.
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 90,
                              {{"1", "01/03/2024", "50", "-1"},
                               {"2", "01/03/2024", "0"},
                               {"3", "01/03/2024", "40", "2"}});
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    QStringList order;
    for (const auto &[key, line] : journalLines())
        order.append(line.accountCode + (line.description.endsWith("(abbuono)") ? "a" : ""));
    // The party lines of rows 1 and 3 come first, then the pair for row 3's positive discount 2,
    // then the pair for row 1's negative discount -1; row 2's 0 gets no line.
    EXPECT_EQ(order, (QStringList{Bank, Rossi, Rossi, Rossi + "a", "00020", Rossi + "a", "00020"}));
    // All three rows are kept, the zero row included.
    EXPECT_EQ(entryRows().size(), 3);
}

// One refusal check: `change` breaks the valid base settlement, and `focus` and `row` give the
// field the refusal points at, with row -1 for header fields.
struct RefusalCase {
    const char *name;
    std::function<void(Settlement &)> change;
    const char *text;  // "" when the refusal has a box of its own
    const char *title;
    SettlementField focus;
    int row;
};

class SettlementRefusal : public SettlementTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SettlementRefusal, NothingIsWritten)
{
    const RefusalCase &c = GetParam();
    addDues(Kind::Collection, {{1, "100012", "20240110", Rossi, 100, "20240210"}});
    // Gives the journal book counter the date 20240110, which the JournalBookPrinted case runs
    // into by registering on 10/01/2024.
    ASSERT_EQ(WriteRecord(session.counterFile, QString(CounterName::JournalBook),
                          CounterRecord{0, QStringLiteral("20240110")}, Isam::PutMode::Write),
              Isam::StatusOk);
    // Valid as built: 60 + 40 settles due 1 in two parts for the 100 collected, so each case fails
    // only on its own change.
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100,
                              {{"12", "10/01/2024", "60", "", "10/02/2024"},
                               {"12", "10/01/2024", "40", "", "10/02/2024"}});
    c.change(s);
    const SaveOutcome outcome = SaveSettlement(session, s, SaveUse::NewSettlement);
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.refusal.focus, (FieldRef{c.focus, c.row}));
    // Each refusal turns into exactly one box; for cases with an empty `text` the box has its own
    // wording, so only its title is checked.
    ShowRefusal(outcome.refusal);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    if (*c.text) {
        EXPECT_EQ(dialogs().boxes().last().text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(dialogs().boxes().last().title, QString::fromUtf8(c.title));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_TRUE(entryRows().isEmpty());
    // Due 1 still open and counter "mc" still 0: the refusal happened before anything was written.
    EXPECT_EQ(paidDates(Kind::Collection)[0].second, QString());
    EXPECT_EQ(counterValue("mc"), 0);
}

using F = SettlementField;
// The SBILANCIO cases show the difference as the box text: 60 + 39,99 against 100 leaves " .01".
// SupplierAsCustomer names a supplier where a customer is needed.
INSTANTIATE_TEST_SUITE_P(
    Checks, SettlementRefusal,
    ::testing::Values(
        RefusalCase{"DateOrder", [](Settlement &s) { s.header.documentDate = "16/03/2024"; },
                    "La data di registrazione è precedente alla data del documento", "", F::None,
                    -1},
        RefusalCase{"NoParty", [](Settlement &s) { s.header.party.clear(); },
                    "NON E' STATO INSERITO IL CLIENTE", "Errore", F::Party, -1},
        RefusalCase{"NoAmount", [](Settlement &s) { s.header.amount = 0; },
                    "NON E' STATO INSERITO L'IMPORTO INCASSATO", "Errore", F::None, -1},
        RefusalCase{"NoCounterAccount", [](Settlement &s) { s.header.counterAccount.clear(); },
                    "NON E' STATA INSERITA LA CONTROPARTITA", "Errore", F::CounterAccount, -1},
        RefusalCase{"DiscountWithoutAmount",
                    [](Settlement &s) {
                        // Rows 2 and 5 are empty rows given a discount; the focus goes to the
                        // first of them, row 2.
                        s.rows[2].discountText = "1";
                        s.rows[5].discountText = "1";
                    },
                    "E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO", "Errore", F::InvoiceAmount,
                    2},
        // 110 - 10 balances the 100 collected, yet only the 110 would reach
        // the party's side.
        RefusalCase{"NegativeRowAmount",
                    [](Settlement &s) {
                        // Row 1 is the one refused, even though 110 + (-10) equals the 100
                        // collected.
                        s.rows[0].amountText = "110";
                        s.rows[1].amountText = "-10";
                    },
                    "L'importo inserito non è valido", "Errore", F::InvoiceAmount, 1},
        // A row's texts are read by the amount rule: what is no amount is
        // refused in words, not taken for 0.
        RefusalCase{"RowAmountNoAmount", [](Settlement &s) { s.rows[1].amountText = "40,0009"; },
                    "L'importo inserito non è valido", "Errore", F::InvoiceAmount, 1},
        RefusalCase{"RowAmountDecimalPoint", [](Settlement &s) { s.rows[1].amountText = "4000.000"; },
                    "L'importo inserito non è valido", "Errore", F::InvoiceAmount, 1},
        RefusalCase{"DiscountNoAmount", [](Settlement &s) { s.rows[1].discountText = "+1"; },
                    "L'importo inserito non è valido", "Errore", F::Discount, 1},
        RefusalCase{"OneCentShort", [](Settlement &s) { s.rows[1].amountText = "39,99"; }, " .01",
                    "SBILANCIO", F::None, -1},
        RefusalCase{"NoRows",
                    [](Settlement &s) {
                        // With no rows, nothing balances the 50 collected, so the difference shown
                        // is " 50".
                        s.rows = {};
                        s.header.amount = 50;
                    },
                    " 50", "SBILANCIO", F::None, -1},
        // An account name not found at save is refused before anything is locked.
        RefusalCase{"PartyNotInChart", [](Settlement &s) { s.header.party = "Nessuno"; },
                    "Il cliente \"Nessuno\" non risulta registrato: la registrazione non è stata "
                    "effettuata.",
                    "Errore", F::Party, -1},
        RefusalCase{"SupplierAsCustomer", [](Settlement &s) { s.header.party = "Bianchi Srl"; },
                    "", "Errore", F::Party, -1},
        RefusalCase{"CounterAccountNotInChart",
                    [](Settlement &s) { s.header.counterAccount = "Banca sparita"; },
                    "Il sottoconto \"Banca sparita\" non risulta registrato: la registrazione "
                    "non è stata effettuata.",
                    "Errore", F::CounterAccount, -1},
        RefusalCase{"JournalBookPrinted",
                    [](Settlement &s) { s.header.registrationDate = "10/01/2024"; }, "",
                    "ATTENZIONE", F::RegistrationDate, -1},
        RefusalCase{"RowDateNotADate", [](Settlement &s) { s.rows[1].dueDate = "31/02/2024"; },
                    "La data inserita non è valida", "Errore", F::DueDate, 1},
        RefusalCase{"OtherYear", [](Settlement &s) { s.header.registrationDate = "15/03/2023"; },
                    "La data inserita non è valida", "Errore", F::RegistrationDate, -1}),
    [](const auto &info) { return std::string(info.param.name); });

// The rows total 100, so the difference of 0.0009 from the header amount is below a thousandth and
// the save goes through.
TEST_F(SettlementPosting, ADifferenceBelowTheThousandthPasses)
{
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100.0009,
                              {{"1", "01/03/2024", "60"}, {"2", "01/03/2024", "40"}});
    EXPECT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
}

// When the journal key the counter gives is taken already, the first line
// goes further on and the registration takes the number of the key it got,
// never the number of the registration owning the taken key.
TEST_F(SettlementPosting, TheRegistrationNumberIsTheKeyTheFirstLineGot)
{
    // A generic entry of two lines takes registration 1 and journal keys 1 and 2.
    const qint32 other = writeRegistration(QString(EntryKind::GenericEntry), QDate(2024, 3, 1),
                                           {{Cash, 10, 0}, {Expenses, 0, 10}});
    ASSERT_EQ(other, 1);
    setCounter("mc", 1);  // the counter is behind the lines written
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100, {{"1", "01/03/2024", "100"}});
    const SaveOutcome outcome = SaveSettlement(session, s, SaveUse::NewSettlement);
    // Key 2, given by the counter, is taken, so the first line moves on to key 3 and the
    // registration is numbered 3, not 1 after the owner of key 2.
    ASSERT_EQ(outcome.registrationNumber, 3);
    int own = 0;
    for (const auto &[key, line] : journalLines()) {
        if (line.entryKind == EntryKind::InvoiceCollectionEntry) {
            EXPECT_EQ(line.registrationNumber, QStringLiteral("3"));
            ++own;
        } else {
            EXPECT_EQ(line.registrationNumber, QStringLiteral("1"));
        }
    }
    EXPECT_EQ(own, 2);
    // The settlement's first line is the third journal line, stored under key 3.
    EXPECT_EQ(journalLines()[2].first, QStringLiteral("00000003"));
    EXPECT_EQ(entryRows()[0].second.registrationNumber, QStringLiteral("3"));
}

// The date template and the bare mask are no date: the document date takes
// the registration date, a row's invoice date is stored empty, never as a date.
TEST_F(SettlementPosting, TemplatesAndMasksAreNeverSavedAsDates)
{
    // Each row mixes a template and a bare mask between its invoice date and its due date.
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 100,
                              {{"1", "__/__/2024", "60", "", "__/__/____"},
                               {"2", "__/__/____", "40", "", "__/__/2024"}});
    s.header.documentDate = QStringLiteral("__/__/____");
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    EXPECT_EQ(s.header.documentDate, QStringLiteral("15/03/2024"));
    for (const auto &[key, row] : entryRows())
        EXPECT_TRUE(row.cell2.isEmpty());
    const auto lines = journalLines();
    // With no invoice date, the open item key is the party code followed by the number padded to
    // six digits: Rossi + "000001".
    EXPECT_EQ(lines[1].second.openItemKey, Rossi + "000001");
    EXPECT_EQ(lines[2].second.openItemKey, Rossi + "000002");
}

// A registration closes a due date matched by number as a number (register
// digit and leading zeros aside), invoice date and due date, whatever amount
// the row settles; a due date already collected keeps its date.
TEST_F(SettlementPosting, DueDatesAreMatchedByNumberAndDates)
{
    // Due 2 differs from due 1 only in its leading digit, and both are closed. Due 3 has another
    // invoice date and due 4 another due date, so both stay open. Due 5 already has a collection
    // date.
    addDues(Kind::Collection,
            {{1, "100012", "20240110", Rossi, 100, "20240210"},
             {2, "200012", "20240110", Rossi, 100, "20240210"},
             {3, "100012", "20240111", Rossi, 100, "20240210"},
             {4, "100012", "20240110", Rossi, 100, "20240211"},
             {5, "100012", "20240110", Rossi, 100, "20240210", "20240301"}});
    // The row settles 10 of a 100 due, yet every matching open due is closed.
    Settlement s = settlement(Kind::Collection, "Rossi Spa", 10,
                              {{"000012", "10/01/2024", "10", "", "10/02/2024"}});
    ASSERT_TRUE(SaveSettlement(session, s, SaveUse::NewSettlement).registrationNumber);
    EXPECT_EQ(paidDates(Kind::Collection),
              (QList<QPair<QString, QString>>{{"00000001", "20240315"},
                                              {"00000002", "20240315"},
                                              {"00000003", ""},
                                              {"00000004", ""},
                                              {"00000005", "20240301"}}));
}

} // namespace
