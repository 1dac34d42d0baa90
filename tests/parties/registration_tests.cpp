/*
 * Tests registering customers and suppliers as chart sub-accounts. The library-level tests call
 * RegisterParty and check the code taken from the chart-code counter, the stored levels and search
 * keys, how codes already in use are skipped, refusals of duplicate names and bad values, the
 * opening-balance amount rule, file failures injected on insert and commit, and two processes
 * registering at once. The window tests then drive the customer (RCLIENTE) and supplier (regforn)
 * windows: typing, lost-focus checks, saving and clearing, keeping the input after a failed
 * insert, the notes formatting stored as RTF, and the filtering of input characters.
 */
#include "partiesfixture.h"

#include "parties/RCLIENTE.h"
#include "parties/regforn.h"
#include "tables/paymentterms.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

using namespace Parties;

namespace {

// The values each party kind is expected to store: its kind letter and the group and account it
// sits under.
struct KindCase {
    PartyKind kind;
    const char *kind_letter;
    const char *group;
    const char *account;
};

const KindCase KindCases[] = {
    {PartyKind::Customer, "c", "00001", "00005"},
    {PartyKind::Supplier, "f", "00002", "00006"},
};

// Fills every party field, so the tests can see which fields each kind stores.
PartyData fullData(const QString &name)
{
    PartyData d;
    d.description = name;
    d.nameLine2 = QStringLiteral("di Mario Rossi");
    d.address = QStringLiteral("Via Roma 1");
    d.city = QStringLiteral("Bologna");
    d.province = QStringLiteral("BO");
    d.postalCode = QStringLiteral("40100");
    d.vatNumber = QStringLiteral("01234567897");
    d.taxCode = QStringLiteral("RSSMRA80A01A944X");
    d.phone = QStringLiteral("051 123456");
    d.fax = QStringLiteral("051 654321");
    d.mobilePhone = QStringLiteral("333 1234567");
    d.email = QStringLiteral("rossi@example.it");
    d.paymentTerms = QStringLiteral("Rimessa diretta");
    d.openingBalance = QStringLiteral("-1.234,50");
    d.notes = QStringLiteral("{\\rtf1 note}");
    // The birth fields are filled for both kinds, but only suppliers keep them.
    d.birthDate = QStringLiteral("01/01/1980");
    d.birthPlace = QStringLiteral("Bologna");
    d.birthProvince = QStringLiteral("bo");
    return d;
}

} // namespace

TEST_F(PartiesTest, EachKindIsRegisteredUnderItsCodeWithItsLevelsAndSearchKeys)
{
    for (const KindCase &c : KindCases) {
        const qint32 before = chartCounter();
        const QString name = QStringLiteral("Rossi ") + QLatin1String(c.kind_letter);
        const QString code = registered(c.kind, fullData(name));
        // The code is the counter plus one, zero-padded to five digits: a counter of 41 gives
        // "00042", and the counter moves to 42.
        EXPECT_EQ(code, ZeroPadded(QString::number(before + 1), 5));
        EXPECT_EQ(chartCounter(), before + 1);

        const AccountRecord r = stored(code);
        EXPECT_EQ(r.description, name);
        EXPECT_EQ(r.kind, QLatin1String(c.kind_letter));
        EXPECT_EQ(r.groupNumber, QLatin1String(c.group));
        EXPECT_EQ(r.accountNumber, QLatin1String(c.account));
        EXPECT_EQ(r.nature, QLatin1String("p"));
        // The hierarchy code puts group, account and code together, for example "00001" + "00005"
        // + "00042".
        EXPECT_EQ(r.hierarchyCode, QLatin1String(c.group) + QLatin1String(c.account) + code);
        EXPECT_EQ(r.kindSearchKey, QLatin1String(c.kind_letter) + name);
        // The party search key starts with the same "cf" for both kinds, followed by the name.
        EXPECT_EQ(r.partySearchKey, QStringLiteral("cf") + name);
        EXPECT_DOUBLE_EQ(r.openingBalance, -1234.5);
        EXPECT_DOUBLE_EQ(r.balance, -1234.5);
        EXPECT_DOUBLE_EQ(r.progressiveDebit, 0);
        EXPECT_DOUBLE_EQ(r.progressiveCredit, 0);
        EXPECT_EQ(r.paymentTerms, QStringLiteral("Rimessa diretta"));
        EXPECT_EQ(r.vatNumber, QStringLiteral("01234567897"));
        EXPECT_EQ(r.email, QStringLiteral("rossi@example.it"));
        EXPECT_EQ(r.notes, QStringLiteral("{\\rtf1 note}"));
        const bool supplier = c.kind == PartyKind::Supplier;
        EXPECT_EQ(r.birthDate, supplier ? QStringLiteral("01/01/1980") : QString());
        EXPECT_EQ(r.birthProvince, supplier ? QStringLiteral("bo") : QString());

        // At once a party of its kind for every look-up by name.
        const std::optional<ChartEntry> found = FindParty(session(), c.kind, name);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->code, code);
    }
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

