#include "platform/isam/isam.h"
#include "support/replacedfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstdio>
#include <limits>
#include <tuple>
#include <vector>

using namespace Isam;

namespace {

constexpr GetOperation Equal = GetOperation::Equal;
constexpr GetOperation Next = GetOperation::Next;
constexpr GetOperation Previous = GetOperation::Previous;

// Field 1 is indexed on its first 4 characters (key number 1).
const QString TestLayout = QStringLiteral("x4$,%,&,#,A3$");
constexpr int TestKeyLength = 6;

Record makeRecord(const QString &name, double amount = 0)
{
    return {name, QVariant::fromValue(qint16(7)), QVariant::fromValue(qint32(70000)), amount,
            QVariantList{QStringLiteral("a"), QString(), QStringLiteral("c")}};
}

// The primary key of the record a get reads, or "#status" when it reads none.
QString read(File &file, int keyNumber, GetOperation operation, const QString &key = {})
{
    Record record;
    QString foundKey, foundPrimaryKey;
    const Status status = file.get(keyNumber, operation, key, record, &foundKey, &foundPrimaryKey);
    return status == StatusOk ? foundPrimaryKey : QStringLiteral("#%1").arg(status);
}

QStringList scan(File &file, int keyNumber, GetOperation direction = Next)
{
    // Backwards from a key above every other one.
    if (direction == Previous)
        read(file, keyNumber, Equal, QString(8, QChar(0xFFFF)));
    else
        file.beforeFirst(keyNumber);
    QStringList keys;
    for (QString key = read(file, keyNumber, direction); !key.startsWith(u'#');
         key = read(file, keyNumber, direction))
        keys.append(key);
    return keys;
}

class IsamFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.filePath(QStringLiteral("2007ABmc"));
        ASSERT_EQ(create(base, TestKeyLength, 0, TestLayout), StatusOk);
        ASSERT_EQ(file.open(base), StatusOk);
    }

    // Primary keys in key order; names (index 1) in the order
    // "" D, "BIAN" AB20, "ROSS" AB10, "ROSS" AC, "VERD" B.
    void putSample()
    {
        for (const auto &[key, name] : {std::pair{"AB10", "ROSSI"}, {"AB20", "BIANCHI"},
                                        {"AC", "ROSSINI"}, {"B", "VERDI"}, {"D", ""}})
            ASSERT_EQ(file.put(QString::fromLatin1(key), makeRecord(QString::fromLatin1(name)),
                               PutMode::Insert),
                      StatusOk);
    }

    // Creates and opens one new file for each of `files`: "f0", "f1", ...
    void openNewFiles(std::vector<File> &files)
    {
        for (size_t i = 0; i < files.size(); ++i) {
            const QString name = dir.filePath(QStringLiteral("f%1").arg(i));
            ASSERT_EQ(create(name, TestKeyLength, 0, TestLayout), StatusOk);
            ASSERT_EQ(files[i].open(name), StatusOk);
        }
    }

    Status put(const QString &key, const QString &name, double amount = 0,
               PutMode mode = PutMode::Write)
    {
        return file.put(key, makeRecord(name, amount), mode);
    }

    // Another file holding one record renamed over the disk files of `base`,
    // as a restore replaces them.
    void replaceByRenaming(const QString &key, const QString &name)
    {
        const QString other = dir.filePath(QStringLiteral("other"));
        ASSERT_EQ(create(other, TestKeyLength, 0, TestLayout), StatusOk);
        {
            File replacement;
            ASSERT_EQ(replacement.open(other), StatusOk);
            ASSERT_EQ(replacement.put(key, makeRecord(name), PutMode::Insert), StatusOk);
        }
        for (const char *extension : {".ISD", ".ISM", ".ISF"})
            ASSERT_EQ(std::rename(QFile::encodeName(other + QLatin1String(extension)).constData(),
                                  QFile::encodeName(base + QLatin1String(extension)).constData()),
                      0);
    }

    QTemporaryDir dir;
    QString base;
    File file;
};

TEST_F(IsamFileTest, GetEqualFindsPrefixesAndLeavesThePositionWhereTheKeyWouldStand)
{
    putSample();
    struct Case {
        int keyNumber;
        const char *key;
        const char *found; // what get-equal reads
        const char *next;  // then get-next from there
        const char *previous;
    };
    const Case cases[] = {
        {0, "AB10", "AB10", "AB20", "#1"},
        {0, "AB", "AB10", "AB20", "#1"},          // shorter key: a prefix
        {0, "AB2", "AB20", "AC", "AB10"},
        {0, "AC    ", "AC", "B", "AB20"},         // trailing blanks
        {0, "AB15", "#1", "AB20", "AB10"},        // missing: between its neighbours
        {0, "ABC", "#1", "AC", "AB20"},
        {0, "0", "#1", "AB10", "#1"},             // before the first
        {0, "ZZ", "#1", "#1", "D"},               // after the last
        {0, "", "#1", "AB10", "#1"},              // a blank key is no prefix of all
        {0, "AB10XYZ", "#1", "AB20", "AB10"},     // cut to the key length: "AB10XY"
        {1, "ROSSI", "AB10", "AC", "AB20"},       // cut to the index length: "ROSS"
        {1, "R", "AB10", "AC", "AB20"},
        {1, "", "D", "AB20", "#1"},               // a blank index value matches blank
        {1, "C", "#1", "AB10", "AB20"},
        {1, "Z", "#1", "#1", "B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyNumber << " '" << c.key << "'");
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(read(file, c.keyNumber, Equal, key), QLatin1String(c.found));
        EXPECT_EQ(read(file, c.keyNumber, Next), QLatin1String(c.next));
        read(file, c.keyNumber, Equal, key);
        EXPECT_EQ(read(file, c.keyNumber, Previous), QLatin1String(c.previous));
    }
}

TEST_F(IsamFileTest, FoundKeysAreTheIndexKeyAndThePrimaryKey)
{
    putSample();
    Record record;
    QString foundKey, foundPrimaryKey;
    ASSERT_EQ(file.get(1, Equal, QStringLiteral("BIANCHI"), record, &foundKey, &foundPrimaryKey),
              StatusOk);
    EXPECT_EQ(foundKey, QStringLiteral("BIAN"));
    EXPECT_EQ(foundPrimaryKey, QStringLiteral("AB20"));
    EXPECT_EQ(record.at(0), QVariant(QStringLiteral("BIANCHI")));
    ASSERT_EQ(file.get(0, Equal, QStringLiteral("B"), record, &foundKey, &foundPrimaryKey), 0);
    EXPECT_EQ(foundKey, QStringLiteral("B"));
}

TEST_F(IsamFileTest, AGetThatFindsNothingLeavesTheCallersValuesAlone)
{
    putSample();
    const Record sentinel{QStringLiteral("unchanged")};
    for (const GetOperation operation : {Equal, Previous, Next}) {
        if (operation == Previous)
            file.beforeFirst(0);
        if (operation == Next)
            read(file, 0, Equal, QStringLiteral("D"));
        Record record = sentinel;
        QString foundKey = QStringLiteral("k"), foundPrimaryKey = QStringLiteral("p");
        EXPECT_EQ(file.get(0, operation, QStringLiteral("ZZ"), record, &foundKey, &foundPrimaryKey),
                  StatusNotFound);
        EXPECT_EQ(record, sentinel);
        EXPECT_EQ(foundKey, QStringLiteral("k"));
        EXPECT_EQ(foundPrimaryKey, QStringLiteral("p"));
    }
}

TEST_F(IsamFileTest, ScansStopAtBothEndsAndStayThere)
{
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("#1")); // an empty file
    putSample();
    File fresh;
    ASSERT_EQ(fresh.open(base), StatusOk);
    // A fresh open stands before the first record in primary-key order.
    EXPECT_EQ(read(fresh, 0, Previous), QStringLiteral("#1"));
    EXPECT_EQ(read(fresh, 0, Next), QStringLiteral("AB10"));
    EXPECT_EQ(read(fresh, 0, Previous), QStringLiteral("#1"));
    EXPECT_EQ(read(fresh, 0, Next), QStringLiteral("AB20"));

    EXPECT_EQ(scan(file, 0), QStringList({"AB10", "AB20", "AC", "B", "D"}));
    // Running off the end leaves the position on the last record read.
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("#1"));
    EXPECT_EQ(read(file, 0, Previous), QStringLiteral("B"));
    EXPECT_EQ(scan(file, 0, Previous), QStringList({"D", "B", "AC", "AB20", "AB10"}));
    EXPECT_EQ(scan(file, 1), QStringList({"D", "AB20", "AB10", "AC", "B"}));
}

