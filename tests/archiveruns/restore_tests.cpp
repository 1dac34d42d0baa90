/*
 * Tests that restoring a backup archive either puts the program folder back exactly as the backup
 * holds it or refuses and leaves it untouched. The RestoreTest fixture records the folder as a
 * Picture, damages it with spoil(), and runs RunRestore on zips that BuildZip writes byte by byte,
 * so each test can give an archive one precise fault. Isam::SetSwapStepHook is global: tests use
 * it to fail or kill the restore at a chosen move, and every fixture's TearDown clears it. Other
 * tests start OtherWorkstation child processes to hold registrations or restores, and check
 * FinishInterruptedRestore, symbolic links, SQLite super-journals and a rerun as an ordinary user.
 */
#include "archives/archivefixture.h"
#include "archiveruns/otherworkstation.h"

#include "archives/BACK2.h"
#include "archives/backup.h"
#include "archives/restore.h"
#include "core/datafiles.h"
#include "core/records/journalrecords.h"
#include "platform/archive/ziparchive.h"
#include "platform/isam/folderlock.h"
#include "platform/isam/folderswap.h"
#include "support/journallines.h"
#include "support/workstation.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>
#include <QPushButton>
#include <QScopeGuard>

#include <array>
#include <chrono>
#include <atomic>
#include <cstring>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Archives;