TEST_F(PartiesTest, NumbersFollowEachOtherAndSkipCodesAlreadyInTheChart)
{
    const qint32 before = chartCounter();
    const QString first = registered(PartyKind::Customer, QStringLiteral("Primo"));
    const QString second = registered(PartyKind::Supplier, QStringLiteral("Secondo"));
    EXPECT_EQ(second.toInt(), first.toInt() + 1);

    // A counter set back below the numbers in use: the taken codes are passed over.
    CounterRecord counter = ReadCounter(session(), CounterName::ChartCode, 0).value();
    // The counter is set back to its value before "Primo", so both codes above it are already
    // taken.
    counter.value = before;
    WriteCounter(session(), CounterName::ChartCode, counter, 0);
    const QString third = registered(PartyKind::Customer, QStringLiteral("Terzo"));
    // The two taken codes are skipped, and the counter is left on the code that was used.
    EXPECT_EQ(third.toInt(), second.toInt() + 1);
    EXPECT_EQ(chartCounter(), third.toInt());
    EXPECT_EQ(stored(first).description, QStringLiteral("Primo"));
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// A counter 5,000 codes behind the chart: the party takes the code past them
// at once, never "La numerazione del piano dei conti è esaurita".
TEST_F(PartiesTest, ACounterFiveThousandBehindMovesPastTheTakenCodes)
{
    const qint32 before = chartCounter();
    // The inserted codes fill the 5,000 numbers just above the counter without moving it.
    takeChartCodes(before + 1, before + 5000);
    EXPECT_EQ(registered(PartyKind::Customer, QStringLiteral("Primo")).toInt(), before + 5001);
    EXPECT_EQ(registered(PartyKind::Supplier, QStringLiteral("Secondo")).toInt(), before + 5002);
    EXPECT_EQ(chartCounter(), before + 5002);
    EXPECT_TRUE(dialogs().boxes().isEmpty());
}

// A name is refused if any chart entry already has it, whether a party of either kind or an
// account of the chart; the refusal points at the name field.
TEST_F(PartiesTest, ANameAnyChartEntryHasIsRefusedAtSaveAndNothingIsWritten)
{
    registered(PartyKind::Supplier, QStringLiteral("Bianchi srl"));
    const qint32 before = chartCounter();
    // The last name shows that trailing blanks are ignored in the comparison.
    for (const QString &name : {QStringLiteral("Bianchi srl"), QStringLiteral("Crediti"),
                               QStringLiteral("Iva acquisti"), QStringLiteral("Bianchi srl   ")}) {
        const PartyOutcome outcome = RegisterParty(session(), PartyKind::Customer, named(name));
        EXPECT_FALSE(outcome.saved) << name.toStdString();
        EXPECT_EQ(outcome.refusal.text, QStringLiteral("Già registrato"));
        EXPECT_EQ(outcome.refusal.title, QStringLiteral("Errore"));
        EXPECT_EQ(outcome.refusal.focus, FieldRef(PartyField::Name));
    }
    // The counter does not move, because the refusal comes before a number is taken.
    EXPECT_EQ(chartCounter(), before);
    // A name that only begins like one in the chart is another name.
    registered(PartyKind::Customer, QStringLiteral("Bianchi"));
}

// The checks above go through the chart's one shared name look-up, which
// ignores letter case.
TEST_F(PartiesTest, ANameDifferingOnlyInLetterCaseIsTheSameName)
{
    registered(PartyKind::Customer, QStringLiteral("Verdi Spa"));
    const PartyOutcome outcome =
        RegisterParty(session(), PartyKind::Supplier, named(QStringLiteral("VERDI SPA")));
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.refusal.text, QStringLiteral("Già registrato"));
    // The look-up matches even in all lower case.
    EXPECT_TRUE(IsNameRegistered(session(), QStringLiteral("verdi spa")));
}

