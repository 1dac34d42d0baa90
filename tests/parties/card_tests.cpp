/*
 * Tests the party card: LookUpPartyCard finds a customer or supplier by name and turns its open
 * due dates, judged against a given today, into headed fixed-width lists with totals, while the
 * VISCLI and visforn windows show a party and offer type-ahead on names. The CardTest fixture
 * writes due records straight into the due files, each under a fresh key from one counter shared
 * by all three helpers, so records sit in file in the order the test writes them and any ordering
 * seen in the results comes from the lookup itself. Every lookup uses the same fixed Today, so the
 * date cut-offs give the same results on any day.
 */
#include "partiesfixture.h"

#include "core/datafiles.h"
#include "core/dates.h"
#include "core/records/duerecords.h"
#include "parties/VISCLI.h"
#include "parties/partycard.h"
#include "parties/visforn.h"
#include "accounts/typeahead.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

using namespace Parties;

namespace {

class CardTest : public PartiesTest {
protected:
    // Writes one receivable of a customer; an empty collected date leaves it open, and the due key
    // is the code followed by the due date.
    void customerDue(const QString &code, const QString &ref, const QString &docDate, double amount,
                     const QString &due, const QString &collected = QString())
    {
        CustomerDueRecord r;
        r.documentRef = ref;
        r.documentDate = docDate;
        r.customerCode = code;
        r.amount = amount;
        r.dueDate = due;
        r.collectionDate = collected;
        r.customerDueKey = code + due;
        put(r, &OpenCustomerDueFile, &CloseCustomerDueFile);
    }

    // Bank receipts get neither a collection date nor a due key, so in the first test only the due
    // date, compared with today, decides whether one is listed.
    void bankDue(const QString &code, const QString &ref, const QString &docDate, double amount,
                 const QString &due)
    {
        CustomerBankDueRecord r;
        r.documentRef = ref;
        r.documentDate = docDate;
        r.customerCode = code;
        r.amount = amount;
        r.dueDate = due;
        put(r, &OpenCustomerBankDueFile, &CloseCustomerBankDueFile);
    }

    // Every supplier due carries the document date 5 January 2024, which is the date each supplier
    // line shows; an empty paid date keeps it open.
    void supplierDue(const QString &code, const QString &ref, double amount, const QString &due,
                     const QString &paid = QString())
    {
        SupplierDueRecord r;
        r.documentRef = ref;
        r.documentDate = QStringLiteral("20240105");
        r.supplierCode = code;
        r.amount = amount;
        r.dueDate = due;
        r.paymentDate = paid;
        r.supplierDueKey = code + due;
        put(r, &OpenSupplierDueFile, &CloseSupplierDueFile);
    }

    // Opens the file through the given function, inserts the record and closes it, one round per
    // record. An ASSERT here returns only from put, and a failed open skips the close.
    template <class R>
    void put(const R &record, Isam::Status (*open)(Session &, Isam::File &),
             Isam::Status (*close)(Session &, Isam::File &))
    {
        Isam::File file;
        ASSERT_EQ(open(session(), file), Isam::StatusOk);
        ASSERT_EQ(WriteRecord(file, DueRecordKey(++m_key), record, Isam::PutMode::Insert),
                  Isam::StatusOk);
        close(session(), file);
    }

    // Never reset within a test, so keys run 1, 2, 3 across the customer, bank and supplier files
    // alike.
    qint32 m_key = 0;
};

// Fixed today for every lookup: 10 June 2024.
const QString Today = QStringLiteral("20240610");

} // namespace

