#include "settlementwindowfixture.h"

#include "accounts/accountentryopener.h"
#include "core/memories.h"
#include "documents/windowopener.h"
#include "forms/datefield.h"
#include "journal/revisionregistry.h"
#include "settlements/creditnoteremovalwindow.h"
#include "settlements/settlementkinds.h"
#include "settlements/settlementrevisionwindow.h"
#include "settlements/settlementwindow.h"
#include "support/textroom.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

using namespace Settlements;

namespace {

std::unique_ptr<SettlementWindow> entryWindow(Session &session, SettlementKind kind)
{
    if (kind == SettlementKind::Collection)
        return std::make_unique<MCIF>(session);
    return std::make_unique<MCPF>(session);
}

std::unique_ptr<SettlementRevisionWindow> revisionWindow(Session &session, SettlementKind kind,
                                                         const QString &number)
{
    if (kind == SettlementKind::Collection)
        return std::make_unique<MCIF2>(session, number);
    return std::make_unique<MCPF2>(session, number);
}

std::unique_ptr<CreditNoteRemovalWindow> removalWindow(Session &session, SettlementKind kind,
                                                       const QString &partyCode)
{
    if (kind == SettlementKind::Collection)
        return std::make_unique<SCADNC2>(session, partyCode);
    return std::make_unique<SCADNC1>(session, partyCode);
}

bool isCollection(SettlementKind kind)
{
    return kind == SettlementKind::Collection;
}

using SettlementWindowsTest = SettlementWindowTest;

// The whole road of a collection and of a payment through the controls: the
// party lists its open due dates and recalls its account, a double-click fills
// a row, a discount stays out of the total, "&Registra" posts, closes the due
// date, offers the credit notes' removal and clears the window.
TEST_F(SettlementWindowsTest, ASettlementTypedThroughTheControlsIsPostedAndTheWindowCleared)
{
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        dialogs().clear();
        const QStringList dues{"00000001", "00000002", "00000003", "00000004"};
        addDue(side, dues[0], side.partyCode, side.reference, 100, "20240410");
        addDue(side, dues[1], side.partyCode, side.reference, 50, "20240110", "20240120");
        addDue(side, dues[2], side.partyCode, "000013", -30, "20240510");
        EntryDefaultsRecord defaults;
        defaults.accountCode = Bank;
        StoreEntryDefaults(session,
                           isCollection(side.kind) ? EntryDefaultsKind::Collection
                                                   : EntryDefaultsKind::Payment,
                           side.partyCode, defaults);
        const int linesBefore = int(journalLines().size());

        auto window = entryWindow(session, side.kind);
        window->show();
        SettlementForm &f = *window->form;
        EXPECT_EQ(window->windowTitle(), isCollection(side.kind)
                                             ? "Registrazione incasso fattura"
                                             : "Registrazione pagamento fattura");
        EXPECT_EQ(Forms::DateFieldText(f.Text1), "__/__/2024");
        EXPECT_EQ(f.text4->text(), isCollection(side.kind) ? "Incasso fattura"
                                                             : "Pagamento fattura");
        EXPECT_TRUE(f.List1->isHidden());

        leave(f.Text1);
        EXPECT_EQ(Forms::DateFieldText(f.Text1), "20/03/2024");
        fill(f.text2, "7");
        fill(f.text5, side.party);
        EXPECT_EQ(f.chosenPartyCode(), side.partyCode);
        EXPECT_EQ(f.TEXT7->text(), "Banca & C.");
        // The open due dates, the credit note among them; not the paid one.
        ASSERT_EQ(f.List1->count(), 2);
        EXPECT_TRUE(f.List1->item(0)->text().endsWith(dues[0]));

        f.Command5->click();
        EXPECT_FALSE(f.List1->isHidden());
        clickLine(f.List1, 0, true);
        EXPECT_EQ(f.nfatt[0]->text(), "12");
        EXPECT_EQ(Forms::DateFieldText(f.dfatt[0]), "15/02/2024");
        EXPECT_EQ(f.impfatt[0]->text(), "100,00");
        EXPECT_EQ(Forms::DateFieldText(f.dscad[0]), "10/04/2024");
        EXPECT_EQ(f.text6->text(), "100,00");
        // A credit note fills no row.
        clickLine(f.List1, 1, true);
        EXPECT_TRUE(f.impfatt[1]->text().isEmpty());
        EXPECT_EQ(f.text6->text(), "100,00");

        // 98 collected or paid with 2 of discount: the total is the 98.
        fill(f.abbuono[0], "2");
        fill(f.impfatt[0], "98");
        EXPECT_EQ(f.impfatt[0]->text(), "98,00");
        EXPECT_EQ(f.text6->text(), "98,00");

        QString removalShown;
        dialogs().scriptModal([&](QDialog &d) {
            removalShown = d.objectName();
            return int(QDialog::Rejected);
        });
        f.command1->click();
        EXPECT_EQ(int(journalLines().size()), linesBefore + 4);
        EXPECT_EQ(paidDates(side).value(0).second, "20240320");
        EXPECT_EQ(paidDates(side).value(2).second, "");
        EXPECT_EQ(removalShown, isCollection(side.kind) ? "SCADNC2" : "SCADNC1");

        // Ready for the next one: the date and the description stay.
        EXPECT_EQ(Forms::DateFieldText(f.Text1), "20/03/2024");
        EXPECT_EQ(f.text4->text(), isCollection(side.kind) ? "Incasso fattura"
                                                             : "Pagamento fattura");
        for (QLineEdit *field : {f.text2, f.text3, f.text5, f.text6, f.TEXT7, f.nfatt[0],
                                 f.dfatt[0], f.impfatt[0], f.dscad[0], f.abbuono[0]})
            EXPECT_TRUE(field->text().isEmpty()) << field->objectName().toStdString();
        EXPECT_TRUE(f.dfatt[0]->inputMask().isEmpty());
        EXPECT_TRUE(f.List1->isHidden());
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// A due date listed and loaded into a row, then settled by another
// workstation before "&Registra": the save is refused with a box naming it,
// the window keeps the row, and nothing is written.
TEST_F(SettlementWindowsTest, ADueDateSettledAfterTheWindowLoadedItIsRefused)
{
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        dialogs().clear();
        const QString key = QStringLiteral("00000001");
        addDue(side, key, side.partyCode, side.reference, 100, "20240410");
        const int linesBefore = int(journalLines().size());

        auto window = entryWindow(session, side.kind);
        window->show();
        SettlementForm &f = *window->form;
        fill(f.Text1, "20/03/2024");
        fill(f.text5, side.party);
        fill(f.TEXT7, "Cassa");
        f.Command5->click();
        clickLine(f.List1, 0, true);
        ASSERT_EQ(f.impfatt[0]->text(), "100,00");

        // The other workstation's settlement, committed meanwhile.
        Isam::File file;
        ASSERT_EQ(OpenDataFile(session, file, side.dueFile, 0), Isam::StatusOk);
        WithDueRecord(side.kind, [&](auto due) {
            using A = DueAccess<decltype(due)>;
            ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, due),
                      Isam::StatusOk);
            due.*A::paidDate = QStringLiteral("20240319");
            ASSERT_EQ(WriteRecord(file, key, due, Isam::PutMode::Update), Isam::StatusOk);
        });
        CloseDataFile(session, file, side.dueFile, 0);