// Each refusal carries a message, a title and the field to focus. An empty or all-blank name gives
// an empty title, a nine-digit balance is refused, and so are a February 31 and a year of 1849.
TEST_F(PartiesTest, RefusedValuesNameTheirMessageAndField)
{
    struct Case {
        PartyKind kind;
        PartyData data;
        const char *message;
        const char *title;
        PartyField focus;
    };
    PartyData badBalance = named(QStringLiteral("Uno"));
    badBalance.openingBalance = QStringLiteral("123456789");
    PartyData badDate = named(QStringLiteral("Due"));
    badDate.birthDate = QStringLiteral("31/02/1980");
    PartyData oldDate = named(QStringLiteral("Tre"));
    oldDate.birthDate = QStringLiteral("01/01/1849");
    const Case cases[] = {
        {PartyKind::Customer, named(QString()), "Non è stata inserita la ragione sociale", "",
         PartyField::Name},
        {PartyKind::Customer, named(QStringLiteral("   ")), "Non è stata inserita la ragione sociale",
         "", PartyField::Name},
        {PartyKind::Customer, badBalance, "Il saldo iniziale non è valido", "Errore",
         PartyField::OpeningBalance},
        {PartyKind::Supplier, badDate, "La data inserita non è valida", "Errore",
         PartyField::BirthDate},
        {PartyKind::Supplier, oldDate, "La data inserita non è valida", "Errore",
         PartyField::BirthDate},
    };
    const qint32 before = chartCounter();
    for (const Case &c : cases) {
        const PartyOutcome outcome = RegisterParty(session(), c.kind, c.data);
        EXPECT_FALSE(outcome.saved) << c.message;
        EXPECT_EQ(outcome.refusal.text, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.refusal.title, QString::fromUtf8(c.title));
        EXPECT_EQ(outcome.refusal.focus, FieldRef(c.focus));
    }
    // None of the refusals used a number.
    EXPECT_EQ(chartCounter(), before);
    // The customer window has no birth date: whatever it would hold is not checked.
    PartyData customer = badDate;
    // The same bad date is saved for a customer, because customers keep no birth date.
    EXPECT_TRUE(RegisterParty(session(), PartyKind::Customer, customer).saved);
}

// The save reads the opening balance as its field does, by the one amount
// rule: a point is a thousands point only where it is one.
TEST_F(PartiesTest, TheOpeningBalanceIsReadByTheAmountRule)
{
    // Accepted values use points between thousands and a comma before at most two decimals, and an
    // empty field counts as 0. A point in any other place, three decimals, a plus sign, a comma
    // used as a thousands mark, or nine whole digits is refused.
    const struct {
        const char *typed;
        std::optional<double> stored;  // nullopt: refused
    } cases[] = {
        {"1.234,56", 1234.56},    {"-99.999.999,99", -99999999.99}, {"", 0.0},
        {"1234.567", std::nullopt}, {"0311.335", std::nullopt},    {"0,015", std::nullopt},
        {"+5", std::nullopt},       {"1,234", std::nullopt},       {"123456789", std::nullopt},
        {"7.5", std::nullopt},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case gets its own numbered name so that none is refused as a duplicate.
        PartyData data = named(QStringLiteral("Saldo %1").arg(++n));
        data.openingBalance = QString::fromLatin1(c.typed);
        const PartyOutcome outcome = RegisterParty(session(), PartyKind::Customer, data);
        // ASSERT stops at the first case whose outcome differs, and SCOPED_TRACE names that case.
        ASSERT_EQ(outcome.saved, c.stored.has_value());
        if (outcome.saved) {
            EXPECT_EQ(stored(outcome.code).openingBalance, *c.stored);
        } else {
            EXPECT_EQ(outcome.refusal.text, QStringLiteral("Il saldo iniziale non è valido"));
            EXPECT_EQ(outcome.refusal.focus, FieldRef(PartyField::OpeningBalance));
        }
    }
}

