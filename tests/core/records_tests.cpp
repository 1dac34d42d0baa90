/*
 * Tests the record structs that mirror stored ISAM layouts, and the helpers built on them:
 * copying, preparing parameters for a save, defaults, the counter catalogue and the predefined
 * chart of accounts. Test values come from distinctValues, which gives every field and array
 * element a value no other one has. distinctRecord and sameRecord pass records through R::fields()
 * (fromIsam to build a struct, toIsam to compare one), so a member on the wrong field or of the
 * wrong type shows up as a wrong value. The typed suite runs once per entry of AllRecordTypes,
 * each pairing a record with its expected field count and key length. The file tests create, open,
 * insert, read and update a file in a temporary directory, in that order.
 */
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/memoryrecords.h"
#include "core/records/parametersrecord.h"
#include "core/records/vatrecords.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <limits>

namespace {

// A record whose every field and list element holds a value of its own: a
// single field its number, element i of an array field 100 times the number + i.
Isam::Record distinctValues(const Isam::Layout &layout, int seed = 0)
{
    // The seed is added to every value, so two records built with different seeds differ in every
    // field and element. For example, with seed 0 an Int32 field 3 gets 70003, and element 1 of a
    // Text array field 2 gets "t201".
    auto value = [&](Isam::FieldType type, int n) -> QVariant {
        switch (type) {
        case Isam::FieldType::Text: return QStringLiteral("t%1").arg(n + seed);
        // Adding 0.25 to a small integer gives a number a double holds exactly, so the == checks
        // on doubles below compare exactly: field 9 gives 9.25.
        case Isam::FieldType::Double: return n + seed + 0.25;
        case Isam::FieldType::Int16: return QVariant::fromValue(qint16(n + seed));
        // The 70000 offset takes the value past the 16-bit range (largest 32767), so it can only
        // come back intact from a 32-bit member.
        case Isam::FieldType::Int32: return QVariant::fromValue(qint32(70000 + n + seed));
        }
        // Reached only for a type outside the four cases above; the field then gets an invalid
        // QVariant.
        return {};
    };
    Isam::Record record;
    // Fields are numbered from 1, as in the expected "t<n>" strings, while layout.fields() counts
    // from 0, hence f - 1.
    for (int f = 1; f <= layout.fieldCount(); ++f) {
        const Isam::FieldSpec &field = layout.fields().at(f - 1);
        // An arrayLength of 0 marks a single field; any other length gives one QVariantList
        // holding that many elements.
        if (field.arrayLength == 0) {
            record.append(value(field.type, f));
            continue;
        }
        QVariantList elements;
        for (int i = 0; i < field.arrayLength; ++i)
            elements.append(value(field.type, f * 100 + i));
        record.append(QVariant(elements));
    }
    return record;
}

template <class R>
R distinctRecord(int seed = 0)
{
    // Builds the struct from the generated Isam::Record, so each member holds the value of the
    // field it is mapped to.
    return R::fields().fromIsam(distinctValues(R::fields().layout(), seed));
}

template <class R>
bool sameRecord(const R &a, const R &b)
{
    // Compares the Isam::Record forms field by field and element by element, so R needs no
    // operator== of its own.
    return R::fields().toIsam(a) == R::fields().toIsam(b);
}

// Gives the QMetaType id each stored type must keep after a round trip; Int16 maps to Short,
// matching the qint16 that distinctValues makes.
int typeIdOf(Isam::FieldType type)
{
    switch (type) {
    case Isam::FieldType::Text: return QMetaType::QString;
    case Isam::FieldType::Double: return QMetaType::Double;
    case Isam::FieldType::Int16: return QMetaType::Short;
    case Isam::FieldType::Int32: return QMetaType::Int;
    }
    return QMetaType::UnknownType;
}

// FieldCount is checked against the layout, and KeyLength is passed to Isam::create when a test
// file is made.
template <class R, int FieldCount, int KeyLength>
struct RecordType {
    using Record = R;
    static constexpr int fieldCount = FieldCount;
    static constexpr int keyLength = KeyLength;
};

using AllRecordTypes = testing::Types<
    RecordType<CounterRecord, 2, CounterKeyLength>, RecordType<AccountRecord, 62, AccountKeyLength>,
    RecordType<ParametersRecord, 79, ParametersKeyLength>,
    RecordType<CompanyRecord, 7, CompanyKeyLength>, RecordType<VatCodeRecord, 4, VatCodeKeyLength>,
    RecordType<YearControlRecord, 6, YearControlKeyLength>,
    RecordType<QuickSearchRecord, 3, QuickSearchKeyLength>,
    RecordType<WithholdingTaxRecord, 17, WithholdingTaxKeyLength>,
    RecordType<BudgetRecord, 2, BudgetKeyLength>, RecordType<AssetRecord, 33, AssetKeyLength>,
    RecordType<DescriptionRecord, 2, DescriptionKeyLength>,
    RecordType<EntryDefaultsRecord, 6, EntryDefaultsKeyLength>>;

template <class T>
class RecordLayouts : public testing::Test {};
TYPED_TEST_SUITE(RecordLayouts, AllRecordTypes);

// Every member sits on its own layout field, with the field's type: a value
// set on each field comes back from the struct unchanged and of its type.
TYPED_TEST(RecordLayouts, MembersMapOneToOneOntoTheLayout)
{
    using R = typename TypeParam::Record;
    const Isam::Layout &layout = R::fields().layout();
    // Checked first, so a field added to or dropped from a layout fails here rather than as a
    // shifted value later.
    ASSERT_EQ(layout.fieldCount(), TypeParam::fieldCount);

    const Isam::Record values = distinctValues(layout);
    const Isam::Record back = R::fields().toIsam(R::fields().fromIsam(values));
    ASSERT_EQ(back.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const Isam::FieldSpec &field = layout.fields().at(i);
        SCOPED_TRACE(testing::Message() << "field " << i + 1);
        // Qt compares numbers across numeric types by value, so a member of the wrong integer
        // width could still pass here; the typeId checks below catch that.
        EXPECT_EQ(back.at(i), values.at(i));
        if (field.arrayLength == 0) {
            EXPECT_EQ(back.at(i).typeId(), typeIdOf(field.type));
        } else {
            const QVariantList elements = back.at(i).toList();
            // A member list of the wrong length would lose or add elements on write, so the length
            // is asserted before the element types are checked.
            ASSERT_EQ(elements.size(), field.arrayLength);
            for (const QVariant &element : elements)
                EXPECT_EQ(element.typeId(), typeIdOf(field.type));
        }
    }
}

// Written to a file of its layout and read back, and rewritten after a change
// of its first field, a record keeps every other field, reserved ones included.
TYPED_TEST(RecordLayouts, SurvivesAWriteAndARewrite)
{
    using R = typename TypeParam::Record;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("rec"));
    const QString key = QStringLiteral("1");
    // The file gets the record's own key length and layout text, so the write below goes through
    // the real stored format.
    ASSERT_EQ(Isam::create(base, TypeParam::keyLength, 0, R::fields().layout().text()), Isam::StatusOk);
    Isam::File file;
    ASSERT_EQ(file.open(base), Isam::StatusOk);

