#pragma once

#include "support/programfolder.h"

#include "platform/disc/discwriter.h"

#include "core/catalogue.h"
#include "core/records/companyrecords.h"
#include "core/records/recordfields.h"
#include "platform/isam/folderswap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

// What of a restore stands in `folder`: every name that begins as its work
// names do (its staging, its swap record, the folder's lock file).
inline QStringList RestoreWorkNames(const QString &folder)
{
    return QDir(folder).entryList({Isam::SwapWorkPrefix() + QLatin1Char('*')},
                                  QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot);
}

// A writer of a test: the drives and the outcome it is given.
class FakeWriter final : public Disc::Writer {
public:
    QStringList drives;
    bool usable = true;
    int speed = 0;
    bool disc = true;
    bool starts = true;
    QString file;
    QStringList writers() const override { return drives; }
    bool chooseWriter(int index) override { return usable && index >= 0 && index < drives.size(); }
    int maxWriteSpeed() const override { return speed; }
    bool hasWritableDisc() const override { return disc; }
    void setFile(const QString &local, const QString &) override { file = local; }
    void setVolumeLabel(const QString &) override {}
    bool startWrite() override { return starts; }
    QString extendedErrorText() const override { return QStringLiteral("media error"); }
};

// A program folder set up as the installation leaves it, with company "AB" and
// this year in use and the five files open as the company choice leaves them.
class ArchiveTest : public ::testing::Test {
protected:
    ArchiveTest() = default;
    explicit ArchiveTest(TestProgramFolder::Place place) : folder(place) {}

    void SetUp() override
    {
        // No test reaches for this machine's drives unless it means to.
        m_previousWriter = Disc::setWriterFactory([] { return std::make_unique<FakeWriter>(); });
        ASSERT_TRUE(folder.setUpData());
        folder.chooseCompany(QStringLiteral("AB"));
        ASSERT_EQ(session().companyFile.open(folder.filePath("dataz")), Isam::StatusOk);
        ASSERT_EQ(session().vatCodeFile.open(folder.filePath("civa")), Isam::StatusOk);
        ASSERT_TRUE(folder.openCompanyFiles());
        ReadRecord(session().companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                   QStringLiteral("AB"), session().company);
    }

    void TearDown() override { Disc::setWriterFactory(m_previousWriter); }

    Session &session() { return folder.session; }
    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }

    QString yearFile(const char *code) const
    {
        return DataFileName(folder.session, QString::fromLatin1(code));
    }

    // Every row of every table of a records file, in a stable order: two files
    // that dump alike hold the same records.
    static QByteArray dumpDatabase(const QString &path)
    {
        sqlite3 *db = nullptr;
        QByteArray dump;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr)
            != SQLITE_OK) {
            sqlite3_close(db);
            return "unreadable";
        }
        QList<QByteArray> tables;
        sqlite3_stmt *list = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name",
                           -1, &list, nullptr);
        while (sqlite3_step(list) == SQLITE_ROW)
            tables.append(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
        sqlite3_finalize(list);
        for (const QByteArray &table : std::as_const(tables)) {
            sqlite3_stmt *rows = nullptr;
            sqlite3_prepare_v2(db, "SELECT * FROM \"" + table + "\" ORDER BY 1", -1, &rows, nullptr);
            dump += table + ':';
            while (sqlite3_step(rows) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                    dump += QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(rows, c)),
                                       sqlite3_column_bytes(rows, c));
                    dump += '|';
                }
                dump += '\n';
            }
            sqlite3_finalize(rows);
        }
        sqlite3_close(db);
        return dump;
    }

    // The records of every data file of the folder, by file name.
    QMap<QString, QByteArray> folderContents() const
    {
        QMap<QString, QByteArray> contents;
        const QDir dir(folder.path());
        for (const QString &name : dir.entryList({QStringLiteral("*.ISD")}, QDir::Files))
            contents.insert(name, dumpDatabase(dir.filePath(name)));
        return contents;
    }

    // The files whose records differ between two pictures of the folder.
    static QStringList differences(const QMap<QString, QByteArray> &a,
                                   const QMap<QString, QByteArray> &b)
    {
        QStringList names;
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (b.value(it.key()) != it.value())
                names.append(it.key());
        }
        for (auto it = b.begin(); it != b.end(); ++it) {
            if (!a.contains(it.key()))
                names.append(it.key());
        }
        return names;
    }

    TestProgramFolder folder;

private:
    Disc::WriterFactory m_previousWriter;
};