TEST_F(PartiesTest, AFailedInsertIsReportedAndLeavesTheCounterAsItWas)
{
    const qint32 before = chartCounter();
    struct Case {
        Isam::FaultInjection::Operation operation;
        int position;  // where the failure is reported
    };
    // The position of a failed insert is checked as 1152; the -1 for a failed commit means its
    // position is not checked.
    for (const Case &c : {Case{Isam::FaultInjection::Operation::Insert, 1152},
                          Case{Isam::FaultInjection::Operation::Commit, -1}}) {
        // Clearing the boxes makes each case count only its own error box.
        dialogs().clear();
        // Only the next operation of this kind on the "pc" file fails, with a disk error.
        Isam::FaultInjection::failNext(QStringLiteral("pc"), c.operation, Isam::StatusDiskError);
        const PartyOutcome outcome =
            RegisterParty(session(), PartyKind::Customer, named(QStringLiteral("Perso")));
        EXPECT_FALSE(outcome.saved);
        // A file failure is reported in an error box, not as a refusal, so the refusal text stays
        // empty.
        EXPECT_TRUE(outcome.refusal.text.isEmpty());
        ASSERT_EQ(reportedPositions().size(), 1);
        if (c.position > 0) {
            EXPECT_EQ(reportedPositions().first(), c.position);
        }
        // After either failure the counter is as it was and no record holds the name.
        EXPECT_EQ(chartCounter(), before);
        EXPECT_FALSE(FindAccountByDescription(session(), QStringLiteral("Perso")));
    }
    // Fault injection is cleared before the closing registration, which then succeeds.
    Isam::FaultInjection::clear();
    // The next registration takes the number the failed ones did not use.
    EXPECT_EQ(registered(PartyKind::Customer, QStringLiteral("Perso")).toInt(), before + 1);
}

TEST_F(PartiesTest, TwoWorkstationsRegisteringAtOnceTakeDistinctNumbers)
{
    constexpr int Each = 15;
    const qint32 before = chartCounter();
    // The child process registers 15 suppliers whose names start with "Altro " while this process
    // registers 15 customers.
    OtherWorkstation other(session(), {QStringLiteral("register"), QStringLiteral("f"),
                                       QStringLiteral("Altro "), QString::number(Each)});
    QStringList codes;
    for (int i = 0; i < Each; ++i)
        codes.append(registered(PartyKind::Customer, QStringLiteral("Qui %1").arg(i)));
    int exitCode = -1;
    // `finish` gives one line for each code the child registered, along with its exit code.
    for (const QByteArray &line : other.finish(&exitCode))
        codes.append(QString::fromLatin1(line));
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(codes.size(), 2 * Each);
    // Sorting and removing duplicates leaves 30 codes only if no number was given out twice.
    codes.sort();
    codes.removeDuplicates();
    EXPECT_EQ(codes.size(), 2 * Each);
    // The counter moved exactly once for each of the 30 registrations.
    EXPECT_EQ(chartCounter(), before + 2 * Each);
    for (const QString &code : codes)
        EXPECT_FALSE(stored(code).description.isEmpty()) << code.toStdString();
}

// --- The window ---

