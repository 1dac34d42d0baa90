/*
 * Tests changing a registered customer or supplier: SavePartyChange takes a PartyChange of code,
 * name as stored and edited data, checks the name against the chart, finds the record again and
 * rewrites it, answering with a PartyOutcome that is either saved or carries a refusal text and
 * the field to focus. The first tests call it directly, through a name clash, a vanished record,
 * an injected disk error and a posting from a second process that holds the record's lock. The
 * last two drive the VARFORN and VARCLI windows, where leaving the search field loads a party and
 * command1_Click saves it after asking about a changed name.
 */
#include "partiesfixture.h"

#include "parties/VARCLI.h"
#include "parties/VARFORN.h"
#include "tables/paymentterms.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

using namespace Parties;

namespace {

// Builds the change a window starts from: the party's code, its stored description as the old
// name, and its record turned into editable data. A party that isn't found fails the test and
// yields an empty change, which SavePartyChange refuses for lacking a party.
PartyChange changeOf(Session &session, PartyKind kind, const QString &name)
{
    const std::optional<ChartEntry> party = FindParty(session, kind, name);
    EXPECT_TRUE(party.has_value()) << name.toStdString();
    if (!party)
        return PartyChange();
    return {party->code, party->record.description, PartyDataFromRecord(party->record)};
}

} // namespace

TEST_F(PartiesTest, AChangeKeepsTheIdentityAndTotalsAndFollowsTheNewOpeningBalance)
{
    const QString code = registered(PartyKind::Customer, QStringLiteral("Rossi"));
    // Opening 0, debit 30, credit 50; the change replaces only the opening balance, so the balance
    // becomes 100 + 30 - 50 = 80.
    setTotals(code, 0, 30, 50);
    const AccountRecord before = stored(code);

    PartyChange change = changeOf(session(), PartyKind::Customer, QStringLiteral("Rossi"));
    change.data.openingBalance = QStringLiteral("100");
    change.data.city = QStringLiteral("Parma");
    // An empty payment term doesn't stop the save.
    change.data.paymentTerms = QString();
    const PartyOutcome outcome = SavePartyChange(session(), PartyKind::Customer, change);
    ASSERT_TRUE(outcome.saved) << outcome.refusal.text.toStdString();

    const AccountRecord r = stored(code);
    EXPECT_EQ(r.city, QStringLiteral("Parma"));
    EXPECT_DOUBLE_EQ(r.openingBalance, 100);
    EXPECT_DOUBLE_EQ(r.progressiveDebit, 30);
    EXPECT_DOUBLE_EQ(r.progressiveCredit, 50);
    EXPECT_DOUBLE_EQ(r.balance, 80);
    // The fields that place the party in the chart keep their values.
    for (QString AccountRecord::*field :
         {&AccountRecord::kind, &AccountRecord::groupNumber, &AccountRecord::accountNumber,
          &AccountRecord::hierarchyCode, &AccountRecord::nature, &AccountRecord::kindSearchKey})
        EXPECT_EQ(r.*field, before.*field);
    // Nothing went through the error report.
    EXPECT_TRUE(reportedPositions().isEmpty());
}

TEST_F(PartiesTest, ANewNameIsCheckedAgainstTheWholeChartAndRebuildsTheSearchKeys)
{
    registered(PartyKind::Supplier, QStringLiteral("Fornitore Uno"));
    const QString code = registered(PartyKind::Customer, QStringLiteral("Cliente Uno"));
    PartyChange change = changeOf(session(), PartyKind::Customer, QStringLiteral("Cliente Uno"));

    // Names are the same whatever their letter case.
    for (const QString &taken : {QStringLiteral("Fornitore Uno"), QStringLiteral("Debiti"),
                                 QStringLiteral("FORNITORE UNO"), QStringLiteral("debiti")}) {
        // The taken names include the other kind's party and a chart entry, Debiti, so the whole
        // chart is searched.
        change.data.description = taken;
        EXPECT_TRUE(ChangesName(change));
        const PartyOutcome refused = SavePartyChange(session(), PartyKind::Customer, change);
        EXPECT_FALSE(refused.saved);
        EXPECT_EQ(refused.refusal.text, QStringLiteral("Descrizione già registrata"));
        EXPECT_EQ(refused.refusal.focus, FieldRef(PartyField::Name));
    }
    // None of the refusals wrote anything.
    EXPECT_EQ(stored(code).description, QStringLiteral("Cliente Uno"));

    // Only the letter case: no question, and the keys follow the new form.
    change.data.description = QStringLiteral("CLIENTE UNO");
    // ChangesName compares without letter case, so this is no change of name, yet the stored name
    // and both search keys take the new spelling: c plus the name, and cf plus the name.
    EXPECT_FALSE(ChangesName(change));
    ASSERT_TRUE(SavePartyChange(session(), PartyKind::Customer, change).saved);
    const AccountRecord r = stored(code);
    EXPECT_EQ(r.description, QStringLiteral("CLIENTE UNO"));
    EXPECT_EQ(r.kindSearchKey, QStringLiteral("cCLIENTE UNO"));
    EXPECT_EQ(r.partySearchKey, QStringLiteral("cfCLIENTE UNO"));

    // A name of spaces only counts as no name at all.
    change.data.description = QStringLiteral("   ");
    EXPECT_EQ(SavePartyChange(session(), PartyKind::Customer, change).refusal.text,
              QStringLiteral("Non è stata inserita la ragione sociale"));
}

