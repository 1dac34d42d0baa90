/*
 * Drives the account windows RPC, VISPC, VARPC and anpc the way a user would: controls are found
 * by object name, filled, clicked or sent keys. Results are read from the chart through
 * FindAccountByDescription and stored, and from the boxes, beeps and answers that dialogs()
 * records or supplies. Each test builds its window on the fixture's session, whose chart already
 * holds entries such as "Iva acquisti" and "Crediti".
 */
#include "chartfixture.h"

#include "accounts/RPC.h"
#include "accounts/VARPC.h"
#include "accounts/VISPC.h"
#include "accounts/anpc.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Finds a child by object name and type, reporting the name when none is found.
template <class W = QWidget>
W *control(QWidget &window, const char *name)
{
    W *found = window.findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget &window, const char *name)
{
    control<QAbstractButton>(window, name)->click();
}

void type(QWidget &window, const char *name, const QString &text)
{
    control<QLineEdit>(window, name)->setText(text);
}

// Selects the one row whose text matches exactly; the ASSERT ends only this helper, not the test.
void choose(QWidget &window, const char *list, const QString &text)
{
    QListWidget *l = control<QListWidget>(window, list);
    const QList<QListWidgetItem *> items = l->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    l->setCurrentItem(items.first());
}

void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

TEST_F(ChartTest, AccountEntryWindowRegistersTheThreeLevels)
{
    RPC window(session());
    // A new window starts on Option3, with Label3 reading "Conto associato" and only List2 shown.
    EXPECT_TRUE(control<QRadioButton>(window, "Option3")->isChecked());
    EXPECT_EQ(control<QLabel>(window, "Label3")->text(), "Conto associato");
    EXPECT_TRUE(control<QWidget>(window, "Option4")->isHidden());
    EXPECT_TRUE(control<QWidget>(window, "List1")->isHidden());
    EXPECT_FALSE(control<QWidget>(window, "List2")->isHidden());

    click(window, "Option1");
    // Option5, picked under Option1, is cleared by switching to Option2, and going back to Option1
    // checks Option4.
    click(window, "Option5");
    click(window, "Option2");
    EXPECT_FALSE(control<QRadioButton>(window, "Option5")->isChecked());
    click(window, "Option1");
    EXPECT_TRUE(control<QRadioButton>(window, "Option4")->isChecked());

    // "1.000,00" in Text2 is stored as an opening balance of 1000; registering empties both
    // fields.
    type(window, "Text1", "Banche & Poste");
    type(window, "Text2", "1.000,00");
    click(window, "Command1");
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "");
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), "");

    click(window, "Option2");
    // The new group can be chosen in List1 without reopening the window.
    choose(window, "List1", "Banche & Poste");  // listed at once
    type(window, "Text1", "Conti correnti");
    click(window, "Command1");

    click(window, "Option3");
    choose(window, "List2", "Conti correnti");
    type(window, "Text1", "Unicredit");
    click(window, "Command1");
    type(window, "Text1", "Intesa");  // the account stays chosen
    click(window, "Command1");
    EXPECT_EQ(dialogs().boxes().size(), 0);

    const auto group = FindAccountByDescription(session(), "Banche & Poste");
    const auto account = FindAccountByDescription(session(), "Conti correnti");
    const auto sub = FindAccountByDescription(session(), "Intesa");
    ASSERT_TRUE(group && account && sub);
    EXPECT_EQ(group->record.openingBalance, 1000);
    // A sub-account's hierarchy code joins the group's code, the account's code and its own.
    EXPECT_EQ(sub->record.hierarchyCode, group->code + account->code + sub->code);

    // With no account selected, Command1 refuses with one beep and an error box and leaves the
    // description in Text1.
    control<QListWidget>(window, "List2")->clearSelection();
    type(window, "Text1", "Posta");
    click(window, "Command1");
    ASSERT_EQ(dialogs().boxes().size(), 1);
    const ShownBox &box = dialogs().boxes().first();
    EXPECT_EQ(box.text, "Non è stato associato nessun conto");
    EXPECT_EQ(box.title, "Errore");
    EXPECT_EQ(box.icon, Ui::Icon::Exclamation);
    EXPECT_EQ(box.beepsBefore, 1);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "Posta");
}

