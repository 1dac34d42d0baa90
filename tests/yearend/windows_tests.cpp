/*
 * Drives the year-end windows as a bookkeeper would: it clicks their buttons, sends focus and key
 * events to their fields, and checks what they show, what they post and which boxes the fixture's
 * dialogs recorded. The type helper feeds text one key press at a time, so the field's completion
 * runs as it does for real typing. The last test checks two things. A total pushed beyond the
 * chart's limit by the patrimonial closing is reported in one box. Cancelling that closing when it
 * would do the same is refused, and the closing lines and step flag stay as they were.
 */
#include "yearendfixture.h"

#include "accounts/typeahead.h"
#include "forms/datefield.h"
#include "journal/yearendcancel.h"
#include "support/fieldevents.h"
#include "yearend/APANNO.h"
#include "yearend/agg.h"
#include "yearend/nextyear.h"
#include "yearend/yearendentrywindow.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace YearEnd;

namespace {

// Sends each character as its own KeyPress, so any lookup the field runs after a keystroke runs
// after each one.
void type(QLineEdit *field, const QString &text)
{
    for (QChar c : text) {
        // The key code is Qt::Key_unknown and the character travels only in the event's text.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(field, &press);
    }
}

} // namespace

using YearEndWindowTest = YearEndTest;

TEST_F(YearEndWindowTest, APANNONamesTheNewYearAndRefusesItTwice)
{
    APANNO window(session);
    EXPECT_EQ(window.Label1->text(), QStringLiteral("Nuovo anno contabile 2025"));
    EXPECT_EQ(window.objectName(), QStringLiteral("APANNO"));
    // The first click opens the next year without any message; a second window's click then finds
    // the year already open.
    window.command1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(CompanyYearExists(session, NextYear));
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    APANNO again(session);
    again.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, QStringLiteral("Archivi già aperti"));
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Errore"));
    // beepsBefore records that the error box came after one beep.
    EXPECT_EQ(dialogs().boxes()[0].beepsBefore, 1);
}

TEST_F(YearEndWindowTest, AggShowsBothYearsAndNeedsThePreviousOne)
{
    agg window(session);
    // The sentence is built from four labels, with the space between Label2 and Label3 added by
    // the test.
    EXPECT_EQ(window.Label1->text() + window.Label2->text() + QLatin1Char(' ')
                  + window.Label3->text() + window.Label4->text(),
              QStringLiteral("Aggiornamento saldi dall'anno 2023 all'anno 2024"));
    // Without previous-year files the click shows one error and still closes the dialog as
    // Accepted.
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, QStringLiteral("Archivi anno precedente non presenti"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(YearEndWindowTest, EachPostingWindowStartsWithItsOwnTransitoryAccount)
{
    CHE economic(session);
    EXPECT_EQ(economic.objectName(), QStringLiteral("CHE"));
    EXPECT_EQ(economic.windowTitle(), QStringLiteral("Chiusura conti economici"));
    EXPECT_EQ(economic.text2->text(), QStringLiteral("Profitti e perdite"));
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    // Unlike CHE, CHP shows its notice as soon as it is built, before any click.
    CHP patrimonial(session);
    EXPECT_EQ(patrimonial.text2->text(), QStringLiteral("Bilancio di chiusura"));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, PatrimonialClosingNotice());
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("CHIUSURA CONTI PATRIMONIALI"));

    BAP opening(session);
    EXPECT_EQ(opening.windowTitle(), QStringLiteral("Bilancio apertura conti patrimoniali"));
    EXPECT_EQ(opening.text2->text(), QStringLiteral("Bilancio apertura"));
}

