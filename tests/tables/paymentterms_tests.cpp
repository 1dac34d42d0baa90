/*
 * Tests for payment terms. PaymentTermsFromChoice turns a choice's options into stored fields, and
 * AddPaymentTerms checks a description and writes it under the lowest free code.
 * DeletePaymentTerms and ReadPaymentTerms work by description, and the due-date code reads the
 * stored terms of a customer. REGPAG is driven through its controls, and its list must match what
 * ListPaymentTerms returns. The fixture reads the "cpag" file directly, so tests check what was
 * written and not only what the functions return.
 */
#include "tablesfixture.h"

#include "core/counters.h"
#include "core/duedates.h"
#include "core/registration.h"
#include "core/records/accountrecord.h"
#include "tables/REGPAG.h"
#include "tables/paymentterms.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace Tables;

namespace {

// The six stored fields a choice decides, gathered so that one comparison covers a whole case.
struct StoredTerms {
    QString type;
    int instalments, months, day, august, skip;
};

StoredTerms stored(const PaymentTermsRecord &r)
{
    return {r.collectionType, r.instalmentCount, r.firstDueMonths, r.dueDayRule, r.augustRule,
            r.skipAugust};
}

// Defined here because EXPECT_TRUE on == needs it for this test-local type.
bool operator==(const StoredTerms &a, const StoredTerms &b)
{
    return a.type == b.type && a.instalments == b.instalments && a.months == b.months
        && a.day == b.day && a.august == b.august && a.skip == b.skip;
}

TEST(PaymentTermsFromChoice, StoresTheOptionsAsTheirFieldValues)
{
    // Starts each case from a default choice with description "x" and applies only the named
    // change. The expectations show those defaults stored as type "rd", one instalment, first due
    // after one month, due day 0 and no August rule.
    const auto choice = [](auto change) {
        PaymentTermsChoice c;
        c.description = QStringLiteral("x");
        change(c);
        return c;
    };
    struct Case {
        const char *name;
        PaymentTermsChoice choice;
        StoredTerms expected;
    };
    // With no instalments, the chosen 3 months are stored as 0. augustToMonthEnd stores 1 and
    // augustDecemberTo15th stores 2 in the same field, while skipAugust has a field of its own.
    // Description-only terms store an empty type and zeros, dropping the 4 instalments and the
    // skip set with them.
    const QList<Case> cases{
        {"a vista", choice([](auto &c) { c.instalments = 0; c.firstDueMonths = 3; }),
         {"rd", 0, 0, 0, 0, 0}},
        {"bank receipt 3 instalments from 60 days, month end",
         choice([](auto &c) { c.collectionType = "rb"; c.instalments = 3; c.firstDueMonths = 2;
                              c.dueDay = 30; }),
         {"rb", 3, 2, 30, 0, 0}},
        {"August to month end", choice([](auto &c) { c.augustToMonthEnd = true; }),
         {"rd", 1, 1, 0, 1, 0}},
        {"August and December to the 15th", choice([](auto &c) { c.augustDecemberTo15th = true; }),
         {"rd", 1, 1, 0, 2, 0}},
        {"skip August", choice([](auto &c) { c.skipAugust = true; c.dueDay = 15; }),
         {"rd", 1, 1, 15, 0, 1}},
        {"description only", choice([](auto &c) { c.descriptionOnly = true; c.instalments = 4;
                                                  c.skipAugust = true; }),
         {"", 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(stored(PaymentTermsFromChoice(c.choice)) == c.expected) << c.name;
}

class PaymentTermsTest : public TablesTest {
protected:
    PaymentTermsChoice terms(const QString &description)
    {
        PaymentTermsChoice c;
        c.description = description;
        return c;
    }

    QHash<QString, PaymentTermsRecord> byCode()
    {
        QHash<QString, PaymentTermsRecord> out;
        // Keyed by code, so tests can count records and find which codes are free.
        for (const auto &[code, record] : records<PaymentTermsRecord>(QStringLiteral("cpag")))
            out.insert(code, record);
        return out;
    }

    // Leaves exactly `count` terms, coded "0001" onwards.
    void fillTableTo(int count)
    {
        Isam::File file;
        ASSERT_EQ(file.open(DataFileName(session, QStringLiteral("cpag"))), Isam::StatusOk);
        // Descriptions are numbered with four padded digits, "Termini 0001" onwards, so no two of
        // them clash.
        for (int n = 1; n <= count; ++n) {
            PaymentTermsRecord r;
            r.description = QStringLiteral("Termini %1").arg(n, 4, 10, QLatin1Char('0'));
            r.collectionType = QStringLiteral("rd");
            r.instalmentCount = 1;
            r.firstDueMonths = 1;
            ASSERT_EQ(WriteRecord(file, PaymentTermsCode(n), r, Isam::PutMode::Write),
                      Isam::StatusOk);
        }
    }
};

TEST_F(PaymentTermsTest, AddedTermsTakeTheLowestFreeCodeAndDeletedCodesAreReused)
{
    // Expecting code delivered + 1 holds only if the delivered table fills codes 1 to delivered
    // without a gap.
    const int delivered = int(byCode().size());
    const AddTermsOutcome first = AddPaymentTerms(session, terms("Rimessa 45"));
    ASSERT_EQ(first.result, AddTermsResult::Added);
    EXPECT_EQ(first.code, PaymentTermsCode(delivered + 1));

    // Deleting the first listed terms frees a code. The loop finds the lowest free code, which the
    // next insert must take.
    ASSERT_TRUE(DeletePaymentTerms(session, ListPaymentTerms(session).first()));
    const QList<QString> codes = byCode().keys();
    QString freed;
    for (int n = 1; n <= delivered + 1 && freed.isEmpty(); ++n) {
        if (!codes.contains(PaymentTermsCode(n)))
            freed = PaymentTermsCode(n);
    }
    const AddTermsOutcome second = AddPaymentTerms(session, terms("Rimessa 75"));
    EXPECT_EQ(second.code, freed);
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(PaymentTermsTest, RefusalsComeInTheirOrderAndWriteNothing)
{
    ASSERT_EQ(AddPaymentTerms(session, terms("30 gg fine mese")).result, AddTermsResult::Added);
    const auto before = byCode();

    PaymentTermsChoice twoAugustRules = terms("30 gg fine mese");
    twoAugustRules.augustToMonthEnd = true;
    twoAugustRules.skipAugust = true;
    EXPECT_EQ(AddPaymentTerms(session, terms(QString())).result, AddTermsResult::NoDescription);
    EXPECT_EQ(AddPaymentTerms(session, twoAugustRules).result, AddTermsResult::DescriptionTaken);
    twoAugustRules.description = QStringLiteral("Nuova");
    twoAugustRules.descriptionOnly = true;
    EXPECT_EQ(AddPaymentTerms(session, twoAugustRules).result,
              AddTermsResult::SeveralAugustRules);
    EXPECT_EQ(byCode().size(), before.size());
}

TEST_F(PaymentTermsTest, ADescriptionThatOnlyStartsAnotherIsNotTaken)
{
    ASSERT_EQ(AddPaymentTerms(session, terms("30 gg fine mese")).result, AddTermsResult::Added);
    // Descriptions match whole, not as a prefix, so "30 gg" is new beside "30 gg fine mese". A
    // description of blanks only is accepted, unlike an empty one.
    EXPECT_EQ(AddPaymentTerms(session, terms("30 gg")).result, AddTermsResult::Added);
    EXPECT_EQ(AddPaymentTerms(session, terms("   ")).result, AddTermsResult::Added);
    // 1149 is passed as the caller's position, which reportedPositions collects when a read fails.
    ASSERT_TRUE(ReadPaymentTerms(session, QStringLiteral("30 gg"), 1149));
    EXPECT_EQ(ReadPaymentTerms(session, QStringLiteral("30 gg"), 1149)->description, "30 gg");

    ASSERT_TRUE(DeletePaymentTerms(session, QStringLiteral("30 gg")));
    EXPECT_TRUE(ListPaymentTerms(session).contains("30 gg fine mese"));
    EXPECT_FALSE(ListPaymentTerms(session).contains("30 gg"));
}

TEST_F(PaymentTermsTest, TermsDeletedSinceTheyWereListedAreReportedAndNotShown)
{
    // Deleted on another workstation after this one listed them: the read is
    // reported at the caller's position, and no empty terms come back as read.
    ASSERT_EQ(AddPaymentTerms(session, terms("60 gg")).result, AddTermsResult::Added);
    ASSERT_TRUE(DeletePaymentTerms(session, QStringLiteral("60 gg")));
    // A read of deleted terms gives no value rather than an empty record, and it reports the
    // position exactly once.
    EXPECT_FALSE(ReadPaymentTerms(session, QStringLiteral("60 gg"), 1149).has_value());
    EXPECT_EQ(reportedPositions(), QList<int>{1149});
}

TEST_F(PaymentTermsTest, AFullTableIsSaidSoAndNothingIsInserted)
{
    // Writing PaymentTermsCapacity records fills the table. The next add is then refused with
    // TableFull and reports no read position.
    fillTableTo(PaymentTermsCapacity);
    const AddTermsOutcome outcome = AddPaymentTerms(session, terms("Una di troppo"));
    EXPECT_EQ(outcome.result, AddTermsResult::TableFull);
    EXPECT_FALSE(ListPaymentTerms(session).contains("Una di troppo"));
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(PaymentTermsTest, AddedTermsDriveTheDueDatesOfAParty)
{
    PaymentTermsChoice choice = terms("Ri.Ba. 60/90 fm agosto");
    choice.collectionType = QStringLiteral("rb");
    choice.instalments = 2;
    choice.firstDueMonths = 2;
    choice.dueDay = 30;
    choice.skipAugust = true;
    ASSERT_EQ(AddPaymentTerms(session, choice).result, AddTermsResult::Added);

    const auto read = ReadPaymentTerms(session, choice.description, 1149);
    ASSERT_TRUE(read);
    // 60 days from June lands in August, skipped to September.
    const QList<DueInstalment> schedule = DueDateSchedule(*read, 1000, QDate(2008, 6, 10));
    // Only the sum of the two shares is checked, so the split of the 1000 between them is left
    // open.
    ASSERT_EQ(schedule.size(), 2);
    EXPECT_EQ(schedule[0].dueDate, QDate(2008, 9, 30));
    EXPECT_DOUBLE_EQ(schedule[0].amount + schedule[1].amount, 1000);

    // The customer names its terms by description, the key that GenerateDueDates uses to find
    // them.
    AccountRecord customer = AccountRecord::fields().blank();
    customer.description = QStringLiteral("Rossi Mario");
    customer.kind = AccountKind::Customer;
    customer.paymentTerms = choice.description;
    ASSERT_EQ(WriteRecord(session.accountFile, QStringLiteral("00050"), customer,
                          Isam::PutMode::Insert),
              Isam::StatusOk);
    GenerateDueDates(session, customer.description, 1000, QStringLiteral("100001"),
                     QStringLiteral("20080610"));
    // With collection type "rb", both dues go to the "st" file, dated as yyyyMMdd, and none go to
    // "sd".
    const auto bankDues = records<CustomerBankDueRecord>(QStringLiteral("st"));
    ASSERT_EQ(bankDues.size(), 2);
    EXPECT_EQ(bankDues[0].second.dueDate, "20080930");
    EXPECT_TRUE(records<CustomerDueRecord>(QStringLiteral("sd")).isEmpty());
}

TEST_F(PaymentTermsTest, DescriptionOnlyTermsWriteNoDueDates)
{
    PaymentTermsChoice choice = terms("Da concordare con il cliente");
    choice.descriptionOnly = true;
    ASSERT_EQ(AddPaymentTerms(session, choice).result, AddTermsResult::Added);
    AccountRecord customer = AccountRecord::fields().blank();
    customer.description = QStringLiteral("Verdi Spa");
    customer.kind = AccountKind::Customer;
    customer.paymentTerms = choice.description;
    ASSERT_EQ(WriteRecord(session.accountFile, QStringLiteral("00051"), customer,
                          Isam::PutMode::Insert),
              Isam::StatusOk);
    GenerateDueDates(session, customer.description, 500, QStringLiteral("100002"),
                     QStringLiteral("20080610"));
    // Description-only terms give neither file a due.
    EXPECT_TRUE(records<CustomerBankDueRecord>(QStringLiteral("st")).isEmpty());
    EXPECT_TRUE(records<CustomerDueRecord>(QStringLiteral("sd")).isEmpty());
}

class RegpagWindowTest : public PaymentTermsTest {
protected:
    // Reads the list widget's items in order, so they can be compared with ListPaymentTerms.
    QStringList listed(const REGPAG &window)
    {
        QStringList items;
        for (int i = 0; i < window.List1->count(); ++i)
            items.append(window.List1->item(i)->text());
        return items;
    }
};

TEST_F(RegpagWindowTest, InsertsWhatTheControlsChooseAndKeepsThemForTheNext)
{
    REGPAG window(session);
    EXPECT_EQ(listed(window), ListPaymentTerms(session));
    window.Text1->setText("A vista rimessa");
    // Choosing no instalments disables salto60 and checks giornodf.
    window.rate0->click();
    EXPECT_FALSE(window.salto60->isEnabled());
    EXPECT_TRUE(window.giornodf->isChecked());
    window.command1->click();

    // After inserting, the new description is last in the list and the description field is
    // cleared, while the options stay chosen for the next insert.
    EXPECT_EQ(listed(window).last(), "A vista rimessa");
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_TRUE(window.rate0->isChecked());
    const auto read = ReadPaymentTerms(session, QStringLiteral("A vista rimessa"), 1149);
    ASSERT_TRUE(read);
    EXPECT_TRUE(stored(*read) == (StoredTerms{"rd", 0, 0, 0, 0, 0}));
}

TEST_F(RegpagWindowTest, PickingDescriptionOnlyTermsDisablesTheTermControls)
{
    PaymentTermsChoice choice = terms("Solo testo");
    choice.descriptionOnly = true;
    ASSERT_EQ(AddPaymentTerms(session, choice).result, AddTermsResult::Added);
    REGPAG window(session);
    const auto items = window.List1->findItems("Solo testo", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // The row is made current and itemClicked is emitted by hand, as a mouse click would do both.
    window.List1->setCurrentItem(items.first());
    emit window.List1->itemClicked(items.first());

    EXPECT_EQ(window.Text1->text(), "Solo testo");
    // Picking description-only terms checks Check3, disables tipord and sets the options back to
    // no instalments with giornodf.
    EXPECT_TRUE(window.Check3->isChecked());
    EXPECT_FALSE(window.tipord->isEnabled());
    EXPECT_TRUE(window.rate0->isChecked());
    EXPECT_TRUE(window.giornodf->isChecked());

    // Inserting it again unchanged is refused.
    window.command1->click();
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().boxes().last().text, "Descrizione già registrata");
    EXPECT_EQ(dialogs().boxes().last().title, "Errore");
    // So is the same description in other letters.
    const qsizetype shown = dialogs().boxes().size();
    window.Text1->setText("SOLO TESTO");
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), shown + 1);
    EXPECT_EQ(dialogs().boxes().last().text, "Descrizione già registrata");
}

TEST_F(RegpagWindowTest, WithTheTableFullTheListStaysAsItWas)
{
    fillTableTo(PaymentTermsCapacity);
    REGPAG window(session);
    const QStringList before = listed(window);
    window.Text1->setText("Una di troppo");
    window.command1->click();
    // With the table full, the list and the typed description stay as they were, and one message
    // box appears.
    EXPECT_EQ(listed(window), before);
    EXPECT_EQ(window.Text1->text(), "Una di troppo");
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes().first().text.startsWith("Sono già registrate 2000"));
}

TEST_F(RegpagWindowTest, DeleteNeedsASelectionAndRefillsTheList)
{
    REGPAG window(session);
    // With no row selected, Command2 only shows a message and beeps.
    window.Command2->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "Non è stato selezionato nessun pagamento");
    EXPECT_EQ(dialogs().beeps(), 1);

    const QString first = window.List1->item(0)->text();
    window.List1->setCurrentRow(0);
    window.Command2->click();
    EXPECT_FALSE(listed(window).contains(first));
    EXPECT_EQ(listed(window), ListPaymentTerms(session));
}

TEST_F(RegpagWindowTest, AnAmpersandTypedInTheDescriptionOnlyBeeps)
{
    REGPAG window(session);
    // The key press is sent straight to Text1, as typing would send it. The ampersand is not
    // added, and one beep sounds.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Ampersand, Qt::ShiftModifier, QStringLiteral("&"));
    QCoreApplication::sendEvent(window.Text1, &press);
    EXPECT_TRUE(window.Text1->text().isEmpty());
    EXPECT_EQ(dialogs().beeps(), 1);
}

} // namespace