        f.command1->click();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes()[0].text,
                  QStringLiteral("La scadenza del 10/04/2024 della fattura n. 12 del 15/02/2024, "
                                 "di 100,00, risulta già %1 il 19/03/2024: la registrazione non "
                                 "è stata effettuata.")
                      .arg(isCollection(side.kind) ? "incassata" : "pagata"));
        EXPECT_EQ(int(journalLines().size()), linesBefore);
        EXPECT_EQ(f.impfatt[0]->text(), "100,00");
        EXPECT_EQ(paidDates(side).last(), (QPair<QString, QString>{key, "20240319"}));
    }
}

// Entering a date field keeps the date it holds; only an empty field shows the
// working year's template, and a row date left untouched (or with a day of 00)
// is no date at all, never the template.
TEST_F(SettlementWindowsTest, DateFieldsKeepTheirDateAndAnUntouchedOneStaysEmpty)
{
    MCPF window(session);
    SettlementForm &f = *window.form;
    fill(f.Text1, "18/03/2024");
    for (QLineEdit *field : {f.text3, f.dfatt[0], f.dscad[0]}) {
        SCOPED_TRACE(field->objectName().toStdString());
        fill(field, "15/03/2024");
        enter(field);
        EXPECT_EQ(Forms::DateFieldText(field), "15/03/2024");
        leave(field);
        EXPECT_EQ(Forms::DateFieldText(field), "15/03/2024");
        field->setInputMask(QString());
        field->clear();
        enter(field);
        EXPECT_EQ(Forms::DateFieldText(field), "__/__/2024");
        leave(field);
    }
    // Left untouched, the document date takes the registration date...
    EXPECT_EQ(Forms::DateFieldText(f.text3), "18/03/2024");
    // ... and a row date is empty.
    for (QLineEdit *field : {f.dfatt[0], f.dscad[0]}) {
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(field->inputMask().isEmpty());
    }
    fill(f.dfatt[1], "00/03/2024");
    EXPECT_EQ(f.dfatt[1]->text(), "");
    fill(f.dfatt[2], "31/02/2024");
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].text, "La data inserita non è valida");
    EXPECT_EQ(f.settlement().rows[0].invoiceDate, "");
}

