#include "chartfixture.h"

#include "accounts/searchpopup.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

const QString LongPartyName = QStringLiteral("Costruzioni Edili Rossi & Figl");  // 30 characters

QString party(const QString &description, const QString &city)
{
    return LeftAligned(description, 31).replace("&", "&&") + city;
}

QStringList cassa(int from, int to)
{
    QStringList rows;
    for (int i = from; i <= to; ++i)
        rows << QStringLiteral("Cassa %1").arg(i, 3, 10, QLatin1Char('0'));
    return rows;
}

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
        session().parameters.searchListSize = 5;
        put("00001", "m", "Cassa gruppo");
        put("00005", "cc", "Cassa conto", "p", "00001", "00005");
        for (int i = 1; i <= 40; ++i)
            put(QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0')), "s",
                cassa(i, i).first(), "p", "00001", "00005");
        put("00201", "c", "Cassa Rurale", "p", "00001", "00005", "Trento");
        put("00202", "c", "Alfa & Beta", "p", "00001", "00005", "Milano");
        put("00203", "c", LongPartyName, "p", "00001", "00005", "Verona");
        put("00204", "f", "Cassa Fornitori", "p", "00002", "00006", "Bari");
    }
};

TEST_F(SearchTest, ListsStartAtTheTypedTextWithinTheirIndex)
{
    struct Case {
        SearchPopupKind kind;
        const char *text;
        QStringList rows;
    };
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
        EXPECT_EQ(list.rows, c.rows) << SearchPopupWindowName(c.kind).toStdString() << " " << c.text;
        EXPECT_EQ(list.selectedRow, c.rows.isEmpty() ? -1 : 0) << c.text;
    }
}

TEST_F(SearchTest, ChoicesComeBackAsTheCallersLookThemUp)
{
    EXPECT_EQ(SearchChoice(SearchPopupKind::AllEntries, "Alfa && Beta"), "Alfa & Beta");
    EXPECT_EQ(SearchChoice(SearchPopupKind::Customers, party("Alfa & Beta", "Milano")),
              "Alfa & Beta" + QString(19, ' '));
    // A full-length name keeps every character, "&" included.
    const QString chosen = SearchChoice(SearchPopupKind::Customers, party(LongPartyName, "Verona"));
    EXPECT_EQ(chosen, LongPartyName);
    EXPECT_TRUE(FindAccountByDescription(session(), chosen));
    EXPECT_TRUE(FindAccountByDescription(session(), SearchChoice(SearchPopupKind::Suppliers,
                                                                  party("Cassa Fornitori", "Bari"))));
}

TEST_F(SearchTest, F5HandsTheTextToThePopupAndTheChoiceBack)
{
    QLineEdit field;
    int afterChoice = 0;
    InstallSearchField(session(), &field, SearchPopupKind::AllEntries, [&] { ++afterChoice; });

    QString shownName;
    dialogs().scriptModal([&](QDialog &popup) {
        shownName = popup.objectName();
        auto *list = popup.findChild<QListWidget *>("List1");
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
    pressKey(&field, Qt::Key_F5);
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(afterChoice, 2);
}