    const R written = distinctRecord<R>();
    // Insert mode on a new file; the same key is later rewritten in Update mode.
    ASSERT_EQ(WriteRecord(file, key, written, Isam::PutMode::Insert), Isam::StatusOk);
    R read;
    ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, read), Isam::StatusOk);
    EXPECT_TRUE(sameRecord(read, written));

    Isam::Record changed = R::fields().toIsam(read);
    // Only field 0 changes: its value now comes from seed 1000, so a Text first field goes from
    // "t1" to "t1001" and every other field keeps the value read back.
    changed[0] = R::fields().toIsam(distinctRecord<R>(1000)).at(0);
    ASSERT_EQ(WriteRecord(file, key, R::fields().fromIsam(changed), Isam::PutMode::Update),
              Isam::StatusOk);
    R reread;
    ASSERT_EQ(ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, reread),
              Isam::StatusOk);
    // Compared in Isam form, so reserved fields that no named test looks at are checked as well.
    EXPECT_EQ(R::fields().toIsam(reread), changed);
    EXPECT_EQ(file.close(), Isam::StatusOk);
}

} // namespace

// The named members stand at the positions the stored files have them.
TEST(RecordMembers, NamedMembersAtTheirPositions)
{
    // Each text member should hold "t<n>", where n is the field number it sits on in the stored
    // file.
    const auto account = distinctRecord<AccountRecord>();
    const QStringList accountTexts = {account.description, account.vatNumber, account.groupNumber,
                                      account.kind, account.nature, account.nameLine2,
                                      account.accountNumber, account.hierarchyCode, account.province,
                                      account.taxCode, account.paymentTerms, account.phone,
                                      account.fax, account.mobilePhone, account.email,
                                      account.birthDate, account.birthProvince,
                                      account.kindSearchKey, account.partySearchKey};
    const QStringList accountPositions = {"t1", "t4", "t6", "t7", "t8", "t13", "t17", "t18", "t20",
                                          "t22", "t23", "t39", "t40", "t50", "t51", "t53", "t55",
                                          "t58", "t59"};
    EXPECT_EQ(accountTexts, accountPositions);
    // Double fields come back as their number plus 0.25, so 9.25 places openingBalance on field 9
    // and 12.25 places balance on field 12.
    EXPECT_EQ(account.openingBalance, 9.25);
    EXPECT_EQ(account.balance, 12.25);

    const auto p = distinctRecord<ParametersRecord>();
    // 70004 can only be the Int32 value of field 4 (70000 + 4).
    EXPECT_EQ(p.backgroundColor, 70004);
    EXPECT_EQ(p.printFontName, QStringLiteral("t5"));
    EXPECT_EQ(p.minimumVatPayable, 22.25);
    const QList<qint16> shorts = {p.toolbarStyle, p.showStatusBar, p.leftMarginMm, p.topMarginMm,
                                  p.printOrientation, p.printFontSize, p.printRowsPerPage,
                                  p.showAgendaAtStart, p.searchListSize, p.searchListBefore,
                                  p.autoCompleteDescriptions, p.backupReminderDays,
                                  p.documentImageMode, p.documentImageFormat};
    // Int16 members hold their field number itself, so each expected number is that member's
    // field.
    EXPECT_EQ(shorts, (QList<qint16>{24, 25, 33, 34, 35, 38, 39, 40, 45, 46, 47, 52, 53, 54}));
    const QList<double> doubles = {p.showBackgroundPicture, p.backgroundStyle, p.useExcel,
                                   p.reserved63};
    EXPECT_EQ(doubles, (QList<double>{57.25, 59.25, 62.25, 63.25}));
    const QStringList texts = {p.previewZoom, p.documentImageFolder, p.excelProgramPath,
                               p.notesStyle, p.nonDeductibleVatAsCost};
    EXPECT_EQ(texts, (QStringList{"t65", "t71", "t73", "t74", "t75"}));
    // An array member's element count is the arrayLength of its field.
    EXPECT_EQ(p.reservedList4.size(), 21);

    const auto company = distinctRecord<CompanyRecord>();
    EXPECT_EQ(company.vatNumber, QStringLiteral("t4"));
    const auto vat = distinctRecord<VatCodeRecord>();
    // A bare 3, without 0.25 and without the 70000 offset, puts nonDeductiblePercent on an Int16
    // field 3.
    EXPECT_EQ(vat.nonDeductiblePercent, 3);
    const auto year = distinctRecord<YearControlRecord>();
    EXPECT_EQ(year.openingEntriesDate, QStringLiteral("t6"));
    EXPECT_EQ(distinctRecord<EntryDefaultsRecord>().partyCode, QStringLiteral("t3"));
}