// A party or counter-account of the wrong kind only beeps and keeps the focus.
TEST_F(SettlementWindowsTest, NamesOfTheWrongKindBeepWithoutABox)
{
    struct Case {
        SettlementKind kind;
        bool counterAccount;
        QString name;
        bool accepted;
    };
    const QList<Case> cases = {
        {SettlementKind::Collection, false, "Neri cliente", true},
        {SettlementKind::Collection, false, "Rossi Srl", false},
        {SettlementKind::Collection, false, "Verdi agente", false},
        {SettlementKind::Payment, false, "Rossi Srl", true},
        {SettlementKind::Payment, false, "Verdi agente", true},
        {SettlementKind::Payment, false, "Neri cliente", false},
        {SettlementKind::Payment, false, "Nessuno", false},
        {SettlementKind::Payment, false, "", true},
        {SettlementKind::Collection, true, "Banca & C.", true},
        {SettlementKind::Collection, true, "Neri cliente", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto window = entryWindow(session, c.kind);
        const int beeps = dialogs().beeps();
        fill(c.counterAccount ? window->form->TEXT7 : window->form->text5, c.name);
        EXPECT_EQ(dialogs().beeps(), beeps + (c.accepted ? 0 : 1));
        EXPECT_TRUE(dialogs().boxes().isEmpty());
    }
}

// F6 anywhere puts the sum of the row amounts into "Importo:";
// a row holding only a discount is free for the next due date.
TEST_F(SettlementWindowsTest, F6AddsUpTheRowsAndADiscountAloneLeavesARowFree)
{
    const Side side = sides().at(0);
    addDue(side, "00000001", Customer, side.reference, 40, "20240410");
    MCIF window(session);
    window.show();
    SettlementForm &f = *window.form;
    fill(f.text5, side.party);
    f.Command5->click();
    fill(f.impfatt[0], "60");
    fill(f.abbuono[1], "5");
    pressKey(f.text2, Qt::Key_F6);
    EXPECT_EQ(f.text6->text(), "60,00");

    clickLine(f.List1, 0, true);
    EXPECT_EQ(f.impfatt[1]->text(), "40,00");
    EXPECT_EQ(f.abbuono[1]->text(), "5,00");
    EXPECT_EQ(f.text6->text(), "100,00");

    // With every row holding an amount, a double-click changes nothing.
    for (int i = 2; i < InvoiceRowCount; ++i)
        fill(f.impfatt[i], "1");
    const Settlement before = f.settlement();
    clickLine(f.List1, 0, true);
    EXPECT_EQ(f.settlement(), before);
}

// "Importo:" is the sum of the rows: never typed, skipped by Tab, shown whole
// for ten rows of the largest amount, and the amount the save takes.
TEST_F(SettlementWindowsTest, TheAmountIsTheRowsSumShownWholeAndNoTabStop)
{
    const auto nextTabStop = [](QWidget *from) {
        QWidget *next = from->nextInFocusChain();
        while (next != from
               && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()
                   || !next->isEnabled()))
            next = next->nextInFocusChain();
        return next;
    };
    for (SettlementKind kind : {SettlementKind::Collection, SettlementKind::Payment}) {
        const std::unique_ptr<SettlementWindow> window = entryWindow(session, kind);
        window->show();
        SettlementForm &f = *window->form;
        EXPECT_TRUE(f.text6->isReadOnly());
        EXPECT_EQ(nextTabStop(f.text5), f.TEXT7);
        for (QLineEdit *amount : f.impfatt)
            fill(amount, "99.999.999.999");
        EXPECT_EQ(f.text6->text(), "999.999.999.990,00");
        EXPECT_TRUE(ShowsWhole(f.text6, f.text6->text()));
        EXPECT_EQ(f.settlement().header.amount, 999999999990.0);
    }
}