TEST_F(PartiesTest, AChangeWithNoPartyOrAPartyGoneWritesNothing)
{
    // With no code the change is refused before any record is read.
    PartyChange none;
    none.data.description = QStringLiteral("Chiunque");
    const PartyOutcome noParty = SavePartyChange(session(), PartyKind::Supplier, none);
    EXPECT_FALSE(noParty.saved);
    EXPECT_EQ(noParty.refusal.text, QStringLiteral("Non è stato selezionato nessun fornitore"));
    EXPECT_EQ(noParty.refusal.focus, FieldRef(PartyField::PartyName));

    const QString code = registered(PartyKind::Supplier, QStringLiteral("Sparito"));
    PartyChange change = changeOf(session(), PartyKind::Supplier, QStringLiteral("Sparito"));
    // Removed behind the change's back: the save refuses and doesn't insert the record again.
    ASSERT_EQ(session().accountFile.remove(code), Isam::StatusOk);
    change.data.city = QStringLiteral("Nessuna");
    const PartyOutcome gone = SavePartyChange(session(), PartyKind::Supplier, change);
    EXPECT_FALSE(gone.saved);
    EXPECT_EQ(gone.refusal.text, QStringLiteral("Il fornitore non risulta più registrato"));
    EXPECT_FALSE(ReadAccount(session(), code).has_value());
}

TEST_F(PartiesTest, AFailedRewriteIsReportedAndChangesNothing)
{
    const QString code = registered(PartyKind::Supplier, QStringLiteral("Intatto"));
    PartyChange change = changeOf(session(), PartyKind::Supplier, QStringLiteral("Intatto"));
    change.data.city = QStringLiteral("Altrove");
    // The next rewrite on file pc fails with a disk error.
    Isam::FaultInjection::failNext(QStringLiteral("pc"), Isam::FaultInjection::Operation::Rewrite,
                                   Isam::StatusDiskError);
    const PartyOutcome outcome = SavePartyChange(session(), PartyKind::Supplier, change);
    EXPECT_FALSE(outcome.saved);
    // A failed write isn't a refusal: it has no text and goes to the error report at one position,
    // and the record keeps its empty city.
    EXPECT_TRUE(outcome.refusal.text.isEmpty());
    EXPECT_EQ(reportedPositions(), QList<int>{1158});
    EXPECT_TRUE(stored(code).city.isEmpty());
}

TEST_F(PartiesTest, TotalsPostedFromAnotherWorkstationDuringAChangeSurvive)
{
    const QString code = registered(PartyKind::Customer, QStringLiteral("Conteso"));
    PartyChange change = changeOf(session(), PartyKind::Customer, QStringLiteral("Conteso"));
    change.data.phone = QStringLiteral("02 998877");

    // The other workstation holds the party for a posting while the change is saved.
    OtherWorkstation other(session(), {QStringLiteral("post"), code, QStringLiteral("25.5"),
                                       QStringLiteral("400")});
    // The other workstation locks the record, waits 400 ms, adds 25.5 to its debit and rewrites
    // it; reading locked first makes sure the lock is held before the save starts.
    ASSERT_EQ(other.readLine(), QByteArray("locked"));
    // The save must get past the held lock and still keep the debit written meanwhile, so it
    // doesn't write back totals read before the lock was released.
    ASSERT_TRUE(SavePartyChange(session(), PartyKind::Customer, change).saved);
    int exitCode = -1;
    // finish gives the lines still to read and the child's exit code.
    EXPECT_EQ(other.finish(&exitCode), QList<QByteArray>{"posted"});
    EXPECT_EQ(exitCode, 0);

    const AccountRecord r = stored(code);
    EXPECT_EQ(r.phone, QStringLiteral("02 998877"));
    // Opening 0 plus debit 25.5 gives the balance, and the new phone is kept alongside.
    EXPECT_DOUBLE_EQ(r.progressiveDebit, 25.5);
    EXPECT_DOUBLE_EQ(r.balance, 25.5);
}

// --- The window ---