TEST_F(CardTest, ACustomersOpenDueDatesAreListedByDueDateWithTheirTotals)
{
    const QString rossi = registered(PartyKind::Customer, QStringLiteral("Rossi"));
    const QString verdi = registered(PartyKind::Customer, QStringLiteral("Verdi"));
    // Written out of order; one collected, one of last year never collected,
    // one credit note, and the next customer's.
    customerDue(rossi, QStringLiteral("100012"), QStringLiteral("20240301"), 500, QStringLiteral("20240630"));
    customerDue(rossi, QStringLiteral("100010"), QStringLiteral("20240201"), 1234.5, QStringLiteral("20240331"));
    customerDue(rossi, QStringLiteral("100011"), QStringLiteral("20240215"), 99, QStringLiteral("20240415"),
                QStringLiteral("20240415"));
    customerDue(rossi, QStringLiteral("100003"), QStringLiteral("20231110"), 10, QStringLiteral("20231231"));
    customerDue(rossi, QStringLiteral("100013"), QStringLiteral("20240310"), -20, QStringLiteral("20240310"));
    customerDue(verdi, QStringLiteral("100014"), QStringLiteral("20240310"), 777, QStringLiteral("20240101"));
    // Bank receipts: due today, due yesterday, later.
    bankDue(rossi, QStringLiteral("100020"), QStringLiteral("20240501"), 300, Today);
    bankDue(rossi, QStringLiteral("100021"), QStringLiteral("20240501"), 400, QStringLiteral("20240609"));
    bankDue(verdi, QStringLiteral("100022"), QStringLiteral("20240501"), 50, QStringLiteral("20240901"));
    bankDue(rossi, QStringLiteral("100023"), QStringLiteral("20240502"), 1000000, QStringLiteral("20240731"));

    const std::optional<PartyCard> card =
        LookUpPartyCard(session(), PartyKind::Customer, QStringLiteral("Rossi"), Today);
    ASSERT_TRUE(card.has_value());
    // A customer gets two lists: remittances first, then bank receipts.
    ASSERT_EQ(card->dueDates.size(), 2);
    const DueDateList &remittances = card->dueDates.at(0);
    EXPECT_EQ(remittances.heading, QStringLiteral("N. e data fatt.            Importo Scadenza "));
    // Ordered by due date, not by writing order or document number; the collected 100011 and
    // Verdi's 100014 are missing, while the unpaid due of 2023 and the negative credit note stay
    // in.
    EXPECT_EQ(remittances.lines,
              (QStringList{QStringLiteral("100003  10/11/2023          10,00 31/12/2023"),
                           QStringLiteral("100013  10/03/2024         -20,00 10/03/2024"),
                           QStringLiteral("100010  01/02/2024       1.234,50 31/03/2024"),
                           QStringLiteral("100012  01/03/2024         500,00 30/06/2024")}));
    // 10 - 20 + 1234.5 + 500 = 1724.5, so the credit note lowers the total.
    EXPECT_DOUBLE_EQ(remittances.total.value().toDouble(), 1724.5);
    // Each line is as wide as the heading, 44 characters, so the columns line up.
    EXPECT_EQ(remittances.lines.first().size(), remittances.heading.size());

    const DueDateList &bank = card->dueDates.at(1);
    // A bank receipt due before Today is left out: 100021, due 9 June, is missing, while 100020,
    // due on Today itself, stays; the million keeps both thousands dots.
    EXPECT_EQ(bank.lines,
              (QStringList{QStringLiteral("100020  01/05/2024         300,00 10/06/2024"),
                           QStringLiteral("100023  02/05/2024   1.000.000,00 31/07/2024")}));
    // 300 + 1000000.
    EXPECT_DOUBLE_EQ(bank.total.value().toDouble(), 1000300);

    // Verdi's scan starts at his first record and stops at the file's end.
    const std::optional<PartyCard> verdiCard =
        LookUpPartyCard(session(), PartyKind::Customer, QStringLiteral("Verdi"), Today);
    ASSERT_TRUE(verdiCard.has_value());
    // One line in each list: his remittance due 1 January and his bank receipt due in September.
    EXPECT_EQ(verdiCard->dueDates.at(0).lines.size(), 1);
    EXPECT_EQ(verdiCard->dueDates.at(1).lines.size(), 1);
}