// A refused save shows its box, keeps every field and writes nothing.
TEST_F(SettlementWindowsTest, ARefusedSaveKeepsTheWindowAsItIs)
{
    MCIF window(session);
    SettlementForm &f = *window.form;
    fill(f.Text1, "20/03/2024");
    fill(f.text5, "Neri cliente");
    fill(f.TEXT7, "Cassa");
    fill(f.impfatt[0], "60");
    fill(f.impfatt[1], "39,99");
    fill(f.abbuono[2], "5");
    f.command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes()[0].title, "Errore");
    EXPECT_EQ(dialogs().boxes()[0].text, "E' STATO INSERITO UN ABBUONO MA NON L'IMPORTO");
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(f.text5->text(), "Neri cliente");
    EXPECT_EQ(f.impfatt[1]->text(), "39,99");
    // The document date the save defaulted shows.
    EXPECT_EQ(Forms::DateFieldText(f.text3), "20/03/2024");
}

// The revision reloads the registration, deletes it, says at once that the
// due dates stay as they are, and "&Registra" posts it again; the close box
// asks first. A reloaded invoice date survives entering its cell.
TEST_F(SettlementWindowsTest, ARevisionReloadsSaysTheDueDatesStayAndPostsAgain)
{
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        dialogs().clear();
        addDue(side, side.kind == SettlementKind::Collection ? "00000001" : "00000002",
               side.partyCode, side.reference, 100, "20240410");
        Settlement posted;
        posted.kind = side.kind;
        posted.header = {"20/03/2024", "7", "20/03/2024", "Saldo", side.party, 100, "Cassa"};
        posted.rows[0] = {"12", "15/02/2024", "100,00", "", "10/04/2024"};
        const auto outcome = SaveSettlement(session, posted, SaveUse::NewSettlement);
        ASSERT_TRUE(outcome.registrationNumber);
        const auto closed = paidDates(side);
        ASSERT_FALSE(journalLines().isEmpty());

        auto window = revisionWindow(session, side.kind, QString::number(*outcome.registrationNumber));
        ASSERT_TRUE(window->isLoaded());
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes()[0].text, "Lo scadenzario non viene aggiornato");
        EXPECT_EQ(dialogs().boxes()[0].icon, Ui::Icon::Information);
        EXPECT_EQ(dialogs().boxes()[0].title, "");
        EXPECT_TRUE(journalLines().isEmpty());
        SettlementForm &f = *window->form;
        EXPECT_EQ(window->windowTitle(), isCollection(side.kind) ? "Revisione incasso fattura"
                                                                 : "Revisione pagamento fattura");
        EXPECT_EQ(f.text5->text(), side.party);
        EXPECT_EQ(f.TEXT7->text(), "Cassa");
        EXPECT_EQ(f.text6->text(), "100,00");
        EXPECT_EQ(f.nfatt[0]->text(), "12");
        EXPECT_EQ(f.command4->text(), "&Elimina");
        EXPECT_EQ(f.dscad[0], nullptr);
        EXPECT_EQ(f.List1, nullptr);

        window->show();
        QCloseEvent close;
        QCoreApplication::sendEvent(window.get(), &close);
        EXPECT_FALSE(close.isAccepted());
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs().boxes().size(), 2);
        EXPECT_EQ(dialogs().boxes()[1].defaultAnswer, Ui::Answer::No);

        // Emptied, the registration date becomes today's.
        fill(f.Text1, QString());
        EXPECT_EQ(Forms::DateFieldText(f.Text1), "20/03/2024");
        enter(f.dfatt[0]);
        EXPECT_EQ(Forms::DateFieldText(f.dfatt[0]), "15/02/2024");
        leave(f.dfatt[0]);
        fill(f.impfatt[0], "80");
        fill(f.impfatt[1], "20");
        fill(f.nfatt[1], "13");
        // An invoice date never typed is no date, in both twins.
        enter(f.dfatt[1]);
        EXPECT_EQ(Forms::DateFieldText(f.dfatt[1]), "__/__/2024");
        leave(f.dfatt[1]);
        EXPECT_EQ(f.dfatt[1]->text(), "");
        f.command1->click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        const auto lines = journalLines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_NE(lines[0].second.registrationNumber, QString::number(*outcome.registrationNumber));
        EXPECT_EQ(paidDates(side), closed);
        const auto rows = entryRows();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last().second.cell2, "");

        // Leave the journal empty for the other twin.
        auto again = revisionWindow(session, side.kind, lines[0].second.registrationNumber);
        ASSERT_TRUE(again->isLoaded());
        again->form->command4->click();
        EXPECT_TRUE(journalLines().isEmpty());
    }
}