namespace {

// ------------------------------------------------------------ crafted zips

struct CraftedEntry {
    // The whole stored path, not only the file name; the tests put the folder's `prefix` in front
    // of it so the entry lands in the program folder.
    QByteArray name;
    QByteArray data;
    // Written into the high 16 bits of the central directory's external attributes. The value is
    // in octal Unix mode bits: 0100644 is a regular file and 0120777 a symbolic link, as the
    // "symbolic link" row uses.
    quint32 unixMode = 0100644;
    // Only the uncompressed size says this; the compressed size stays the real data length, so a
    // reader can still step over the data. The "entry larger than declared" row relies on that
    // difference.
    qint64 declaredSize = -1;   // the size the headers state; -1: the data's own
    // When set, the lowest bit of the real checksum is flipped in both headers, so the data no
    // longer matches the stated CRC.
    bool wrongCrc = false;
};

// The reflected CRC-32 that zip uses, worked one byte at a time through a 256-entry table. For
// empty data the loop never runs and the result is 0xFFFFFFFF ^ 0xFFFFFFFF = 0.
quint32 crc32(const QByteArray &data)
{
    // Built once, on the first call, by the initialiser of a function-local static; later calls
    // reuse the same table.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Appends the low `bytes` bytes of `value`, least significant first, and drops any higher bits.
// For example, put(out, 0x1234, 2) appends 0x34 then 0x12.
void put(QByteArray &out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

// A zip of stored entries written byte by byte, so that a test can give it
// every fault a hand-made archive may have.
QByteArray BuildZip(const QList<CraftedEntry> &entries, bool zip64 = false,
                    const QByteArray &comment = QByteArray())
{
    // `out` grows with each local header and its data. `directory` collects the matching central
    // directory records, which go after all the data once the loop ends.
    QByteArray out;
    QByteArray directory;
    for (const CraftedEntry &entry : entries) {
        // The local header's own offset, which the central record must give so a reader can find
        // the entry.
        const quint64 offset = quint64(out.size());
        // The size the headers claim as uncompressed. It is the data's real length unless the
        // entry declares another.
        const quint64 size = entry.declaredSize < 0 ? quint64(entry.data.size())
                                                    : quint64(entry.declaredSize);
        // Each entry is stored, not compressed, so this CRC over the raw data is the one a reader
        // checks after extracting it.
        const quint32 crc = crc32(entry.data) ^ (entry.wrongCrc ? 1u : 0u);
        QByteArray localExtra;
        QByteArray centralExtra;
        // Zip64 extra field, id 1. The local header carries the uncompressed then the compressed
        // size (16 bytes). The central one also carries the header offset (24 bytes), because the
        // 32-bit fields are set to 0xFFFFFFFF below.
        if (zip64) {
            put(localExtra, 1, 2);
            put(localExtra, 16, 2);
            put(localExtra, size, 8);
            put(localExtra, quint64(entry.data.size()), 8);
            put(centralExtra, 1, 2);
            put(centralExtra, 24, 2);
            put(centralExtra, size, 8);
            put(centralExtra, quint64(entry.data.size()), 8);
            put(centralExtra, offset, 8);
        }
        // Fields that the local header and the central record share, in the same order in both. In
        // zip64 mode both sizes become 0xFFFFFFFF, which sends the reader to the extra field.
        const auto common = [&](QByteArray &header) {
            put(header, zip64 ? 45 : 20, 2);    // version needed
            put(header, 0x0800, 2);             // names in UTF-8
            put(header, 0, 2);                  // stored
            put(header, 0, 2);                  // time
            put(header, 0x21, 2);               // 1 January 1980
            put(header, crc, 4);
            put(header, zip64 ? 0xFFFFFFFFu : quint64(entry.data.size()), 4);
            put(header, zip64 ? 0xFFFFFFFFu : size, 4);
            put(header, quint64(entry.name.size()), 2);
        };
        // Local file header: signature, shared fields, extra length, then the name, the extra
        // field and the raw data right after it.
        put(out, 0x04034b50, 4);
        common(out);
        put(out, quint64(localExtra.size()), 2);
        out += entry.name + localExtra + entry.data;

        // Central directory record for the same entry.
        put(directory, 0x02014b50, 4);
        put(directory, (3 << 8) | 45, 2);       // made on Unix
        common(directory);
        put(directory, quint64(centralExtra.size()), 2);
        put(directory, 0, 2);                   // comment
        put(directory, 0, 2);                   // disk
        put(directory, 0, 2);                   // internal attributes
        put(directory, quint64(entry.unixMode) << 16, 4);
        // In zip64 mode the real offset lives only in the central extra field written above.
        put(directory, zip64 ? 0xFFFFFFFFu : offset, 4);
        directory += entry.name + centralExtra;
    }
    // Taken before the directory is appended, so it is where the central directory begins.
    const quint64 directoryOffset = quint64(out.size());
    out += directory;
    const quint64 count = quint64(entries.size());
    // Zip64 end of central directory record and then its locator. The locator points back at the
    // record's start (`zip64End`) and states a single disk.
    if (zip64) {
        const quint64 zip64End = quint64(out.size());
        put(out, 0x06064b50, 4);
        // Size of the rest of this record after the size field itself: 44 bytes for the fixed part
        // with no extensible data.
        put(out, 44, 8);
        put(out, 45, 2);
        put(out, 45, 2);
        put(out, 0, 4);
        put(out, 0, 4);
        put(out, count, 8);
        put(out, count, 8);
        put(out, quint64(directory.size()), 8);
        put(out, directoryOffset, 8);
        put(out, 0x07064b50, 4);
        put(out, 0, 4);
        put(out, zip64End, 8);
        put(out, 1, 4);
    }
    // Classic end of central directory record, always written. In zip64 mode its count, size and
    // offset fields hold the all-ones markers that defer to the zip64 record.
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, zip64 ? 0xFFFF : count, 2);
    put(out, zip64 ? 0xFFFF : count, 2);
    put(out, zip64 ? 0xFFFFFFFFu : quint64(directory.size()), 4);
    put(out, zip64 ? 0xFFFFFFFFu : directoryOffset, 4);
    // The comment is appended after the end record, so that record is no longer the file's last 22
    // bytes and a reader must search back for it; the "archive with a comment" row expects this to
    // restore.
    put(out, quint64(comment.size()), 2);
    return out + comment;
}

// The free space a test gives the destination.
class FreeSpaceDrive final : public Archive::VolumeDrive {
public:
    // Every path reports the same `bytes` as its capacity and is always removable, whatever path
    // is asked about.
    explicit FreeSpaceDrive(qint64 bytes) : m_bytes(bytes) {}
    bool isRemovable(const QString &) const override { return true; }
    qint64 capacity(const QString &) const override { return m_bytes; }

private:
    qint64 m_bytes;
};

using Picture = QMap<QString, QByteArray>;

// Every file under `root`, hidden ones and those in sub-folders included, byte
// for byte, by path relative to root; all but the folder's lock file, which
// holds nothing.
Picture Contents(const QString &root)
{
    // Keyed by path relative to root, so two pictures of the same folder compare equal whatever
    // its absolute location.
    Picture files;
    // The trailing slash makes `path.mid(base.size())` drop the separator as well, leaving "sub/x"
    // rather than "/sub/x".
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    QDirIterator it(base, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Skipped by file name at any depth, so a lock file in a sub-folder is left out too.
        if (it.fileName() == Isam::FolderLock::fileName())
            continue;
        QFile file(path);
        // A file that cannot be opened still appears in the picture, with a marker value in place
        // of its bytes.
        files.insert(path.mid(base.size()), file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                          : "unreadable");
    }
    return files;
}

// The bytes of a database once `sql` has run on it with its schema writable:
// the faults a data file edited by hand may carry.
QByteArray Altered(const QByteArray &database, const char *sql)
{
    // Works on a copy in a temporary folder, so the bytes passed in are never changed.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("altered.ISD")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(database);
    file.close();
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(file.fileName()).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    // writable_schema lets the crafted SQL edit sqlite_master directly, as the UPDATE
    // sqlite_master rows of the crafted table do.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr), SQLITE_OK);
    // Any SQLite error text is streamed after the failed expectation to explain it.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // Read back only after sqlite3_close, so the file holds the finished edit.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The answers of `sql` on the database at `path`, one line a row.
QStringList Answers(const QString &path, const char *sql)
{
    // Returns an empty list when the database cannot be opened read-only or the statement does not
    // prepare.
    QStringList rows;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList values;
            // Each column is read as text and the values are joined with '|'. A NULL column gives
            // a null pointer here, which becomes an empty value.
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                values.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
            rows.append(values.join(QLatin1Char('|')));
        }
    }
    // Both calls are also made when opening or preparing failed; SQLite accepts a null statement
    // in finalize.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// ------------------------------------------------------------ fixture

class RestoreTest : public ArchiveTest {
public:
    // The rows of the crafted-archive table build their archives from these.
    using ArchiveTest::session;

protected:
    // The default program folder; RestoreKillTest uses the second constructor to ask for one on a
    // real disc.
    RestoreTest() = default;
    explicit RestoreTest(TestProgramFolder::Place place) : ArchiveTest(place) {}

    // Builds `backupEntries` from the files that a backup of company AB for the working year would
    // take. These are the entries that every well-formed test archive starts from.
    void SetUp() override
    {
        ArchiveTest::SetUp();
        // The session's kept files are closed before the folder is pictured and restored; tests
        // that open them again close them before comparing pictures.
        closeKeptFiles();
        // The folder path in stored-entry form. Crafted entry names put it in front so they name
        // files inside the program folder.
        prefix = StoredEntryName(folder.path()).toUtf8();
        BackupChoice choice;
        choice.companyCode = QStringLiteral("AB");
        choice.year = session().workingYear;
        for (const QString &file : MatchBackupFiles(folder.path(), BackupPatterns(choice))) {
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            backupEntries.append({StoredEntryName(file).toUtf8(), in.readAll()});
        }
        // A guard that the installation produced a real set of files, so a row that drops or edits
        // one still leaves a meaningful archive.
        ASSERT_GT(backupEntries.size(), 10);
        // The state that every successful restore must give back, byte for byte.
        original = picture();
    }

    void TearDown() override
    {
        // The hook is process-wide, so clearing it here keeps one test's hook out of the next
        // test, even when that test stopped at an assertion.
        Isam::SetSwapStepHook({});
        ArchiveTest::TearDown();
    }

    void closeKeptFiles()
    {
        // Every Isam::File the session holds open, closed in place.
        for (Isam::File *file : {&session().companyFile, &session().vatCodeFile,
                                 &session().yearControlFile, &session().accountFile,
                                 &session().counterFile})
            file->close();
    }

    // Every file of the program folder.
    Picture picture() const { return Contents(folder.path()); }

    // Deletes record "00011" from the "pc" file and kills the "mc" file. The last assertion makes
    // sure these changes really differ from the backup, so a restore that does nothing cannot
    // pass.
    void spoil()
    {
        Isam::File chart;
        ASSERT_EQ(chart.open(yearFile("pc")), Isam::StatusOk);
        ASSERT_EQ(chart.remove(QStringLiteral("00011")), Isam::StatusOk);
        chart.close();
        ASSERT_EQ(Isam::kill(yearFile("mc")), Isam::StatusOk);
        ASSERT_NE(picture(), original);
    }

    QString writeArchive(const QByteArray &bytes)
    {
        // Always the same path, truncated on each call, so every write replaces the previous
        // archive.
        const QString path = archives.filePath(QStringLiteral("Backup archivi AB.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Runs with a drive that reports 256 << 20 = 268435456 bytes free. `refused`, when given,
    // receives the file, holder or company-year that the result names.
    RestoreResult restore(const QString &archive, QString *refused = nullptr)
    {
        RestoreChoice choice;
        choice.archivePath = archive;
        return RunRestore(session(), choice, events, FreeSpaceDrive(qint64(256) << 20), refused);
    }

public:
    // Matches on "/" plus the name, so "2026ABmc.ISD" cannot match an entry whose name merely ends
    // in "mc.ISD". When nothing matches, it records a failure and returns the first entry so the
    // caller still gets a reference.
    CraftedEntry &entryNamed(QList<CraftedEntry> &entries, const QString &fileName)
    {
        for (CraftedEntry &entry : entries) {
            if (entry.name.endsWith('/' + fileName.toUtf8()))
                return entry;
        }
        ADD_FAILURE() << "no entry " << fileName.toStdString();
        return entries.first();
    }

    // Holds the archives, outside the program folder, so an archive never appears in the folder's
    // picture.
    QTemporaryDir archives;
    QByteArray prefix;
    QList<CraftedEntry> backupEntries;
    Picture original;
    // Passed to every restore of the fixture; a test sets `events.message` to see or answer the
    // requests for disks.
    Archive::Events events;
};

// One row of the crafted-archive table. `build` makes the archive bytes from the fixture's
// entries, and `label` names the row in failure traces.
struct CraftedCase {
    const char *label;
    std::function<QByteArray(RestoreTest &)> build;
    RestoreResult expected;
    const char *refusedFile = "";   // how the name of the file refused ends
};

TEST_F(RestoreTest, CraftedArchivesAreRefusedWithTheirMessageAndChangeNothing)
{
    QList<std::tuple<int, int, int>> requests;
    events.message = [&](int code, int subCode, int disk) {
        requests.append({code, subCode, disk});
        return false;
    };
    // The backup's own entries plus one extra entry under the folder prefix, which carries the
    // fault.
    const auto plus = [](CraftedEntry extra) {
        return [extra](RestoreTest &t) {
            QList<CraftedEntry> entries = t.backupEntries;
            CraftedEntry added = extra;
            added.name = t.prefix + added.name;
            entries.append(added);
            return BuildZip(entries);
        };
    };
    // One of the archive's records files, edited with `sql`.
    const auto alter = [](const char *fileName, const char *sql) {
        return [fileName, sql](RestoreTest &t) {
            QList<CraftedEntry> entries = t.backupEntries;
            // The working year comes first in the data file's name, as in "2026ABpr.ISD".
            CraftedEntry &entry = t.entryNamed(entries, t.session().workingYear + fileName);
            entry.data = Altered(entry.data, sql);
            return BuildZip(entries);
        };
    };
    // Where the "../ledrano-evil.ISD" entry would land if its path were followed; each refused row
    // checks that it was never written.
    const QString evil = QFileInfo(folder.path() + "../ledrano-evil.ISD").absoluteFilePath();
    // The refusal rows come first. The last two rows must restore: a comment after the end record
    // and the zip64 layout are valid zips.
    const QList<CraftedCase> cases{
        // Whole-schema faults: each would change what the program reads or
        // writes, while every column keeps its name.
        // A text column of numeric affinity would store "00060" as 60.
        {"a column of another type",
         alter("ABpr.ISD", "UPDATE sqlite_master SET sql = replace(sql, 'f2 TEXT', 'f2 NUMERIC') "
                           "WHERE name = 'records'"),
         RestoreResult::BadDataFile, "ABpr.ISD"},
        {"a key that may be missing",
         alter("ABpr.ISD", "UPDATE sqlite_master SET sql = replace(sql, 'pk TEXT NOT NULL', "
                           "'pk TEXT') WHERE name = 'records'"),
         RestoreResult::BadDataFile, "ABpr.ISD"},
        {"a trigger",
         alter("ABpr.ISD", "CREATE TRIGGER t AFTER UPDATE ON records BEGIN UPDATE records SET "
                           "f1 = 0 WHERE pk <> new.pk; END;"),
         RestoreResult::BadDataFile, "ABpr.ISD"},
        {"a view", alter("ABmc.ISD", "CREATE VIEW v AS SELECT pk FROM records"),
         RestoreResult::BadDataFile, "ABmc.ISD"},
        {"a table of its own", alter("ABmc.ISD", "CREATE TABLE altro(x)"),
         RestoreResult::BadDataFile, "ABmc.ISD"},
        {"an index of its own", alter("ABmc.ISD", "CREATE INDEX mio ON records(f2)"),
         RestoreResult::BadDataFile, "ABmc.ISD"},
        {"a declared index on another column",
         alter("ABmc.ISD", "DROP INDEX index1; CREATE INDEX index1 ON records(f2, seq)"),
         RestoreResult::BadDataFile, "ABmc.ISD"},
        {"a search index on no field", alter("ABmc.ISD", "CREATE INDEX search99 ON records(f1)"),
         RestoreResult::BadDataFile, "ABmc.ISD"},
        {"path leaving the folder", plus({"../ledrano-evil.ISD", "x"}), RestoreResult::UnsafeNames},
        {"name ending in ..", plus({"x/..", "x"}), RestoreResult::UnsafeNames},
        {"name .", plus({".", "x"}), RestoreResult::UnsafeNames},
        {"folder entry", plus({"sub/", ""}), RestoreResult::UnsafeNames},
        {"file used as a folder", plus({"dataz.ISD/x", "x"}), RestoreResult::UnsafeNames},
        {"symbolic link", plus({"collegamento", "/etc/passwd", 0120777}),
         RestoreResult::UnsafeNames},
        // The restore's own names, in any letter case: on a share that
        // ignores it, one would replace the folder's lock or the swap record.
        {"the lock file's name in capitals", plus({".RIPRISTINO-BLOCCO", "x"}),
         RestoreResult::UnsafeNames},
        {"the swap record's name in mixed case", plus({".Ripristino-In-Corso", "x"}),
         RestoreResult::UnsafeNames},
        {"repeated name",
         [](RestoreTest &t) { return BuildZip(t.backupEntries + t.backupEntries.mid(0, 1)); },
         RestoreResult::UnsafeNames},
        {"sizes beyond the free space", plus({"bomba.DAT", QByteArray(1024, 'x'), 0100644, 1LL << 30}),
         RestoreResult::NoRoom},
        {"entry larger than declared", plus({"gonfio.DAT", QByteArray(4096, 'x'), 0100644, 100}),
         RestoreResult::Damaged},
        {"wrong checksum",
         [](RestoreTest &t) {
             QList<CraftedEntry> entries = t.backupEntries;
             // Only the last entry's checksum is wrong, so a reader must reach the end of the data
             // before it finds the damage.
             entries.last().wrongCrc = true;
             return BuildZip(entries);
         },
         RestoreResult::Damaged},
        {"truncated central directory",
         [](RestoreTest &t) {
             QByteArray zip = BuildZip(t.backupEntries);
             // The 22 bytes are an end record with no comment. Cutting the 30 bytes before it
             // removes the tail of the central directory, so the end record's size and offset no
             // longer fit the file.
             return zip.remove(zip.size() - 22 - 30, 30);
         },
         RestoreResult::Damaged},
        {"not a zip", [](RestoreTest &) { return QByteArray("Questo non è un archivio\n"); },
         RestoreResult::NotAnArchive},
        {"another installation's folder",
         [](RestoreTest &t) {
             QList<CraftedEntry> entries = t.backupEntries;
             for (CraftedEntry &entry : entries)
                 entry.name = "altra/installazione/" + entry.name.mid(entry.name.lastIndexOf('/') + 1);
             return BuildZip(entries);
         },
         RestoreResult::NothingMatched},
        {"data file that is not a database",
         [](RestoreTest &t) {
             QList<CraftedEntry> entries = t.backupEntries;
             // A data file whose bytes are plain text instead of a database.
             t.entryNamed(entries, t.session().workingYear + "ABmc.ISD").data = "non sono record";
             return BuildZip(entries);
         },
         RestoreResult::BadDataFile},
        {"registry of another program",
         [](RestoreTest &t) {
             // Sound data files, but not of the registry's layout.
             QTemporaryDir other;
             // Creates a well-formed records file named like the registry, but with its own key
             // length and layout.
             const QString base = other.filePath("dataz");
             EXPECT_EQ(Isam::create(base, 4, 0, QStringLiteral("$,#")), Isam::StatusOk);
             QList<CraftedEntry> entries = t.backupEntries;
             // Its three files replace the registry's entries, so each file is sound on its own
             // but not of the layout the program expects.
             for (const char *extension : {".ISM", ".ISD", ".ISF"}) {
                 QFile file(base + extension);
                 EXPECT_TRUE(file.open(QIODevice::ReadOnly));
                 t.entryNamed(entries, QStringLiteral("dataz") + extension).data = file.readAll();
             }
             return BuildZip(entries);
         },
         RestoreResult::BadDataFile},
        {"records without their description",
         [](RestoreTest &t) {
             QList<CraftedEntry> entries;
             for (const CraftedEntry &entry : t.backupEntries) {
                 // Leaves out only the registry's ".ISM" file and keeps its data.
                 if (!entry.name.endsWith("dataz.ISM"))
                     entries.append(entry);
             }
             return BuildZip(entries);
         },
         RestoreResult::BadDataFile},
        {"archive with a comment",
         [](RestoreTest &t) { return BuildZip(t.backupEntries, false, "Backup di prova"); },
         RestoreResult::Restored},
        {"zip64 archive", [](RestoreTest &t) { return BuildZip(t.backupEntries, true); },
         RestoreResult::Restored},
    };

    // Each row starts from a spoiled folder, so a restore that worked, or a refusal that still
    // wrote something, shows in the picture.
    for (const CraftedCase &row : cases) {
        SCOPED_TRACE(row.label);
        spoil();
        const Picture before = picture();
        requests.clear();
        QString refused;
        EXPECT_EQ(restore(writeArchive(row.build(*this)), &refused), row.expected);
        EXPECT_TRUE(requests.isEmpty()) << "no disk is asked for";
        // A row that must restore has to give back exactly the backed-up files.
        if (row.expected == RestoreResult::Restored) {
            EXPECT_EQ(picture(), original);
            continue;
        }
        // Refused before any swap: nothing of the restore is left, its note neither.
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(RestoreWorkNames(folder.path()), QStringList{Isam::FolderLock::fileName()});
        EXPECT_EQ(QFileInfo(folder.filePath(Isam::FolderLock::fileName())).size(), 0);
        EXPECT_FALSE(QFile::exists(evil));
        // A BadDataFile refusal must name a records or description file, and the one that the
        // row's fault is in.
        if (row.expected == RestoreResult::BadDataFile) {
            EXPECT_TRUE(refused.endsWith(".ISD") || refused.endsWith(".ISM"))
                << refused.toStdString();
            EXPECT_TRUE(refused.endsWith(QLatin1String(row.refusedFile))) << refused.toStdString();
        }
        // Put the folder back for the next row.
        ASSERT_EQ(restore(writeArchive(BuildZip(backupEntries))), RestoreResult::Restored);
        ASSERT_EQ(picture(), original);
    }
}

TEST_F(RestoreTest, EachRefusalHasItsOwnText)
{
    // The name passed to every row that names a file; the expected texts show that only
    // BadDataFile quotes it, by its base name alone.
    const QString dataFile = QStringLiteral("sub/2026ABmc.ISD");
    const struct {
        RestoreResult result;
        QString refused;   // the file, the holder or the company-year it names
        QString text;
    } texts[] = {
        {RestoreResult::NotAnArchive, dataFile,
         "Il file indicato non è un archivio di backup. Il ripristino non è stato effettuato"},
        {RestoreResult::Damaged, dataFile,
         "Il file di backup è danneggiato, incompleto o non leggibile. Il ripristino non è stato "
         "effettuato"},
        {RestoreResult::UnsafeNames, dataFile,
         "Il file di backup contiene nomi di file non validi. Il ripristino non è stato "
         "effettuato"},
        {RestoreResult::NoRoom, dataFile,
         "Lo spazio libero sul disco non è sufficiente per il ripristino. Il ripristino non è "
         "stato effettuato"},
        {RestoreResult::BadDataFile, dataFile,
         "Il file di backup contiene un archivio non utilizzabile dal programma: 2026ABmc.ISD. "
         "Il ripristino non è stato effettuato"},
        {RestoreResult::RestoreElsewhere, "utente rossi, computer cassa",
         "È in corso un ripristino degli archivi da un'altra postazione (utente rossi, computer "
         "cassa): il ripristino non è stato effettuato.\rRiprovare al termine del ripristino."},
        {RestoreResult::RestoreElsewhere, QString(),
         "È in corso un ripristino degli archivi da un'altra postazione: il ripristino non è "
         "stato effettuato.\rRiprovare al termine del ripristino."},
        {RestoreResult::WorkElsewhere, QString(),
         "Su un'altra postazione è in corso una registrazione o è aperta la revisione di una "
         "registrazione, che non è terminata nell'attesa. Il ripristino non è stato effettuato. "
         "Riprovare al termine della registrazione o della revisione."},
        {RestoreResult::PostingsElsewhere, "2026 AB",
         "Su un'altra postazione è riservato il contatore della prima nota (anno e azienda 2026 "
         "AB) per una stampa definitiva, un backup o una chiusura in corso. Il ripristino non è "
         "stato effettuato. Riprovare al termine della stampa, del backup o della chiusura."},
        {RestoreResult::LockFileUnusable, QString(),
         "Il file di blocco della cartella degli archivi (\".ripristino-blocco\") non è "
         "utilizzabile: il ripristino non è stato effettuato.\rDeve essere un file ordinario a sé "
         "stante, non un collegamento ad altri file né un archivio dei dati, che possa leggere e "
         "scrivere chi scrive nella cartella: se è un archivio spostato per errore, ridargli il "
         "suo nome, altrimenti rimuoverlo o correggerne i permessi; poi riprovare."},
        {RestoreResult::FolderNotReserved, QString(),
         "Durante il ripristino il file di blocco della cartella degli archivi "
         "(\".ripristino-blocco\") è stato rimosso o sostituito, e la cartella non è più "
         "riservata al ripristino: gli archivi sono rimasti quelli di prima. Il ripristino non è "
         "stato effettuato. Verificare che nessun altro programma o utente tocchi quel file, poi "
         "riprovare."},
        {RestoreResult::Failed, dataFile, "Il ripristino non è stato effettuato"},
    };
    // With an empty holder, RestoreElsewhere leaves out the parenthesis, as the second
    // RestoreElsewhere row shows.
    for (const auto &row : texts)
        EXPECT_EQ(RestoreResultText(row.result, row.refused), row.text);
}

TEST_F(RestoreTest, EveryMoveThatFailsPutsTheOldFilesBack)
{
    // The same archive serves every attempt; only the failing step changes.
    const QString archive = writeArchive(BuildZip(backupEntries));
    spoil();
    const Picture spoiled = picture();
    int failing = 0;
    // The hook fails exactly the step numbered `failing` and lets every other step go. Once
    // `failing` goes past the last step the swap reaches, the restore succeeds and the loop ends.
    Isam::SetSwapStepHook([&failing](int step) { return step != failing; });
    for (;; ++failing) {
        SCOPED_TRACE(failing);
        const RestoreResult result = restore(archive);
        if (result == RestoreResult::Restored)
            break;
        // Every earlier attempt must report Failed and leave the spoiled folder exactly as it was,
        // so the undo after each failed move puts every old file back.
        ASSERT_EQ(result, RestoreResult::Failed);
        ASSERT_EQ(picture(), spoiled);
    }
    // Every file moved aside and every one moved in: at least two moves a file.
    EXPECT_GT(failing, backupEntries.size());
    EXPECT_EQ(picture(), original);
}

// The restores killed while they move files: on a real disc, as at a desk.
class RestoreKillTest : public RestoreTest {
protected:
    // Kills need the files on a real disc, where moves and their record survive the process, as at
    // a desk.
    RestoreKillTest() : RestoreTest(TestProgramFolder::OnRealDisc) {}
};

TEST_F(RestoreKillTest, SwapKilledHalfwayIsFinishedOrUndoneAtTheNextStart)
{
    const QString archive = writeArchive(BuildZip(backupEntries));
    int steps = 0;
    // Counts the steps of one complete restore, so the kill points below can be chosen from a real
    // count.
    Isam::SetSwapStepHook([&steps](int) {
        ++steps;
        return true;
    });
    spoil();
    ASSERT_EQ(restore(archive), RestoreResult::Restored);
    Isam::SetSwapStepHook({});
    const int done = steps - 1;   // the last step comes once the swap is recorded as done

    // Kills at the first step, the second, the middle, the last step before the swap is recorded
    // as done, and at that last step itself.
    for (int kill : {0, 1, done / 2, done - 1, done}) {
        SCOPED_TRACE(kill);
        spoil();
        const Picture spoiled = picture();
        // The child runs the restore and kills itself with SIGKILL at step `kill`, so nothing in
        // the restore gets to clean up. `_exit(3)` runs only if that step never came, and then the
        // WIFSIGNALED check fails.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Isam::SetSwapStepHook([kill](int step) {
                if (step == kill)
                    ::raise(SIGKILL);
                return true;
            });
            restore(archive);
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // A kill at step 0 has moved nothing yet, and a kill at `done` has moved everything, so
        // only the kills in between must leave a mix.
        if (kill > 0 && kill < done) {
            EXPECT_NE(picture(), spoiled);   // a mix, as the kill left it
        }

        // Before `done` the swap is undone back to the spoiled files; at `done` it is finished and
        // gives the original.
        FinishInterruptedRestore(folder.path());
        EXPECT_EQ(picture(), kill < done ? spoiled : original);
        if (kill < done) {
            // After an undo, the restore runs again so every iteration begins from `original`
            // before its own spoil().
            ASSERT_EQ(restore(archive), RestoreResult::Restored);
        }
        ASSERT_EQ(picture(), original);
    }
}

TEST_F(RestoreTest, SearchIndexesAreKeptAndAMissingDeclaredIndexIsBuilt)
{
    QList<CraftedEntry> entries = backupEntries;
    // In the archived "pc" file, the declared index1 is dropped and a search index on f9 is added.
    CraftedEntry &chart = entryNamed(entries, session().workingYear + "ABpc.ISD");
    chart.data = Altered(chart.data, "DROP INDEX index1; "
                                     "CREATE INDEX IF NOT EXISTS search9 ON records(f9)");
    spoil();
    QString refused;
    ASSERT_EQ(restore(writeArchive(BuildZip(entries)), &refused), RestoreResult::Restored)
        << refused.toStdString();
    // The restore must build index1 again, keep search9, and leave a database that passes SQLite's
    // integrity check.
    const QString restored = yearFile("pc") + ".ISD";
    const QStringList indexes =
        Answers(restored, "SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
    EXPECT_TRUE(indexes.contains("index1")) << indexes.join(' ').toStdString();
    EXPECT_TRUE(indexes.contains("search9")) << indexes.join(' ').toStdString();
    EXPECT_EQ(Answers(restored, "PRAGMA integrity_check"), QStringList{"ok"});
    // The records are those of the backup, as it holds them.
    QTemporaryDir backedUp;
    // The archived database written to a file of its own, so its rows can be read and compared
    // with the restored file's rows.
    QFile copy(backedUp.filePath("pc.ISD"));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(entryNamed(backupEntries, session().workingYear + "ABpc.ISD").data);
    copy.close();
    const char *rows = "SELECT * FROM records ORDER BY seq";
    EXPECT_EQ(Answers(restored, rows), Answers(copy.fileName(), rows));
    // Makes sure the rows just compared are not two empty lists.
    EXPECT_FALSE(Answers(restored, rows).isEmpty());
}

// ------------------------------------------------------------ workstations

const QByteArray RestoreElsewhere = "È in corso un ripristino degli archivi da un'altra postazione";

// A registration begun on another workstation lands wholly before the
// restore, which then replaces it as the user asked; one begun after lands
// wholly in the restored files.
TEST_F(RestoreTest, ARegistrationBegunElsewhereEndsBeforeTheRestoreReplacesIt)
{
    const QString archive = writeArchive(BuildZip(backupEntries));
    // The child opens a registration with this description, prints "open", and waits for "commit"
    // before it writes.
    OtherWorkstation poster(session(), {"hold", "prima del ripristino"});
    ASSERT_EQ(poster.readLine(), "open");
    std::atomic<bool> restoreEnded = false;
    RestoreResult result = RestoreResult::Failed;
    // The restore runs on its own thread because it blocks while the registration stays open.
    std::thread restoring([&] {
        result = restore(archive);
        restoreEnded = true;
    });
    // 300 ms in which the restore must still be waiting for the registration.
    QThread::msleep(300);
    // The restore waits for the registration: it cannot have ended yet.
    EXPECT_FALSE(restoreEnded);
    poster.writeLine("commit");
    EXPECT_TRUE(poster.readLine().startsWith("ok "));
    restoring.join();
    ASSERT_EQ(result, RestoreResult::Restored);
    // The restore waited for the commit and then replaced the registration along with every other
    // file.
    EXPECT_EQ(picture(), original);

    // A registration begun after the restore goes into the restored files, so its journal line is
    // found there.
    OtherWorkstation after(session(), {"hold", "dopo il ripristino"});
    ASSERT_EQ(after.readLine(), "open");
    after.writeLine("commit");
    EXPECT_TRUE(after.readLine().startsWith("ok "));
    const QStringList lines = JournalLineDescriptions(yearFile("mc"));
    EXPECT_FALSE(lines.contains("prima del ripristino"));
    EXPECT_TRUE(lines.contains("dopo il ripristino"));
}

TEST_F(RestoreTest, ARegistrationThatDoesNotEndInTimeRefusesTheRestore)
{
    // The restore waits only 200 ms for other work, far less than the child holds its
    // registration.
    SetOtherWorkWait(200);
    const QString archive = writeArchive(BuildZip(backupEntries));
    {
        Isam::File chart;
        ASSERT_EQ(chart.open(yearFile("pc")), Isam::StatusOk);
        ASSERT_EQ(chart.remove(QStringLiteral("00011")), Isam::StatusOk);
    }
    OtherWorkstation poster(session(), {"hold", "lunga"});
    ASSERT_EQ(poster.readLine(), "open");
    const Picture changed = picture();   // its journals too, as the registration stands
    QString refused;
    // The registration is still open after the wait, so the restore refuses and changes nothing.
    EXPECT_EQ(restore(archive, &refused), RestoreResult::WorkElsewhere);
    // Sets the longer wait of 10000 ms that the other tests rely on.
    SetOtherWorkWait(10000);
    EXPECT_EQ(picture(), changed);
    EXPECT_TRUE(RestoreResultText(RestoreResult::WorkElsewhere, refused)
                    .startsWith("Su un'altra postazione è in corso una registrazione"));
    poster.writeLine("commit");
    EXPECT_TRUE(poster.readLine().startsWith("ok "));
    // The refused restore does not stop the registration, which commits afterwards.
    EXPECT_TRUE(JournalLineDescriptions(yearFile("mc")).contains("lunga"));
}

// A definitive print, a backup or a year-end run holds the journal counter
// without a registration: the restore waits for it as for one.
TEST_F(RestoreTest, AJournalCounterHeldElsewhereRefusesTheRestore)
{
    SetOtherWorkWait(200);
    const QString archive = writeArchive(BuildZip(backupEntries));
    spoil();
    const Picture spoiled = picture();
    Isam::File counters;
    ASSERT_EQ(counters.open(yearFile("pr")), Isam::StatusOk);
    // A lock on the "mc" counter record, taken through a handle of this test's own; the restore
    // counts it as held elsewhere, as the expected result shows.
    ASSERT_EQ(counters.lock(QStringLiteral("mc")), Isam::StatusOk);
    QString refused;
    EXPECT_EQ(restore(archive, &refused), RestoreResult::PostingsElsewhere);
    SetOtherWorkWait(10000);
    EXPECT_EQ(picture(), spoiled);
    EXPECT_EQ(RestoreResultText(RestoreResult::PostingsElsewhere, refused),
              "Su un'altra postazione è riservato il contatore della prima nota (anno e azienda "
                  + session().workingYear
                  + " AB) per una stampa definitiva, un backup o una chiusura in corso. Il "
                    "ripristino non è stato effettuato. Riprovare al termine della stampa, del "
                    "backup o della chiusura.");
    // Closing the handle releases the lock, so the next restore no longer waits and succeeds.
    counters.close();
    EXPECT_EQ(restore(archive), RestoreResult::Restored);
    EXPECT_EQ(picture(), original);
}

// While a restore swaps the files in, every other workstation keeps off: no
// start-up, registration or restore touches the folder, the swap record or
// the staging; once the restore is gone (ended or killed), a start-up finds
// the folder whole, new or old.
TEST_F(RestoreKillTest, DuringARestoreOtherWorkstationsAreRefusedAndLeaveItsSwapAlone)
{
    const QString archive = writeArchive(BuildZip(backupEntries));
    // "go" lets the paused restore finish; "kill" ends it while it is paused, as a machine dying
    // mid-swap would.
    for (const QByteArray ending : {"go", "kill"}) {
        SCOPED_TRACE(ending.constData());
        spoil();
        const Picture spoiled = picture();
        // The child restore stops partway through its swap and prints "paused"; the next assertion
        // checks that the folder is then between old and new.
        OtherWorkstation restorer(session(), {"restore", archive, "3"});
        ASSERT_EQ(restorer.readLine(), "paused");
        const Picture halfway = picture();
        ASSERT_NE(halfway, spoiled);

        // A start-up and a registration on other workstations are both refused with the
        // restore-elsewhere message.
        OtherWorkstation starting(session(), {"start"});
        EXPECT_TRUE(starting.readLine().startsWith("refused " + RestoreElsewhere));
        OtherWorkstation poster(session(), {"hold", "durante il ripristino"});
        EXPECT_TRUE(poster.readLine().startsWith("refused " + RestoreElsewhere));
        EXPECT_FALSE(FinishInterruptedRestore(session().programFolder));
        QString holder;
        // This restore is refused as well and names the holder, starting with "utente ".
        EXPECT_EQ(restore(archive, &holder), RestoreResult::RestoreElsewhere);
        EXPECT_TRUE(holder.startsWith("utente ")) << "named: " << holder.toStdString();
        EXPECT_EQ(picture(), halfway);

        restorer.writeLine(ending);
        if (ending == "go") {
            EXPECT_EQ(restorer.readLine(), "Ripristino effettuato");
        }
        int exitCode = 0;
        restorer.finish(&exitCode);
        // The next start-up completes or undoes the swap: the original files after "go", the
        // spoiled ones after "kill".
        OtherWorkstation next(session(), {"start"});
        EXPECT_EQ(next.readLine(), "started");
        EXPECT_EQ(picture(), ending == "go" ? original : spoiled);
        // Restores the original files so the second ending starts from the backup.
        ASSERT_EQ(restore(archive), RestoreResult::Restored);
    }
}

TEST_F(RestoreTest, SameDiskOfferedTwiceIsRefusedAndAskedForAgain)
{
    const QByteArray whole = BuildZip(backupEntries);
    // The whole archive cut into two halves, used as two disks; the archive path first holds disk
    // 1.
    const QList<QByteArray> volumes{whole.left(whole.size() / 2), whole.mid(whole.size() / 2)};
    const QString archive = writeArchive(volumes.first());
    QList<std::pair<int, int>> requests;   // sub-code, disk
    // The answers follow this trace. Request 1 asks for disk 2 and is accepted without changing
    // the file, so disk 1 is read again. Request 2 is SameDiskAgain, which the handler declines.
    // Request 3 asks for disk 2 once more; the second half is now written to the path, and the
    // request is accepted.
    events.message = [&](int code, int subCode, int disk) {
        EXPECT_EQ(code, Archive::RestoreRequest);
        requests.append({subCode, disk});
        // The first disk again, then the second.
        if (subCode == Archive::InsertDiskN && requests.size() == 3)
            writeArchive(volumes.last());
        return subCode == Archive::InsertDiskN;
    };
    spoil();
    EXPECT_EQ(restore(archive), RestoreResult::Restored);
    const QList<std::pair<int, int>> expected{{Archive::InsertDiskN, 2},
                                              {Archive::SameDiskAgain, 2},
                                              {Archive::InsertDiskN, 2}};
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(picture(), original);
    // The printf-style %d is left for the caller to fill in with the disk number.
    EXPECT_EQ(RestoreMessageText(Archive::RestoreRequest, Archive::SameDiskAgain),
              "Il disco inserito è già stato letto: inserire il disco %d. ");
}

TEST_F(RestoreTest, WindowSaysTheFileIsNotABackup)
{
    spoil();
    const Picture before = picture();
    // The window works with the session's registry, VAT code and company files open, as at a desk.
    ASSERT_EQ(session().companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
    ASSERT_EQ(session().vatCodeFile.open(folder.filePath("civa")), Isam::StatusOk);
    ASSERT_TRUE(folder.openCompanyFiles());
    // The window's path box gets a file that is not a zip, then its button is clicked; exactly one
    // message box must appear.
    Archives::BACK2 window(session());
    window.Text1->setText(writeArchive("Questo non è un archivio\n"));
    window.Command2->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text,
              "Il file indicato non è un archivio di backup. Il ripristino non è stato effettuato");
    // The refusal leaves the session's account file open; it is closed before the picture is
    // compared.
    EXPECT_TRUE(session().accountFile.isOpen());
    closeKeptFiles();
    EXPECT_EQ(picture(), before);
}

// The lock file replaced while the restore swaps the files, and the new one
// held a while by work begun on it: the restore stops, puts every old file
// back and says why, however soon that work ends.
TEST_F(RestoreTest, ALockFileReplacedUnderTheRestoreIsSaidAndChangesNothing)
{
    const QString archive = writeArchive(BuildZip(backupEntries));
    spoil();
    const Picture before = picture();
    // The restore waits 300 ms for the folder's lock.
    SetOtherWorkWait(300);
    const QByteArray lock = QFile::encodeName(folder.filePath(Isam::FolderLock::fileName()));
    std::thread release;
    // Runs on every way out of the test, including a failed ASSERT: it joins the releasing thread,
    // clears the hook, and sets the longer wait back.
    const auto ended = qScopeGuard([&release] {
        if (release.joinable())
            release.join();
        Isam::SetSwapStepHook({});
        SetOtherWorkWait(10000);
    });
    // Halfway through the moves, another lock file takes the name, and a
    // shared hold on it lasts longer than the restore waits, not twice as long.
    Isam::SetSwapStepHook([&](int step) {
        // Acts once, at step 3, which is partway through the moves.
        if (step != 3)
            return true;
        ::unlink(lock.constData());
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // A shared, open-file-description lock on the first byte of the new file, as work begun on
        // it would hold.
        struct flock shared = {};
        shared.l_type = F_RDLCK;
        shared.l_whence = SEEK_SET;
        shared.l_len = 1;
        EXPECT_EQ(::fcntl(fd, F_OFD_SETLK, &shared), 0);
        // Released after 450 ms: longer than the 300 ms the restore waits, but less than twice
        // that.
        release = std::thread([fd] {
            std::this_thread::sleep_for(std::chrono::milliseconds(450));
            ::close(fd);
        });
        return true;
    });
    ASSERT_EQ(session().companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
    ASSERT_EQ(session().vatCodeFile.open(folder.filePath("civa")), Isam::StatusOk);
    ASSERT_TRUE(folder.openCompanyFiles());
    Archives::BACK2 window(session());
    window.Text1->setText(archive);
    window.Command2->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text,
              RestoreResultText(RestoreResult::FolderNotReserved, QString()));
    closeKeptFiles();
    EXPECT_EQ(picture(), before);
}

TEST_F(RestoreTest, BackupLeavesOutEveryCompanionAndSaysWhenItCannotCreateTheFile)
{
    // Empty companion files of the kind SQLite leaves beside a database; the backup must take none
    // of them.
    for (const char *suffix : {"-journal", "-wal", "-shm", "-mj0A1B2C39F4"}) {
        QFile companion(yearFile("mc") + ".ISD" + suffix);
        ASSERT_TRUE(companion.open(QIODevice::WriteOnly));
    }
    BackupChoice choice;
    choice.companyCode = QStringLiteral("AB");
    choice.year = session().workingYear;
    const QStringList files = MatchBackupFiles(folder.path(), BackupPatterns(choice));
    EXPECT_TRUE(files.contains(yearFile("mc") + ".ISD"));
    // Every companion's name contains '-', so this check covers all four.
    for (const QString &file : files)
        EXPECT_FALSE(QFileInfo(file).fileName().contains("-")) << file.toStdString();

    QList<int> codes;
    events.message = [&](int code, int, int) {
        codes.append(code);
        return false;
    };
    // "manca" does not exist under the archives folder, so the zip cannot be created there.
    EXPECT_EQ(RunBackup(session(), choice, archives.filePath("manca/Backup.zip"), false, events),
              Archive::CannotCreate);
    // The failure is reported to the events exactly once, with the same code that RunBackup
    // returns.
    EXPECT_EQ(codes, QList<int>{Archive::CannotCreate});
    EXPECT_EQ(BackupMessageText(Archive::CannotCreate, 0),
              "Non è possibile creare il file di backup (unità non pronta, disco protetto, "
              "disco non valido)");
}

// A program folder holding only the registry: enough for a restore of files
// that are not data files, without the cost of a whole installation.
class RestoreLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The absolute folder path with a trailing slash, so that file names can be appended to it
        // directly.
        session.programFolder = QDir(folder.path()).absolutePath() + QLatin1Char('/');
        // Creates the registry from its own key length and layout, which is enough of a folder for
        // a restore to run.
        const DataFileInfo *registry = FindDataFile(QStringLiteral("dataz"));
        ASSERT_EQ(Isam::create(session.programFolder + "dataz", registry->keyLength, 0,
                               registry->layout),
                  Isam::StatusOk);
        // The folder in stored-entry form, put in front of every name that restore() packs.
        prefix = StoredEntryName(session.programFolder).toUtf8();
    }

    // Packs each name as an entry holding the same text, writes a new archive over the previous
    // one, and restores it with events that ask for nothing.
    RestoreResult restore(const QList<QByteArray> &names, QString *refused = nullptr)
    {
        QList<CraftedEntry> entries;
        for (const QByteArray &name : names)
            entries.append({prefix + name, "dall'archivio"});
        RestoreChoice choice;
        choice.archivePath = archives.filePath(QStringLiteral("Backup.zip"));
        QFile file(choice.archivePath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(BuildZip(entries));
        file.close();
        return RunRestore(session, choice, Archive::Events(), FreeSpaceDrive(qint64(256) << 20),
                          refused);
    }

    QString inFolder(const QString &name) const { return session.programFolder + name; }

    void TearDown() override { Isam::SetSwapStepHook({}); }

    // `outside` is where the links point; every test checks that nothing was written in it.
    QTemporaryDir folder;
    QTemporaryDir outside;
    QTemporaryDir archives;
    Session session;
    QByteArray prefix;
};

// One user's link in a shared folder must not make another user's restore
// write where the link points, with that user's rights.
TEST_F(RestoreLinkTest, NothingIsWrittenThroughASymbolicLink)
{
    const QString victim = outside.filePath("victim");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("di un altro utente");
    }
    // A link to a folder, a link to a file with a ".DAT" name, and a link with a journal's name
    // beside a records name. All three point outside the folder.
    ASSERT_TRUE(QFile::link(outside.path(), inFolder("lnk")));
    ASSERT_TRUE(QFile::link(victim, inFolder("collegato.DAT")));
    ASSERT_TRUE(QFile::link(victim, inFolder("registro.ISD-journal")));
    const Picture outsideBefore = Contents(outside.path());
    const Picture before = Contents(folder.path());

    // Each row gives the names packed into the archive, and the link, relative to the folder, that
    // the refusal must name.
    const QList<std::pair<QList<QByteArray>, QString>> cases{
        {{"lnk/victim", "lnk/new-file"}, "lnk"},   // a link among the folders
        {{"collegato.DAT"}, "collegato.DAT"},      // the file itself a link
        // The journal beside a records file, which moves aside with it.
        {{"registro.ISD"}, "registro.ISD-journal"},
    };
    for (const auto &[names, link] : cases) {
        SCOPED_TRACE(link.toStdString());
        QString refused;
        // Each restore is refused with LinkInFolder, and neither the outside folder nor the
        // program folder changes.
        EXPECT_EQ(restore(names, &refused), RestoreResult::LinkInFolder);
        EXPECT_EQ(refused, link);
        EXPECT_EQ(Contents(outside.path()), outsideBefore);
        EXPECT_EQ(Contents(folder.path()), before);
    }
    EXPECT_EQ(RestoreResultText(RestoreResult::LinkInFolder, "lnk"),
              "La cartella di destinazione contiene un collegamento simbolico (\"lnk\"): nessun "
              "file viene ripristinato attraverso un collegamento. Il ripristino non è stato "
              "effettuato");
}

TEST_F(RestoreLinkTest, LinkPutInDuringTheSwapIsNotFollowed)
{
    // "sub" is a real folder when the names are checked.
    ASSERT_TRUE(QDir().mkpath(inFolder("sub")));
    // The folder checked as a folder is a link by the time the file moves in.
    Isam::SetSwapStepHook([&](int step) {
        if (step == 0) {
            EXPECT_TRUE(QDir().rmdir(inFolder("sub")));
            EXPECT_TRUE(QFile::link(outside.path(), inFolder("sub")));
        }
        return true;
    });
    // The restore fails, and `outside` stays empty: nothing went through the link.
    EXPECT_EQ(restore({"sub/nuovo.DAT"}), RestoreResult::Failed);
    EXPECT_EQ(Contents(outside.path()), Picture());
}

// A swap that fails is undone: every old file put back, every new one taken
// out. A link put in meanwhile where a file goes back leads nowhere.
TEST_F(RestoreLinkTest, LinkPutInBeforeTheUndoIsNotFollowed)
{
    ASSERT_TRUE(QDir().mkpath(inFolder("sub")));
    // Both files already exist in "sub", so the swap has old files to move aside and then bring
    // back.
    for (const char *name : {"sub/vecchio.DAT", "sub/nuovo.DAT"}) {
        QFile old(inFolder(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("del programma");
    }
    // The moves: each old file aside, then its new one in; the last move fails
    // once the folder holding the files is a link.
    Isam::SetSwapStepHook([&](int step) {
        if (step < 3)
            return true;
        EXPECT_TRUE(QDir().rename(inFolder("sub"), inFolder("sub-spostata")));
        EXPECT_TRUE(QFile::link(outside.path(), inFolder("sub")));
        return false;
    });
    EXPECT_EQ(restore({"sub/vecchio.DAT", "sub/nuovo.DAT"}), RestoreResult::Failed);
    // The undo wrote nothing through the link.
    EXPECT_EQ(Contents(outside.path()), Picture());
}

// ------------------------------------------------------------ super-journals

// A process whose commit over several databases dies at its last step, when
// SQLite would delete the super-journal: the databases are written, and their
// journals name the super-journal that their rollback needs.
sqlite3_vfs DyingVfs;
// The default VFS's delete, kept so deleteOrDie can pass every other deletion on to it.
int (*SystemDelete)(sqlite3_vfs *, const char *, int) = nullptr;

// Kills the process just when SQLite deletes a path containing "-mj", which is the form of the
// super-journal names shown in this test, so the commit dies at its last step.
int deleteOrDie(sqlite3_vfs *vfs, const char *path, int sync)
{
    if (std::strstr(path, "-mj"))
        ::raise(SIGKILL);
    return SystemDelete(vfs, path, sync);
}

// Three databases in a temporary folder, each created with one row.
class SuperJournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"uno.ISD", "due.ISD", "tre.ISD"})
            ASSERT_EQ(execute(name, "CREATE TABLE t(n); INSERT INTO t VALUES(1);"), SQLITE_OK);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Opens the database afresh for each call and returns the first error code, or SQLITE_OK.
    int execute(const QString &database, const char *sql) const
    {
        sqlite3 *db = nullptr;
        int result = sqlite3_open(QFile::encodeName(path(database)).constData(), &db);
        if (result == SQLITE_OK)
            result = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return result;
    }

    // Returns -1 when the count yields no row. Reading the database also lets SQLite roll back any
    // hot journal it finds.
    int rows(const QString &database) const
    {
        sqlite3 *db = nullptr;
        sqlite3_stmt *count = nullptr;
        sqlite3_open(QFile::encodeName(path(database)).constData(), &db);
        sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &count, nullptr);
        const int n = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int(count, 0) : -1;
        sqlite3_finalize(count);
        sqlite3_close(db);
        return n;
    }

