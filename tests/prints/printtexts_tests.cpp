#include "prints/printsfixture.h"

namespace {

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Stored texts as a restore or another program may leave them: control
// characters and bidirectional marks inside. Each prints as its clean twin.
const QString DirtyCash = QStringLiteral("Ca\x01ssa\u202E");
const QString DirtyRent = QStringLiteral("Aff\titto\x1b");
const QString DirtyCompany = QStringLiteral("Rossi\x07 S.r.l.\u202D");

class PrintTextsTest : public PrintsTest {
protected:
    static inline const QString CashTwin = QStringLiteral("00064");

    // A registration of one line on `account` and its counter-line on the
    // bank, written as stored, texts and all.
    void writeRegistration(qint32 number, const QString &account, const QString &description)
    {
        JournalRegistration registration;
        registration.kind = QString(EntryKind::GenericEntry);
        registration.registrationNumber = number;
        registration.registrationDate = QDate(2024, 3, 5);
        Isam::File journal;
        ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        const JournalLineRecord lines[] = {JournalLine(registration, account, 100, 0, description),
                                           JournalLine(registration, Bank, 0, 100, description)};
        for (const JournalLineRecord &line : lines)
            ASSERT_EQ(WriteRecord(journal, JournalLineKey(m_nextLine++), line, Isam::PutMode::Insert),
                      Isam::StatusOk);
        CloseJournalFile(session, journal);
    }

    // A customer with every field of the list filled, and a balance of 100.
    AccountRecord customer(const QString &code, const QString &name, const QString &dirt)
    {
        addParty(code, name, AccountKind::Customer, QStringLiteral("Rimessa") + dirt);
        AccountRecord r = read(code);
        r.nameLine2 = QStringLiteral("di Mario") + dirt;
        r.address = QStringLiteral("Via") + dirt + QStringLiteral(" Roma 1");
        r.postalCode = QStringLiteral("37100");
        r.city = dirt + QStringLiteral("Verona");
        r.province = QStringLiteral("VR") + dirt;
        r.vatNumber = QStringLiteral("0123456789") + dirt + QStringLiteral("7");
        r.taxCode = QStringLiteral("RSSMRA") + dirt;
        r.phone = QStringLiteral("045") + dirt + QStringLiteral("123456");
        r.fax = r.phone;
        r.mobilePhone = QStringLiteral("333") + dirt;
        r.email = QStringLiteral("rossi@") + dirt + QStringLiteral("example.it");
        r.balance = 100;
        EXPECT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Update), Isam::StatusOk);
        return r;
    }

private:
    qint32 m_nextLine = 1;
};

} // namespace

// A control character in a stored text is dropped before the text is put in
// its column, in every print: a line with one prints exactly as its clean
// twin, and nothing after the text moves (a debit still ends in its column).
TEST_F(PrintTextsTest, ControlCharactersInStoredTextsMoveNoColumn)
{
    addAccount(CashTwin, DirtyCash, AccountKind::Subaccount, Receivables, LiquidAssets);
    for (const QString &code : {Cash, CashTwin}) {
        setTotals(code, 0, 100, 0, 100);
        withHierarchy(code);
    }
    writeRegistration(1, Cash, QStringLiteral("Affitto"));
    writeRegistration(3, CashTwin, DirtyRent);
    const AccountRecord rossi = customer(QStringLiteral("00310"), QStringLiteral("Rossi"), QString());
    customer(QStringLiteral("00311"), QStringLiteral("Ro\x02ssi"), QStringLiteral("\x1b\u2067"));
    session.company.name = DirtyCompany;
    const QString company = QStringLiteral("Rossi S.r.l.");

    AccountRecord cash = read(Cash);
    const QString journalCash = "  " + QStringLiteral("Affitto").leftJustified(37)
        + QStringLiteral("Cassa").leftJustified(30) + QStringLiteral("100,00").rightJustified(15)
        + blanks(15);
    const QString journalBank = "  " + QStringLiteral("Affitto").leftJustified(37)
        + QStringLiteral("Banca & C.").leftJustified(30) + blanks(15)
        + QStringLiteral("100,00").rightJustified(15);
    const QString cardLine = blanks(11) + QStringLiteral("Affitto").leftJustified(36)
        + QStringLiteral("100,00").rightJustified(15) + blanks(15)
        + QStringLiteral("100,00").rightJustified(16);

    const struct {
        const char *print;
        std::function<QStringList()> lines;
        QList<QPair<QString, int>> expected;  // a whole line and how many times it prints
    } prints[] = {
        {"journal print", [&] { return journalPrint(); }, {{journalCash, 2}, {journalBank, 2}}},
        {"journal book", [&] { return journalBook(Journal::PageNumbering::Plain); },
         {{journalCash, 2}, {journalBank, 2}, {company.leftJustified(94) + " 1", 1}}},
        {"ledger cards",
         [&] {
             Ledger::CardPrintOptions options;
             options.selection = Ledger::CardSelection::AllSubaccounts;
             options.fromDate = QStringLiteral("01/01/2024");
             options.toDate = QStringLiteral("31/12/2024");
             options.onlyWithMovements = true;
             Ledger::PrintLedgerCards(session, options, true, QStringLiteral("31/12/2024"));
             return printedLines();
         },
         {{cardLine, 2},
          {QStringLiteral("Conto: Cassa"), 2},
          {company.leftJustified(40) + blanks(20) + "Alla  data: 31/12/2024", 2}}},
        {"customers list", [&] { return customerList(); },
         {{Parties::PartyListLine(rossi, everyColumn()), 2}}},
        {"chart print", [&] { return chartPrint(); },
         {{ChartPrintEntryLine(cash, ChartPrintOrder::Alphabetical), 2}}},
        {"balance sheet", [&] { return balanceSheet(BalanceSheet::Source::ChartBalances, true); },
         {{BalanceSheet::AmountLine(QStringLiteral("Cassa"), QStringLiteral("100,00")), 2},
          {company.leftJustified(91) + " 1", 1}}},
    };
    // The debit of a journal line ends in column 84, whatever its texts held.
    ASSERT_EQ(journalCash.lastIndexOf(QStringLiteral("100,00")) + 6, 84);
    for (const auto &p : prints) {
        SCOPED_TRACE(p.print);
        const QStringList lines = p.lines();
        for (const auto &[line, times] : p.expected)
            EXPECT_EQ(lines.count(line), times) << line.toStdString() << "\n"
                                                << lines.join('\n').toStdString();
    }
}