TEST_F(ChartTest, AccountViewShowsTheChoiceOfItsSearch)
{
    VISPC window(session());
    QLineEdit *field = control<QLineEdit>(window, "Text1");
    // Return accepts the row selected on opening, so "Iva acq" completes to "Iva acquisti" and the
    // labels show that account.
    dialogs().scriptModal([](QDialog &popup) {
        pressKey(popup.findChild<QListWidget *>("List1"), Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    field->setText("Iva acq");
    pressKey(field, Qt::Key_F5);
    EXPECT_EQ(field->text(), "Iva acquisti");
    EXPECT_EQ(control<QLabel>(window, "Label8")->text(), "0,00");
    EXPECT_EQ(control<QLabel>(window, "Label12")->text(), "Debiti");
    EXPECT_EQ(control<QLabel>(window, "Label13")->text(), "Imposta valore aggiunto");
    EXPECT_FALSE(control<QLabel>(window, "Label7")->isHidden());

    // Losing focus with an unknown description beeps once and empties Label12.
    field->setText("Nessuna voce");
    window.Text1_LostFocus();
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_EQ(control<QLabel>(window, "Label12")->text(), "");
}

// The view shows the chart's running totals to the cent; one beyond
// 70.368.744.177.664,00, which the record no longer holds to the cent, is
// asterisks and said once.
TEST_F(ChartTest, AccountViewShowsTotalsTheRecordCannotHoldAsAsterisks)
{
    // A sub-account "Cassa" registered under "Costi diversi"; its totals are set anew in each
    // case.
    const QString code = registered(ChartLevel::Subaccount, "Cassa", "Costi diversi");
    const struct {
        double debit;
        const char *shown;
        bool told;
    } cases[] = {
        {70368744177663.99, "70.368.744.177.663,99", false},
        {155555555555555.34, "**************", true},
    };
    // Each case clears the recorded boxes and builds a new window, so the number of boxes belongs
    // to that case alone.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // Only the debit total is set; Label9 and Label11 both show it, while Label10 stays
        // "0,00".
        setTotals(code, 0, c.debit, 0);
        dialogs().clear();
        VISPC window(session());
        QLineEdit *field = control<QLineEdit>(window, "Text1");
        field->setText("Cassa");
        window.Text1_LostFocus();
        EXPECT_EQ(control<QLabel>(window, "Label9")->text(), c.shown);
        EXPECT_EQ(control<QLabel>(window, "Label11")->text(), c.shown);
        EXPECT_EQ(control<QLabel>(window, "Label10")->text(), "0,00");
        // One cent below the limit is shown in full with no box; beyond it a row of asterisks
        // appears and one box explains them.
        ASSERT_EQ(dialogs().boxes().size(), c.told ? 1 : 0);
        if (c.told) {
            EXPECT_EQ(dialogs().boxes()[0].text,
                      "Un totale progressivo del piano dei conti supera 70.368.744.177.664,00, "
                      "oltre il quale il piano dei conti non lo conserva al centesimo: al suo "
                      "posto sono mostrati asterischi. Le stampe fatte dal giornale ne mostrano "
                      "la cifra esatta. Ricostruire i progressivi (\"Ricostruzione "
                      "progressivi\"): se un totale resta oltre questo importo, la ricostruzione "
                      "indica il conto da correggere.\rI totali del conto non possono essere "
                      "mostrati.");
        }
    }
}

TEST_F(ChartTest, AccountChangeAsksBeforeANewDescription)
{
    const QString code = registered(ChartLevel::Subaccount, "Cassa", "Costi diversi");
    VARPC window(session());
    // Looking up the description in TEXT7 loads the account, showing its description and a zero
    // balance.
    type(window, "TEXT7", "Cassa");
    window.TEXT7_LostFocus();
    EXPECT_EQ(window.loadedCode(), code);
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "Cassa");
    EXPECT_EQ(control<QLineEdit>(window, "Text2")->text(), "0,00");

    type(window, "Text1", "Cassa sede");
    // A changed description is written only when the question is answered Yes, and Yes also clears
    // the loaded code and TEXT7.
    dialogs().scriptAnswer(Ui::Answer::No);
    click(window, "Command1");
    EXPECT_EQ(stored(code).description, "Cassa");

    dialogs().scriptAnswer(Ui::Answer::Yes);
    click(window, "Command1");
    EXPECT_EQ(stored(code).description, "Cassa sede");
    EXPECT_EQ(window.loadedCode(), "");
    EXPECT_EQ(control<QLineEdit>(window, "TEXT7")->text(), "");

    // Nothing loaded: nothing written.
    type(window, "Text1", "Altro");
    click(window, "Command1");
    EXPECT_EQ(dialogs().boxes().last().title, "Errore");
    EXPECT_FALSE(FindAccountByDescription(session(), "Altro"));

    // Loading "Crediti" shows an "ATTENZIONE" box whose text ends with that description.
    type(window, "TEXT7", "Crediti");
    window.TEXT7_LostFocus();
    EXPECT_EQ(dialogs().boxes().last().title, "ATTENZIONE");
    EXPECT_TRUE(dialogs().boxes().last().text.endsWith("originaria è: Crediti"));
}

TEST_F(ChartTest, AccountDeletionConfirmsAndEmptiesTheField)
{
    registered(ChartLevel::Subaccount, "Cassa", "Costi diversi");
    anpc window(session());
    type(window, "Text1", "Cassa");
    dialogs().scriptAnswer(Ui::Answer::No);
    // No keeps the account; Yes deletes it and empties Text1. Two boxes are recorded, the last
    // asking for confirmation.
    click(window, "Command1");
    EXPECT_TRUE(FindAccountByDescription(session(), "Cassa"));
    dialogs().scriptAnswer(Ui::Answer::Yes);
    click(window, "Command1");
    EXPECT_FALSE(FindAccountByDescription(session(), "Cassa"));
    EXPECT_EQ(control<QLineEdit>(window, "Text1")->text(), "");
    ASSERT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(dialogs().boxes().last().text, "Confermare la cancellazione ?");
    EXPECT_EQ(dialogs().boxes().last().title, "Attenzione");

    type(window, "Text1", "Iva acquisti");
    // Text1_Check refuses "Iva acquisti" as Predefined and explains why in a box.
    EXPECT_EQ(window.Text1_Check(false), DeletionCheck::Predefined);
    EXPECT_EQ(dialogs().boxes().last().text, "Un conto predefinito non può essere annullato");
    EXPECT_EQ(dialogs().boxes().last().title, "ATTENZIONE");
}

// After "Elimina" is refused for the accounts hanging under the entry, the
// focus is back on the description: the next one typed lands there and Space
// does not press "Elimina" again.
TEST_F(ChartTest, AccountDeletionRefusedForAssociatedEntriesFocusesTheDescription)
{
    registered(ChartLevel::Group, "Banche");
    registered(ChartLevel::Account, "Conti correnti", "Banche");
    anpc window(session());
    // The window is shown so that the focus can move, and processEvents lets each focus change
    // take effect.
    window.show();
    auto *description = control<QLineEdit>(window, "Text1");
    auto *button = control<QPushButton>(window, "Command1");
    type(window, "Text1", "Banche");
    button->setFocus();
    QCoreApplication::processEvents();
    // "Banche" still has "Conti correnti" under it, so the deletion is refused.
    button->click();
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().boxes().last().text,
              "Non può essere annullato - Risultano registrati conti o sottoconti associati");
    // The focus left on Command1 is moved back to Text1.
    EXPECT_EQ(window.focusWidget(), description);
}
