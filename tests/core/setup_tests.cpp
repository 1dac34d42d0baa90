/*
 * Runs the real program-folder set-up into an empty temporary folder for 2025 and reads back what
 * it wrote. It checks the company registry, each company's year files, counters, chart of
 * accounts, VAT code table, payment terms and parameters. A second run, or a folder already
 * holding any data file, must leave every byte as it was. readAll walks a file along one key,
 * file() maps a file code to its base name for the fixture's year, and snapshot turns a folder
 * into a name-to-hash map so two states can be compared.
 */
#include "core/catalogue.h"
#include "core/duedates.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/parametersrecord.h"
#include "core/records/vatrecords.h"
#include "core/setup.h"
#include "core/textfiles.h"
#include "support/programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Opens the base name, steps before the first record of `keyNumber`, then reads Next until the
// status is no longer ok. Each record is kept with the key value ReadRecord returns for that
// index, so the list follows that key's order. A failed open is reported but does not stop the
// caller.
template <class R>
QList<std::pair<QString, R>> readAll(const QString &baseName, int keyNumber = Isam::PrimaryKey)
{
    Isam::File file;
    EXPECT_EQ(file.open(baseName), Isam::StatusOk) << qPrintable(baseName);
    QList<std::pair<QString, R>> out;
    file.beforeFirst(keyNumber);
    R record;
    QString key;
    while (ReadRecord(file, keyNumber, Isam::GetOperation::Next, QString(), record, &key) == Isam::StatusOk)
        out.append({key, record});
    return out;
}

// Name and content of every file in a folder, to tell whether anything changed.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Each entry is stored as its SHA-1 hash, so comparing two snapshots compares names and
    // contents without keeping whole files in memory.
    QMap<QString, QByteArray> out;
    const QDir dir(folder);
    // Folders and hidden entries are listed as well, so an entry left aside by a run also changes
    // the snapshot.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        out.insert(name, QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

class SetupTest : public testing::Test {
protected:
    // The set-up itself, never the fixture's copy of what it once made.
    void SetUp() override
    {
        // Every test starts from a fresh set-up, and its year must match the "2025" that file()
        // uses.
        ASSERT_EQ(SetUpProgramFolder(folder.path(), 2025).outcome, SetupOutcome::Created);
    }

    QString file(const char *code, const char *company = "")
    {
        // Program-wide files take no year and no company, so file("dataz") names the registry at
        // the folder's top. file("ct", "YY") names year 2025 of company YY.
        const bool programWide = FindDataFile(QString::fromLatin1(code))->scope == FileScope::Program;
        return DataFileName(folder.path(), programWide ? QString() : QStringLiteral("2025"),
                            QString::fromLatin1(company), QString::fromLatin1(code));
    }

    TestProgramFolder folder;
};

TEST_F(SetupTest, CompanyChoiceListsTheDemoAndTheUserCompany)
{
    // As the company choice scans the registry: by name, keeping "YY" and "AB".
    QStringList offered;
    // Reading along key 1 fixes the order of `offered`, so the expected list checks that order as
    // well as the two names.
    for (const auto &[code, company] : readAll<CompanyRecord>(file("dataz"), 1)) {
        if (code == QLatin1String("YY") || code == QLatin1String("AB"))
            offered.append(company.name);
    }
    EXPECT_EQ(offered, (QStringList{"Azienda di prova", "Azienda xxx (inserire i propri dati)"}));
    // Along the primary key the registry holds 380 companies in all, not just the two offered.
    EXPECT_EQ(readAll<CompanyRecord>(file("dataz")).size(), 380);
}

TEST_F(SetupTest, TheFirstStartPreselectsTheUserCompany)
{
    // The company choice preselects the company "www" names, by its name.
    const std::optional<QString> last = ReadOneLineFile(folder.filePath("www"));
    ASSERT_TRUE(last.has_value());
    CompanyRecord user;
    Isam::File registry;
    ASSERT_EQ(registry.open(file("dataz")), Isam::StatusOk);
    ASSERT_EQ(ReadRecord(registry, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         QStringLiteral("AB"), user),
              Isam::StatusOk);
    // The one-line file holds the name without surrounding blanks, so the stored name is trimmed
    // before comparing.
    EXPECT_EQ(*last, user.name.trimmed());
}