TEST_F(IsamFileTest, EqualIndexValuesComeBackInTheOrderWritten)
{
    for (const char *key : {"Z9", "A1", "M5", "B2"})
        ASSERT_EQ(put(QString::fromLatin1(key), QStringLiteral("SAME")), StatusOk);
    ASSERT_EQ(put(QStringLiteral("C0"), QStringLiteral("TAIL")), StatusOk);
    // Rewrites keep their place, whichever mode they come through.
    ASSERT_EQ(put(QStringLiteral("Z9"), QStringLiteral("SAME"), 1, PutMode::Write), StatusOk);
    ASSERT_EQ(put(QStringLiteral("A1"), QStringLiteral("SAME"), 2, PutMode::Update), StatusOk);

    EXPECT_EQ(scan(file, 1), QStringList({"Z9", "A1", "M5", "B2", "C0"}));
    EXPECT_EQ(scan(file, 1, Previous), QStringList({"C0", "B2", "M5", "A1", "Z9"}));
    EXPECT_EQ(read(file, 1, Equal, QStringLiteral("SAME")), QStringLiteral("Z9"));
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("A1"));
    EXPECT_EQ(read(file, 1, Previous), QStringLiteral("Z9"));

    // A new record goes after the equal ones already there, whatever its key.
    ASSERT_EQ(file.remove(QStringLiteral("C0")), StatusOk);
    ASSERT_EQ(put(QStringLiteral("A0"), QStringLiteral("SAME")), StatusOk);
    EXPECT_EQ(scan(file, 1), QStringList({"Z9", "A1", "M5", "B2", "A0"}));
}

// A rewrite that keeps a record's index keys leaves the indexes alone; one
// that changes a key moves the record, whichever mode, in or out of a
// transaction.
TEST_F(IsamFileTest, RewritesMoveARecordInAnIndexExactlyWhenItsKeyChanges)
{
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        for (const QString &key : scan(file, 0))
            ASSERT_EQ(file.remove(key), StatusOk);
        putSample();
        Transaction transaction;
        if (inTransaction) {
            ASSERT_EQ(transaction.enlist(file), StatusOk);
        }
        struct Step {
            PutMode mode;
            const char *key;
            const char *name;
            double amount;
            QStringList byName;
        };
        const Step steps[] = {
            {PutMode::Update, "AB10", "ROSSO", 9, {"D", "AB20", "AB10", "AC", "B"}},
            {PutMode::Update, "AB10", "ALFA", 8, {"D", "AB10", "AB20", "AC", "B"}},
            {PutMode::Write, "AC", "ZETA", 7, {"D", "AB10", "AB20", "B", "AC"}},
            {PutMode::Write, "AC", "ZETAX", 6, {"D", "AB10", "AB20", "B", "AC"}},
            {PutMode::Write, "AA", "ROSS", 5, {"D", "AB10", "AB20", "AA", "B", "AC"}},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.name);
            const QString key = QString::fromLatin1(step.key);
            ASSERT_EQ(put(key, QString::fromLatin1(step.name), step.amount, step.mode), StatusOk);
            EXPECT_EQ(scan(file, 1), step.byName);
            Record record;
            ASSERT_EQ(file.get(0, Equal, key, record), StatusOk);
            EXPECT_EQ(record.at(0).toString(), QString::fromLatin1(step.name));
            EXPECT_EQ(record.at(3).toDouble(), step.amount);
        }
        EXPECT_EQ(read(file, 1, Equal, QStringLiteral("ROSS")), QStringLiteral("AA"));
        EXPECT_EQ(read(file, 1, Equal, QStringLiteral("ALFA")), QStringLiteral("AB10"));
        if (inTransaction) {
            ASSERT_EQ(transaction.commit(), StatusOk);
        }
        EXPECT_EQ(scan(file, 1), QStringList({"D", "AB10", "AB20", "AA", "B", "AC"}));
    }
}

TEST_F(IsamFileTest, AFieldScanReadsTheFieldsAskedInIndexOrderFromAKey)
{
    putSample();
    ASSERT_EQ(put(QStringLiteral("AB10"), QStringLiteral("ROSSI"), 2.5), StatusOk);
    QList<Record> seen;
    const auto collect = [&](const Record &values) {
        seen.append(values);
        return true;
    };
    ASSERT_EQ(file.scan(ScanOrder(1), QStringLiteral("ROSS"), {4, 1}, collect), StatusOk);
    EXPECT_EQ(seen, (QList<Record>{{2.5, QStringLiteral("ROSSI")},
                                   {0.0, QStringLiteral("ROSSINI")},
                                   {0.0, QStringLiteral("VERDI")}}));

    // The visitor stops the run; the get position is not moved by it.
    file.beforeFirst(1);
    seen.clear();
    ASSERT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), {1}, [&](const Record &values) {
                  seen.append(values);
                  return seen.size() < 2;
              }),
              StatusOk);
    EXPECT_EQ(seen, (QList<Record>{{QStringLiteral("ROSSI")}, {QStringLiteral("BIANCHI")}}));
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("D"));

    EXPECT_EQ(file.scan(ScanOrder(1), QString(), {6}, collect), StatusBadArgument);
    EXPECT_EQ(file.scan(ScanOrder(2), QString(), {1}, collect), StatusBadArgument);
    File closed;
    EXPECT_EQ(closed.scan(ScanOrder(1), QString(), {1}, collect), StatusNotOpen);
}

// A run started from inside another of the same text on the same handle (a
// sum over the records for each of them) has a statement of its own: neither
// run loses its place, whatever the order, whether the inner one goes to the
// end or stops, alone or in a transaction.
TEST_F(IsamFileTest, ARunInsideARunOfTheSameTextKeepsBothInPlace)
{
    putSample();
    const QStringList names{"", "BIANCHI", "ROSSI", "ROSSINI", "VERDI"};
    const struct {
        const char *name;
        ScanOrder order;
    } orders[] = {{"primary key", ScanOrder(PrimaryKey)}, {"names", ScanOrder(1)}, {"storage", ScanOrder::Storage},
                  {"any", ScanOrder::Any}};
    for (const bool inTransaction : {false, true}) {
        for (const auto &o : orders) {
            for (const int innerStop : {0, 2}) {
                SCOPED_TRACE(testing::Message()
                             << o.name << (inTransaction ? ", in a transaction" : ", alone")
                             << (innerStop ? ", the inner run stopped" : ""));
                Transaction transaction;
                if (inTransaction)
                    ASSERT_EQ(transaction.enlist(file), StatusOk);
                QStringList outer;
                QList<QStringList> inner;
                const auto run = [&](const std::function<bool(const Record &)> &visit) {
                    return file.scan(o.order, QString(), {1}, visit);
                };
                ASSERT_EQ(run([&](const Record &values) {
                              outer.append(values.at(0).toString());
                              QStringList seen;
                              EXPECT_EQ(run([&](const Record &v) {
                                            seen.append(v.at(0).toString());
                                            return innerStop == 0 || seen.size() < innerStop;
                                        }),
                                        StatusOk);
                              inner.append(seen);
                              // A run that lost its place could go round for ever.
                              return outer.size() <= names.size();
                          }),
                          StatusOk);
                outer.sort();
                EXPECT_EQ(outer, names);
                ASSERT_EQ(inner.size(), names.size());
                for (QStringList seen : inner) {
                    if (innerStop) {
                        EXPECT_EQ(seen.size(), innerStop);
                    } else {
                        seen.sort();
                        EXPECT_EQ(seen, names);
                    }
                }
            }
        }
    }
}

