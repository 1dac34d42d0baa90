#include "genericentryfixture.h"
#include "journal/posting.h"
#include "support/shownsave.h"

#include "forms/datefield.h"
#include "journal/AMC.h"
#include "journal/MCMG.h"
#include "journal/MCMG2.h"
#include "journal/entryfields.h"
#include "journal/genericentryform.h"
#include "journal/revisiondispatch.h"
#include "support/fieldevents.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

using namespace Journal;

namespace {

// The focus moving on from a field, as Tab does it.
template <class W = QLineEdit>
W *control(QWidget &window, const QString &name)
{
    W *found = window.findChild<W *>(name);
    EXPECT_NE(found, nullptr) << qPrintable(name);
    return found;
}

void fill(QWidget &window, const QString &name, const QString &text)
{
    QLineEdit *field = control(window, name);
    field->setText(text);
    leave(field);
}

using GenericEntryWindowTest = GenericEntryTest;

TEST_F(GenericEntryWindowTest, EntryTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    MCMG window(session);
    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("__/__/2024"));
    fill(window, QStringLiteral("Text1"), QStringLiteral("15/03/2024"));

    pressKey(window.text2, Qt::Key_4, QStringLiteral("4"));
    pressKey(window.text2, Qt::Key_A, QStringLiteral("a"));
    pressKey(window.text2, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(window.text2->text(), QStringLiteral("42"));
    EXPECT_EQ(dialogs().beeps(), 1);

    // The document date field offers the template and, left as it is, takes
    // the registration date.
    enter(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("__/__/2024"));
    leave(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("15/03/2024"));
    // A typed date stays when the field is entered again and left.
    window.text3->setText(QStringLiteral("10/03/2024"));
    enter(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("10/03/2024"));
    leave(window.text3);
    EXPECT_EQ(Forms::DateFieldText(window.text3), QStringLiteral("10/03/2024"));
    window.text3->setText(QStringLiteral("15/03/2024"));

    window.text4->setText(QStringLiteral("Spese & bolli"));
    fill(window, QStringLiteral("conto(0)"), QStringLiteral("Spese varie"));
    fill(window, QStringLiteral("dare(0)"), QStringLiteral("1.200,5"));
    EXPECT_EQ(control(window, QStringLiteral("dare(0)"))->text(), QStringLiteral("1.200,50"));

    // A group is not postable: a beep, and the row keeps no account.
    fill(window, QStringLiteral("conto(1)"), QStringLiteral("Crediti"));
    EXPECT_EQ(dialogs().beeps(), 2);
    EXPECT_EQ(window.form->grid().at(1).accountText, QString());
    fill(window, QStringLiteral("conto(1)"), QStringLiteral("Banca & C."));
    // F6 copies the debit of the row above.
    QLineEdit *credit = control(window, QStringLiteral("avere(1)"));
    pressKey(credit, Qt::Key_F6);
    EXPECT_EQ(credit->text(), QStringLiteral("1.200,50"));
    leave(credit);

    // Another page shows its own rows; going back shows the first again.
    window.Spin1->setValue(1);
    EXPECT_EQ(control<QLabel>(window, QStringLiteral("LabelX(1)"))->text(), QStringLiteral("21"));
    EXPECT_EQ(control(window, QStringLiteral("conto(0)"))->text(), QString());
    window.Spin1->setValue(0);
    EXPECT_EQ(control(window, QStringLiteral("conto(1)"))->text(), QStringLiteral("Banca & C."));

    control<QPushButton>(window, QStringLiteral("command1"))->click();
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second.description, QStringLiteral("Spese & bolli "));
    EXPECT_EQ(lines[0].second.documentNumber, QStringLiteral("000042"));
    EXPECT_EQ(lines[1].second.accountCode, Bank);
    EXPECT_EQ(lines[1].second.credit, 1200.5);
    EXPECT_EQ(totals(Bank), (Totals{0, 1200.5, -1200.5}));

    EXPECT_EQ(Forms::DateFieldText(window.Text1), QStringLiteral("15/03/2024"));
    EXPECT_EQ(window.text2->text(), QString());
    EXPECT_EQ(window.text4->text(), QString());
    EXPECT_EQ(control(window, QStringLiteral("conto(0)"))->text(), QString());
    EXPECT_EQ(window.form->grid(), EmptyEntryGrid());
}