TEST_F(PartiesTest, RegistrationWindowSavesWhatIsTypedAndClearsForTheNext)
{
    // The supplier window; it has three tabs where the customer window has two.
    auto *window = new regforn(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    ASSERT_GT(window->List1->count(), 0);
    // The payment-terms list is filled in the order of the payment-terms table.
    EXPECT_EQ(window->List1->item(0)->text(), Tables::ListPaymentTerms(session()).first());
    EXPECT_EQ(window->TabPro1->count(), 3);

    window->Text1->setText(QStringLiteral("Gialli snc"));
    window->text6->setText(QStringLiteral("mo"));
    window->text9->setText(QStringLiteral("glldnl70b02f257k"));
    window->List1->setCurrentRow(1);
    window->saldoiniz->setText(QStringLiteral("1.500,25"));
    window->RichTextBox1->setPlainText(QStringLiteral("Consegne al mattino"));
    window->text203->setText(QStringLiteral("mo"));
    // The window is made active so that the focus changes below send focus-out events to the
    // fields.
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The province and the tax code turn to capitals as they are left.
    window->text6->setFocus();
    window->text9->setFocus();
    window->text4->setFocus();
    EXPECT_EQ(window->text6->text(), QStringLiteral("MO"));
    EXPECT_EQ(window->text9->text(), QStringLiteral("GLLDNL70B02F257K"));
    // The letter is dropped from the postal code with one beep, which leaves "41".
    typeKeys(window->text4, QStringLiteral("4a1"));
    EXPECT_EQ(window->text4->text(), QStringLiteral("41"));
    EXPECT_EQ(dialogs().beeps(), 1);

    // Saving goes through the same registration as RegisterParty, so the party can be found
    // afterwards as a supplier.
    window->command1_Click();
    const std::optional<ChartEntry> saved = FindParty(session(), PartyKind::Supplier,
                                                      QStringLiteral("Gialli snc"));
    ASSERT_TRUE(saved.has_value());
    const AccountRecord &r = saved->record;
    EXPECT_EQ(r.province, QStringLiteral("MO"));
    EXPECT_EQ(r.postalCode, QStringLiteral("41"));
    // The payment terms are stored as the text of the selected row.
    EXPECT_EQ(r.paymentTerms, window->List1->item(1)->text());
    EXPECT_DOUBLE_EQ(r.openingBalance, 1500.25);
    // The birth province is stored lower case, as typed, because this field is not turned to
    // capitals.
    EXPECT_EQ(r.birthProvince, QStringLiteral("mo"));
    EXPECT_EQ(r.birthDate, QString());
    // The plain notes are stored as RTF.
    EXPECT_TRUE(r.notes.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(r.notes.contains(QStringLiteral("Consegne al mattino")));

    // After the save each field is cleared, the payment selection is emptied and the first tab is
    // shown again.
    EXPECT_TRUE(window->Text1->text().isEmpty());
    EXPECT_TRUE(window->saldoiniz->text().isEmpty());
    EXPECT_TRUE(window->RichTextBox1->document()->isEmpty());
    EXPECT_TRUE(window->List1->selectedItems().isEmpty());
    EXPECT_EQ(window->TabPro1->currentIndex(), 0);
    window->close();
}

TEST_F(PartiesTest, RegistrationWindowWarnsOfAWrongVatNumberAndAKnownName)
{
    registered(PartyKind::Customer, QStringLiteral("Neri"));
    auto *window = new RCLIENTE(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QApplication::setActiveWindow(window);
    EXPECT_EQ(window->TabPro1->count(), 2);
    // A VAT number that fails the check brings up its warning as soon as the field is left.
    window->TEXT7->setText(QStringLiteral("01234567890"));
    window->TEXT7->setFocus();
    window->text9->setFocus();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().at(0).text, QStringLiteral("La partita iva inserita non è corretta"));

    window->Text1->setText(QStringLiteral("Neri"));
    // The lost-focus handler is called directly to run the check for a name already registered.
    window->Text1_LostFocus();
    ASSERT_EQ(dialogs().boxes().size(), 2);
    EXPECT_EQ(dialogs().boxes().at(1).text, QStringLiteral("Già registrato"));
    EXPECT_EQ(dialogs().boxes().at(1).title, QStringLiteral("Errore"));
    window->close();
}

TEST_F(PartiesTest, RegistrationWindowKeepsWhatWasTypedWhenTheInsertFails)
{
    auto *window = new RCLIENTE(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->Text1->setText(QStringLiteral("Da non perdere"));
    window->text3->setText(QStringLiteral("Via Po 3"));
    // The insert is made to fail, so the save reports the error box.
    Isam::FaultInjection::failNext(QStringLiteral("pc"), Isam::FaultInjection::Operation::Insert,
                                   Isam::StatusDiskError);
    window->command1_Click();
    EXPECT_EQ(reportedPositions(), QList<int>{1152});
    // The typed values stay in place so they are not lost when the insert fails.
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Da non perdere"));
    EXPECT_EQ(window->text3->text(), QStringLiteral("Via Po 3"));
    window->close();
}

TEST_F(PartiesTest, ClosingTheWindowRunsNoFieldCheck)
{
    registered(PartyKind::Supplier, QStringLiteral("Già presente"));
    // This window has no WA_DeleteOnClose, so the test deletes it after closing it.
    auto *window = new regforn(session());
    window->show();
    QApplication::setActiveWindow(window);
    window->Text1->setFocus();
    window->Text1->setText(QStringLiteral("Già presente"));
    // Neither the known name nor the short VAT number brings up a box or a beep when the window
    // closes.
    window->TEXT7->setText(QStringLiteral("123"));
    window->close();
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().beeps(), 0);
    delete window;
}

TEST_F(PartiesTest, TheFontDialogFormatsTheNotesSelectionAndTheNotesAreStoredAsRtf)
{
    auto *window = new RCLIENTE(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->RichTextBox1->setPlainText(QStringLiteral("Nota importante"));
    QTextCursor cursor = window->RichTextBox1->textCursor();
    // The selection covers characters 5 to 15, which is the word "importante".
    cursor.setPosition(5);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    window->RichTextBox1->setTextCursor(cursor);
    QFont font(QStringLiteral("Liberation Serif"), 14);
    font.setBold(true);
    font.setUnderline(true);
    // The scripted font dialog answers with a 14-point bold underlined font in green.
    dialogs().scriptFont({font, QColor(0, 128, 0)});
    // Clicking these two buttons applies the scripted font and centres the text, as the RTF below
    // shows.
    window->XPButton203->click();
    window->XPButton202->click();

    window->Text1->setText(QStringLiteral("Con note"));
    window->command1_Click();
    const QString notes =
        FindParty(session(), PartyKind::Customer, QStringLiteral("Con note"))->record.notes;
    EXPECT_TRUE(notes.contains(QStringLiteral("Liberation Serif")));
    EXPECT_TRUE(notes.contains(QStringLiteral("\\red0\\green128\\blue0;")));
    EXPECT_TRUE(notes.contains(QStringLiteral("\\qc")));
    // A 14-point font is written as \fs28, since RTF sizes are in half points, together with bold,
    // underline and the colour at index 1 of the colour table.
    EXPECT_TRUE(notes.contains(QStringLiteral("\\fs28\\b\\i0\\ul\\strike0\\cf1 importante")));
    // "Nota " was outside the selection, so it keeps the plain formatting and the default colour.
    EXPECT_TRUE(notes.contains(QStringLiteral("\\b0\\i0\\ulnone\\strike0\\cf0 Nota ")));
    window->close();
}

TEST_F(PartiesTest, FieldsDropControlCharactersAndKeepTheirLength)
{
    auto *window = new RCLIENTE(session());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // Control characters, including the tab and the direction override, are dropped when text is
    // inserted.
    window->Text1->insert(QStringLiteral("Ros\x01si\u202E srl\t"));
    EXPECT_EQ(window->Text1->text(), QStringLiteral("Rossi srl"));
    // Part of a postal code is another one: a text not all digits stays out whole.
    window->text4->insert(QStringLiteral("4a0-1"));
    EXPECT_EQ(window->text4->text(), QString());
    // The province keeps only its first two letters.
    window->text6->insert(QStringLiteral("BOL"));
    EXPECT_EQ(window->text6->text(), QStringLiteral("BO"));
    // The name is cut to 30 characters.
    window->Text1->setText(QString(40, QLatin1Char('x')));
    EXPECT_EQ(window->Text1->text().size(), 30);
    window->close();
}