// A run of rows hands each value typed, as the record run gives it, with
// no Record between; a text read into one that another shares leaves that
// one as it was, and an empty text stays a text, unlike no record before.
TEST_F(IsamFileTest, ARowRunHandsTheValuesOfTheRecordRunTyped)
{
    putSample();
    ASSERT_EQ(put(QStringLiteral("AC"), QStringLiteral("ROSSINI è"), -2.25), StatusOk);
    const QList<int> fields{0, 1, 2, 3, 4, 5};
    ScanFilter filter;
    filter.fieldsOfRecordBefore = {1};
    QList<Record> records;
    ASSERT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), fields, filter, [&](const Record &values) {
                  records.append(values);
                  return true;
              }),
              StatusOk);
    QList<Record> rows;
    QStringList kept;
    QString name, before;
    ASSERT_EQ(file.scanRows(ScanOrder(PrimaryKey), QString(), fields, filter, [&](const ScanRow &row) {
                  EXPECT_EQ(row.size(), 7);
                  QString fresh;
                  row.readText(1, fresh);
                  EXPECT_FALSE(fresh.isNull());
                  row.readText(1, name);
                  const QString shared = name;
                  kept.append(shared);
                  if (!row.isNull(6))
                      row.readText(6, before);
                  EXPECT_EQ(row.text(1), name);
                  rows.append({row.text(0), name, QVariant::fromValue(qint16(row.integer(2))),
                               QVariant::fromValue(row.integer(3)), row.number(4), row.value(5),
                               row.isNull(6) ? QVariant() : QVariant(before)});
                  return true;
              }),
              StatusOk);
    EXPECT_EQ(rows, records);
    EXPECT_EQ(kept, (QStringList{QStringLiteral("ROSSI"), QStringLiteral("BIANCHI"),
                                 QStringLiteral("ROSSINI è"), QStringLiteral("VERDI"), QString()}));
    EXPECT_FALSE(kept.last().isNull());
    EXPECT_FALSE(name.isNull());
    EXPECT_TRUE(records.first().last().isNull());
    File closed;
    EXPECT_EQ(closed.scanRows(ScanOrder(PrimaryKey), QString(), {1}, {}, [](const ScanRow &) { return true; }),
              StatusNotOpen);
}

// A filtered run hands over only what its conditions keep, in the run's own
// order, each record with the fields asked of the record just before it in
// that order, whether that one was kept or not.
TEST_F(IsamFileTest, AFilteredScanKeepsWhatItsConditionsKeepWithTheRecordBefore)
{
    putSample();
    QList<Record> seen;
    const auto collect = [&](const Record &values) {
        seen.append(values);
        return true;
    };
    ScanFilter filter;
    filter.conditions = {
        {.fieldNumber = 1, .values = {QStringLiteral("ROSSI"), QStringLiteral("VERDI"), QString()}}};
    filter.fieldsOfRecordBefore = {1};
    const QString rossi = QStringLiteral("ROSSI"), verdi = QStringLiteral("VERDI");
    struct Case {
        const char *name;
        ScanOrder order;
        QList<Record> expected;
    };
    const Case cases[] = {
        // AB10 ROSSI, AB20 BIANCHI, AC ROSSINI, B VERDI, D "".
        {"primary key", ScanOrder(PrimaryKey),
         {{rossi, QVariant()}, {verdi, QStringLiteral("ROSSINI")}, {QString(), verdi}}},
        // "" D, BIANCHI AB20, ROSSI AB10, ROSSINI AC, VERDI B.
        {"key 1", ScanOrder(1),
         {{QString(), QVariant()}, {rossi, QStringLiteral("BIANCHI")}, {verdi, QStringLiteral("ROSSINI")}}},
        // As first written: the primary key's order here.
        {"storage", ScanOrder::Storage,
         {{rossi, QVariant()}, {verdi, QStringLiteral("ROSSINI")}, {QString(), verdi}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        ASSERT_EQ(file.scan(c.order, QString(), {1}, filter, collect), StatusOk);
        EXPECT_EQ(seen, c.expected);
    }

    // A bound and two conditions hold together; no value keeps nothing.
    seen.clear();
    filter.fieldsOfRecordBefore.clear();
    filter.conditions.append({.fieldNumber = 1, .values = {verdi}});
    ASSERT_EQ(file.scan(ScanOrder(1), QStringLiteral("ROSS"), {1}, filter, collect), StatusOk);
    EXPECT_EQ(seen, (QList<Record>{{verdi}}));
    seen.clear();
    ASSERT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), {1}, ScanFilter{.conditions = {{.fieldNumber = 1, .values = {}}}}, collect), StatusOk);
    EXPECT_TRUE(seen.isEmpty());

    // Field 0 is the primary key, read and compared as the file holds it:
    // cut to its length, trailing blanks dropped, no prefix matching.
    seen.clear();
    ASSERT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), {0, 1},
                        ScanFilter{.conditions = {{.fieldNumber = 0,
                                                   .values = {QStringLiteral("B  "),
                                                              QStringLiteral("AB"),
                                                              QStringLiteral("D123456789")}}},
                                   .fieldsOfRecordBefore = {0}},
                        collect),
              StatusOk);
    EXPECT_EQ(seen, (QList<Record>{{QStringLiteral("B"), verdi, QStringLiteral("AC")}}));

    // Conditions on texts only; fields that exist only.
    EXPECT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), {1}, ScanFilter{.conditions = {{.fieldNumber = 4, .values = {"1"}}}}, collect),
              StatusBadArgument);
    EXPECT_EQ(file.scan(ScanOrder(PrimaryKey), QString(), {1}, ScanFilter{.fieldsOfRecordBefore = {6}}, collect), StatusBadArgument);
}

// An indexed condition keeps what the same condition keeps without its index,
// "none of" included (values in any order, repeated, none at all); the index
// is made the first time, and a run that cannot make it because another
// handle is writing does without it at once.
TEST_F(IsamFileTest, AnIndexedConditionKeepsWhatThePlainOneKeeps)
{
    putSample();
    const auto keptNames = [&](const ScanFilter::OneOf &condition) {
        QStringList names;
        const Status status = file.scan(ScanOrder(PrimaryKey), QString(), {1}, ScanFilter{.conditions = {condition}},
                                        [&](const Record &values) {
                                            names.append(values.first().toString());
                                            return true;
                                        });
        return status == StatusOk ? names : QStringList{QStringLiteral("status %1").arg(status)};
    };
    const QStringList valueSets[] = {{},
                                     {QStringLiteral("VERDI"), QStringLiteral("ROSSI")},
                                     {QStringLiteral("ROSSI"), QStringLiteral("ROSSI")},
                                     {QString(), QStringLiteral("BIANCHI"), QStringLiteral("ZETA")},
                                     {QStringLiteral("ROSS")}};
    const auto compareAll = [&] {
        for (const QStringList &values : valueSets) {
            for (const bool noneOf : {false, true}) {
                SCOPED_TRACE(values.join(QLatin1Char('|')).toStdString() + (noneOf ? " none of" : ""));
                EXPECT_EQ(keptNames({.fieldNumber = 1, .values = values, .noneOf = noneOf, .indexed = true}),
                          keptNames({.fieldNumber = 1, .values = values, .noneOf = noneOf, .indexed = false}));
            }
        }
    };

    // Another handle writing: the run neither waits nor fails.
    File writer;
    ASSERT_EQ(writer.open(base), StatusOk);
    Transaction writing;
    ASSERT_EQ(writing.enlist(writer), StatusOk);
    ASSERT_EQ(writing.begin(), StatusOk);
    QElapsedTimer timer;
    timer.start();
    compareAll();
    EXPECT_LT(timer.elapsed(), 2000);
    ASSERT_EQ(writing.rollback(), StatusOk);
    const auto holdsIndex = [&] {
        QFile data(base + QStringLiteral(".ISD"));
        return data.open(QIODevice::ReadOnly) && data.readAll().contains("search1");
    };
    EXPECT_FALSE(holdsIndex());

    compareAll();
    EXPECT_TRUE(holdsIndex());
}

TEST_F(IsamFileTest, AStorageOrderScanReadsEveryRecordInTheOrderFirstWritten)
{
    putSample();
    // A rewrite keeps the record's place; a record written again after its
    // removal comes last.
    ASSERT_EQ(put(QStringLiteral("AB20"), QStringLiteral("BIANCHI"), 4), StatusOk);
    ASSERT_EQ(file.remove(QStringLiteral("AB10")), StatusOk);
    ASSERT_EQ(put(QStringLiteral("AB10"), QStringLiteral("NERI")), StatusOk);
    QList<Record> seen;
    ASSERT_EQ(file.scan(ScanOrder::Storage, QStringLiteral("ignored"), {1, 4}, [&](const Record &values) {
                  seen.append(values);
                  return true;
              }),
              StatusOk);
    EXPECT_EQ(seen, (QList<Record>{{QStringLiteral("BIANCHI"), 4.0},
                                   {QStringLiteral("ROSSINI"), 0.0},
                                   {QStringLiteral("VERDI"), 0.0},
                                   {QString(), 0.0},
                                   {QStringLiteral("NERI"), 0.0}}));

    // In any order: the same records, filtered as asked; never a record before.
    const auto names = [&](const ScanFilter &filter) {
        QStringList found;
        const Status status = file.scan(ScanOrder::Any, QString(), {1}, filter, [&](const Record &values) {
            found.append(values.first().toString());
            return true;
        });
        found.sort();
        return status == StatusOk ? found : QStringList{QStringLiteral("status %1").arg(status)};
    };
    EXPECT_EQ(names({}), (QStringList{QString(), "BIANCHI", "NERI", "ROSSINI", "VERDI"}));
    EXPECT_EQ(names(ScanFilter{.conditions = {{.fieldNumber = 1, .values = {"NERI", "VERDI"}, .indexed = true}}}), (QStringList{"NERI", "VERDI"}));
    EXPECT_EQ(names(ScanFilter{.fieldsOfRecordBefore = {1}}), (QStringList{QStringLiteral("status %1").arg(StatusBadArgument)}));
}