// A field table gives each member's field number as the stored files have it,
// so a read names the fields it takes by their members.
TEST(RecordMembers, FieldNumbersOfNamedMembers)
{
    using P = PurchaseVatRecord;
    // fieldNumbers gives the 1-based field numbers in the order the members are listed, which need
    // not be the order of the fields.
    EXPECT_EQ(P::fields().fieldNumbers({&P::month, &P::taxable, &P::vatCode, &P::vat,
                                        &P::registerNumber, &P::reserved13}),
              (QList<int>{1, 6, 7, 9, 10, 13}));
    using S = SalesVatRecord;
    EXPECT_EQ(S::fields().fieldNumbers({&S::month, &S::documentDate, &S::taxable, &S::vatCode,
                                        &S::vat, &S::registerNumber, &S::registerDocumentKey}),
              (QList<int>{1, 3, 5, 6, 8, 9, 10}));
    using C = ReceiptsVatRecord;
    EXPECT_EQ(C::fields().fieldNumbers({&C::month, &C::taxable, &C::vatCode, &C::vat,
                                        &C::registerNumber}),
              (QList<int>{1, 4, 5, 7, 9}));
    using D = DeferredVatRecord;
    EXPECT_EQ(D::fields().fieldNumbers({&D::documentKey, &D::collectionDate, &D::taxable, &D::vat}),
              (QList<int>{1, 6, 7, 8}));
    EXPECT_EQ(AccountRecord::fields().fieldNumber(&AccountRecord::description), 1);
}

