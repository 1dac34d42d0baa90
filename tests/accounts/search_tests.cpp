/*
 * Checks the search pop-ups. FillSearchList builds the rows for a kind and the typed text, and
 * SearchChoice turns a chosen row back into the text callers look accounts up with. SearchPopup
 * shows the window and returns that text, and InstallSearchField opens it on F5 in a line edit.
 * Rows start at the typed text within the kind's index, and session().parameters.searchListSize, N
 * below, bounds how many follow. A modal pop-up is answered by a script given to
 * dialogs().scriptModal before the call that opens it.
 */
#include "chartfixture.h"

#include "accounts/searchpopup.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/records/companyrecords.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Fills the whole description width, so the tests can see that a full-length name keeps its "&"
// and is not cut.
const QString LongPartyName = QStringLiteral("Costruzioni Edili Rossi & Figl");  // 30 characters

// Builds a party row as listed: the description padded to 31, every "&" then doubled, and the
// city. Doubling comes after padding, so "Alfa & Beta" becomes 32 characters before "Milano".
QString party(const QString &description, const QString &city)
{
    return LeftAligned(description, 31).replace("&", "&&") + city;
}

// Gives "Cassa 001" to "Cassa 040" for the inclusive range, three digits with leading zeros;
// cassa(10, 16) gives seven names.
QStringList cassa(int from, int to)
{
    QStringList rows;
    for (int i = from; i <= to; ++i)
        rows << QStringLiteral("Cassa %1").arg(i, 3, 10, QLatin1Char('0'));
    return rows;
}