// Closed files keep their connection for the next open, and transactions
// theirs for the next transaction: a file replaced under the same name (a
// restore, a re-creation) must be the one read and written afterwards.
TEST_F(IsamFileTest, AFileReplacedUnderTheSameNameIsTheOneUsedAfterwards)
{
    ASSERT_EQ(put(QStringLiteral("OLD"), QStringLiteral("VECCHIO")), StatusOk);
    {
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        ASSERT_EQ(put(QStringLiteral("OLD2"), QStringLiteral("VECCHIO")), StatusOk);
        ASSERT_EQ(transaction.commit(), StatusOk);
    }
    ASSERT_EQ(file.close(), StatusOk);

    // Replaced by renaming another file's disk files over it, as a restore does.
    ASSERT_NO_FATAL_FAILURE(replaceByRenaming(QStringLiteral("NEW"), QStringLiteral("NUOVO")));

    ASSERT_EQ(file.open(base), StatusOk);
    EXPECT_EQ(scan(file, PrimaryKey), QStringList{QStringLiteral("NEW")});
    {
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        ASSERT_EQ(put(QStringLiteral("NEW2"), QStringLiteral("NUOVO")), StatusOk);
        ASSERT_EQ(transaction.commit(), StatusOk);
    }
    ASSERT_EQ(file.close(), StatusOk);
    ASSERT_EQ(file.open(base), StatusOk);
    EXPECT_EQ(scan(file, PrimaryKey), (QStringList{QStringLiteral("NEW"), QStringLiteral("NEW2")}));

    // Killed and created again under the same name: empty.
    ASSERT_EQ(file.close(), StatusOk);
    ASSERT_EQ(create(base, TestKeyLength, 0, TestLayout), StatusOk);
    ASSERT_EQ(file.open(base), StatusOk);
    EXPECT_EQ(scan(file, PrimaryKey), QStringList());
}

// A handle kept open between uses (the counters, the chart) reads, writes and
// locks the disk file now under its name once it follows the disk; a handle
// holding record locks stays with the file they were taken on.
TEST_F(IsamFileTest, AHandleKeptOpenFollowsAFileRenamedOverIt)
{
    ASSERT_EQ(put(QStringLiteral("OLD"), QStringLiteral("VECCHIO")), StatusOk);
    EXPECT_EQ(file.followDisk(), StatusOk);
    ASSERT_NO_FATAL_FAILURE(replaceByRenaming(QStringLiteral("NEW"), QStringLiteral("NUOVO")));
    EXPECT_FALSE(file.isCurrent());
    // Until it follows, nothing is written through it into the file no longer
    // under its name.
    EXPECT_EQ(put(QStringLiteral("OLD2"), QStringLiteral("VECCHIO")), StatusFileReplaced);
    EXPECT_EQ(file.rewriteFields(QStringLiteral("OLD"), {4}, {1.0}), StatusFileReplaced);
    EXPECT_EQ(file.remove(QStringLiteral("OLD")), StatusFileReplaced);

    ASSERT_EQ(file.lock(QStringLiteral("OLD")), StatusOk);
    EXPECT_EQ(file.followDisk(), StatusLocked);
    EXPECT_EQ(scan(file, PrimaryKey), QStringList{QStringLiteral("OLD")});
    ASSERT_EQ(file.unlock(QStringLiteral("OLD")), StatusOk);

    EXPECT_EQ(file.followDisk(), StatusOk);
    EXPECT_TRUE(file.isCurrent());
    EXPECT_EQ(scan(file, PrimaryKey), QStringList{QStringLiteral("NEW")});
    ASSERT_EQ(put(QStringLiteral("NEW2"), QStringLiteral("NUOVO")), StatusOk);
    // Its record locks are the ones every other handle of that file sees.
    ASSERT_EQ(file.lock(QStringLiteral("NEW")), StatusOk);
    File another;
    ASSERT_EQ(another.open(base), StatusOk);
    EXPECT_EQ(another.lock(QStringLiteral("NEW")), StatusLocked);
    EXPECT_EQ(scan(another, PrimaryKey), (QStringList{QStringLiteral("NEW"), QStringLiteral("NEW2")}));
    ASSERT_EQ(file.unlock(QStringLiteral("NEW")), StatusOk);

    // Gone from disk: the handle stays as it is.
    ASSERT_EQ(file.close(), StatusOk);
    EXPECT_EQ(file.followDisk(), StatusOk);
    EXPECT_FALSE(file.isOpen());
}

// Following the disk says when the handle opened the new file, so that a copy
// of what the old one held is read again; and once a replacement is seen, no
// connection kept for a later open or transaction holds a replaced file open.
TEST_F(IsamFileTest, FollowingTheDiskSaysWhenItReopenedAndNoReplacedFileStaysOpen)
{
    const std::optional<FileIdentity> before = recordsIdentity(base);
    ASSERT_TRUE(before);
    bool reopened = true;
    EXPECT_EQ(file.followDisk(&reopened), StatusOk);
    EXPECT_FALSE(reopened);
    {
        File used;
        ASSERT_EQ(used.open(base), StatusOk);
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(used), StatusOk);
        ASSERT_EQ(used.put(QStringLiteral("OLD"), makeRecord(QStringLiteral("VECCHIO")),
                           PutMode::Insert),
                  StatusOk);
        ASSERT_EQ(transaction.commit(), StatusOk);
    }
    ASSERT_NO_FATAL_FAILURE(replaceByRenaming(QStringLiteral("NEW"), QStringLiteral("NUOVO")));
    EXPECT_NE(recordsIdentity(base), before);

    EXPECT_EQ(file.followDisk(&reopened), StatusOk);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(scan(file, PrimaryKey), QStringList{QStringLiteral("NEW")});
    EXPECT_EQ(file.followDisk(&reopened), StatusOk);
    EXPECT_FALSE(reopened);

    EXPECT_FALSE(ReplacedFilesHeldOpen(dir.path()).isEmpty()) << "the kept connections";
    closeReplacedIdleConnections();
    EXPECT_EQ(ReplacedFilesHeldOpen(dir.path()), QStringList());
    EXPECT_EQ(recordsIdentity(dir.filePath(QStringLiteral("missing"))), std::nullopt);
}

// A connection kept between transactions keeps the files earlier ones
// attached: every transaction must still find room for each file it uses,
// even one joining after its writes began, up to the largest number of members.
TEST_F(IsamFileTest, ATransactionHasRoomForItsFilesWhateverEarlierOnesUsed)
{
    constexpr int Others = 16;
    std::vector<File> others(Others);
    ASSERT_NO_FATAL_FAILURE(openNewFiles(others));
    for (int round = 0; round < 3 * Others; ++round) {
        SCOPED_TRACE(round);
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        ASSERT_EQ(transaction.begin(), StatusOk);
        ASSERT_EQ(put(QStringLiteral("R%1").arg(round), QStringLiteral("GIRO")), StatusOk);
        for (int k = 0; k < 3; ++k) {
            File &other = others[(round * 3 + k * 5) % Others];
            ASSERT_EQ(transaction.enlist(other), StatusOk);
            ASSERT_EQ(other.put(QStringLiteral("R%1").arg(round), makeRecord(QStringLiteral("GIRO")),
                                PutMode::Write),
                      StatusOk);
        }
        ASSERT_EQ(transaction.commit(), StatusOk);
    }
    // Ten files beside the first are the most one transaction takes.
    Transaction transaction;
    ASSERT_EQ(transaction.enlist(file), StatusOk);
    ASSERT_EQ(transaction.begin(), StatusOk);
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(transaction.enlist(others[i]), StatusOk);
    EXPECT_EQ(transaction.enlist(others[10]), StatusTooManyFiles);
}