    // Names sorted, so lists can be compared with an expected order.
    QStringList superJournals() const
    {
        return QDir(dir.path()).entryList({"*-mj*"}, QDir::Files, QDir::Name);
    }

    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

// Three kinds of super-journal: one that a real rollback needs, stale ones, and one whose commit
// is still under way. FinishInterruptedRestore must keep the first and the last and remove the
// others.
TEST_F(SuperJournalTest, OnlyThoseNoRollbackNeedsAreRemovedAtStart)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child copies the default VFS, swaps in deleteOrDie, and registers it as the new
        // default (the 1), so the connection below uses it.
        DyingVfs = *sqlite3_vfs_find(nullptr);
        DyingVfs.zName = "dying";
        SystemDelete = DyingVfs.xDelete;
        DyingVfs.xDelete = deleteOrDie;
        sqlite3_vfs_register(&DyingVfs, 1);
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path("uno.ISD")).constData(), &db);
        // One transaction over two databases, so SQLite writes a super-journal that both journals
        // name.
        const QByteArray sql = "ATTACH '" + QFile::encodeName(path("due.ISD"))
            + "' AS due; BEGIN; INSERT INTO t VALUES(2); INSERT INTO due.t VALUES(2); COMMIT;";
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        // Reached only if the kill never came, which the WIFSIGNALED check then catches.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList needed = superJournals();
    // The dying commit left exactly one super-journal, and both databases' journals need it for
    // their rollback.
    ASSERT_EQ(needed.size(), 1);

    // Left by commits killed before any journal named them: one lists a
    // journal of the folder, one nothing at all.
    writeFile("uno.ISD-mj0123456789", QFile::encodeName(path("uno.ISD-journal")) + '\0');
    // An empty super-journal, which lists no journal at all.
    writeFile("due.ISD-mjABCDEF012", QByteArray());
    // One whose commit is under way: its journal's database is being written.
    int pipeEnds[2];
    // The pipe lets the test wait until the writer holds its transaction.
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(path("tre.ISD")).constData(), &db);
        // BEGIN IMMEDIATE plus an insert keeps tre.ISD's transaction open, with its journal on
        // disk.
        sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES(2);", nullptr, nullptr, nullptr);
        (void)!write(pipeEnds[1], "x", 1);
        // pause() keeps the transaction open until the parent kills the process.
        pause();
        _exit(0);
    }
    char ready = 0;
    ASSERT_EQ(read(pipeEnds[0], &ready, 1), 1);
    // A super-journal naming tre's journal while that journal's database is still being written.
    writeFile("tre.ISD-mj0A0B0C0D9", QFile::encodeName(path("tre.ISD-journal")) + '\0');

    // Removes the two stale super-journals and keeps the one in use and the one a rollback needs.
    FinishInterruptedRestore(dir.path());
    EXPECT_EQ(superJournals(), (QStringList{"tre.ISD-mj0A0B0C0D9", needed.first()}));

    ::kill(writer, SIGKILL);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    FinishInterruptedRestore(dir.path());
    EXPECT_EQ(superJournals(), needed);

    // The kept super-journal lets SQLite roll both databases back together.
    EXPECT_EQ(rows("uno.ISD"), 1);
    EXPECT_EQ(rows("due.ISD"), 1);
    EXPECT_EQ(superJournals(), QStringList());
}