// The journal browser opens the revision of each kind through its registry;
// "&Elimina" leaves the registration deleted.
TEST_F(SettlementWindowsTest, TheJournalBrowserOpensTheRevisionOfItsKind)
{
    RegisterSettlementRevisions();
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        Settlement posted;
        posted.kind = side.kind;
        posted.header = {"20/03/2024", "7", "20/03/2024", "Saldo", side.party, 100, "Cassa"};
        posted.rows[0] = {"12", "15/02/2024", "100,00", "", ""};
        const auto outcome = SaveSettlement(session, posted, SaveUse::NewSettlement);
        ASSERT_TRUE(outcome.registrationNumber);
        const RevisionRegistry::Opener open =
            RevisionRegistry::opener(QString(EntryKindOf(side.kind)));
        ASSERT_TRUE(bool(open));
        QString shown;
        dialogs().scriptModal([&](QDialog &d) {
            shown = d.objectName();
            d.findChild<QPushButton *>("command4")->click();
            return d.result();
        });
        open(session, QString::number(*outcome.registrationNumber), nullptr);
        EXPECT_EQ(shown, isCollection(side.kind) ? "MCIF2" : "MCPF2");
        EXPECT_TRUE(journalLines().isEmpty());
    }
}

// A registration that is gone, or whose accounts are no longer all in the
// chart, is said so; no window opens and nothing is deleted.
TEST_F(SettlementWindowsTest, ARevisionThatCannotBeLoadedSaysSoAndDeletesNothing)
{
    Settlement posted;
    posted.kind = SettlementKind::Collection;
    posted.header = {"20/03/2024", "7", "20/03/2024", "Saldo", "Neri cliente", 100, "Banca & C."};
    posted.rows[0] = {"12", "15/02/2024", "100,00", "", ""};
    const auto outcome = SaveSettlement(session, posted, SaveUse::NewSettlement);
    ASSERT_TRUE(outcome.registrationNumber);
    auto keysOf = [](const QList<QPair<QString, JournalLineRecord>> &lines) {
        QStringList keys;
        for (const auto &[key, line] : lines)
            keys << key;
        return keys;
    };
    const QStringList lines = keysOf(journalLines());
    ASSERT_FALSE(lines.isEmpty());

    const QString gone = QStringLiteral("999");
    const QString withoutBank = QString::number(*outcome.registrationNumber);
    for (const QString &number : {gone, withoutBank}) {
        SCOPED_TRACE(number.toStdString());
        dialogs().clear();
        if (number == withoutBank) {
            ASSERT_EQ(session.accountFile.remove(Bank), Isam::StatusOk);
        }
        ShowCollectionRevision(session, number, nullptr);
        EXPECT_TRUE(dialogs().requests().isEmpty());
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_FALSE(dialogs().boxes()[0].text.isEmpty());
        EXPECT_NE(dialogs().boxes()[0].text, "Lo scadenzario non viene aggiornato");
        EXPECT_EQ(keysOf(journalLines()), lines);
    }
}