TEST_F(CardTest, ASuppliersReferenceShowsAsAPlainNumber)
{
    const QString code = registered(PartyKind::Supplier, QStringLiteral("Fornitore"));
    supplierDue(code, QStringLiteral("000123"), 250, QStringLiteral("20240731"));
    // A reference that isn't digits, such as ABC, shows as 0, and 000123 loses its leading zeros.
    supplierDue(code, QStringLiteral("ABC"), 50, QStringLiteral("20240630"));
    supplierDue(code, QStringLiteral("000124"), 75, QStringLiteral("20240615"), QStringLiteral("20240615"));
    const std::optional<PartyCard> card =
        LookUpPartyCard(session(), PartyKind::Supplier, QStringLiteral("Fornitore"), Today);
    ASSERT_TRUE(card.has_value());
    ASSERT_EQ(card->dueDates.size(), 1);
    EXPECT_EQ(card->dueDates.at(0).heading, QStringLiteral("N. e data fatt.         Importo   Scadenza "));
    // Sorted by due date, with the paid 000124 missing; suppliers get a single list in a layout of
    // their own.
    EXPECT_EQ(card->dueDates.at(0).lines,
              (QStringList{QStringLiteral("0      05/01/2024          50,00 30/06/2024"),
                           QStringLiteral("123    05/01/2024         250,00 31/07/2024")}));
    EXPECT_DOUBLE_EQ(card->dueDates.at(0).total.value().toDouble(), 300);
    // 43 characters, the supplier heading's width, one less than the customer layout's 44.
    EXPECT_EQ(card->dueDates.at(0).lines.first().size(), 43);
}

TEST_F(CardTest, OnlyAPartyOfTheCardsKindIsShown)
{
    registered(PartyKind::Supplier, QStringLiteral("Solo fornitore"));
    // A supplier's name doesn't open a customer card.
    EXPECT_FALSE(LookUpPartyCard(session(), PartyKind::Customer, QStringLiteral("Solo fornitore"), Today));
    // A name that belongs to no supplier finds nothing.
    EXPECT_FALSE(LookUpPartyCard(session(), PartyKind::Supplier, QStringLiteral("Crediti"), Today));
    // Names must match whole, not by prefix, while trailing spaces are ignored.
    EXPECT_FALSE(LookUpPartyCard(session(), PartyKind::Supplier, QStringLiteral("Solo"), Today));
    EXPECT_TRUE(LookUpPartyCard(session(), PartyKind::Supplier, QStringLiteral("Solo fornitore   "), Today));
}

TEST_F(CardTest, CardWindowShowsThePartyAndEmptiesOnlyTheDueDatesOnAWrongName)
{
    PartyData data = named(QStringLiteral("Rossi"));
    data.city = QStringLiteral("Rimini");
    data.openingBalance = QStringLiteral("1234,5");
    data.notes = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Cliente \\b storico\\b0\\par}");
    const QString code = registered(PartyKind::Customer, data);
    // Opening balance, then progressive debit and credit; the card's balance comes out 1234.5 +
    // 100 - 34.5 = 1300.
    setTotals(code, 1234.5, 100, 34.5);
    // Due far in the future, so it is open whatever date the window takes as today.
    customerDue(code, QStringLiteral("100001"), QStringLiteral("20240101"), 80, QStringLiteral("20990101"));
    registered(PartyKind::Supplier, QStringLiteral("Fornitore"));

    // WA_DeleteOnClose makes close() at the end free the window allocated with new.
    auto *window = new VISCLI(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // With no party loaded, the due total reads zero.
    EXPECT_EQ(window->Label83->text(), QStringLiteral("0,00"));
    window->Text1->setText(QStringLiteral("Rossi                         "));
    // Calling the lost-focus handler loads the card, and the name comes back trimmed.
    window->Text1_LostFocus();
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(window->Label8->text(), QStringLiteral("Rimini"));
    EXPECT_EQ(window->Label54->text(), QStringLiteral("1.234,50"));
    EXPECT_EQ(window->Label57->text(), QStringLiteral("1.300,00"));
    EXPECT_EQ(window->List2->count(), 1);
    EXPECT_EQ(window->Label83->text(), QStringLiteral("80,00"));
    // The RTF notes are shown with their markup removed.
    EXPECT_EQ(window->RichTextBox1->toPlainText(), QStringLiteral("Cliente storico"));

    window->Text1->setText(QStringLiteral("Fornitore"));
    window->Text1_LostFocus();
    // A name of the wrong kind beeps without a message box, empties only the due list and its
    // total, and leaves the previous party's details, such as the city, in place.
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_EQ(window->List2->count(), 0);
    EXPECT_EQ(window->Label83->text(), QStringLiteral("0,00"));
    EXPECT_EQ(window->Label8->text(), QStringLiteral("Rimini"));
    window->close();
}