TEST_F(SetupTest, EachCompanyHasItsWorkingYear)
{
    for (const char *company : {"YY", "AB"}) {
        SCOPED_TRACE(company);
        // A year control file has exactly one record, keyed "1". Its fields, turned into ISAM
        // values, equal those of a blank record.
        const auto control = readAll<YearControlRecord>(file("ct", company));
        ASSERT_EQ(control.size(), 1);
        EXPECT_EQ(control[0].first, "1");
        EXPECT_EQ(YearControlRecord::fields().toIsam(control[0].second),
                  YearControlRecord::fields().toIsam(YearControlRecord::fields().blank()));

        const auto balances = readAll<VatBalancesRecord>(file("si", company));
        ASSERT_EQ(balances.size(), 1);
        EXPECT_EQ(balances[0].first, "1");
        // Every field of the single VAT balances record starts at zero.
        for (const QVariant &v : VatBalancesRecord::fields().toIsam(balances[0].second))
            EXPECT_EQ(v.toDouble(), 0.0);

        // The year's journal, entry-row and register files must exist even though the set-up
        // writes nothing into them.
        for (const char *code : {"mc", "tt", "iv", "ia", "ic", "sd", "st", "sf", "ff", "ra", "bp"})
            EXPECT_TRUE(Isam::exists(file(code, company))) << code;
    }
}

TEST_F(SetupTest, CountersStartFromTheirFirstYearValues)
{
    const auto stored = readAll<CounterRecord>(file("pr", "AB"));
    QMap<QString, qint32> values;
    for (const auto &[name, record] : stored)
        values.insert(name, record.value);
    // The stored counters are exactly the first-year set: same count, and each value equal. The -1
    // default makes a missing counter fail instead of reading as zero.
    const auto expected = FirstYearCounters();
    EXPECT_EQ(values.size(), expected.size());
    for (const auto &[name, record] : expected)
        EXPECT_EQ(values.value(name, -1), record.value) << qPrintable(name);
    for (const char *name : {"mc", "dati", "scaclird", "scaclitr", "scafornrd", "prot1", "co9"})
        EXPECT_EQ(values.value(QString::fromLatin1(name), -1), 0) << name;
    // The first chart number handed out is the first one that can be deleted.
    EXPECT_EQ(values.value(QStringLiteral("conto")) + 1, PredefinedAccountLimit);
}

TEST_F(SetupTest, PredefinedChartHangsTogether)
{
    QMap<QString, AccountRecord> chart;
    for (const auto &[code, record] : readAll<AccountRecord>(file("pc", "YY")))
        chart.insert(code, record);
    // Every predefined account is written and no other, and IsPredefinedAccount agrees for each
    // code.
    ASSERT_EQ(chart.size(), PredefinedAccounts().size());

    for (auto it = chart.cbegin(); it != chart.cend(); ++it) {
        SCOPED_TRACE(qPrintable(it.key()));
        const AccountRecord &entry = it.value();
        EXPECT_TRUE(IsPredefinedAccount(it.key()));
        // Each entry's group must itself be in the chart, be a Group, and share the entry's
        // nature.
        ASSERT_TRUE(chart.contains(entry.groupNumber));
        const AccountRecord &group = chart[entry.groupNumber];
        EXPECT_EQ(group.kind, AccountKind::Group);
        EXPECT_EQ(entry.nature, group.nature);
        // The 15-character hierarchy code opens with the 5-character group number. For accounts
        // and sub-accounts, characters 5 to 9 hold the account number.
        EXPECT_EQ(entry.hierarchyCode.size(), 15);
        EXPECT_TRUE(entry.hierarchyCode.startsWith(entry.groupNumber));
        EXPECT_EQ(entry.kindSearchKey, KindSearchKey(entry.kind, entry.description));
        // A group is its own group and has no account level, so the account checks below do not
        // apply to it.
        if (entry.kind == AccountKind::Group) {
            EXPECT_EQ(entry.groupNumber, it.key());
            EXPECT_TRUE(entry.accountNumber.isEmpty());
            continue;
        }
        // Accounts hold their own code as account level; sub-accounts their parent's.
        ASSERT_TRUE(chart.contains(entry.accountNumber));
        // The account level of an account or sub-account must be a real Account in the same group.
        const AccountRecord &account = chart[entry.accountNumber];
        EXPECT_EQ(account.kind, AccountKind::Account);
        EXPECT_EQ(account.groupNumber, entry.groupNumber);
        EXPECT_EQ(entry.hierarchyCode.mid(5, 5), entry.accountNumber);
    }
    // A customer posts to its own entry, "00001" and "00005"; a supplier to "00002" and "00006".
    EXPECT_EQ(chart[CustomersAccount].groupNumber, ReceivablesAccount);
    // The customers and suppliers entries are accounts in their own right, each under the
    // receivables or payables group.
    EXPECT_EQ(chart[CustomersAccount].accountNumber, CustomersAccount);
    EXPECT_EQ(chart[SuppliersAccount].groupNumber, PayablesAccount);
    EXPECT_EQ(chart[SuppliersAccount].accountNumber, SuppliersAccount);
}