// A cent on a customer whose progressive debit is the largest its record
// holds: the window shows the refusal once, writes nothing and keeps what
// was typed.
TEST_F(GenericEntryWindowTest, ATotalBeyondItsRecordIsRefusedInOneBox)
{
    const QString customer = QStringLiteral("00070");
    addParty(customer, QStringLiteral("Alfa Srl"), AccountKind::Customer, QString());
    AccountRecord alfa;
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         customer, alfa),
              Isam::StatusOk);
    alfa.progressiveDebit = alfa.balance = MaxAmountHeldToTheCent;
    ASSERT_EQ(WriteRecord(session.accountFile, customer, alfa, Isam::PutMode::Update),
              Isam::StatusOk);

    MCMG window(session);
    fill(window, QStringLiteral("Text1"), QStringLiteral("15/03/2024"));
    window.text4->setText(QStringLiteral("Rettifica"));
    fill(window, QStringLiteral("conto(0)"), QStringLiteral("Alfa Srl"));
    fill(window, QStringLiteral("dare(0)"), QStringLiteral("0,01"));
    fill(window, QStringLiteral("conto(1)"), QStringLiteral("Spese varie"));
    fill(window, QStringLiteral("avere(1)"), QStringLiteral("0,01"));
    ASSERT_TRUE(dialogs().boxes().isEmpty());
    control<QPushButton>(window, QStringLiteral("command1"))->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text,
              "Il progressivo dare del conto 00070 \"Alfa Srl\" sarebbe 70.368.744.177.664,01, "
              "oltre 70.368.744.177.664,00: il piano dei conti non conserva al centesimo un "
              "totale più alto. La registrazione non è stata effettuata.\rControllare gli "
              "importi della registrazione.");
    EXPECT_EQ(dialogs().boxes()[0].title, QStringLiteral("Errore"));
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(totals(customer).debit, MaxAmountHeldToTheCent);
    EXPECT_EQ(control(window, QStringLiteral("conto(0)"))->text(), QStringLiteral("Alfa Srl"));
}

// The save reads a typed amount by the one amount rule: a point is a
// thousands point only where it is one, and what is no amount is refused in
// words, nothing posted.
TEST_F(GenericEntryWindowTest, TheSaveReadsAmountsByTheAmountRule)
{
    for (const char *typed : {"1234.567", "123456.789", "0311.335", "0,015", "+5", "1,234",
                              "12345678901234", "1.234,567"}) {
        SCOPED_TRACE(typed);
        MCMG window(session);
        fill(window, QStringLiteral("Text1"), QStringLiteral("15/03/2024"));
        window.text4->setText(QStringLiteral("Prova"));
        fill(window, QStringLiteral("conto(0)"), QStringLiteral("Spese varie"));
        control(window, QStringLiteral("dare(0)"))->setText(QString::fromLatin1(typed));
        fill(window, QStringLiteral("conto(1)"), QStringLiteral("Banca & C."));
        control(window, QStringLiteral("avere(1)"))->setText(QStringLiteral("1234,57"));
        dialogs().clear();
        control<QPushButton>(window, QStringLiteral("command1"))->click();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes().first().text, QStringLiteral("L'importo inserito non è valido"));
        EXPECT_TRUE(journalLines().isEmpty());
        EXPECT_EQ(control(window, QStringLiteral("dare(0)"))->text(), QString::fromLatin1(typed));
    }
}

TEST_F(GenericEntryWindowTest, DescriptionTypedIsCompletedFromMemoryWhenTheSettingsAskForIt)
{
    RememberDescription(session, QStringLiteral("Affitto locali"));
    const struct {
        qint16 autoComplete;
        const char *text;
        const char *selected;
    } cases[] = {
        {1, "Affitto locali", "itto locali"},
        {0, "Aff", ""},
    };
    for (const auto &c : cases) {
        session.parameters.autoCompleteDescriptions = c.autoComplete;
        MCMG window(session);
        pressKey(window.text4, Qt::Key_A, QStringLiteral("A"));
        pressKey(window.text4, Qt::Key_F, QStringLiteral("f"));
        pressKey(window.text4, Qt::Key_F, QStringLiteral("f"));
        EXPECT_EQ(window.text4->text(), QString::fromUtf8(c.text)) << c.autoComplete;
        EXPECT_EQ(window.text4->selectedText(), QString::fromUtf8(c.selected)) << c.autoComplete;
        // The caret stays after what was typed.
        EXPECT_EQ(window.text4->cursorPosition(), 3) << c.autoComplete;
    }
}

