/*
 * Tests the key builders and record types for the journal, VAT, due-date and payment-terms files.
 * The first tests use pure functions: counters turned into zero- or space-padded keys, how each
 * entry kind fills a journal line, how VAT periods map to fields, and which fields the
 * read-to-write copies drop. The round-trip tests write to a real Isam file in a temporary folder.
 * distinctRecord gives each field a value derived from its position, and expectRoundTrip writes a
 * blank decoy, then the record, and reads it back by primary key and by each listed index. The
 * last test shows that space-padded keys scan in text order.
 */
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "core/records/vatrecords.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace {

// Its "20070315" form appears inside many of the expected keys below.
const QDate March15(2007, 3, 15);

} // namespace

TEST(RecordKeys, CounterValuesFormTheirKeys)
{
    // Journal lines and due records pad to 8 digits with zeros (417 becomes "00000417"), and
    // payment terms pad to 4 digits (7 becomes "0007"). Entry rows and VAT records start with a
    // space, so 417 becomes " 417" and 1 becomes " 1". A negative blank key has no space: -5
    // becomes "-5".
    EXPECT_EQ(JournalLineKey(417), QStringLiteral("00000417"));
    EXPECT_EQ(JournalLineKey(1234), QStringLiteral("00001234"));
    EXPECT_EQ(EntryRowKey(417), QStringLiteral(" 417"));
    EXPECT_EQ(VatRecordKey(1), QStringLiteral(" 1"));
    EXPECT_EQ(DueRecordKey(1), QStringLiteral("00000001"));
    EXPECT_EQ(PaymentTermsCode(7), QStringLiteral("0007"));
    EXPECT_EQ(RegistrationNumberText(1234), QStringLiteral("1234"));
    EXPECT_EQ(BlankNumberKey(-5), QStringLiteral("-5"));
}

TEST(RecordKeys, BlankNumberKeysSortAsText)
{
    // As text, " 10" < " 100" < " 9" because '1' sorts before '9' at the second character. Numeric
    // order is lost for keys of different lengths.
    QStringList keys{BlankNumberKey(9), BlankNumberKey(10), BlankNumberKey(100)};
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QStringList{QStringLiteral(" 10"), QStringLiteral(" 100"), QStringLiteral(" 9")}));
}

TEST(RecordKeys, OpenItemKeyForms)
{
    // Own document: account, date, number padded to 6, 19 characters.
    const QString own = OpenItemKey(QStringLiteral("00011"), March15, QStringLiteral("45"));
    // Account "00011" (5 characters) plus date "20070315" (8) plus number "000045" (6) gives 19
    // characters.
    EXPECT_EQ(own, QStringLiteral("0001120070315000045"));
    EXPECT_EQ(own.size(), 19);
    // No number typed.
    EXPECT_EQ(OpenItemKey(QStringLiteral("00011"), March15, QString()),
              QStringLiteral("0001120070315000000"));
    // A number already six digits long stays as it is.
    EXPECT_EQ(OpenItemKey(QStringLiteral("00300"), QDate(2006, 12, 31), QStringLiteral("123456")),
              QStringLiteral("0030020061231123456"));
}

// Expected fields for one entry kind; an empty string means that kind leaves the field empty.
struct KindCase {
    QLatin1StringView kind;
    QString protocol;         // field 4
    QString journalOrderKey;  // field 12
    QString registerNumber;   // field 14
};

// gtest uses this overload to print the kind text in failure messages instead of raw bytes.
static void PrintTo(const KindCase &c, std::ostream *os)
{
    *os << "kind " << std::string_view(c.kind.data(), size_t(c.kind.size()));
}

class JournalLineByKind : public testing::TestWithParam<KindCase> {};