TEST_F(PartiesTest, ChangeWindowLoadsRewritesAndForgetsTheParty)
{
    PartyData data = named(QStringLiteral("Fornitore Due"));
    data.city = QStringLiteral("Lecco");
    // at(2) needs at least three payment terms in the session's tables.
    data.paymentTerms = Tables::ListPaymentTerms(session()).at(2);
    data.birthDate = QStringLiteral("02/03/1970");
    const QString code = registered(PartyKind::Supplier, data);
    registered(PartyKind::Customer, QStringLiteral("Cliente Due"));

    auto *window = new VARFORN(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Viariazione fornitore"));

    // A customer's name is refused without a word.
    window->text17->setText(QStringLiteral("Cliente Due"));
    // text17 is the search field; leaving it looks the name up among suppliers only, and a
    // customer's name just beeps.
    window->text17_LostFocus();
    EXPECT_TRUE(window->loadedPartyCode().isEmpty());
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // "&Registra" with nothing loaded rewrites nothing.
    window->Text1->setText(QStringLiteral("Scritto a caso"));
    // A name typed into Text1 doesn't stand for a party: with no code loaded the save is refused
    // in a box.
    window->command1_Click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().at(0).text, QStringLiteral("Non è stato selezionato nessun fornitore"));

    // The party is found by its name typed in another letter case.
    window->text17->setText(QStringLiteral("FORNITORE due                 "));
    // Found in another letter case despite trailing spaces; the fields fill from the record, the
    // payment term as the one selected list item.
    window->text17_LostFocus();
    EXPECT_EQ(window->loadedPartyCode(), code);
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Fornitore Due"));
    EXPECT_EQ(window->text5->text(), QStringLiteral("Lecco"));
    EXPECT_EQ(window->text201->displayText(), QStringLiteral("02/03/1970"));
    ASSERT_EQ(window->List1->selectedItems().size(), 1);
    EXPECT_EQ(window->List1->selectedItems().first()->text(), data.paymentTerms);

    window->Text1->setText(QStringLiteral("Fornitore Tre"));
    window->text202->setText(QStringLiteral("Como"));
    // The name changes, so a question is asked, and the scripted Yes lets the rewrite go on.
    dialogs().scriptAnswer(Ui::Answer::Yes);
    window->command1_Click();
    const AccountRecord r = stored(code);
    EXPECT_EQ(r.description, QStringLiteral("Fornitore Tre"));
    EXPECT_EQ(r.birthPlace, QStringLiteral("Como"));
    EXPECT_EQ(r.birthDate, QStringLiteral("02/03/1970"));
    EXPECT_EQ(r.paymentTerms, data.paymentTerms);
    const ShownBox &question = dialogs().boxes().last();
    EXPECT_EQ(question.kind, ShownBox::Kind::Question);
    // No is the question's default answer.
    EXPECT_EQ(question.defaultAnswer, Ui::Answer::No);
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("La ragione sociale è stata cambiata.")));

    // Emptied and forgotten: a second click cannot write the empty fields over it.
    EXPECT_TRUE(window->Text1->text().isEmpty());
    EXPECT_TRUE(window->text17->text().isEmpty());
    // loadedPartyCode is cleared with the fields, so a later click is refused even with a name
    // typed.
    EXPECT_TRUE(window->loadedPartyCode().isEmpty());
    window->Text1->setText(QStringLiteral("Vuoto"));
    window->command1_Click();
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Non è stato selezionato nessun fornitore"));
    EXPECT_EQ(stored(code).description, QStringLiteral("Fornitore Tre"));
    window->close();
}

TEST_F(PartiesTest, ChangeWindowAnsweredNoOrFailingKeepsEverything)
{
    const QString code = registered(PartyKind::Customer, QStringLiteral("Cliente Tre"));
    auto *window = new VARCLI(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The customer window has two tabs.
    EXPECT_EQ(window->TabPro1->count(), 2);
    window->text17->setText(QStringLiteral("Cliente Tre"));
    window->text17_LostFocus();
    window->Text1->setText(QStringLiteral("Cliente Quattro"));
    window->text3->setText(QStringLiteral("Via Nuova"));

    // Answering No writes nothing and keeps what was typed.
    dialogs().scriptAnswer(Ui::Answer::No);
    window->command1_Click();
    EXPECT_EQ(stored(code).description, QStringLiteral("Cliente Tre"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Cliente Quattro"));

    // Deleted meanwhile: said so, and what was typed stays.
    ASSERT_EQ(session().accountFile.remove(code), Isam::StatusOk);
    dialogs().scriptAnswer(Ui::Answer::Yes);
    window->command1_Click();
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Il cliente non risulta più registrato"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Cliente Quattro"));
    EXPECT_EQ(window->text3->text(), QStringLiteral("Via Nuova"));
    window->close();
}