// A key press with no text and no modifiers, delivered at once through sendEvent.
void pressKey(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

// Forty sub-accounts whose names differ only in their last digits, among a few
// parties and chart entries that begin the same way.
class SearchTest : public EmptyChartTest {
protected:
    void SetUp() override
    {
        EmptyChartTest::SetUp();
        // N is 5; every expected list below is counted from it.
        session().parameters.searchListSize = 5;
        put("00001", "m", "Cassa gruppo");
        put("00005", "cc", "Cassa conto", "p", "00001", "00005");
        // Codes 00101 to 00140 hold "Cassa 001" to "Cassa 040" under group 00001 and account
        // 00005.
        for (int i = 1; i <= 40; ++i)
            put(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')), "s",
                cassa(i, i).first(), "p", "00001", "00005");
        put("00201", "c", "Cassa Rurale", "p", "00001", "00005", "Trento");
        put("00202", "c", "Alfa & Beta", "p", "00001", "00005", "Milano");
        put("00203", "c", LongPartyName, "p", "00001", "00005", "Verona");
        // The supplier's group 00002 and account 00006 are never written.
        put("00204", "f", "Cassa Fornitori", "p", "00002", "00006", "Bari");
    }
};

TEST_F(SearchTest, ListsStartAtTheTypedTextWithinTheirIndex)
{
    // Each case names the kind, the typed text and the rows expected in order; an empty row list
    // means nothing is found.
    struct Case {
        SearchPopupKind kind;
        const char *text;
        QStringList rows;
    };
    // With N = 5, "Cassa 010" matches exactly and is followed by six more, up to "Cassa 016".
    // "Cassa 01" matches nothing and lists six from "Cassa 010". Empty text starts at the first
    // entry, the party "Alfa & Beta". Customers leave the supplier "Cassa Fornitori" out, and
    // Suppliers list only it.
    const Case cases[] = {
        // The exact match, then N+1 more.
        {SearchPopupKind::AllEntries, "Cassa 010", cassa(10, 16)},
        // First letters only: N+1 from the first that follows them.
        {SearchPopupKind::AllEntries, "Cassa 01", cassa(10, 15)},
        {SearchPopupKind::AllEntries, "", QStringList{"Alfa && Beta"} + cassa(1, 5)},
        {SearchPopupKind::Subaccounts, "Cassa 03", cassa(30, 34)},
        {SearchPopupKind::Subaccounts, "Zeta", {}},
        // Groups and accounts are passed over and not counted.
        {SearchPopupKind::PostableEntries, "Cassa 038",
         cassa(38, 40) + QStringList{"Cassa Fornitori", "Cassa Rurale", QString(LongPartyName).replace("&", "&&")}},
        {SearchPopupKind::Customers, "",
         {party("Alfa & Beta", "Milano"), party("Cassa Rurale", "Trento"),
          party(LongPartyName, "Verona")}},
        {SearchPopupKind::Customers, "Zz", {}},
        {SearchPopupKind::Suppliers, "Cassa", {party("Cassa Fornitori", "Bari")}},
    };
    for (const Case &c : cases) {
        const SearchList list = FillSearchList(session(), c.kind, c.text);
        // The kind's window name and the text label a failing case.
        EXPECT_EQ(list.rows, c.rows) << SearchPopupWindowName(c.kind).toStdString() << " " << c.text;
        // The first row is selected whenever there is one, and -1 marks an empty list.
        EXPECT_EQ(list.selectedRow, c.rows.isEmpty() ? -1 : 0) << c.text;
    }
}

TEST_F(SearchTest, ChoicesComeBackAsTheCallersLookThemUp)
{
    // A doubled "&" becomes single again, and a party row comes back as its first 30 characters,
    // so "Alfa & Beta" keeps 19 padding spaces.
    EXPECT_EQ(SearchChoice(SearchPopupKind::AllEntries, "Alfa && Beta"), "Alfa & Beta");
    EXPECT_EQ(SearchChoice(SearchPopupKind::Customers, party("Alfa & Beta", "Milano")),
              "Alfa & Beta" + QString(19, ' '));
    // A full-length name keeps every character, "&" included.
    const QString chosen = SearchChoice(SearchPopupKind::Customers, party(LongPartyName, "Verona"));
    EXPECT_EQ(chosen, LongPartyName);
    // The padded choices still find their accounts by description.
    EXPECT_TRUE(FindAccountByDescription(session(), chosen));
    EXPECT_TRUE(FindAccountByDescription(session(), SearchChoice(SearchPopupKind::Suppliers,
                                                                  party("Cassa Fornitori", "Bari"))));
}

TEST_F(SearchTest, F5HandsTheTextToThePopupAndTheChoiceBack)
{
    QLineEdit field;
    int afterChoice = 0;
    // The callback runs after each F5 pop-up, whether a row was chosen or the pop-up was left with
    // Esc.
    InstallSearchField(session(), &field, SearchPopupKind::AllEntries, [&] { ++afterChoice; });

    QString shownName;
    // The script is set before F5 because it answers the modal pop-up that F5 opens.
    dialogs().scriptModal([&](QDialog &popup) {
        shownName = popup.objectName();
        auto *list = popup.findChild<QListWidget *>("List1");
        // "Cassa 02" has no exact match, so six rows start at "Cassa 020"; row 2 is "Cassa 022".
        EXPECT_EQ(list->count(), 6);
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(2);
        pressKey(list, Qt::Key_Return);
        return int(QDialog::Accepted);
    });
    field.setText("Cassa 02");
    pressKey(&field, Qt::Key_F5);
    EXPECT_EQ(shownName, "ricerca1");
    EXPECT_EQ(field.text(), "Cassa 022");
    EXPECT_EQ(afterChoice, 1);

    // Esc: the typed text is gone and the field stays empty.
    dialogs().scriptModal([&](QDialog &popup) {
        pressKey(popup.findChild<QListWidget *>("List1"), Qt::Key_Escape);
        return int(QDialog::Rejected);
    });
    // The field still holds "Cassa 022" when F5 is pressed again.
    pressKey(&field, Qt::Key_F5);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(afterChoice, 2);
}

namespace {

// Agents among the suppliers, and a supplier named like an agent, for the
// members no command opens yet.
class MoreSearchTest : public SearchTest {
protected:
    // Adds two entries of kind "ag" and a second "f" whose name holds an "&"; account 00007 is
    // never written either.
    void SetUp() override
    {
        SearchTest::SetUp();
        put("00301", "ag", "Agente Bianchi", "p", "00002", "00007", "Roma");
        put("00302", "ag", "Cassa Agenti", "p", "00002", "00007", "Udine");
        put("00303", "f", "Cassa Forniture & C.", "p", "00002", "00006", "Pisa");
    }

    // Shows the pop-up through its window; `drive` sees the list and chooses.
    QString show(SearchPopupKind kind, const QString &text,
                 const std::function<void(QListWidget *)> &drive)
    {
        QString shownName;
        dialogs().scriptModal([&](QDialog &popup) {
            shownName = popup.objectName();
            drive(popup.findChild<QListWidget *>("List1"));
            // The result is whatever the key pressed by drive left it as, accepted or rejected.
            return popup.result();
        });
        // Opened only after the script is set; the window's name must match SearchPopupWindowName
        // for the kind.
        const QString result = SearchPopup(session(), kind, text);
        EXPECT_EQ(shownName, SearchPopupWindowName(kind));
        return result;
    }

    static QStringList shownRows(const QListWidget *list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
};

TEST_F(MoreSearchTest, AgentsAreListedWholeWithNothingSelected)
{
    // With N = 1 both agents are still listed, and the text "Zeta" does not narrow them.
    session().parameters.searchListSize = 1;  // no limit applies
    const QString chosen = show(SearchPopupKind::Agents, "Zeta", [](QListWidget *list) {
        EXPECT_EQ(shownRows(list), (QStringList{"Agente Bianchi", "Cassa Agenti"}));
        EXPECT_EQ(list->currentRow(), -1);
        pressKey(list, Qt::Key_Return);  // nothing selected: nothing comes back
    });
    // Return with no current row gives an empty result; a chosen agent comes back unpadded.
    EXPECT_EQ(chosen, "");
    EXPECT_EQ(show(SearchPopupKind::Agents, "", [](QListWidget *list) {
                  list->setCurrentRow(1);
                  pressKey(list, Qt::Key_Return);
              }),
              "Cassa Agenti");
}

TEST_F(MoreSearchTest, PartiesListCustomersSuppliersAndAgentsTogether)
{
    // Parties share one index for customers, suppliers and agents, shown with a single "&" and the
    // city after column 31.
    const QString chosen = show(SearchPopupKind::Parties, "Cassa", [](QListWidget *list) {
        EXPECT_EQ(shownRows(list),
                  (QStringList{LeftAligned("Cassa Agenti", 31) + "Udine",
                               LeftAligned("Cassa Fornitori", 31) + "Bari",
                               LeftAligned("Cassa Forniture & C.", 31) + "Pisa",
                               LeftAligned("Cassa Rurale", 31) + "Trento",
                               LeftAligned(LongPartyName, 31) + "Verona"}));
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(2);
        pressKey(list, Qt::Key_Return);
    });
    // The choice is the name padded to 30.
    EXPECT_EQ(chosen, LeftAligned("Cassa Forniture & C.", 30));
    // Sub-accounts are not parties.
    EXPECT_EQ(FillSearchList(session(), SearchPopupKind::Parties, "Cassa 0").rows.size(), 5);
}

TEST_F(MoreSearchTest, SuppliersWithoutAgentsPassAgentsOverUntilTheListIsFull)
{
    // N = 2, so exactly two suppliers are shown once the agent is passed over without being
    // counted.
    session().parameters.searchListSize = 2;
    const QString chosen = show(SearchPopupKind::SuppliersWithoutAgents, "Cassa", [](QListWidget *list) {
        // "Cassa Agenti" stands among the suppliers' keys and is passed over.
        EXPECT_EQ(shownRows(list), (QStringList{LeftAligned("Cassa Fornitori", 31) + "Bari",
                                                LeftAligned("Cassa Forniture & C.", 31) + "Pisa"}));
        pressKey(list, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, LeftAligned("Cassa Fornitori", 30));
    // The exact match is listed whatever its kind.
    EXPECT_EQ(FillSearchList(session(), SearchPopupKind::SuppliersWithoutAgents, "Cassa Agenti").rows.first(),
              party("Cassa Agenti", "Udine"));
}

TEST_F(MoreSearchTest, FavouritesOfferTheMostUsedAndCountEachChoice)
{
    Isam::File favourites;
    ASSERT_EQ(OpenQuickSearchFile(session(), favourites), Isam::StatusOk);
    // Each quick-search record holds a code and a use count; code 09999 has no account. The file
    // is closed before the pop-up runs and reopened afterwards to read the new count.
    for (const auto &[code, count] : QList<std::pair<QString, double>>{
             {"00105", 2}, {"00202", 7}, {"00204", 7}, {"09999", 50}}) {
        ASSERT_EQ(WriteRecord(favourites, code, QuickSearchRecord{{}, {}, count}, Isam::PutMode::Insert),
                  Isam::StatusOk);
    }
    CloseQuickSearchFile(session(), favourites);

    // Rows are the description padded to 40 and then the code, in code order; the typed text plays
    // no part.
    const QString chosen = show(SearchPopupKind::Favourites, "ignored", [](QListWidget *list) {
        // A favourite whose account is gone is not listed; among equal counts
        // the first in code order is selected.
        EXPECT_EQ(shownRows(list), (QStringList{LeftAligned("Cassa 005", 40) + "00105",
                                                LeftAligned("Alfa & Beta", 40) + "00202",
                                                LeftAligned("Cassa Fornitori", 40) + "00204"}));
        EXPECT_EQ(list->currentRow(), 1);
        list->setCurrentRow(2);
        pressKey(list, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, "Cassa Fornitori");
    ASSERT_EQ(OpenQuickSearchFile(session(), favourites), Isam::StatusOk);
    QuickSearchRecord counted;
    ASSERT_EQ(ReadRecord(favourites, Isam::PrimaryKey, Isam::GetOperation::Equal, "00204", counted),
              Isam::StatusOk);
    // Choosing 00204 raised its count from 7 to 8, so it alone has the highest count and row 2 is
    // selected next.
    EXPECT_EQ(counted.useCount, 8);
    CloseQuickSearchFile(session(), favourites);
    EXPECT_EQ(FillSearchList(session(), SearchPopupKind::Favourites, QString()).selectedRow, 2);
    // SearchChoice drops the padding and the code and turns "&&" back into "&".
    EXPECT_EQ(SearchChoice(SearchPopupKind::Favourites, LeftAligned("Alfa && Beta", 40) + "00202"),
              "Alfa & Beta");
}

TEST_F(MoreSearchTest, AssetsAreListedFromTheTypedDescription)
{
    Isam::File assets;
    ASSERT_EQ(OpenAssetsFile(session(), assets), Isam::StatusOk);
    // Written under codes 00001 to 00005 in this order.
    const QStringList names{"Autocarro", "Computer", "Fotocopiatrice", "Scaffali & arredi", "Server"};
    for (int i = 0; i < names.size(); ++i) {
        AssetRecord asset = AssetRecord::fields().blank();
        asset.description = names[i];
        ASSERT_EQ(WriteRecord(assets, QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')), asset,
                              Isam::PutMode::Insert),
                  Isam::StatusOk);
    }
    CloseAssetsFile(session(), assets);
    // N = 2, so an exact match brings three more rows and a bare prefix gives three rows.
    session().parameters.searchListSize = 2;

    const QString chosen = show(SearchPopupKind::Assets, "Computer", [](QListWidget *list) {
        // The exact match, then N+1 more.
        EXPECT_EQ(shownRows(list),
                  (QStringList{"Computer", "Fotocopiatrice", "Scaffali & arredi", "Server"}));
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(2);
        pressKey(list, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, "Scaffali & arredi");
    // FillSearchList doubles the "&" that the shown list has single; "F" matches no description
    // exactly and lists three rows from "Fotocopiatrice".
    EXPECT_EQ(FillSearchList(session(), SearchPopupKind::Assets, "F").rows,
              (QStringList{"Fotocopiatrice", "Scaffali && arredi", "Server"}));
    // No description starts with "Zz": the list is empty and Esc returns an empty string.
    EXPECT_EQ(show(SearchPopupKind::Assets, "Zz", [](QListWidget *list) {
                  EXPECT_EQ(list->count(), 0);
                  pressKey(list, Qt::Key_Escape);
              }),
              "");
}

} // namespace

// The typed text matches descriptions whatever the letter case, accented capitals included.
TEST_F(MoreSearchTest, PopupsFindTheTextTypedInAnotherLetterCase)
{
    put("00401", "s", "CITTÀ DI TRENTO", "p", "00001", "00005");
    // "cassa 03" lists six rows from "Cassa 030", and row 2 comes back as written in the chart,
    // "Cassa 032".
    const QString chosen = show(SearchPopupKind::AllEntries, "cassa 03", [](QListWidget *list) {
        EXPECT_EQ(shownRows(list), cassa(30, 35));
        list->setCurrentRow(2);
        pressKey(list, Qt::Key_Return);
    });
    EXPECT_EQ(chosen, "Cassa 032");
    EXPECT_EQ(show(SearchPopupKind::Customers, "CASSA R", [](QListWidget *list) {
                  EXPECT_EQ(shownRows(list).first(), party("Cassa Rurale", "Trento"));
                  pressKey(list, Qt::Key_Return);
              }),
              LeftAligned("Cassa Rurale", 30));
    EXPECT_EQ(FillSearchList(session(), SearchPopupKind::Subaccounts, "città").rows.first(),
              "CITTÀ DI TRENTO");
}