namespace {

// notStored has no entry in the table built in the test below, while code and amount map to its
// two fields.
struct TwoStoredFields {
    QString code;
    double amount = 0;
    QString notStored;
};

} // namespace

// A member its table does not hold would otherwise be read or filtered as the
// primary key, field 0: the program stops instead.

TEST(RecordMembersDeathTest, AMemberTheTableDoesNotHoldStopsTheProgram)
{
    // The table lists only code and amount, against a two-field layout text.
    const RecordFields<TwoStoredFields> fields(QStringLiteral("$,#"),
                                               {&TwoStoredFields::code, &TwoStoredFields::amount});
    EXPECT_EQ(fields.fieldNumbers({&TwoStoredFields::code, &TwoStoredFields::amount}),
              (QList<int>{1, 2}));
    // EXPECT_DEATH runs the call in a child process and passes only if that process dies with
    // output matching the given pattern.
    EXPECT_DEATH(fields.fieldNumber(&TwoStoredFields::notStored), "no field of the layout");
    // One unknown member in a list is enough to stop the program, even next to a known one.
    EXPECT_DEATH(fields.fieldNumbers({&TwoStoredFields::code, &TwoStoredFields::notStored}),
                 "no field of the layout");
}

TEST(AccountCopy, CopiesEveryFieldAndListElementZero)
{
    const AccountRecord read = distinctRecord<AccountRecord>();
    AccountRecord write = distinctRecord<AccountRecord>(5000);
    // The seeds 0 and 5000 make element zero differ before the copy, so the checks below show that
    // the copy wrote it.
    ASSERT_NE(write.reservedList1.value(0), read.reservedList1.value(0));

    CopyAccountReadToWrite(read, write);

    // sameRecord covers every field and every list element, so the two element checks that follow
    // only name the first element for a clearer failure.
    EXPECT_TRUE(sameRecord(write, read));
    EXPECT_EQ(write.reservedList1.value(0), read.reservedList1.value(0));
    EXPECT_EQ(write.reservedList3.value(0), read.reservedList3.value(0));
}

TEST(ParametersCopy, CopiesListElementZeroButNotTheLastFourFields)
{
    const ParametersRecord read = distinctRecord<ParametersRecord>();
    const ParametersRecord before = distinctRecord<ParametersRecord>(5000);
    // before is kept apart so the fields the copy must leave alone can be compared with their old
    // values.
    ParametersRecord write = before;

    CopyParametersReadToWrite(read, write);

    for (auto list : {&ParametersRecord::reservedList1, &ParametersRecord::reservedList2,
                      &ParametersRecord::reservedList3, &ParametersRecord::reservedList4})
        EXPECT_EQ(write.*list, read.*list);
    EXPECT_EQ(write.nonDeductibleVatAsCost, read.nonDeductibleVatAsCost);
    EXPECT_EQ(write.reserved70, read.reserved70);
    // reserved76 to reserved79, the last four fields, keep the write record's values and take
    // nothing from read.
    for (auto text : {&ParametersRecord::reserved76, &ParametersRecord::reserved77,
                      &ParametersRecord::reserved78, &ParametersRecord::reserved79})
        EXPECT_EQ(write.*text, before.*text);
}

namespace {

// Stands for the copy a user edits: a default-built record filled from the live one by the same
// copy the program uses.
ParametersRecord editedFrom(const ParametersRecord &live)
{
    ParametersRecord edited;
    CopyParametersReadToWrite(live, edited);
    return edited;
}

} // namespace

