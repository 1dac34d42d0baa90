/*
 * Tests the four auxiliary data files named in MemoryFiles on the company year that
 * CompanyYearTest provides. Opening creates a missing file and reopens it later. A failing close
 * is reported with the file's name and position 3008, while closing a never-opened handle is
 * silent. Creating the deferred VAT file sets up its counter and account 00025, and creating the
 * assets file adds its counter only when it is missing. The descriptions file stores each text
 * once and completes typed prefixes, and entry defaults are stored and read back per kind and
 * party. Most tests end by checking that no box was shown.
 */
#include "companyyearfixture.h"

#include "core/memories.h"
#include "core/records/accountrecord.h"

namespace {

using MemoriesTest = CompanyYearTest;

// Pairs a file code, used with DataFileName and fault injection, with its open and close functions
// and the name a report prints after "Archivio: ".
struct MemoryFile {
    const char *code;
    Isam::Status (*open)(Session &, Isam::File &);
    Isam::Status (*close)(Session &, Isam::File &);
    const char *reportedAs;
};

const MemoryFile MemoryFiles[] = {
    {"dx", &OpenDescriptionsFile, &CloseDescriptionsFile, "descrizioni"},
    {"nx", &OpenEntryDefaultsFile, &CloseEntryDefaultsFile, "dati proposti"},
    {"is", &OpenDeferredVatFile, &CloseDeferredVatFile, "iva sospesa"},
    {"ba", &OpenAssetsFile, &CloseAssetsFile, "beni amm."},
};

TEST_F(MemoriesTest, OpenCreatesAMissingFileAndOpensItAgainLater)
{
    for (const MemoryFile &m : MemoryFiles) {
        SCOPED_TRACE(m.code);
        const QString name = DataFileName(session, QString::fromLatin1(m.code));
        // Precondition: the fixture's year starts without any of these files.
        ASSERT_FALSE(Isam::exists(name));
        // The first pass creates the file and the second opens the existing one; both must succeed
        // and leave the handle open until close.
        for (int open = 0; open < 2; ++open) {
            Isam::File file;
            EXPECT_EQ(m.open(session, file), Isam::StatusOk);
            EXPECT_TRUE(file.isOpen());
            EXPECT_EQ(m.close(session, file), Isam::StatusOk);
        }
        EXPECT_TRUE(Isam::exists(name));
    }
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

// A close that fails is reported at 3008 with the file's name; a handle
// whose open was refused has nothing to close, and that is no second report.
TEST_F(MemoriesTest, EveryCloseReportsPosition3008)
{
    for (const MemoryFile &m : MemoryFiles) {
        folder.dialogs->clear();
        Isam::File notOpen;
        // A handle that was never opened closes with StatusOk and shows nothing.
        EXPECT_EQ(m.close(session, notOpen), Isam::StatusOk);
        EXPECT_TRUE(folder.dialogs->boxes().isEmpty()) << m.code;

        Isam::File file;
        ASSERT_EQ(m.open(session, file), Isam::StatusOk);
        // Makes only the next Close on this file code return a disk error.
        Isam::FaultInjection::failNext(QString::fromLatin1(m.code),
                                       Isam::FaultInjection::Operation::Close,
                                       Isam::StatusDiskError);
        EXPECT_EQ(m.close(session, file), Isam::StatusDiskError);
        // A disk error shows two boxes; the second is the detail that holds the position and the
        // file's name.
        ASSERT_EQ(folder.dialogs->boxes().size(), 2) << m.code;
        const QString text = folder.dialogs->boxes().last().text;
        EXPECT_TRUE(text.contains(QStringLiteral("Posizione:  3008"))) << qPrintable(text);
        EXPECT_TRUE(text.contains(QStringLiteral("Archivio: ") + QString::fromLatin1(m.reportedAs)))
            << qPrintable(text);
    }
}

TEST_F(MemoriesTest, NewDeferredVatFileSetsUpItsCounterAndAccount)
{
    Isam::File file;
    ASSERT_EQ(OpenDeferredVatFile(session, file), Isam::StatusOk);
    // A new deferred VAT file brings its "is" counter at 0.
    ASSERT_TRUE(counter(QStringLiteral("is")));
    EXPECT_EQ(counter(QStringLiteral("is"))->value, 0);
    AccountRecord account;
    // Account 00025 is read by key 0. Its hierarchy code is group 00002, account 00008 and code
    // 00025 run together, and its search keys put kind letters before the description.
    ASSERT_EQ(ReadRecord(session.accountFile, 0, Isam::GetOperation::Equal, "00025", account),
              Isam::StatusOk);
    EXPECT_EQ(account.description, QStringLiteral("Iva ad esigibilità differita"));
    EXPECT_EQ(account.kind, QStringLiteral("s"));
    EXPECT_EQ(account.nature, QStringLiteral("p"));
    EXPECT_EQ(account.groupNumber, QStringLiteral("00002"));
    EXPECT_EQ(account.accountNumber, QStringLiteral("00008"));
    EXPECT_EQ(account.hierarchyCode, QStringLiteral("000020000800025"));
    EXPECT_EQ(account.kindSearchKey, QStringLiteral("sIva ad esigibilità differita"));
    EXPECT_EQ(account.partySearchKey, QStringLiteral("ssIva ad esigibilità differita"));
    EXPECT_EQ(account.openingBalance, 0);
    EXPECT_EQ(account.balance, 0);
    CloseDeferredVatFile(session, file);

    // Only the creation sets them up: a later open leaves the year as it is.
    session.accountFile.remove(QStringLiteral("00025"));
    ASSERT_EQ(OpenDeferredVatFile(session, file), Isam::StatusOk);
    EXPECT_EQ(ReadRecord(session.accountFile, 0, Isam::GetOperation::Equal, "00025", account),
              Isam::StatusNotFound);
}

TEST_F(MemoriesTest, DeferredVatSetUpKeepsWhatTheYearHas)
{
    // The year already has counter "is" at 1234 and an account 00025 with its own description and
    // debit; the setup must change neither.
    setCounter(QStringLiteral("is"), 1234);
    AccountRecord existing = AccountRecord::fields().blank();
    existing.description = QStringLiteral("Iva sospesa");
    existing.progressiveDebit = 10;
    ASSERT_EQ(WriteRecord(session.accountFile, "00025", existing, Isam::PutMode::Write),
              Isam::StatusOk);
    EnsureDeferredVatSetup(session);
    EXPECT_EQ(counter(QStringLiteral("is"))->value, 1234);
    AccountRecord account;
    ASSERT_EQ(ReadRecord(session.accountFile, 0, Isam::GetOperation::Equal, "00025", account),
              Isam::StatusOk);
    EXPECT_EQ(account.description, QStringLiteral("Iva sospesa"));
    EXPECT_EQ(account.progressiveDebit, 10);
}

TEST_F(MemoriesTest, NewAssetsFileAddsItsCounterOnlyWhenMissing)
{
    struct Case {
        std::optional<qint32> stored;
        qint32 expected;
    };
    // One case has no stored counter and gets 0; the other stores 5, which must be kept.
    for (const Case &c : {Case{std::nullopt, 0}, Case{5, 5}}) {
        // Both the counter and the file are removed, so each case goes through the file's
        // creation.
        session.counterFile.remove(QStringLiteral("ba"));
        Isam::kill(DataFileName(session, QStringLiteral("ba")));
        if (c.stored)
            setCounter(QStringLiteral("ba"), *c.stored);
        Isam::File file;
        ASSERT_EQ(OpenAssetsFile(session, file), Isam::StatusOk);
        ASSERT_TRUE(counter(QStringLiteral("ba")));
        EXPECT_EQ(counter(QStringLiteral("ba"))->value, c.expected);
        CloseAssetsFile(session, file);
    }
}

// Opens the descriptions file and counts every record by stepping Next on key 1 from before the
// first. The open's status is ignored and the handle is left to go out of scope.
int descriptionCount(Session &session)
{
    Isam::File file;
    OpenDescriptionsFile(session, file);
    int count = 0;
    DescriptionRecord record;
    file.beforeFirst(1);
    while (ReadRecord(file, 1, Isam::GetOperation::Next, QString(), record) == Isam::StatusOk)
        ++count;
    return count;
}

TEST_F(MemoriesTest, DescriptionsAreRememberedOnce)
{
    // Text that is blank or empty is never stored; the same text twice is stored once.
    RememberDescription(session, QStringLiteral("   "));
    RememberDescription(session, QString());
    EXPECT_EQ(descriptionCount(session), 0);
    RememberDescription(session, QStringLiteral("Affitto locali"));
    RememberDescription(session, QStringLiteral("Affitto locali"));
    EXPECT_EQ(descriptionCount(session), 1);
    RememberDescription(session, QStringLiteral("Acquisto merci"));
    EXPECT_EQ(descriptionCount(session), 2);
}

TEST_F(MemoriesTest, DescriptionCompletion)
{
    for (const char *text : {"Acquisto merci", "Affitto locali", "Bolletta telefono", "Zucchero"})
        RememberDescription(session, QString::fromUtf8(text));
    // Two typed letters are left as typed and three complete. Matching ignores letter case and
    // returns the remembered spelling. Text that matches nothing comes back unchanged.
    const QPair<QString, QString> cases[] = {
        {"Aff", "Affitto locali"},
        {"Af", "Af"},                                 // too short to complete
        {"Affitto locali", "Affitto locali"},
        {"Bol", "Bolletta telefono"},
        {"Boll", "Bolletta telefono"},
        {"Xyz", "Xyz"},
        {"BOLLETTA", "Bolletta telefono"},            // letter case aside
        {"bol", "Bolletta telefono"},
        {"affitto locali", "Affitto locali"},          // completed to the form remembered
        {"Zz", "Zz"},
    };
    for (const auto &[typed, shown] : cases)
        EXPECT_EQ(DescriptionCompletion(session, typed), shown) << typed.toStdString();
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST_F(MemoriesTest, EntryDefaultsRoundTrip)
{
    // Nothing is stored yet, so the read gives nullopt rather than an empty record.
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00300"),
              std::nullopt);
    EntryDefaultsRecord defaults;
    defaults.accountCode = QStringLiteral("00123");
    defaults.vatCode = QStringLiteral("20");
    StoreEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00300", defaults);
    // The store reports its outcome through session.lastIsamStatus.
    EXPECT_EQ(session.lastIsamStatus, Isam::StatusOk);

    std::optional<EntryDefaultsRecord> read =
        ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00300");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->accountCode, QStringLiteral("00123"));
    EXPECT_EQ(read->vatCode, QStringLiteral("20"));
    // Another kind or another party has its own record.
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::SalesInvoice, "00300"), std::nullopt);
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00301"),
              std::nullopt);
    // An empty party finds no record, even when the kind has one for another party.
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, QString()),
              std::nullopt);

    defaults.accountCode = QStringLiteral("00124");
    defaults.vatCode.clear();
    // A second store for the same kind and party replaces the record; the cleared vatCode reads
    // back empty.
    StoreEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00300", defaults);
    read = ReadEntryDefaults(session, EntryDefaultsKind::PurchaseInvoice, "00300");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->accountCode, QStringLiteral("00124"));
    EXPECT_EQ(read->vatCode, QString());

    EntryDefaultsRecord receipts;
    receipts.partyCode = QStringLiteral("00500");
    // Daily receipts keep their defaults under the fixed party DailyReceiptsDefaultsParty.
    StoreEntryDefaults(session, EntryDefaultsKind::DailyReceipts, DailyReceiptsDefaultsParty,
                       receipts);
    EXPECT_EQ(ReadEntryDefaults(session, EntryDefaultsKind::DailyReceipts,
                                DailyReceiptsDefaultsParty)->partyCode,
              QStringLiteral("00500"));
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

} // namespace