// A full transaction's members, each one read and then written, whether its
// writes start after its first file or only once all eleven are enlisted
// (which then reserves them all at once). Like a registration, each one takes
// the same files first and then some of its own: earlier transactions left
// other files attached, so enlisting makes room as it goes, and never by
// taking away what a member uses, however long ago it was attached.
TEST_F(IsamFileTest, EveryMemberOfAFullTransactionIsReadAndWrittenWhenEverItsWritesStart)
{
    constexpr int Common = 3;
    constexpr int Others = 16;
    std::vector<File> others(Others);
    ASSERT_NO_FATAL_FAILURE(openNewFiles(others));
    const struct {
        const char *name;
        bool writeBeforeEnlisting;
    } starts[] = {{"writing from the first file", true},
                  {"enlisting all eleven before the first write", false}};
    for (int round = 0; round < Others; ++round) {
        for (const auto &start : starts) {
            SCOPED_TRACE(testing::Message() << start.name << ", round " << round);
            const QString key = QStringLiteral("R%1%2").arg(round).arg(start.writeBeforeEnlisting);
            std::vector<File *> members{&file};
            for (int k = 0; k < Common; ++k)
                members.push_back(&others[k]);
            // Some of the files the transaction before took, some it did not.
            const int first = (2 * round + int(start.writeBeforeEnlisting)) * 5;
            for (int k = 0; k < 10 - Common; ++k)
                members.push_back(&others[Common + (first + k) % (Others - Common)]);
            Transaction transaction;
            ASSERT_EQ(transaction.enlist(file), StatusOk);
            if (start.writeBeforeEnlisting)
                ASSERT_EQ(transaction.begin(), StatusOk);
            for (File *member : members)
                ASSERT_EQ(transaction.enlist(*member), StatusOk);
            for (File *member : members)
                EXPECT_EQ(read(*member, PrimaryKey, Equal, key), QStringLiteral("#1"));
            for (File *member : members)
                ASSERT_EQ(member->put(key, makeRecord(QStringLiteral("GIRO")), PutMode::Insert),
                          StatusOk);
            ASSERT_EQ(transaction.commit(), StatusOk);
            for (File *member : members)
                EXPECT_EQ(read(*member, PrimaryKey, Equal, key), key);
        }
    }
}

// Files attached for earlier transactions and not used by this one stay free
// for other handles (another workstation) to write while it runs.
TEST_F(IsamFileTest, ATransactionHoldsOffWritersOnlyFromItsOwnFiles)
{
    const QString name = dir.filePath(QStringLiteral("earlier"));
    ASSERT_EQ(create(name, TestKeyLength, 0, TestLayout), StatusOk);
    File earlier;
    ASSERT_EQ(earlier.open(name), StatusOk);
    {
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        ASSERT_EQ(transaction.enlist(earlier), StatusOk);
        ASSERT_EQ(put(QStringLiteral("A"), QStringLiteral("PRIMA")), StatusOk);
        ASSERT_EQ(transaction.commit(), StatusOk);
    }
    Transaction transaction;
    ASSERT_EQ(transaction.enlist(file), StatusOk);
    ASSERT_EQ(transaction.begin(), StatusOk);
    ASSERT_EQ(put(QStringLiteral("B"), QStringLiteral("SECONDA")), StatusOk);
    File elsewhere;
    ASSERT_EQ(elsewhere.open(name), StatusOk);
    EXPECT_EQ(elsewhere.put(QStringLiteral("C"), makeRecord(QStringLiteral("ALTRO")),
                            PutMode::Insert),
              StatusOk);
    ASSERT_EQ(transaction.commit(), StatusOk);
}

TEST_F(IsamFileTest, RewritingOrDeletingTheRecordJustReadKeepsTheScanGoing)
{
    putSample();
    // Primary key order.
    EXPECT_EQ(read(file, 0, Equal, QStringLiteral("AB10")), QStringLiteral("AB10"));
    ASSERT_EQ(put(QStringLiteral("AB10"), QStringLiteral("ZETA"), 0, PutMode::Update), StatusOk);
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("AB20"));
    ASSERT_EQ(file.remove(QStringLiteral("AB20")), StatusOk);
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("AC"));
    EXPECT_EQ(read(file, 0, Previous), QStringLiteral("AB10"));

    // Index order, where the rewrite moves the record elsewhere: "" D, "ROSS" AC,
    // "VERD" B, "ZETA" AB10.
    EXPECT_EQ(read(file, 1, Equal, QStringLiteral("ROSS")), QStringLiteral("AC"));
    ASSERT_EQ(put(QStringLiteral("AC"), QStringLiteral("ALFA")), StatusOk);
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("B"));
    ASSERT_EQ(file.remove(QStringLiteral("B")), StatusOk);
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("AB10"));
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("#1"));
}

TEST_F(IsamFileTest, AScanSeesWhatOtherHandlesWriteMeanwhile)
{
    auto key = [](int n) { return QStringLiteral("R%1").arg(n, 3, 10, QLatin1Char('0')); };
    for (int n = 0; n < 300; ++n)
        ASSERT_EQ(put(key(n), QStringLiteral("N"), n), StatusOk);
    File other;
    ASSERT_EQ(other.open(base), StatusOk);
    for (const GetOperation direction : {Next, Previous}) {
        SCOPED_TRACE(direction == Next ? "next" : "previous");
        const int step = direction == Next ? 1 : -1;
        int n = direction == Next ? 0 : 299;
        if (direction == Next)
            file.beforeFirst(0);
        else
            read(file, 0, Equal, key(300));
        for (int i = 0; i < 100; ++i, n += step)
            ASSERT_EQ(read(file, 0, direction), key(n));
        ASSERT_EQ(other.remove(key(n)), StatusOk);
        const Record changed = makeRecord(QStringLiteral("N"), -1);
        ASSERT_EQ(other.put(key(n + step), changed, PutMode::Update), StatusOk);
        Record record;
        QString found;
        ASSERT_EQ(file.get(0, direction, {}, record, nullptr, &found), StatusOk);
        EXPECT_EQ(found, key(n + step));
        EXPECT_EQ(record.at(3).toDouble(), -1);
    }
}

TEST_F(IsamFileTest, ChangingKeyNumberCarriesThePositionFromTheRecordRead)
{
    putSample();
    // "AC" is "ROSS", after "AB10" in name order; "B" follows it in key order.
    EXPECT_EQ(read(file, 0, Equal, QStringLiteral("AC")), QStringLiteral("AC"));
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("B"));
    EXPECT_EQ(read(file, 1, Previous), QStringLiteral("AC"));
    EXPECT_EQ(read(file, 1, Previous), QStringLiteral("AB10"));
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("AB20"));
    // A position on no record starts the other index from its beginning.
    file.beforeFirst(0);
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("D"));
    read(file, 0, Equal, QStringLiteral("AB15"));
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("D"));
}

TEST_F(IsamFileTest, KeysAreTrimmedCutAndComparedOrdinally)
{
    constexpr PutMode Insert = PutMode::Insert;
    ASSERT_EQ(put(QStringLiteral("K1    "), QStringLiteral("Ab  "), 0, Insert), StatusOk);
    EXPECT_EQ(put(QStringLiteral("K1"), QString(), 0, Insert), StatusDuplicateKey);
    ASSERT_EQ(put(QStringLiteral("K2345678"), QStringLiteral("ab"), 0, Insert), StatusOk);
    EXPECT_EQ(put(QStringLiteral("K23456"), QString(), 0, Insert), StatusDuplicateKey);
    ASSERT_EQ(put(QStringLiteral("K3"), QStringLiteral("Èx"), 0, Insert), StatusOk);
    ASSERT_EQ(put(QStringLiteral("K4"), QStringLiteral("AB"), 0, Insert), StatusOk);

    EXPECT_EQ(scan(file, 0), QStringList({"K1", "K23456", "K3", "K4"}));
    // Binary order of the code points: capitals, small letters, accented letters.
    EXPECT_EQ(scan(file, 1), QStringList({"K4", "K1", "K23456", "K3"}));
    EXPECT_EQ(read(file, 1, Equal, QStringLiteral("Ab      ")), QStringLiteral("K1"));
    EXPECT_EQ(read(file, 1, Equal, QStringLiteral("Èx")), QStringLiteral("K3"));
    EXPECT_EQ(read(file, 1, Equal, QStringLiteral("a")), QStringLiteral("K23456"));
}