// The removal windows list the party's open credit notes and delete those
// chosen; "OK" before any line is chosen waits, "&Annulla" deletes nothing.
TEST_F(SettlementWindowsTest, TheRemovalWindowsDeleteOnlyTheChosenCreditNotes)
{
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        addDue(side, "00000001", side.partyCode, "000021", -10, "20240410");
        addDue(side, "00000002", side.partyCode, "000022", -20, "20240420");
        addDue(side, "00000003", side.partyCode, "000023", -30, "20240430");
        addDue(side, "00000004", side.partyCode, "000024", 40, "20240430");
        addDue(side, "00000005", side.partyCode, "000025", -50, "20240430", "20240301");
        {
            auto window = removalWindow(session, side.kind, side.partyCode);
            window->show();
            EXPECT_EQ(window->objectName(), isCollection(side.kind) ? "SCADNC2" : "SCADNC1");
            EXPECT_TRUE(window->Label1->text().startsWith(isCollection(side.kind) ? "Al cliente"
                                                                                   : "Al fornitore"));
            ASSERT_EQ(window->List1->count(), 3);
            window->command1->click();
            EXPECT_TRUE(window->isVisible());
            clickLine(window->List1, 1);
            window->Command2->click();
            EXPECT_EQ(window->result(), QDialog::Rejected);
            EXPECT_EQ(dueKeys(side).size(), 5);
        }
        auto window = removalWindow(session, side.kind, side.partyCode);
        window->show();
        clickLine(window->List1, 0);
        clickLine(window->List1, 1);
        clickLine(window->List1, 2);
        clickLine(window->List1, 1);  // chosen again: not any more
        window->command1->click();
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_EQ(dueKeys(side), QStringList({"00000002", "00000004", "00000005"}));
    }
}