TEST_F(YearEndWindowTest, CHEClosesTheYearFromWhatTheBookkeeperTyped)
{
    // Puts a balance on Sales, so the economic closing has something to close.
    post("15/03/2024", "Cassa", "Vendite", 500);
    CHE window(session);
    enter(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("__/__/2024"));
    leave(window.Text1);  // untouched: today
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("31/12/2024"));
    // A typed date stays when the field is entered again and left.
    window.Text1->setText(QStringLiteral("30/12/2024"));
    enter(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("30/12/2024"));
    leave(window.Text1);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("30/12/2024"));
    window.Text1->setText(QStringLiteral("31/12/2024"));

    // A name that is not accepted as the transitory account.
    window.text2->setText(QStringLiteral("Cassa contanti"));
    leave(window.text2);
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());  // a beep, no message

    // Typed in lower case, the name is matched and rewritten as the stored description.
    window.text2->setText(QStringLiteral("profitti e perdite"));
    leave(window.text2);
    EXPECT_EQ(window.text2->text(), QStringLiteral("Profitti e perdite"));

    window.command1->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(amounts(Sales).balance, 0);
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, EconomicClosingFollowUp());

    // The same step run again is refused because its done flag is now set.
    CHE again(session);
    again.Text1->setText(QStringLiteral("31/12/2024"));
    again.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(dialogs().boxes()[1].text, QStringLiteral("Operazione già effettuata"));
}

TEST_F(YearEndWindowTest, OKChecksTheDateAgain)
{
    post("15/03/2024", "Cassa", "Vendite", 500);
    BAP window(session);
    // Shows the date template and clicks OK without leaving the field, so only OK's own check can
    // refuse the date.
    Forms::ShowDateTemplate(window.Text1, session);  // "OK" straight from the date field
    window.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, QStringLiteral("La data inserita non è valida"));
    EXPECT_NE(window.result(), QDialog::Accepted);
    // The refused click leaves the opening-entries flag unset.
    EXPECT_EQ(control().openingEntriesDone, QString());

    CHE economic(session);
    // A date outside the working year is refused as well: a second box and no closing lines.
    economic.Text1->setText(QStringLiteral("31/12/2023"));
    economic.command1->click();
    EXPECT_EQ(dialogs().boxes().size(), 2);
    EXPECT_TRUE(linesOfKind(EntryKind::EconomicAccountsClosingEntry).isEmpty());
}

TEST_F(YearEndWindowTest, TheTransitoryFieldCompletesSubaccountsOnly)
{
    session.parameters.autoCompleteDescriptions = 1;
    CHE window(session);
    window.text2->clear();
    type(window.text2, QStringLiteral("Ba"));
    EXPECT_EQ(window.text2->text(), QStringLiteral("Ba"));  // two letters: no lookup
    type(window.text2, QStringLiteral("n"));
    // The third letter completes to "Banca", with the added part selected so further typing
    // replaces it.
    EXPECT_EQ(window.text2->text(), QStringLiteral("Banca"));
    EXPECT_EQ(window.text2->selectedText(), QStringLiteral("ca"));

    // "Patrimonio netto" is an account level: never proposed.
    window.text2->clear();
    type(window.text2, QStringLiteral("Pat"));
    EXPECT_EQ(window.text2->text(), QStringLiteral("Pat"));

    // Called directly: when the typed letter completes the name exactly, nothing is left to
    // select.
    const TypeAheadEdit exact =
        AccountTypeAheadOfKind(session, QStringLiteral("s"), QStringLiteral("Cass"), 4, QLatin1Char('a'));
    EXPECT_EQ(exact.text, QStringLiteral("Cassa"));
    EXPECT_EQ(exact.selectionLength, 0);
}