TEST_F(IsamFileTest, PutModesAnswerWithTheirStatuses)
{
    struct Case {
        PutMode mode;
        const char *key;
        double amount;
        Status status;
        double stored; // the amount read back afterwards, NAN when no record
    };
    const Case cases[] = {
        {PutMode::Update, "P1", 1, StatusNotFound, NAN},
        {PutMode::Insert, "P1", 2, StatusOk, 2},
        {PutMode::Insert, "P1", 3, StatusDuplicateKey, 2},
        {PutMode::Update, "P1", 4, StatusOk, 4},
        {PutMode::Write, "P1", 5, StatusOk, 5},
        {PutMode::Write, "P2", 6, StatusOk, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mode) << ' ' << c.key << ' ' << c.amount);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(file.put(key, makeRecord(QStringLiteral("N"), c.amount), c.mode), c.status);
        Record record;
        const Status found = file.get(0, Equal, key, record);
        if (std::isnan(c.stored)) {
            EXPECT_EQ(found, StatusNotFound);
        } else {
            ASSERT_EQ(found, StatusOk);
            EXPECT_EQ(record.at(3).toDouble(), c.stored);
        }
    }
    EXPECT_EQ(file.remove(QStringLiteral("P3")), StatusNotFound);
    EXPECT_EQ(file.remove(QStringLiteral("P2")), StatusOk);
    EXPECT_EQ(scan(file, 0), QStringList({"P1"}));
}

TEST_F(IsamFileTest, RecordsMustHaveTheLayoutsShape)
{
    const Record good = makeRecord(QStringLiteral("N"));
    auto with = [&good](int field, const QVariant &value) {
        Record record = good;
        record[field] = value;
        return record;
    };
    struct Case {
        const char *what;
        Record record;
        Status status;
    };
    const Case cases[] = {
        {"good", good, StatusOk},
        {"too few fields", good.mid(0, 4), StatusBadArgument},
        {"too many fields", good + Record{1}, StatusBadArgument},
        {"number for text", with(0, 5), StatusBadArgument},
        {"text for number", with(3, QStringLiteral("5")), StatusBadArgument},
        {"no value", with(0, QVariant()), StatusBadArgument},
        {"int for double", with(3, 5), StatusOk},
        {"whole double for int16", with(1, 3.0), StatusOk},
        {"int16 out of range", with(1, 40000), StatusBadArgument},
        {"int32 out of range", with(2, qint64(1) << 40), StatusBadArgument},
        {"not a number", with(3, std::numeric_limits<double>::quiet_NaN()), StatusBadArgument},
        {"infinity", with(3, std::numeric_limits<double>::infinity()), StatusBadArgument},
        {"minus infinity", with(3, -std::numeric_limits<double>::infinity()), StatusBadArgument},
        {"lone high surrogate", with(0, QString(QChar(0xD800))), StatusBadArgument},
        {"lone low surrogate in an array",
         with(4, QVariantList{QStringLiteral("a"), QString(QChar(0xDC00)), QString()}),
         StatusBadArgument},
        {"surrogate pair", with(0, QString::fromUcs4(U"\U0001F600")), StatusOk},
        {"short array", with(4, QVariantList{QString()}), StatusBadArgument},
        {"array of numbers for texts", with(4, QVariantList{1, 2, 3}), StatusBadArgument},
        {"plain value for array", with(4, QString()), StatusBadArgument},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file.put(QStringLiteral("R"), c.record, PutMode::Write), c.status);
    }
}

TEST_F(IsamFileTest, RecordsComeBackWithTheirTypes)
{
    const QString longText = QString(5000, u'x') + QStringLiteral("Perù € 😀");
    const Record written{longText, 2.6, 123456, 1234.5678,
                         QVariantList{QStringLiteral("città"), QString(), QStringLiteral("z")}};
    ASSERT_EQ(file.put(QStringLiteral("T"), written, PutMode::Insert), StatusOk);
    Record record;
    ASSERT_EQ(file.get(0, Equal, QStringLiteral("T"), record), StatusOk);
    ASSERT_EQ(written.size(), 5);
    ASSERT_EQ(record.size(), 5);
    EXPECT_EQ(record.at(0), QVariant(longText));
    EXPECT_EQ(record.at(1).typeId(), QMetaType::Short);
    EXPECT_EQ(record.at(1).value<qint16>(), 3); // rounded, like an assignment to an integer
    EXPECT_EQ(record.at(2).typeId(), QMetaType::Int);
    EXPECT_EQ(record.at(2).toInt(), 123456);
    EXPECT_EQ(record.at(3), QVariant(1234.5678));
    EXPECT_EQ(record.at(4), written.at(4));

    const auto wide = Layout::parse(QStringLiteral("A2#,A3%,A2&"));
    const QString other = dir.filePath(QStringLiteral("arrays"));
    ASSERT_EQ(create(other, 1, 0, wide->text()), StatusOk);
    File arrays;
    ASSERT_EQ(arrays.open(other), StatusOk);
    const Record numbers{QVariantList{-1.25, 1e300}, QVariantList{-32768, 0, 32767},
                         QVariantList{-2147483647 - 1, 2147483647}};
    ASSERT_EQ(arrays.put(QStringLiteral("1"), numbers, PutMode::Write), StatusOk);
    ASSERT_EQ(arrays.get(0, Equal, QStringLiteral("1"), record), StatusOk);
    EXPECT_EQ(record.at(0).toList(), numbers.at(0).toList());
    EXPECT_EQ(record.at(1).toList(),
              (QVariantList{QVariant::fromValue(qint16(-32768)), QVariant::fromValue(qint16(0)),
                            QVariant::fromValue(qint16(32767))}));
    EXPECT_EQ(record.at(2).toList().at(0).toInt(), -2147483647 - 1);
}

TEST_F(IsamFileTest, BadKeyNumbersAndClosedFilesAreRefused)
{
    Record record;
    EXPECT_EQ(file.get(2, Next, {}, record), StatusBadArgument); // field 2 has no index
    EXPECT_EQ(file.get(6, Next, {}, record), StatusBadArgument);
    EXPECT_EQ(file.get(-1, Next, {}, record), StatusBadArgument);
    EXPECT_EQ(file.beforeFirst(3), StatusBadArgument);
    EXPECT_EQ(file.get(0, GetOperation(3), {}, record), StatusBadArgument);

    File never;
    ASSERT_EQ(file.close(), StatusOk);
    for (File *closed : {&never, &file}) {
        EXPECT_FALSE(closed->isOpen());
        EXPECT_EQ(closed->layout(), nullptr);
        EXPECT_EQ(closed->get(0, Next, {}, record), StatusNotOpen);
        EXPECT_EQ(closed->beforeFirst(0), StatusNotOpen);
        EXPECT_EQ(closed->put(QStringLiteral("A"), makeRecord({}), PutMode::Write), StatusNotOpen);
        EXPECT_EQ(closed->remove(QStringLiteral("A")), StatusNotOpen);
        EXPECT_EQ(closed->flush(), StatusNotOpen);
        EXPECT_EQ(closed->lock(QStringLiteral("A")), StatusNotOpen);
        EXPECT_EQ(closed->unlock(QStringLiteral("A")), StatusNotOpen);
        EXPECT_EQ(closed->close(), StatusNotOpen);
    }
}

TEST_F(IsamFileTest, WritesAreSeenByOtherHandlesAndSurviveReopening)
{
    File other;
    ASSERT_EQ(other.open(base), StatusOk);
    ASSERT_EQ(file.put(QStringLiteral("A"), makeRecord(QStringLiteral("N")), PutMode::Write), 0);
    EXPECT_EQ(read(other, 0, Equal, QStringLiteral("A")), QStringLiteral("A"));
    ASSERT_EQ(other.remove(QStringLiteral("A")), StatusOk);
    ASSERT_EQ(other.put(QStringLiteral("B"), makeRecord(QStringLiteral("N")), PutMode::Write), 0);
    EXPECT_EQ(file.flush(), StatusOk);
    EXPECT_EQ(scan(file, 0), QStringList({"B"}));

    ASSERT_EQ(file.close(), StatusOk);
    ASSERT_EQ(other.close(), StatusOk);
    ASSERT_EQ(file.open(base), StatusOk);
    EXPECT_EQ(file.layout()->text(), TestLayout);
    EXPECT_EQ(file.baseName(), base);
    EXPECT_EQ(scan(file, 0), QStringList({"B"}));

    File moved = std::move(file);
    EXPECT_TRUE(moved.isOpen());
    EXPECT_EQ(scan(moved, 0), QStringList({"B"}));
}