// Real users never run as root, and a restore that needs root rights fails for
// all of them: when the suite runs as root, the restore tests run again in
// child processes with the rights of user "nobody". Each child runs one share
// of them (GoogleTest's own sharding), so that ctest runs the shares side by
// side; together they run every one.
constexpr int OrdinaryUserShares = 5;

// The parameter is the shard index, from 0 to OrdinaryUserShares - 1.
class OrdinaryUserTest : public ::testing::TestWithParam<int> {};

// When run as root, reruns the restore tests in a child process with the ids 65534 of the user
// "nobody", one shard for each parameter.
TEST_P(OrdinaryUserTest, RestoreTestsPassWithoutRootRights)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "already an ordinary user";
    // Copies of this program and of every program it starts, in a folder of
    // /tmp (the children's temporary folder) that "nobody" may enter and run
    // them from, wherever the build lies: a clone in a folder only its owner
    // may enter is never opened to others.
    QTemporaryDir place(QStringLiteral("/tmp/archiveruns-XXXXXX"));
    ASSERT_TRUE(place.isValid());
    // Read and execute for owner, group and others; the folder itself also gets write for its
    // owner (root).
    const auto everyone = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(place.path(), everyone | QFile::WriteOwner));
    const QString copy = place.filePath(QStringLiteral("archiveruns_tests"));
    const QString otherWorkstation = OtherWorkstationProgram();
    const QString folderHolder = FolderHeldElsewhere::program();
    // Copies this program through /proc/self/exe, together with the two helper programs it starts.
    // Since OtherWorkstationProgram() looks beside the running program, the copy finds the copied
    // helpers.
    for (const auto &[program, placed] :
         {std::pair{QStringLiteral("/proc/self/exe"), copy},
          std::pair{otherWorkstation, place.filePath(QFileInfo(otherWorkstation).fileName())},
          std::pair{folderHolder, place.filePath(QFileInfo(folderHolder).fileName())}}) {
        // QFile::copy does not overwrite, and the temporary folder starts empty, so each copy is
        // new.
        ASSERT_TRUE(QFile::copy(program, placed)) << program.toStdString();
        ASSERT_TRUE(QFile::setPermissions(placed, everyone));
    }
    const QByteArray self = QFile::encodeName(copy);
    const QByteArray shares = QByteArray::number(OrdinaryUserShares);
    const QByteArray share = QByteArray::number(GetParam());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Supplementary groups are dropped first, then the group id, then the user id; the user id
        // comes last because, once it is gone, the group can no longer be changed. The final check
        // makes sure root rights are really gone. Exit code 90 marks a failed switch.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0
            || geteuid() == 0)
            _exit(90);
        // HOME and TMPDIR point to /tmp, which nobody may write; XDG_RUNTIME_DIR is removed from
        // the environment.
        setenv("HOME", "/tmp", 1);
        setenv("TMPDIR", "/tmp", 1);
        unsetenv("XDG_RUNTIME_DIR");
        // GoogleTest's sharding variables make the child run only its share of the filtered tests.
        setenv("GTEST_TOTAL_SHARDS", shares.constData(), 1);
        setenv("GTEST_SHARD_INDEX", share.constData(), 1);
        // The filter picks the restore-related suites. The pattern after '-' leaves out
        // EveryMoveThatFails, per the comment above it.
        execl(self.constData(), self.constData(),
              "--gtest_filter=RestoreTest.*:RestoreKillTest.*:BackupTest.Restore*:BackupTest.MultiVolume*:"
              "BackupTest.Archive*:BackupTest.Registry*:BackupTest.Damaged*:RestoreLinkTest.*:"
              "InterruptedRestoreTest.*"
              // The same swap as the kill test, at every move: no rights of its own.
              "-RestoreTest.EveryMoveThatFails*",
              static_cast<char *>(nullptr));
        // Reached only if execl failed; exit code 91 marks that case.
        _exit(91);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must end normally and with status 0, that is, with every test of its share
    // passing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Range(0, OrdinaryUserShares) gives the shards 0 to 4, one test instance each.
INSTANTIATE_TEST_SUITE_P(Shares, OrdinaryUserTest, ::testing::Range(0, OrdinaryUserShares));

} // namespace