// A total the closing's own lines would carry beyond what its record holds is
// told once, in words that send the bookkeeper to the rebuild: nothing is
// posted and the window stays open. The cancellation of a closing that would
// carry one beyond is told once too, and leaves the closing as it was.
TEST_F(YearEndWindowTest, ATotalTheYearEndWouldCarryBeyondIsToldOnce)
{
    // Derives the balance from the record's own opening plus debit minus credit, as postings would
    // leave it for these whole amounts.
    const auto setProgressives = [&](const QString &code, double debit, double credit) {
        AccountRecord entry = account(code);
        entry.progressiveDebit = debit;
        entry.progressiveCredit = credit;
        entry.balance = entry.openingBalance + debit - credit;
        ASSERT_EQ(WriteRecord(session.accountFile, code, entry, Isam::PutMode::Update),
                  Isam::StatusOk);
    };
    // Cash keeps the 1.000 it already holds, so Bank and Cash together reach
    // 80.000.000.001.000,00, the total the message names for "Crediti".
    setProgressives(Bank, 40000000000000.0, 0);
    setProgressives(Cash, 40000000000000.0, 0);
    {
        CHP window(session);
        // This box appears as CHP opens; the refusal must be the second and last one.
        ASSERT_EQ(dialogs().boxes().size(), 1);  // the notice as it opens
        window.Text1->setText(QStringLiteral("31/12/2024"));
        window.command1->click();
        ASSERT_EQ(dialogs().boxes().size(), 2);
        EXPECT_EQ(dialogs().boxes()[1].text.toStdString(),
                  "Il progressivo avere del conto 00001 \"Crediti\" sarebbe "
                  "80.000.000.001.000,00, oltre 70.368.744.177.664,00: il piano dei conti non "
                  "conserva al centesimo un totale più alto. La registrazione non è stata "
                  "effettuata.\rGli importi della registrazione sono i saldi che il piano dei "
                  "conti tiene. Ricostruire i progressivi (\"Ricostruzione progressivi\"), che li "
                  "riprendono al centesimo dal giornale, e ripetere l'operazione.");
        EXPECT_EQ(dialogs().boxes()[1].title, QStringLiteral("Errore"));
        // Not accepted, so the window stays open for another try.
        EXPECT_NE(window.result(), QDialog::Accepted);
        EXPECT_TRUE(linesOfKind(EntryKind::PatrimonialAccountsClosingEntry).isEmpty());
        EXPECT_EQ(control().patrimonialClosingDone, QString());
    }

    // Back under the limit, so this closing posts and can then be cancelled.
    setProgressives(Bank, 0, 0);
    setProgressives(Cash, 0, 0);
    const YearEndPosting closing = PostYearEndEntries(
        session, YearEndStep::PatrimonialClosing,
        {QStringLiteral("31/12/2024"), QString(), QStringLiteral("Bilancio di chiusura")});
    ASSERT_EQ(closing.outcome, YearEndOutcome::Posted);
    const auto closingLines = linesOfKind(EntryKind::PatrimonialAccountsClosingEntry);
    // Taking the closing's lines back out carries its transitory account's
    // progressives below the largest negative total.
    setProgressives(ClosingBalance, -MaxAmountHeldToTheCent, -MaxAmountHeldToTheCent);
    dialogs().clear();
    // Yes is scripted for the confirmation, so the refusal that follows comes from the total and
    // not from the bookkeeper.
    dialogs().scriptAnswer(Ui::Answer::Yes);
    EXPECT_FALSE(Journal::CancelYearEndRegistrations(
        session, QString(EntryKind::PatrimonialAccountsClosingEntry),
        QString::number(*closing.saved.registrationNumber)));
    ASSERT_EQ(dialogs().boxes().size(), 2);  // the question, then why not
    EXPECT_TRUE(dialogs().boxes()[1].text.startsWith(
        "Il progressivo avere del conto 00068 \"Bilancio di chiusura\" sarebbe "
        "-70.368.744.178.664,00, oltre 70.368.744.177.664,00"))
        << dialogs().boxes()[1].text.toStdString();
    EXPECT_EQ(linesOfKind(EntryKind::PatrimonialAccountsClosingEntry).size(),
              closingLines.size());
    // The flag stays "n", as the closing left it.
    EXPECT_EQ(control().patrimonialClosingDone, QStringLiteral("n"));
}