TEST_F(IsamFileTest, LocksBelongToOneHandle)
{
    putSample();
    File other;
    ASSERT_EQ(other.open(base), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB10  ")), StatusOk); // one's own lock again
    EXPECT_EQ(other.lock(QStringLiteral("AB10")), StatusLocked);
    EXPECT_EQ(other.lock(QStringLiteral("AB20")), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB20")), StatusLocked);
    EXPECT_EQ(file.lock(QStringLiteral("NONE")), StatusNotFound);

    EXPECT_EQ(file.unlock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(other.lock(QStringLiteral("AB10")), StatusOk);
    // Another handle of the same process closing leaves our locks alone...
    File third;
    ASSERT_EQ(third.open(base), StatusOk);
    ASSERT_EQ(third.close(), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB10")), StatusLocked);
    // ...and closing the holder frees all of its locks.
    ASSERT_EQ(other.close(), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(file.lock(QStringLiteral("AB20")), StatusOk);
}

// Many handles hold a shared lock at once; a lock for oneself waits for the
// last of them to let go, and holds the shared ones off meanwhile.
TEST_F(IsamFileTest, SharedLocksKeepOnlyTheExclusiveOneOut)
{
    putSample();
    File reader;
    File writer;
    ASSERT_EQ(reader.open(base), StatusOk);
    ASSERT_EQ(writer.open(base), StatusOk);
    EXPECT_EQ(file.lockShared(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(reader.lockShared(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(writer.lock(QStringLiteral("AB10")), StatusLocked);
    EXPECT_EQ(writer.lockShared(QStringLiteral("NONE")), StatusNotFound);

    EXPECT_EQ(file.unlock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(writer.lock(QStringLiteral("AB10")), StatusLocked);
    EXPECT_EQ(reader.unlock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(writer.lock(QStringLiteral("AB10")), StatusOk);
    EXPECT_EQ(reader.lockShared(QStringLiteral("AB10")), StatusLocked);
}

class IsamDiskFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(IsamDiskFileTest, CreateMakesThreeDiskFilesAndKillRemovesThem)
{
    const QString base = path(QStringLiteral("2007ABpc"));
    EXPECT_FALSE(exists(base));
    EXPECT_EQ(diskFileName(base, QStringLiteral(".ISD")), base + QStringLiteral(".ISD"));
    ASSERT_EQ(create(base, 5, 0, QStringLiteral("x30$,$")), StatusOk);
    EXPECT_TRUE(exists(base));
    for (const char *extension : {".ISM", ".ISD", ".ISF"})
        EXPECT_TRUE(QFile::exists(base + QLatin1String(extension))) << extension;

    File file;
    ASSERT_EQ(file.open(base), StatusOk);
    ASSERT_EQ(file.put(QStringLiteral("1"), {QStringLiteral("a"), QString()}, PutMode::Write), 0);
    ASSERT_EQ(file.close(), StatusOk);

    EXPECT_EQ(kill(base), StatusOk);
    EXPECT_FALSE(exists(base));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_EQ(kill(base), StatusOk); // nothing left to delete
    EXPECT_EQ(file.open(base), StatusDosError);
}

TEST_F(IsamDiskFileTest, DiskFilesAreFoundWhateverTheirLetterCase)
{
    const QString base = path(QStringLiteral("2007ABpc"));
    ASSERT_EQ(create(base, 5, 0, QStringLiteral("x30$,$")), StatusOk);
    File file;
    ASSERT_EQ(file.open(base), StatusOk);
    ASSERT_EQ(file.put(QStringLiteral("1"), {QStringLiteral("a"), QString()}, PutMode::Write), 0);
    ASSERT_EQ(file.close(), StatusOk);
    ASSERT_TRUE(QFile::rename(base + ".ISM", path("2007ABPC.ism")));
    ASSERT_TRUE(QFile::rename(base + ".ISD", path("2007abpc.Isd")));
    ASSERT_TRUE(QFile::rename(base + ".ISF", path("2007ABPC.ISF")));

    EXPECT_TRUE(exists(base));
    EXPECT_TRUE(exists(path("2007abPC")));
    EXPECT_EQ(diskFileName(base, QStringLiteral(".ISD")), path("2007abpc.Isd"));
    EXPECT_EQ(diskFileName(base, QStringLiteral(".ism")), path("2007ABPC.ism"));
    ASSERT_EQ(file.open(path("2007Abpc")), StatusOk);
    EXPECT_EQ(read(file, 0, Equal, QStringLiteral("1")), QStringLiteral("1"));
    ASSERT_EQ(file.close(), StatusOk);

    // A new file replaces the old one, whatever case its disk files had.
    ASSERT_EQ(create(base, 8, 0, QStringLiteral("$")), StatusOk);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"2007ABpc.ISD", "2007ABpc.ISF", "2007ABpc.ISM"}));
    ASSERT_EQ(file.open(base), StatusOk);
    EXPECT_EQ(file.layout()->text(), QStringLiteral("$"));
    EXPECT_EQ(read(file, 0, Next), QStringLiteral("#1"));
    ASSERT_EQ(file.close(), StatusOk);

    ASSERT_TRUE(QFile::rename(base + ".ISD", path("2007ABPC.isd")));
    EXPECT_EQ(kill(path("2007abpc")), StatusOk);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(IsamDiskFileTest, CreateAndOpenReportBadInputs)
{
    const QString base = path(QStringLiteral("x"));
    EXPECT_EQ(create(base, 5, 0, QStringLiteral("x5#")), StatusBadArgument);
    EXPECT_EQ(create(base, 0, 0, QStringLiteral("$")), StatusBadArgument);
    EXPECT_EQ(create(path(QStringLiteral("missing/x")), 5, 0, QStringLiteral("$")), StatusDosError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());

    File file;
    EXPECT_EQ(file.open(base), StatusDosError);
    // A damaged description or data file is a disk error, not a missing file.
    ASSERT_EQ(create(base, 5, 0, QStringLiteral("$")), StatusOk);
    QFile data(base + QStringLiteral(".ISD"));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(QByteArray(8192, 'z'));
    data.close();
    EXPECT_EQ(file.open(base), StatusDiskError);
    EXPECT_FALSE(file.isOpen());
    QFile description(base + QStringLiteral(".ISM"));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write("nonsense");
    description.close();
    EXPECT_EQ(file.open(base), StatusDiskError);
}

} // namespace

// Text comes back exactly as it went in: a leading byte-order mark is a
// character like any other, and a key that starts with one is another key.
TEST_F(IsamFileTest, TextIsStoredAndReadExactly)
{
    const QString marked = QStringLiteral("\uFEFFAB");
    ASSERT_EQ(put(QStringLiteral("AB"), QStringLiteral("plain")), StatusOk);
    ASSERT_EQ(put(marked, QStringLiteral("\uFEFFmarked")), StatusOk);
    Record record;
    QString found;
    ASSERT_EQ(file.get(PrimaryKey, Equal, marked, record, nullptr, &found), StatusOk);
    EXPECT_EQ(found, marked);
    EXPECT_EQ(record.at(0).toString(), QStringLiteral("\uFEFFmarked"));
    // A rewrite through the key read leaves the other record alone.
    ASSERT_EQ(file.put(found, makeRecord(QStringLiteral("changed")), PutMode::Update), StatusOk);
    ASSERT_EQ(file.get(PrimaryKey, Equal, QStringLiteral("AB"), record, nullptr, &found),
              StatusOk);
    EXPECT_EQ(found, QStringLiteral("AB"));
    EXPECT_EQ(record.at(0).toString(), QStringLiteral("plain"));
    // Keys refuse what is not valid text as records do.
    EXPECT_EQ(file.put(QString(QChar(0xDBFF)), makeRecord(QStringLiteral("x")), PutMode::Write),
              StatusBadArgument);
}

// No size limit of a home-made layer under the database: a 1 MB text field.
TEST_F(IsamFileTest, LargeTextFieldsAreStoredWhole)
{
    QString text;
    for (int i = 0; text.size() < (1 << 20); ++i)
        text += QStringLiteral("Descrizione movimento %1 àèìòù; ").arg(i);
    ASSERT_EQ(put(QStringLiteral("BIG"), text), StatusOk);
    File other;
    ASSERT_EQ(other.open(base), StatusOk);
    Record record;
    ASSERT_EQ(other.get(PrimaryKey, Equal, QStringLiteral("BIG"), record), StatusOk);
    EXPECT_EQ(record.at(0).toString(), text);
}

namespace {

// Field 1 is a name index that ignores letter case, field 2 a code index that
// does not.
const QString NamesLayout = QStringLiteral("x12$,x6$");

class IsamCaselessTest : public IsamDiskFileTest {
protected:
    void putNames(File &names)
    {
        for (const auto &[key, name, code] :
             {std::tuple{"A", "Crediti", "Ab1"}, {"B", "CITTÀ DI TRENTO", "ab1"},
              {"C", "cassa", "AB2"}, {"D", "Cassa", "ab2"}, {"E", "Banca & C.", "B"}})
            ASSERT_EQ(names.put(QString::fromLatin1(key),
                                {QString::fromUtf8(name), QString::fromLatin1(code)},
                                PutMode::Insert),
                      StatusOk);
    }
};

TEST_F(IsamCaselessTest, NameIndexesIgnoreLetterCaseAndCodesCompareExactly)
{
    const QString base = path(QStringLiteral("2007ABpc"));
    ASSERT_EQ(create(base, 5, 0, NamesLayout, {1}), StatusOk);
    File names;
    ASSERT_EQ(names.open(base), StatusOk);
    EXPECT_EQ(names.layout()->caselessKeys(), QList<int>{1});
    putNames(names);

    struct Case {
        int keyNumber;
        const char *key;
        const char *found;
    };
    const Case cases[] = {
        {1, "cre", "A"},             // a prefix, in another case
        {1, "CREDITI   ", "A"},      // trailing blanks aside
        {1, "città", "B"},           // accented letters too
        {1, "Città di", "B"},
        {1, "CASSA", "C"},           // equal names in the order written
        {1, "banca", "E"},
        {1, "cz", "#1"},
        {2, "Ab1", "A"},             // codes compare exactly
        {2, "ab1", "B"},
        {2, "AB1", "#1"},
        {PrimaryKey, "a", "#1"},
        {PrimaryKey, "A", "A"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(read(names, c.keyNumber, Equal, QString::fromUtf8(c.key)),
                  QString::fromLatin1(c.found))
            << c.keyNumber << " " << c.key;

    // A scan from a key runs in the same order as the look-ups compare.
    EXPECT_EQ(scan(names, 1), QStringList({"E", "C", "D", "B", "A"}));
    EXPECT_EQ(scan(names, 1, Previous), QStringList({"A", "B", "D", "C", "E"}));
    QStringList from;
    EXPECT_EQ(names.scan(ScanOrder(1), QStringLiteral("CIT"), {1}, [&](const Record &values) {
        from.append(values.at(0).toString());
        return true;
    }), StatusOk);
    EXPECT_EQ(from, QStringList({"CITTÀ DI TRENTO", "Crediti"}));
    // Stepping on from a record read through another index finds its place.
    EXPECT_EQ(read(names, 2, Equal, QStringLiteral("ab2")), QStringLiteral("D"));
    EXPECT_EQ(read(names, 1, Next), QStringLiteral("B"));

    EXPECT_EQ(names.keyText(1, QStringLiteral("CITTÀ  ")), QStringLiteral("città"));
    EXPECT_EQ(names.keyText(2, QStringLiteral("Ab1 ")), QStringLiteral("Ab1"));
    // Records come back as they were written.
    Record record;
    ASSERT_EQ(names.get(1, Equal, QStringLiteral("città"), record), StatusOk);
    EXPECT_EQ(record.at(0).toString(), QStringLiteral("CITTÀ DI TRENTO"));

    // The declaration belongs to the file.
    ASSERT_EQ(names.close(), StatusOk);
    ASSERT_EQ(names.open(base), StatusOk);
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("CRE")), QStringLiteral("A"));

    EXPECT_EQ(create(path(QStringLiteral("bad")), 5, 0, NamesLayout, {3}), StatusBadArgument);
    EXPECT_EQ(create(path(QStringLiteral("bad")), 5, 0, QStringLiteral("$,x6$"), {1}),
              StatusBadArgument);
}

TEST_F(IsamCaselessTest, AFileWrittenWithExactKeysIsRedeclaredWithItsRecords)
{
    // As every file was written before names ignored letter case.
    const QString base = path(QStringLiteral("2007ABpc"));
    ASSERT_EQ(create(base, 5, 0, NamesLayout), StatusOk);
    QFile description(base + QStringLiteral(".ISM"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    EXPECT_FALSE(description.readAll().contains("caseless"));
    description.close();
    File names;
    ASSERT_EQ(names.open(base), StatusOk);
    putNames(names);
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("cre")), QStringLiteral("#1"));
    ASSERT_EQ(names.close(), StatusOk);

    ASSERT_EQ(declareCaselessKeys(base, {1}), StatusOk);
    ASSERT_EQ(names.open(base), StatusOk);
    EXPECT_EQ(names.layout()->caselessKeys(), QList<int>{1});
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("cre")), QStringLiteral("A"));
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("CITTÀ")), QStringLiteral("B"));
    EXPECT_EQ(scan(names, 1), QStringList({"E", "C", "D", "B", "A"}));
    EXPECT_EQ(read(names, 2, Equal, QStringLiteral("AB1")), QStringLiteral("#1"));
    Record record;
    ASSERT_EQ(names.get(PrimaryKey, Equal, QStringLiteral("D"), record), StatusOk);
    EXPECT_EQ(record, (Record{QStringLiteral("Cassa"), QStringLiteral("ab2")}));
    // Records written from now on take the same keys.
    ASSERT_EQ(names.put(QStringLiteral("F"), {QStringLiteral("DEBITI"), QString()},
                        PutMode::Insert),
              StatusOk);
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("debiti")), QStringLiteral("F"));
    ASSERT_EQ(names.close(), StatusOk);

    // Declared again as it is: nothing changes; and back to exact keys.
    EXPECT_EQ(declareCaselessKeys(base, {1}), StatusOk);
    ASSERT_EQ(declareCaselessKeys(base, {}), StatusOk);
    ASSERT_EQ(names.open(base), StatusOk);
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("cre")), QStringLiteral("#1"));
    EXPECT_EQ(read(names, 1, Equal, QStringLiteral("Cre")), QStringLiteral("A"));
    ASSERT_EQ(names.close(), StatusOk);

    EXPECT_EQ(declareCaselessKeys(base, {2, 3}), StatusBadArgument);
    EXPECT_EQ(declareCaselessKeys(path(QStringLiteral("missing")), {1}), StatusDosError);
}

} // namespace