// Only the kind changes between cases. Purchase invoices and supplier credit notes pad the
// protocol "7" to "00007" and build the order key from date plus "000007". InvoicePaymentEntry
// builds it from date plus "99999" (13 characters). Every other kind uses the document number
// "000045". The open-item key takes the document date 20070310, while the account-date key takes
// the registration date.
TEST_P(JournalLineByKind, FillsTheFieldsOfItsKind)
{
    const KindCase &c = GetParam();
    JournalRegistration r;
    r.kind = c.kind;
    r.registrationNumber = 1234;
    r.registrationDate = March15;
    r.documentNumber = QStringLiteral("45");
    r.documentDate = QDate(2007, 3, 10);
    r.protocolNumber = QStringLiteral("7");
    r.registerNumber = QStringLiteral("2");

    const JournalLineRecord line = JournalLine(r, QStringLiteral("00300"), 12.5, 0,
                                               QStringLiteral("Fattura"));
    EXPECT_EQ(line.registrationDate, QStringLiteral("20070315"));
    EXPECT_EQ(line.documentNumber, QStringLiteral("000045"));
    EXPECT_EQ(line.documentDate, QStringLiteral("20070310"));
    EXPECT_EQ(line.protocolNumber, c.protocol);
    EXPECT_EQ(line.accountCode, QStringLiteral("00300"));
    EXPECT_EQ(line.debit, 12.5);
    EXPECT_EQ(line.credit, 0.0);
    EXPECT_EQ(line.registrationNumber, QStringLiteral("1234"));
    EXPECT_EQ(line.description, QStringLiteral("Fattura"));
    EXPECT_EQ(line.openItemKey, QStringLiteral("0030020070310000045"));
    EXPECT_EQ(line.accountDateKey, QStringLiteral("0030020070315"));
    EXPECT_EQ(line.journalOrderKey, c.journalOrderKey);
    // Checks that JournalLine builds the order key the same way as calling JournalOrderKey on its
    // own.
    EXPECT_EQ(line.journalOrderKey,
              JournalOrderKey(March15, c.kind, r.documentNumber, r.protocolNumber));
    EXPECT_EQ(line.entryKind, c.kind);
    EXPECT_EQ(line.registerNumber, c.registerNumber);
    EXPECT_EQ(line.origin, EntryOrigin::OrdinaryOrigin);
    EXPECT_TRUE(line.reserved16.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, JournalLineByKind,
    testing::Values(
        KindCase{EntryKind::GenericEntry, {}, "20070315000045", {}},
        KindCase{EntryKind::PurchaseInvoiceEntry, "00007", "20070315000007", "2"},
        KindCase{EntryKind::SupplierCreditNoteEntry, "00007", "20070315000007", "2"},
        KindCase{EntryKind::SalesInvoiceEntry, {}, "20070315000045", "2"},
        KindCase{EntryKind::CustomerCreditNoteEntry, {}, "20070315000045", "2"},
        KindCase{EntryKind::InvoiceCollectionEntry, {}, "20070315000045", {}},
        KindCase{EntryKind::InvoicePaymentEntry, {}, "2007031599999", {}},
        KindCase{EntryKind::DailyReceiptsEntry, {}, "20070315000045", "2"},
        KindCase{EntryKind::EconomicAccountsClosingEntry, {}, "20070315000045", {}},
        KindCase{EntryKind::PatrimonialAccountsClosingEntry, {}, "20070315000045", {}},
        KindCase{EntryKind::OpeningBalanceEntry, {}, "20070315000045", {}}),
    [](const testing::TestParamInfo<KindCase> &info) {
        // gtest requires parameter names to be alphanumeric or underscore, so each kind's text
        // must be a valid name.
        return std::string(info.param.kind.data(), info.param.kind.size());
    });

// With no document date, the document date and the open-item key fall back to the registration
// date, 20070315.
TEST(JournalLine, GenericEntryWithoutDocumentDateUsesTheRegistrationDate)
{
    JournalRegistration r;
    r.kind = EntryKind::GenericEntry;
    r.registrationNumber = 1234;
    r.registrationDate = March15;
    r.documentNumber = QStringLiteral("45");

    const JournalLineRecord line = JournalLine(r, QStringLiteral("00011"), 100, 0, QString());
    EXPECT_EQ(line.documentDate, QStringLiteral("20070315"));
    EXPECT_EQ(line.openItemKey, QStringLiteral("0001120070315000045"));
    EXPECT_EQ(line.accountDateKey, QStringLiteral("0001120070315"));
    EXPECT_EQ(line.journalOrderKey, QStringLiteral("20070315000045"));
    EXPECT_EQ(JournalLineKey(r.registrationNumber), QStringLiteral("00001234"));
}

// With no document number, the number pads to "000000". The order key is 14 characters (8 date
// plus 6), or 13 for InvoicePaymentEntry. The open-item key is 19 and the account-date key 13 (5
// account plus 8 date).
TEST(JournalLine, IndexFieldLengths)
{
    JournalRegistration r;
    r.registrationDate = March15;
    r.kind = EntryKind::PurchaseInvoiceEntry;
    EXPECT_EQ(JournalLine(r, QStringLiteral("00006"), 0, 1, {}).journalOrderKey.size(), 14);
    r.kind = EntryKind::InvoicePaymentEntry;
    EXPECT_EQ(JournalLine(r, QStringLiteral("00006"), 0, 1, {}).journalOrderKey.size(), 13);
    r.kind = EntryKind::GenericEntry;
    const JournalLineRecord line = JournalLine(r, QStringLiteral("00006"), 0, 1, {});
    EXPECT_EQ(line.journalOrderKey.size(), 14);
    EXPECT_EQ(line.openItemKey.size(), 19);
    EXPECT_EQ(line.accountDateKey.size(), 13);
    EXPECT_EQ(line.documentNumber, QStringLiteral("000000"));
}

TEST(VatKeys, DocumentAndRegisterForms)
{
    // Keeps the last five digits, zero-padded: "123" becomes "00123" and "123456" becomes "23456".
    // A register key is the register number followed by that five-digit number. The deferred key
    // adds the yyyymmdd date, for 1 + 5 + 8 = 14 characters.
    EXPECT_EQ(VatDocumentNumber(QStringLiteral("123")), QStringLiteral("00123"));
    EXPECT_EQ(VatDocumentNumber(QStringLiteral("123456")), QStringLiteral("23456"));
    EXPECT_EQ(RegisterDocumentKey(QStringLiteral("1"), QStringLiteral("123")), QStringLiteral("100123"));
    EXPECT_EQ(RegisterProtocolKey(QStringLiteral("1"), QStringLiteral("7")), QStringLiteral("100007"));
    const QString key = DeferredVatDocumentKey(QStringLiteral("1"), QStringLiteral("123"),
                                               QDate(2008, 3, 31));
    EXPECT_EQ(key, QStringLiteral("10012320080331"));
    EXPECT_EQ(key.size(), 14);
    EXPECT_EQ(VatMonth(QDate(2008, 3, 31)), QStringLiteral("03"));
    EXPECT_EQ(VatMonth(QDate(2008, 12, 1)), QStringLiteral("12"));
}

// Periods 0 and 13 leave no trace: there are still 13 fields and period 13 reads 0. Fields 0 to 11
// hold periods 1 to 12, and field 12 holds previousYearCredit.
TEST(VatBalances, PeriodsMapToTheirFields)
{
    VatBalancesRecord r;
    for (int period = 1; period <= 12; ++period)
        r.setPeriodBalance(period, period * 10.0);
    r.previousYearCredit = -1;
    r.setPeriodBalance(0, 99);
    r.setPeriodBalance(13, 99);

    const Isam::Record fields = VatBalancesRecord::fields().toIsam(r);
    ASSERT_EQ(fields.size(), 13);
    for (int period = 1; period <= 12; ++period) {
        EXPECT_EQ(r.periodBalance(period), period * 10.0);
        EXPECT_EQ(fields.at(period - 1).toDouble(), period * 10.0);
    }
    EXPECT_EQ(fields.at(12).toDouble(), -1.0);
    EXPECT_EQ(r.periodBalance(13), 0.0);
}

// A due key is the code followed by the yyyymmdd date. A record counts as open until it has a
// paymentDate. The copies keep the key, amount and collection type, but drop reserved9, reserved8
// and reserved12.
TEST(DueRecords, KeysAndCopies)
{
    EXPECT_EQ(DueKey(QStringLiteral("00412"), QDate(2008, 3, 31)), QStringLiteral("0041220080331"));

    SupplierDueRecord read;
    read.documentRef = QStringLiteral("000045");
    read.documentDate = QStringLiteral("20080301");
    read.supplierCode = QStringLiteral("00412");
    read.amount = 100;
    read.dueDate = QStringLiteral("20080331");
    read.supplierDueKey = QStringLiteral("0041220080331");
    read.collectionType = QStringLiteral("rb");
    read.reserved9 = QStringLiteral("not copied");

    SupplierDueRecord write;
    CopySupplierDueReadToWrite(read, write);
    write.paymentDate = QStringLiteral("20080402");
    EXPECT_TRUE(read.isOpen());
    EXPECT_FALSE(write.isOpen());
    EXPECT_EQ(write.collectionType, QStringLiteral("rb"));
    EXPECT_EQ(write.supplierDueKey, read.supplierDueKey);
    EXPECT_TRUE(write.reserved9.isEmpty());

    CustomerDueRecord customerRead;
    customerRead.customerDueKey = QStringLiteral("0041220080331");
    customerRead.amount = -5;
    customerRead.reserved8 = QStringLiteral("not copied");
    customerRead.reserved12 = 3;
    CustomerDueRecord customerWrite;
    CopyCustomerDueReadToWrite(customerRead, customerWrite);
    EXPECT_EQ(customerWrite.customerDueKey, customerRead.customerDueKey);
    EXPECT_EQ(customerWrite.amount, -5.0);
    EXPECT_TRUE(customerWrite.reserved8.isEmpty());
    EXPECT_EQ(customerWrite.reserved12, 0.0);
}

// Round trips through a real data file. Every field gets a value of its own, so
// a member bound to the wrong layout position shows as a failed index read.
namespace {

// A record of R whose every field holds a distinct value.
template <class R>
R distinctRecord()
{
    // Field i gets "f<i+1>", i + 1.25 or i + 1 depending on its type; for example, index 2 gets
    // "f3", 3.25 or 3. Callers then replace the key fields with realistic values.
    const Isam::Layout &layout = R::fields().layout();
    Isam::Record record = Isam::emptyRecord(layout);
    for (int i = 0; i < layout.fieldCount(); ++i) {
        switch (layout.fields().at(i).type) {
        case Isam::FieldType::Text: record[i] = QStringLiteral("f%1").arg(i + 1); break;
        case Isam::FieldType::Double: record[i] = i + 1.25; break;
        case Isam::FieldType::Int16: record[i] = QVariant::fromValue(qint16(i + 1)); break;
        case Isam::FieldType::Int32: record[i] = QVariant::fromValue(qint32(i + 1)); break;
        }
    }
    return R::fields().fromIsam(record);
}

// An index number and the key that should find the record written under the primary key.
struct IndexRead {
    int keyNumber;
    QString key;
};

template <class R>
void expectRoundTrip(const R &record, const QString &primaryKey, int keyLength,
                     const QList<IndexRead> &indexReads)
{
    // Each call gets its own temporary folder, which is deleted at scope end, so files from
    // earlier calls never interfere. The ASSERTs return only from this helper.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("rt"));
    ASSERT_EQ(Isam::create(base, keyLength, 0, R::fields().layout().text()), Isam::StatusOk);
    Isam::File file;
    ASSERT_EQ(file.open(base), Isam::StatusOk);
    // A second record first, so a read that ignores its key does not pass by chance.
    ASSERT_EQ(WriteRecord(file, QStringLiteral("0"), R::fields().blank(), Isam::PutMode::Insert),
              Isam::StatusOk);
    ASSERT_EQ(WriteRecord(file, primaryKey, record, Isam::PutMode::Insert), Isam::StatusOk);

    // Comparing whole Isam field lists catches a member bound to the wrong layout position.
    const Isam::Record expected = R::fields().toIsam(record);
    R read{};
    ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, primaryKey, read),
              Isam::StatusOk);
    EXPECT_EQ(R::fields().toIsam(read), expected);
    for (const IndexRead &index : indexReads) {
        R byIndex{};
        QString foundPrimaryKey;
        EXPECT_EQ(ReadRecord(file, index.keyNumber, Isam::GetOperation::Equal, index.key, byIndex,
                             &foundPrimaryKey),
                  Isam::StatusOk)
            << "index " << index.keyNumber;
        // Confirms the index points at the record itself and not at the blank decoy stored under
        // "0".
        EXPECT_EQ(foundPrimaryKey, primaryKey) << "index " << index.keyNumber;
        EXPECT_EQ(R::fields().toIsam(byIndex), expected) << "index " << index.keyNumber;
    }
    EXPECT_EQ(file.close(), Isam::StatusOk);
}

} // namespace