TEST(ParametersSave, ZeroSettingsTakeTheirFallbacks)
{
    // Each case edits a fresh copy and names the result it expects from PrepareParametersForSave,
    // with name printed on failure.
    struct Case {
        const char *name;
        void (*edit)(ParametersRecord &);
        bool (*expect)(const ParametersRecord &);
    };
    const Case cases[] = {
        {"font size 0 stores 10", [](ParametersRecord &r) { r.printFontSize = 0; },
         [](const ParametersRecord &r) { return r.printFontSize == 10; }},
        {"rows per page 0 stores 65", [](ParametersRecord &r) { r.printRowsPerPage = 0; },
         [](const ParametersRecord &r) { return r.printRowsPerPage == 65; }},
        {"search list 0 stores 2", [](ParametersRecord &r) { r.searchListSize = 0; },
         [](const ParametersRecord &r) { return r.searchListSize == 2; }},
        {"backup days 0 stores 1", [](ParametersRecord &r) { r.backupReminderDays = 0; },
         [](const ParametersRecord &r) { return r.backupReminderDays == 1; }},
        {"no font stores Courier New", [](ParametersRecord &r) { r.printFontName.clear(); },
         [](const ParametersRecord &r) { return r.printFontName == QStringLiteral("Courier New"); }},
        {"shown values are stored as given",
         [](ParametersRecord &r) {
             r.printFontSize = 12;
             r.searchListSize = 40;
             r.printFontName = QStringLiteral("Arial");
             r.minimumVatPayable = 25.82;
         },
         [](const ParametersRecord &r) {
             return r.printFontSize == 12 && r.searchListSize == 40
                     && r.printFontName == QStringLiteral("Arial") && r.minimumVatPayable == 25.82;
         }},
    };
    // The live record has distinct values throughout, so a fallback value cannot match it by
    // chance.
    const ParametersRecord live = distinctRecord<ParametersRecord>();
    for (const Case &c : cases) {
        // A new copy for each case, so one case's edit does not carry into the next.
        ParametersRecord edited = editedFrom(live);
        c.edit(edited);
        EXPECT_TRUE(c.expect(PrepareParametersForSave(live, edited))) << c.name;
    }
}

TEST(ParametersSave, TwoSavesKeepTheStoredReservedFieldsAndClearTheOthers)
{
    const ParametersRecord supplied = distinctRecord<ParametersRecord>();
    ParametersRecord first = editedFrom(supplied);
    first.reserved36 = 0;   // an edit copy cannot change a kept field
    first.reserved64 = 0;
    // The first save takes the supplied record as the live one, and the second takes the first
    // result, as two saves in a row would.
    const ParametersRecord afterFirst = PrepareParametersForSave(supplied, first);
    const ParametersRecord stored = PrepareParametersForSave(afterFirst, editedFrom(afterFirst));

    using R = ParametersRecord;
    for (auto list : {&R::reservedList1, &R::reservedList2, &R::reservedList3, &R::reservedList4})
        EXPECT_EQ(stored.*list, supplied.*list);
    for (auto n : {&R::reserved36, &R::reserved41, &R::reserved42, &R::reserved43, &R::reserved44,
                   &R::reserved48, &R::reserved49, &R::reserved50, &R::reserved51})
        EXPECT_EQ(stored.*n, supplied.*n);
    for (auto d : {&R::reserved55, &R::reserved58, &R::reserved60, &R::reserved61, &R::reserved64})
        EXPECT_EQ(stored.*d, supplied.*d);
    for (auto t : {&R::reserved67, &R::reserved68, &R::reserved69, &R::reserved70})
        EXPECT_EQ(stored.*t, supplied.*t);

    // reserved63 comes back as 1.0 even though the supplied record held 63.25, so the save sets it
    // rather than keeping it.
    EXPECT_EQ(stored.reserved63, 1.0);
    // These text fields are emptied by the save whatever they held before.
    for (auto t : {&R::reserved6, &R::reserved7, &R::reserved8, &R::reserved9, &R::reserved72,
                   &R::reserved76, &R::reserved77, &R::reserved78, &R::reserved79})
        EXPECT_TRUE((stored.*t).isEmpty());
    // These double fields are stored as zero after the two saves.
    for (auto d : {&R::reserved10, &R::reserved11, &R::reserved12, &R::reserved13, &R::reserved14,
                   &R::reserved15, &R::reserved16, &R::reserved17, &R::reserved18, &R::reserved19,
                   &R::reserved20, &R::reserved21, &R::reserved56})
        EXPECT_EQ(stored.*d, 0.0);
    for (auto n : {&R::reserved23, &R::reserved26, &R::reserved27, &R::reserved28, &R::reserved29,
                   &R::reserved30, &R::reserved31, &R::reserved32, &R::reserved37,
                   &R::searchListBefore})
        EXPECT_EQ(stored.*n, 0);
    // Fields the user can see, such as previewZoom and backgroundColor, pass through both saves
    // unchanged.
    EXPECT_EQ(stored.previewZoom, supplied.previewZoom);
    EXPECT_EQ(stored.backgroundColor, supplied.backgroundColor);
}