TEST_F(GenericEntryWindowTest, AccountCellsFindDescriptionsWhateverTheirLetterCase)
{
    addAccount(QStringLiteral("00063"), QStringLiteral("PUBBLICITÀ"), AccountKind::Subaccount,
               QString(CostsAccount), QString(SundryCostsAccount));
    session.parameters.autoCompleteDescriptions = 1;
    MCMG window(session);
    fill(window, QStringLiteral("Text1"), QStringLiteral("15/03/2024"));

    // Typed in small letters, the row's account is proposed as it is written.
    QLineEdit *first = control(window, QStringLiteral("conto(0)"));
    for (const char *key : {"c", "a", "s"})
        pressKey(first, Qt::Key_unknown, QString::fromLatin1(key));
    EXPECT_EQ(first->text(), QStringLiteral("Cassa"));
    EXPECT_EQ(first->selectedText(), QStringLiteral("sa"));
    leave(first);
    fill(window, QStringLiteral("dare(0)"), QStringLiteral("10"));
    QLineEdit *second = control(window, QStringLiteral("conto(1)"));
    for (const char *key : {"p", "u", "b"})
        pressKey(second, Qt::Key_unknown, QString::fromLatin1(key));
    EXPECT_EQ(second->text(), QStringLiteral("PUBBLICITÀ"));
    EXPECT_EQ(second->selectedText(), QStringLiteral("BLICITÀ"));
    // A name typed whole in another case is the account.
    second->setText(QStringLiteral("banca & c."));
    leave(second);
    EXPECT_EQ(dialogs().beeps(), 0);
    fill(window, QStringLiteral("avere(1)"), QStringLiteral("10"));

    control<QPushButton>(window, QStringLiteral("command1"))->click();
    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second.accountCode, Cash);
    EXPECT_EQ(lines[1].second.accountCode, Bank);
    EXPECT_EQ(totals(Bank), (Totals{0, 10, -10}));
}

TEST_F(GenericEntryWindowTest, RevisionChosenInTheListIsEditedAndPostedAgain)
{
    RegisterGenericEntryRevision();
    GenericEntry e = entry(QStringLiteral("15/03/2024"),
                           {{QStringLiteral("Spese varie"), QStringLiteral("gennaio"), 70, 0},
                            {QStringLiteral("Cassa"), QString(), 0, 70}});
    ASSERT_EQ(ShownSave(SaveGenericEntry(session, e)), 1);

    AMC window(session);
    fill(window, QStringLiteral("Text1"), QStringLiteral("01/03/2024"));
    fill(window, QStringLiteral("text2"), QStringLiteral("31/03/2024"));
    ASSERT_EQ(window.List1->count(), 3);

    dialogs().scriptModal([](QDialog &revision) {
        EXPECT_EQ(revision.objectName(), QStringLiteral("MCMG2"));
        QLineEdit *description = control(revision, QStringLiteral("text4"));
        EXPECT_EQ(description->text(), QStringLiteral("Affitto "));
        description->setText(QStringLiteral("Affitto rivisto"));
        fill(revision, QStringLiteral("dare(0)"), QStringLiteral("80"));
        fill(revision, QStringLiteral("avere(1)"), QStringLiteral("80"));
        control<QPushButton>(revision, QStringLiteral("command1"))->click();
        return int(revision.result());
    });
    window.List1->item(2)->setSelected(true);
    window.Command2->click();

    const auto lines = journalLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].second.registrationNumber, QStringLiteral("3"));
    EXPECT_EQ(lines[0].second.description, QStringLiteral("Affitto rivisto gennaio"));
    EXPECT_EQ(totals(Cash), (Totals{0, 80, -80}));
    // The list shows the registration under its new number.
    ASSERT_EQ(window.List1->count(), 3);
    EXPECT_TRUE(window.List1->item(1)->text().endsWith(QStringLiteral(" 3")));

    // "&Varia" on the separator row chooses nothing.
    window.List1->clearSelection();
    window.List1->item(0)->setSelected(true);
    window.Command2->click();
    EXPECT_EQ(dialogs().boxes().last().text, QStringLiteral("Non è stato scelto un articolo"));
}

} // namespace

namespace {

// "&Annulla" clicked while a row holds an account that does not exist: the
// refused cell takes the focus back as the window closes, and the window is
// then deleted with the focus in it. No handler of the closing window runs.
TEST_F(GenericEntryWindowTest, AnnullaWithARefusedAccountClosesWithoutRunningItsHandlers)
{
    auto *window = new MCMG(session);
    window->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<MCMG> alive(window);
    window->show();
    QLineEdit *account = control(*window, QStringLiteral("conto(0)"));
    account->setText(QStringLiteral("Conto inesistente"));
    leave(account);  // refused: a beep, the cell keeps the focus
    EXPECT_EQ(dialogs().beeps(), 1);

    window->command4->click();
    // The cell's focus coming back and going as the window goes, as the
    // focus moves while a window closes.
    leave(account);
    enter(account);
    delete window;
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

} // namespace