TEST(RecordRoundTrip, JournalLine)
{
    JournalRegistration r;
    r.kind = EntryKind::PurchaseInvoiceEntry;
    r.registrationNumber = 1234;
    r.registrationDate = March15;
    r.documentNumber = QStringLiteral("45");
    r.protocolNumber = QStringLiteral("7");
    r.registerNumber = QStringLiteral("1");
    JournalLineRecord line = JournalLine(r, QStringLiteral("00300"), 12.5, 0, QStringLiteral("Acquisto"));
    // JournalLine sets OrdinaryOrigin and an empty reserved16, so these are changed afterwards to
    // check that both survive storage.
    line.origin = EntryOrigin::DeferredVatOrigin;
    line.reserved16 = QStringLiteral("kept");
    expectRoundTrip(line, JournalLineKey(1234), JournalLineKeyLength,
                    {{JournalLineRecord::RegistrationDateIndex, line.registrationDate},
                     {JournalLineRecord::RegistrationNumberIndex, line.registrationNumber},
                     {JournalLineRecord::OpenItemIndex, line.openItemKey},
                     {JournalLineRecord::AccountDateIndex, line.accountDateKey},
                     {JournalLineRecord::JournalOrderIndex, line.journalOrderKey}});
}

TEST(RecordRoundTrip, EntryRow)
{
    EntryRowRecord row = distinctRecord<EntryRowRecord>();
    row.registrationNumber = QStringLiteral("1234");
    // A value with a leading space, to check that the text comes back unchanged.
    row.cell3 = QStringLiteral(" 12.5");
    expectRoundTrip(row, EntryRowKey(10), EntryRowKeyLength,
                    {{EntryRowRecord::RegistrationNumberIndex, QStringLiteral("1234")}});
}