// A removal that fails says so and keeps the window and the choice, so the
// user may try again or close it.
TEST_F(SettlementWindowsTest, AFailedRemovalSaysSoAndTheWindowStays)
{
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        addDue(side, "00000001", side.partyCode, "000021", -10, "20240410");
        auto window = removalWindow(session, side.kind, side.partyCode);
        window->show();
        clickLine(window->List1, 0);
        dialogs().clear();
        Isam::FaultInjection::failNext(side.dueFile,
                                       Isam::FaultInjection::Operation::Delete,
                                       Isam::StatusDiskError, 0);
        window->command1->click();
        Isam::FaultInjection::clear();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->result(), 0);
        ASSERT_FALSE(dialogs().boxes().isEmpty());
        EXPECT_EQ(dialogs().boxes().last().text,
                  "Le note di credito selezionate non sono state eliminate.");
        EXPECT_EQ(dueKeys(side), QStringList({"00000001"}));

        window->command1->click();  // tried again, it goes through
        EXPECT_EQ(window->result(), QDialog::Accepted);
        EXPECT_TRUE(dueKeys(side).isEmpty());
        dialogs().clear();
    }
}

// No handler runs on a window that is closing: a refused value in the field
// that has the focus neither beeps nor shows a box.
TEST_F(SettlementWindowsTest, WindowsCloseWithARefusedValueInTheFocusedField)
{
    {
        auto *window = new MCIF(session);
        window->show();
        window->activateWindow();
        QCoreApplication::processEvents();
        QLineEdit *party = window->form->text5;
        party->setFocus();
        party->setText("Conto inesistente");
        // Moving on to another field checks it...
        window->form->text2->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().beeps(), 1);
        EXPECT_TRUE(party->hasFocus());
        // ... moving onto "&Annulla" does not, nor does the close.
        window->form->command4->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        window->form->command4->click();
        delete window;
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs().beeps(), 1);
    }
    dialogs().clear();
    Settlement posted;
    posted.kind = SettlementKind::Payment;
    posted.header = {"20/03/2024", "7", "20/03/2024", "Saldo", "Rossi Srl", 100, "Cassa"};
    posted.rows[0] = {"12", "15/02/2024", "100,00", "", ""};
    const auto outcome = SaveSettlement(session, posted, SaveUse::NewSettlement);
    ASSERT_TRUE(outcome.registrationNumber);
    dialogs().clear();
    {
        auto *window = new MCPF2(session, QString::number(*outcome.registrationNumber));
        window->show();
        window->form->dfatt[0]->setFocus();
        window->form->dfatt[0]->setText("99/99/2024");
        window->form->command4->click();
        delete window;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(dialogs().beeps(), 0);
    EXPECT_EQ(dialogs().boxes().size(), 1);  // the revision's notice only
}

// Every text field keeps its length and drops control characters; a number
// field takes no more digits than its range holds.
TEST_F(SettlementWindowsTest, FieldsKeepTheirLengthsAndRanges)
{
    MCIF collection(session);
    SettlementForm &f = *collection.form;
    const QList<QPair<QLineEdit *, int>> lengths = {
        {f.text2, 6}, {f.text4, 25}, {f.text5, 30}, {f.TEXT7, 30}, {f.nfatt[9], 6},
    };
    for (const auto &[field, length] : lengths)
        EXPECT_EQ(field->maxLength(), length) << field->objectName().toStdString();
    f.text4->clear();
    f.text4->insert("Saldo\tmarzo\u202E 2024 fattura n. 12 e 13");
    EXPECT_EQ(f.text4->text(), "Saldomarzo 2024 fattura");

    struct Typed {
        QLineEdit *field;
        QString keys;
        QString shown;
    };
    MCPF payment(session);
    const QList<Typed> typed = {
        {f.impfatt[0], "123456789012", "12345678901"},
        {f.impfatt[1], "-5", "-5"},  // let in, to be refused in words when left
        {f.abbuono[0], "-123456789", "-12345678"},
        {f.abbuono[1], "1234567890", "123456789"},
        {payment.form->abbuono[0], "-12345678901", "-1234567890"},
    };
    for (const Typed &t : typed) {
        typeKeys(t.field, t.keys);
        EXPECT_EQ(t.field->text(), t.shown) << t.field->objectName().toStdString();
    }
}