TEST_F(SetupTest, VatCodesFillTheTableAndAreFoundByCode)
{
    const auto rows = readAll<VatCodeRecord>(file("civa"));
    // The table always has VatCodeRowCount rows, row i keyed VatCodeSlot(i). Rows with an empty
    // code are unused slots and are skipped.
    ASSERT_EQ(rows.size(), VatCodeRowCount);
    QSet<QString> codes;
    for (int row = 0; row < rows.size(); ++row) {
        const VatCodeRecord &vat = rows[row].second;
        EXPECT_EQ(rows[row].first, VatCodeSlot(row));
        if (vat.code.isEmpty())
            continue;
        // Used codes are at most two characters and unique. A non-deductible share is either 0, or
        // 100 with a positive rate.
        EXPECT_LE(vat.code.size(), 2) << qPrintable(vat.code);
        EXPECT_FALSE(codes.contains(vat.code)) << qPrintable(vat.code);
        codes.insert(vat.code);
        EXPECT_FALSE(vat.description.isEmpty());
        EXPECT_TRUE(vat.nonDeductiblePercent == 0 || (vat.nonDeductiblePercent == 100 && vat.rate > 0));
    }

    Isam::File civa;
    ASSERT_EQ(civa.open(file("civa")), Isam::StatusOk);
    const struct {
        const char *code;
        double rate;
        qint16 nonDeductible;
    } expected[] = {{"22", 22, 0}, {"10", 10, 0}, {"5", 5, 0}, {"4", 4, 0}, {"I2", 22, 100},
                    {"ES", 0, 0},  {"N8", 0, 0},  {"EX", 0, 0}, {"RC", 0, 0}};
    for (const auto &e : expected) {
        VatCodeRecord found;
        // Key 1 finds a row by its code, as a VAT lookup would, and the rate and share must match
        // the table given above.
        ASSERT_EQ(ReadRecord(civa, 1, Isam::GetOperation::Equal, QString::fromLatin1(e.code), found),
                  Isam::StatusOk)
            << e.code;
        EXPECT_EQ(found.code, QString::fromLatin1(e.code));
        EXPECT_EQ(found.rate, e.rate) << e.code;
        EXPECT_EQ(found.nonDeductiblePercent, e.nonDeductible) << e.code;
    }
}