TEST(RecordRoundTrip, PurchaseVat)
{
    PurchaseVatRecord r = distinctRecord<PurchaseVatRecord>();
    r.protocolNumber = QStringLiteral("00007");
    r.supplierCode = QStringLiteral("00412");
    r.registerProtocolKey = RegisterProtocolKey(QStringLiteral("1"), QStringLiteral("7"));
    expectRoundTrip(r, VatRecordKey(3), PurchaseVatKeyLength,
                    {{PurchaseVatRecord::ProtocolIndex, r.protocolNumber},
                     {PurchaseVatRecord::SupplierIndex, r.supplierCode},
                     {PurchaseVatRecord::RegisterProtocolIndex, r.registerProtocolKey}});
}

TEST(RecordRoundTrip, SalesVat)
{
    SalesVatRecord r = distinctRecord<SalesVatRecord>();
    r.documentNumber = VatDocumentNumber(QStringLiteral("123"));
    r.customerCode = QStringLiteral("00411");
    r.registerDocumentKey = RegisterDocumentKey(QStringLiteral("1"), QStringLiteral("123"));
    expectRoundTrip(r, VatRecordKey(3), SalesVatKeyLength,
                    {{SalesVatRecord::DocumentNumberIndex, r.documentNumber},
                     {SalesVatRecord::CustomerIndex, r.customerCode},
                     {SalesVatRecord::RegisterDocumentIndex, r.registerDocumentKey}});
}