TEST_F(CardTest, SupplierCardTypeAheadProposesOnlySuppliers)
{
    registered(PartyKind::Customer, QStringLiteral("Bianchi clienti"));
    registered(PartyKind::Supplier, QStringLiteral("Bianchi forniture"));
    // The test turns type-ahead on through this session parameter.
    session().parameters.autoCompleteDescriptions = 1;
    auto *window = new visforn(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    typeKeys(window->Text1, QStringLiteral("Bia"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Bianchi forniture"));
    // After the three typed letters the rest of the proposal is left selected, so typing on
    // replaces it.
    EXPECT_EQ(window->Text1->selectedText(), QStringLiteral("nchi forniture"));
    window->close();
}

TEST_F(CardTest, NameTypeAheadOffersOnlyPartiesOfTheKind)
{
    registered(PartyKind::Customer, QStringLiteral("Bianchi"));
    registered(PartyKind::Customer, QStringLiteral("Bianchini"));
    registered(PartyKind::Supplier, QStringLiteral("Biagi"));
    // Each case sends one key at a caret position to AccountTypeAheadOfKind, c for customers and f
    // for suppliers; selection is the length of the proposed tail left selected.
    struct Case {
        const char *kind;
        const char *text;
        int caret;
        QChar key;
        bool consumed;
        const char *result;
        int selection;
    };
    // A lookup needs three letters: Bi plus a gives Bia, Bianchi comes before Bianchini and leaves
    // 7 - 3 = 4 letters selected, while Biagi leaves 5 - 3 = 2.
    const Case cases[] = {
        {"c", "B", 1, 'i', true, "Bi", 0},                 // two letters: no lookup
        {"c", "Bi", 2, 'a', true, "Bianchi", 4},           // the next customer proposed
        {"f", "Bi", 2, 'a', true, "Biagi", 2},             // the supplier in its own list
        {"c", "Bianch", 6, 'i', true, "Bianchi", 0},       // a customer as typed
        {"f", "Bianch", 6, 'i', true, "Bianchi", 0},       // not a supplier: nothing offered
        {"c", "Crediti", 3, 'x', false, "Crediti", 0},     // caret inside: the field's own
        {"c", "Cre", 3, 'd', true, "Cred", 0},             // chart entries are no customers
    };
    for (const Case &c : cases) {
        const TypeAheadEdit edit =
            AccountTypeAheadOfKind(session(), QString::fromLatin1(c.kind), c.text, c.caret, c.key);
        EXPECT_EQ(edit.consumed, c.consumed) << c.kind << c.text;
        // A key that isn't consumed is left to the field itself, so its text and selection aren't
        // checked.
        if (!c.consumed)
            continue;
        EXPECT_EQ(edit.text, c.result) << c.kind << c.text;
        EXPECT_EQ(edit.selectionLength, c.selection) << c.kind << c.text;
    }
}