TEST_F(SetupTest, PaymentTermsAreValidForDueDateGeneration)
{
    const auto stored = readAll<PaymentTermsRecord>(file("cpag"));
    // One record per initial term, keyed PaymentTermsCode(i + 1), so codes count from 1.
    ASSERT_EQ(stored.size(), InitialPaymentTerms().size());
    QSet<QString> descriptions;
    QSet<QString> types;
    for (int i = 0; i < stored.size(); ++i) {
        const PaymentTermsRecord &t = stored[i].second;
        SCOPED_TRACE(qPrintable(t.description));
        EXPECT_EQ(stored[i].first, PaymentTermsCode(i + 1));
        EXPECT_FALSE(t.description.isEmpty());
        EXPECT_LE(t.description.size(), 50);
        EXPECT_FALSE(descriptions.contains(t.description));
        descriptions.insert(t.description);
        types.insert(t.collectionType);
        // Only three collection types exist, and the empty one means no due dates are generated.
        EXPECT_TRUE(QStringList({"", "rd", "rb"}).contains(t.collectionType));
        EXPECT_TRUE(t.instalmentCount >= 0 && t.instalmentCount <= 4);
        EXPECT_TRUE(QList<int>({0, 10, 15, 20, 30}).contains(t.dueDayRule));
        // The two August rules are exclusive: at most one of them may be set.
        EXPECT_LE((t.augustRule != 0) + (t.skipAugust != 0), 1);
        // Terms with no collection type or no instalments carry no months and no due-day rule.
        if (t.collectionType.isEmpty() || t.instalmentCount == 0) {
            EXPECT_EQ(t.firstDueMonths, 0);
            EXPECT_EQ(t.dueDayRule, 0);
            continue;
        }
        EXPECT_TRUE(t.firstDueMonths >= 1 && t.firstDueMonths <= 5);
        // Every instalment falls after the document, in order, and the shares add up.
        const auto schedule = DueDateSchedule(t, 1000.01, QDate(2025, 12, 31));
        ASSERT_EQ(schedule.size(), t.instalmentCount);
        double sum = 0;
        QDate previous(2025, 12, 31);
        for (const DueInstalment &i : schedule) {
            EXPECT_GT(i.dueDate, previous);
            previous = i.dueDate;
            sum += i.amount;
        }
        EXPECT_NEAR(sum, 1000.01, 1e-9);
    }
    // Each of the three collection types is used by at least one initial term.
    EXPECT_EQ(types, (QSet<QString>{"", "rd", "rb"}));

    // An account names its terms by description; the generation finds them by it.
    Isam::File cpag;
    ASSERT_EQ(cpag.open(file("cpag")), Isam::StatusOk);
    PaymentTermsRecord found;
    // The description index is how an account's terms are found, and the cash term has no
    // instalments.
    ASSERT_EQ(ReadRecord(cpag, PaymentTermsRecord::DescriptionIndex, Isam::GetOperation::Equal,
                         QStringLiteral("Rimessa diretta"), found),
              Isam::StatusOk);
    EXPECT_EQ(found.description, "Rimessa diretta");
    EXPECT_EQ(found.instalmentCount, 0);
}

TEST_F(SetupTest, ParametersHoldTheDefaults)
{
    const auto stored = readAll<ParametersRecord>(file("param"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].first, "1");
    EXPECT_EQ(stored[0].second.minimumVatPayable, 100.00);
    // The whole parameters record equals DefaultParameters, not just the minimum VAT payable.
    EXPECT_EQ(ParametersRecord::fields().toIsam(stored[0].second),
              ParametersRecord::fields().toIsam(DefaultParameters()));
}

TEST_F(SetupTest, SecondRunChangesNothingAndSaysSo)
{
    const auto before = snapshot(folder.path());
    // A different year still counts as already set up: the existing folder decides, not the year
    // asked for.
    const SetupResult again = SetUpProgramFolder(folder.path(), 2026);
    EXPECT_EQ(again.outcome, SetupOutcome::AlreadySetUp);
    EXPECT_TRUE(again.message.contains(QLatin1String("nessuna modifica"))) << qPrintable(again.message);
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST(Setup, FolderWithAnyDataFileIsLeftAlone)
{
    TestProgramFolder folder;
    // An empty file whose name looks like a data file of another year and company is enough to
    // refuse the set-up.
    QFile foreign(folder.filePath(QStringLiteral("2019ABpc.isd")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();
    const auto before = snapshot(folder.path());

    EXPECT_EQ(SetUpProgramFolder(folder.path(), 2025).outcome, SetupOutcome::AlreadySetUp);
    EXPECT_EQ(snapshot(folder.path()), before);
}

TEST(Setup, MissingFolderIsCreatedAndNothingIsLeftAside)
{
    TestProgramFolder parent;
    const QString target = parent.filePath(QStringLiteral("nuova/cartella"));
    // Both missing levels of the nested path are created before the files are written.
    const SetupResult result = SetUpProgramFolder(target, 2025);
    EXPECT_EQ(result.outcome, SetupOutcome::Created) << qPrintable(result.message);
    EXPECT_TRUE(Isam::exists(target + QStringLiteral("/dataz")));
    // Only the folder listing is checked, so any folder the set-up left in the target would show
    // here.
    EXPECT_TRUE(QDir(target).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