TEST(RecordRoundTrip, ReceiptsVat)
{
    ReceiptsVatRecord r = distinctRecord<ReceiptsVatRecord>();
    r.documentNumber = QStringLiteral("00012");
    r.documentDate = QStringLiteral("20070315");
    r.registerDocumentKey = QStringLiteral("100012");
    expectRoundTrip(r, VatRecordKey(3), ReceiptsVatKeyLength,
                    {{ReceiptsVatRecord::DocumentNumberIndex, r.documentNumber},
                     {ReceiptsVatRecord::DocumentDateIndex, r.documentDate},
                     {ReceiptsVatRecord::RegisterDocumentIndex, r.registerDocumentKey}});
}

TEST(RecordRoundTrip, VatBalances)
{
    // The empty index list means only the primary-key read is checked.
    expectRoundTrip(distinctRecord<VatBalancesRecord>(), QString(VatBalancesKey),
                    VatBalancesKeyLength, {});
}

TEST(RecordRoundTrip, DeferredVat)
{
    DeferredVatRecord r = distinctRecord<DeferredVatRecord>();
    r.documentKey = DeferredVatDocumentKey(QStringLiteral("1"), QStringLiteral("123"), March15);
    r.documentDate = QStringLiteral("20070315");
    expectRoundTrip(r, QStringLiteral("00000001"), DeferredVatKeyLength,
                    {{DeferredVatRecord::DocumentKeyIndex, r.documentKey},
                     {DeferredVatRecord::DocumentDateIndex, r.documentDate}});
}