// Some fields of one record read and rewritten alone, as running totals are:
// the other fields, the index and the scan position stay as they are; a field
// an index holds, or an array, is never rewritten so; a transaction rolls
// them back with the rest, and a fault armed for a rewrite fails them.
TEST_F(IsamFileTest, SomeFieldsOfARecordAreReadAndRewrittenAlone)
{
    putSample();
    ASSERT_EQ(read(file, 1, Equal, QStringLiteral("ROSS")), QStringLiteral("AB10"));

    Record values;
    ASSERT_EQ(file.getFields(QStringLiteral("AB20"), {4, 2}, values), StatusOk);
    EXPECT_EQ(values, (Record{0.0, QVariant::fromValue(qint16(7))}));
    ASSERT_EQ(file.rewriteFields(QStringLiteral("AB20"), {4, 3},
                                 {12.75, QVariant::fromValue(qint32(5))}),
              StatusOk);
    // The scan by name goes on from where it stood.
    EXPECT_EQ(read(file, 1, Next), QStringLiteral("AC"));
    Record whole;
    ASSERT_EQ(file.get(PrimaryKey, Equal, QStringLiteral("AB20"), whole), StatusOk);
    Record expected = makeRecord(QStringLiteral("BIANCHI"), 12.75);
    expected[2] = QVariant::fromValue(qint32(5));
    EXPECT_EQ(whole, expected);

    const Record before = values;
    EXPECT_EQ(file.getFields(QStringLiteral("ZZ"), {4}, values), StatusNotFound);
    EXPECT_EQ(values, before);
    EXPECT_EQ(file.rewriteFields(QStringLiteral("ZZ"), {4}, {1.0}), StatusNotFound);
    for (const QList<int> &fields : {QList<int>{1}, QList<int>{5}, QList<int>{0}, QList<int>{6}})
        EXPECT_EQ(file.rewriteFields(QStringLiteral("AB20"), fields, {QStringLiteral("x")}),
                  StatusBadArgument);

    {
        Transaction transaction;
        ASSERT_EQ(transaction.enlist(file), StatusOk);
        ASSERT_EQ(file.rewriteFields(QStringLiteral("AB20"), {4}, {99.0}), StatusOk);
        ASSERT_EQ(file.getFields(QStringLiteral("AB20"), {4}, values), StatusOk);
        EXPECT_EQ(values, Record{99.0});
        transaction.rollback();
    }
    ASSERT_EQ(file.getFields(QStringLiteral("AB20"), {4}, values), StatusOk);
    EXPECT_EQ(values, Record{12.75});

    FaultInjection::failNext(QStringLiteral("mc"), FaultInjection::Operation::Rewrite,
                             StatusDiskFull);
    EXPECT_EQ(file.rewriteFields(QStringLiteral("AB20"), {4}, {1.0}), StatusDiskFull);
    ASSERT_EQ(file.getFields(QStringLiteral("AB20"), {4}, values), StatusOk);
    EXPECT_EQ(values, Record{12.75});
}