TEST(ParametersDefaults, FreshInstallation)
{
    const ParametersRecord r = DefaultParameters();
    EXPECT_EQ(r.printFontName, QStringLiteral("Courier New"));
    EXPECT_EQ(r.printFontSize, 9);
    EXPECT_EQ(r.printRowsPerPage, 65);
    EXPECT_EQ(r.minimumVatPayable, 100.00);
    EXPECT_EQ(r.searchListSize, 30);
    EXPECT_EQ(r.previewZoom, QStringLiteral("100"));
    // The default colour is checked against the exact value given.
    EXPECT_EQ(r.backgroundColor, 0xFBF6F1);
    // Only a positive value is required here, since a save would otherwise replace a zero with 1.
    EXPECT_GT(r.backupReminderDays, 0);
    // A save of the untouched defaults stores them unchanged.
    EXPECT_TRUE(sameRecord(PrepareParametersForSave(r, editedFrom(r)), r));
}

TEST(CounterCatalogue, NamesAreUniqueAndFitTheKey)
{
    QSet<QString> names;
    for (const CounterDefinition &d : CounterCatalogue()) {
        // A name longer than CounterKeyLength could not be stored whole in the counter file's key.
        EXPECT_LE(d.name.size(), CounterKeyLength) << d.name.toStdString();
        EXPECT_FALSE(names.contains(d.name)) << d.name.toStdString();
        names.insert(d.name);
    }
    // These names must be in the catalogue whatever else it holds.
    for (const char *name : {"mc", "dati", "conto", "prot9", "co1", "regia1", "regiv9", "fv9",
                             "mra", "destinaz", "versione"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(CounterCatalogue, NewYearValues)
{
    // If a name is missing, the failure is recorded and an empty definition returned, so the
    // remaining cases still run.
    auto definition = [](const QString &name) {
        for (const CounterDefinition &d : CounterCatalogue()) {
            if (d.name == name)
                return d;
        }
        ADD_FAILURE() << "no counter " << name.toStdString();
        return CounterDefinition{};
    };
    auto old = [](qint32 value, const QString &text = {}) {
        return std::optional<CounterRecord>(CounterRecord{value, text});
    };
    const qint32 max = std::numeric_limits<qint32>::max();
    struct Case {
        QString name;
        std::optional<CounterRecord> current;
        std::optional<qint32> expected;
    };
    // Expected new-year values: "conto" goes from 357 to 557; "is" with no stored record starts at
    // 1000; "ba" goes from 4 to 1004, but from max - 10 it stops at max instead of overflowing;
    // "mc" and "giornale" restart at 0; "magaz" keeps 7; "versione" and "msgpub" get no record at
    // all.
    const Case cases[] = {
        {QStringLiteral("conto"), old(357), 557},
        {QStringLiteral("is"), std::nullopt, 1000},
        {QStringLiteral("ba"), old(4), 1004},
        {QStringLiteral("ba"), old(max - 10), max},
        {QStringLiteral("mc"), old(812), 0},
        {QStringLiteral("giornale"), old(900, QStringLiteral("20071231")), 0},
        {QStringLiteral("magaz"), old(7, QStringLiteral("x")), 7},
        {QStringLiteral("versione"), old(0, QStringLiteral("1.0.1")), std::nullopt},
        {QStringLiteral("msgpub"), old(151), std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<CounterRecord> next = NewYearCounter(definition(c.name), c.current);
        ASSERT_EQ(next.has_value(), c.expected.has_value()) << c.name.toStdString();
        if (next) {
            EXPECT_EQ(next->value, *c.expected) << c.name.toStdString();
            // Whatever text the old record held, such as a date or a version string, the new
            // record's text is empty.
            EXPECT_TRUE(next->text.isEmpty()) << c.name.toStdString();
        }
    }
}

TEST(CounterCatalogue, FirstYearNumbersChartCodesAfterThePredefinedOnes)
{
    const auto counters = FirstYearCounters();
    bool sawChart = false;
    // FirstYearCounters gives name and record pairs, and it should contain neither "versione" nor
    // "msgpub".
    for (const auto &[name, record] : counters) {
        EXPECT_NE(name, QStringLiteral("versione"));
        EXPECT_NE(name, QStringLiteral("msgpub"));
        if (name == CounterName::ChartCode) {
            sawChart = true;
            // The next chart code is the counter plus one, padded to five digits: a counter of 49
            // gives "00050", which the chart test below shows is past the predefined accounts.
            EXPECT_FALSE(IsPredefinedAccount(QStringLiteral("%1").arg(record.value + 1, 5, 10,
                                                                      QLatin1Char('0'))));
        } else {
            EXPECT_EQ(record.value, 0) << name.toStdString();
        }
    }
    EXPECT_TRUE(sawChart);
}

TEST(PredefinedChart, EntriesAsTheBooksUseThem)
{
    struct Expected {
        QLatin1StringView code;
        const char *hierarchy;
    };
    const Expected expected[] = {
        {ReceivablesAccount, "000010000000000"}, {CustomersAccount, "000010000500000"},
        {VatAccount, "000020000800000"},         {SundryCostsAccount, "000040001000000"},
        {DeductibleVatAccount, "000020000800011"}, {SalesDiscountsAccount, "000040001000020"},
        {DeferredVatAccount, "000020000800025"},
    };
    // Each code must be in the table, with its 15-character hierarchy code exactly as given.
    for (const Expected &e : expected) {
        const PredefinedAccountEntry *entry = FindPredefinedAccount(e.code);
        ASSERT_NE(entry, nullptr) << e.code.data();
        EXPECT_EQ(entry->hierarchyCode, QString::fromLatin1(e.hierarchy));
    }

    // Built from the table entry; the two search keys and the 31 elements of reservedList1 are
    // checked for this account.
    const AccountRecord iva = PredefinedAccountRecord(*FindPredefinedAccount(DeductibleVatAccount));
    EXPECT_EQ(iva.kindSearchKey, QStringLiteral("sIva acquisti"));
    EXPECT_EQ(iva.partySearchKey, QStringLiteral("ssIva acquisti"));
    EXPECT_EQ(iva.reservedList1.size(), 31);
    // A group-level entry gets no account number.
    const AccountRecord group = PredefinedAccountRecord(*FindPredefinedAccount(CostsAccount));
    EXPECT_EQ(group.kindSearchKey, QStringLiteral("xCosti"));
    EXPECT_TRUE(group.accountNumber.isEmpty());
}

// Every entry is predefined, and its group and account level are entries of
// the table of the right kind, so a posting under it finds its three levels.
TEST(PredefinedChart, ParentsExistAndHaveTheirLevel)
{
    // For every entry: its group exists and has group kind with the same nature; and unless the
    // entry is itself a group, its account exists under that same group.
    for (const PredefinedAccountEntry &e : PredefinedAccounts()) {
        SCOPED_TRACE(e.code.toStdString());
        EXPECT_TRUE(IsPredefinedAccount(e.code));
        const PredefinedAccountEntry *group = FindPredefinedAccount(e.groupNumber);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->kind, AccountKind::Group);
        EXPECT_EQ(e.nature, group->nature);
        // A group has no account level to check.
        if (e.kind == AccountKind::Group)
            continue;
        const PredefinedAccountEntry *account = FindPredefinedAccount(e.accountNumber);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->kind, AccountKind::Account);
        EXPECT_EQ(account->groupNumber, e.groupNumber);
        // The first ten characters of the hierarchy code are the group number followed by the
        // account number.
        EXPECT_EQ(e.hierarchyCode.left(10), e.groupNumber + e.accountNumber);
    }
    // "00049" is predefined and "00050" is not, which fixes where the predefined codes end.
    EXPECT_TRUE(IsPredefinedAccount(QStringLiteral("00049")));
    EXPECT_FALSE(IsPredefinedAccount(QStringLiteral("00050")));
}

TEST(VatCodeSlots, RowKeys)
{
    // Slot 0 gives "0", not "00", while slots 1 to 9 get a leading zero and 24 stays "24".
    EXPECT_EQ(VatCodeSlot(0), QStringLiteral("0"));
    EXPECT_EQ(VatCodeSlot(1), QStringLiteral("01"));
    EXPECT_EQ(VatCodeSlot(24), QStringLiteral("24"));
}