TEST(RecordRoundTrip, CustomerDue)
{
    CustomerDueRecord r = distinctRecord<CustomerDueRecord>();
    r.customerCode = QStringLiteral("00411");
    r.dueDate = QStringLiteral("20080331");
    r.customerDueKey = DueKey(r.customerCode, QDate(2008, 3, 31));
    expectRoundTrip(r, DueRecordKey(1), CustomerDueKeyLength,
                    {{CustomerDueRecord::CustomerIndex, r.customerCode},
                     {CustomerDueRecord::DueDateIndex, r.dueDate},
                     {CustomerDueRecord::CustomerDueDateIndex, r.customerDueKey}});
}

TEST(RecordRoundTrip, CustomerBankDue)
{
    CustomerBankDueRecord r = distinctRecord<CustomerBankDueRecord>();
    r.customerCode = QStringLiteral("00411");
    r.dueDate = QStringLiteral("20080331");
    expectRoundTrip(r, DueRecordKey(1), CustomerBankDueKeyLength,
                    {{CustomerBankDueRecord::CustomerIndex, r.customerCode},
                     {CustomerBankDueRecord::DueDateIndex, r.dueDate}});
}

TEST(RecordRoundTrip, SupplierDue)
{
    SupplierDueRecord r = distinctRecord<SupplierDueRecord>();
    r.supplierCode = QStringLiteral("00412");
    r.dueDate = QStringLiteral("20080331");
    r.supplierDueKey = DueKey(r.supplierCode, QDate(2008, 3, 31));
    expectRoundTrip(r, DueRecordKey(1), SupplierDueKeyLength,
                    {{SupplierDueRecord::SupplierIndex, r.supplierCode},
                     {SupplierDueRecord::DueDateIndex, r.dueDate},
                     {SupplierDueRecord::SupplierDueDateIndex, r.supplierDueKey}});
}

TEST(RecordRoundTrip, PaymentTerms)
{
    PaymentTermsRecord r = distinctRecord<PaymentTermsRecord>();
    r.description = QStringLiteral("Ricevuta bancaria 30/60 gg. fine mese");
    r.collectionType = QStringLiteral("rb");
    expectRoundTrip(r, PaymentTermsCode(1), PaymentTermsKeyLength,
                    {{PaymentTermsRecord::DescriptionIndex, r.description}});
}

// Rows 9 and 10 are stored under EntryRowKey, and a forward scan returns them as "10" then "9",
// the same text order as BlankNumberKeysSortAsText. One row object is reused for every read.
TEST(RecordRoundTrip, BlankKeysScanInTextOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("tt"));
    ASSERT_EQ(Isam::create(base, EntryRowKeyLength, 0, EntryRowRecord::fields().layout().text()),
              Isam::StatusOk);
    Isam::File file;
    ASSERT_EQ(file.open(base), Isam::StatusOk);
    for (int number : {9, 10}) {
        EntryRowRecord row;
        row.registrationNumber = RegistrationNumberText(number);
        ASSERT_EQ(WriteRecord(file, EntryRowKey(number), row, Isam::PutMode::Insert), Isam::StatusOk);
    }
    ASSERT_EQ(file.beforeFirst(Isam::PrimaryKey), Isam::StatusOk);
    QStringList order;
    EntryRowRecord row;
    while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), row) == Isam::StatusOk)
        order.append(row.registrationNumber);
    EXPECT_EQ(order, (QStringList{QStringLiteral("10"), QStringLiteral("9")}));
}