// "&Nuovo cliente" / "Nuovo &fornitore" and "Nuovo &sottoc." open the party's
// and the chart's registration windows beside the entry window.
TEST_F(SettlementWindowsTest, TheNewPartyAndSubaccountButtonsOpenTheirWindows)
{
    QStringList opened;
    DocumentWindows::setOpener([&](const QString &name) { opened << name; });
    AccountEntryOpener::setOpener([&] { opened << QStringLiteral("RPC"); });
    MCIF collection(session);
    MCPF payment(session);
    EXPECT_EQ(collection.form->command2->text(), "&Nuovo cliente");
    EXPECT_EQ(payment.form->command2->text(), "Nuovo &fornitore");
    collection.form->command2->click();
    payment.form->command2->click();
    payment.form->command3->click();
    DocumentWindows::setOpener({});
    AccountEntryOpener::setOpener({});
    EXPECT_EQ(opened, QStringList({"RCLIENTE", "regforn", "RPC"}));
}

// The party field completes and searches among the side's parties, the
// counter-account among the sub-accounts.
TEST_F(SettlementWindowsTest, PartyAndCounterAccountCompleteAndSearchTheirOwnKind)
{
    session.parameters.autoCompleteDescriptions = 1;
    // The bank as the chart window registers a sub-account: found by kind and name.
    AccountRecord bank;
    ASSERT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal, Bank,
                         bank),
              Isam::StatusOk);
    bank.kindSearchKey = QStringLiteral("sBanca & C.");
    ASSERT_EQ(WriteRecord(session.accountFile, Bank, bank, Isam::PutMode::Write), Isam::StatusOk);
    struct Case {
        SettlementKind kind;
        bool counterAccount;
        QString typed;
        QString completed;
        QString popup;
    };
    const QList<Case> cases = {
        {SettlementKind::Collection, false, "Ner", "Neri cliente", "ricerca2"},
        {SettlementKind::Collection, false, "Ros", "Ros", "ricerca2"},
        {SettlementKind::Payment, false, "Ros", "Rossi Srl", "ricerca3"},
        {SettlementKind::Payment, true, "Ban", "Banca & C.", "ricerca5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        auto window = entryWindow(session, c.kind);
        QLineEdit *field = c.counterAccount ? window->form->TEXT7 : window->form->text5;
        typeKeys(field, c.typed);
        EXPECT_EQ(field->text(), c.completed);
        QString shown;
        dialogs().scriptModal([&](QDialog &d) {
            shown = d.objectName();
            return int(QDialog::Rejected);
        });
        pressKey(field, Qt::Key_F5);
        EXPECT_EQ(shown, c.popup);
    }
}

// A minus in a row's amount is no amount a row takes: "-5" stays as typed,
// leaving it and "&Registra" say "L'importo inserito non è valido", and no
// 5,00 is ever posted.
TEST_F(SettlementWindowsTest, AMinusInARowsAmountIsRefusedNotDropped)
{
    const QString invalid = QStringLiteral("L'importo inserito non è valido");
    for (const Side &side : sides()) {
        SCOPED_TRACE(side.party.toStdString());
        auto window = entryWindow(session, side.kind);
        window->show();
        SettlementForm &f = *window->form;
        leave(f.Text1);
        fill(f.text2, "7");
        fill(f.text5, side.party);
        fill(f.TEXT7, "Cassa");
        const int linesBefore = int(journalLines().size());
        dialogs().clear();

        f.impfatt[0]->clear();
        typeKeys(f.impfatt[0], "-5");
        EXPECT_EQ(f.impfatt[0]->text(), "-5");
        leave(f.impfatt[0]);
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes().first().text, invalid);
        EXPECT_EQ(f.impfatt[0]->text(), "-5");
        EXPECT_TRUE(f.text6->text().isEmpty() || f.text6->text() == "0,00");

        dialogs().clear();
        f.command1->click();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes().first().text, invalid);
        EXPECT_EQ(int(journalLines().size()), linesBefore);
        EXPECT_EQ(f.impfatt[0]->text(), "-5");
    }
}

} // namespace
