/*
 * Tests backup and restore of a company-year through RunBackup, WriteArchive and the fixture's
 * restore. Each test backs up into a temporary folder, alters the data folder, restores, and
 * compares folderContents snapshots with differences; an empty list is the check that the folder
 * matches its snapshot. Multi-volume runs answer disk requests through events.message, moving each
 * volume onto a shelf folder and back into the drive when asked. The last tests drive the backup
 * window and the BACK2 restore window by clicking buttons, then read the boxes and beeps that
 * dialogs() recorded.
 */
#include "archives/backupfixture.h"

#include "archives/BACK1.h"
#include "archives/BACK2.h"
#include "archives/backup.h"
#include "archives/restore.h"
#include "core/errorreport.h"
#include "core/textfiles.h"
#include "platform/archive/ziparchive.h"
#include "support/workstation.h"
#include "platform/isam/folderlock.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Archives;

namespace {

// Disks of a test: every volume goes into one folder, as into a drive; when the
// next disk is asked for, the volume in the drive is taken out onto a shelf.
class ShelfDrive final : public Archive::VolumeDrive {
public:
    // Each path gets the same answers, so the constructor fixes the capacity and removability of
    // every volume of the test.
    explicit ShelfDrive(qint64 size, bool removable = true) : m_size(size), m_removable(removable) {}
    bool isRemovable(const QString &) const override { return m_removable; }
    qint64 capacity(const QString &) const override { return m_size; }

private:
    qint64 m_size;
    bool m_removable;
};

TEST_F(BackupTest, RestoreBringsBackEveryRecordOfTheCompanyYear)
{
    QTemporaryDir target;
    const QMap<QString, QByteArray> before = folderContents();
    // The false argument asks for a single volume; the archive is taken before anything is
    // spoiled, so it holds the snapshot in before.
    ASSERT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events), Archive::Ok);

    spoilJournalAndChart();
    // Proves the spoiling changed something; otherwise the equality after the restore would prove
    // nothing.
    ASSERT_NE(differences(folderContents(), before), QStringList());
    EXPECT_EQ(restore(archiveIn(target)), RestoreResult::Restored);
    EXPECT_EQ(differences(folderContents(), before), QStringList());
    // The registry's copy was the restore's own.
    EXPECT_EQ(QDir(folder.path()).entryList({"tmpdataz.*"}, QDir::Files), QStringList());
}

TEST_F(BackupTest, MultiVolumeArchiveIsJoinedOnRestore)
{
    QTemporaryDir drive;
    QTemporaryDir shelf;
    const QString archive = archiveIn(drive);
    QStringList volumes;
    // On InsertDisk the full volume is moved out of the drive onto the shelf as disk - 1, freeing
    // the archive path for the next one; with requests for disks 2 and 3 the shelf holds 1 and 2.
    // Any other code is answered false.
    events.message = [&](int code, int, int disk) {
        requests.append({code, 0, disk});
        if (code != Archive::InsertDisk)
            return false;
        volumes.append(shelf.filePath(QString::number(disk - 1)));
        return QFile::rename(archive, volumes.last());
    };
    const QMap<QString, QByteArray> before = folderContents();
    // A 4 KiB drive forces the archive across several volumes, which the next assertion requires.
    ASSERT_EQ(RunBackup(session(), companyYear(), archive, true, events, ShelfDrive(4 * 1024)),
              Archive::Ok);
    ASSERT_GE(requests.size(), 2) << "the archive should need several disks";
    // The last volume stays in the drive after the backup, so it is shelved here as
    // requests.size() + 1, which is 3 in the example above.
    volumes.append(shelf.filePath(QString::number(requests.size() + 1)));
    ASSERT_TRUE(QFile::rename(archive, volumes.last()));

    spoilJournalAndChart();
    // The restore asks for each further disk; the first is put in before it starts.
    int next = 0;
    ASSERT_TRUE(QFile::rename(volumes.at(next++), archive));
    // Each request must be for disk next + 1, so volumes are asked for in order; the volume in the
    // drive is removed before the next one is renamed in.
    events.message = [&](int code, int subCode, int disk) {
        EXPECT_EQ(code, Archive::RestoreRequest);
        EXPECT_EQ(subCode, Archive::InsertDiskN);
        EXPECT_EQ(disk, next + 1);
        QFile::remove(archive);
        return QFile::rename(volumes.at(next++), archive);
    };
    EXPECT_EQ(restore(archive), RestoreResult::Restored);
    // Every shelved volume was read back.
    EXPECT_EQ(next, volumes.size());
    EXPECT_EQ(differences(folderContents(), before), QStringList());
}

TEST_F(BackupTest, MultiVolumeOnAFixedDriveIsRefused)
{
    QTemporaryDir target;
    events.message = [&](int code, int, int disk) {
        requests.append({code, 0, disk});
        return false;
    };
    // A 1 MiB fixed drive makes the multi-volume option fail with NotRemovable, and no archive is
    // left behind.
    EXPECT_EQ(RunBackup(session(), companyYear(), archiveIn(target), true, events,
                        ShelfDrive(1 << 20, false)),
              Archive::NotRemovable);
    EXPECT_FALSE(QFile::exists(archiveIn(target)));
    ASSERT_EQ(requests.size(), 1);
    // Exactly one message was sent; its code, the first element of the recorded tuple, gives this
    // text.
    EXPECT_EQ(BackupMessageText(std::get<0>(requests.first()), 0),
              "L'unità di destinazione selezionata non è removibile (non usare l'opzione "
              "multivolume) oppure l'unità non è valida");
}

TEST_F(BackupTest, DamagedArchivesAreRefusedAndTheDataStays)
{
    QTemporaryDir target;
    ASSERT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events), Archive::Ok);
    QFile original(archiveIn(target));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray whole = original.readAll();
    original.close();

    QByteArray flipped = whole;
    // XOR with a nonzero mask changes one byte a third of the way in, keeping the size, so the
    // archive is still read and is found Damaged.
    flipped[flipped.size() / 3] = char(flipped.at(flipped.size() / 3) ^ 0x5a);
    // Half an archive is taken for a first disk: without a second it is cancelled.
    const QList<std::pair<QByteArray, RestoreResult>> damaged{
        {whole.left(whole.size() / 2), RestoreResult::Failed},
        {flipped, RestoreResult::Damaged},
        {QByteArray("PK"), RestoreResult::NotAnArchive}};
    spoilJournalAndChart();
    // Each refused restore must leave the spoiled folder exactly as it is, with nothing partly
    // restored.
    const QMap<QString, QByteArray> spoiled = folderContents();
    for (const auto &[bytes, expected] : damaged) {
        QFile archive(archiveIn(target));
        // Truncate keeps a shorter payload, such as "PK", from keeping the tail of the previous
        // one.
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly | QIODevice::Truncate));
        archive.write(bytes);
        archive.close();
        EXPECT_EQ(restore(archiveIn(target)), expected);
        EXPECT_EQ(differences(folderContents(), spoiled), QStringList());
    }
}

TEST_F(BackupTest, FailedBackupKeepsTheOlderArchive)
{
    QTemporaryDir target;
    QFile older(archiveIn(target));
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older archive");
    older.close();
    // The entry names a file that does not exist, so the write fails; the older archive must still
    // read the same afterwards.
    const QList<Archive::Entry> entries{{folder.filePath("missing.ISD"), "missing.ISD"}};
    EXPECT_NE(Archive::WriteArchive(archiveIn(target), entries, false, events), Archive::Ok);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older archive");
}

// A restore running on another workstation holds the folder: a backup started
// meanwhile would copy half old and half new files, so it is refused and told.
TEST_F(BackupTest, WhileAnotherWorkstationRestoresTheBackupIsRefused)
{
    QTemporaryDir target;
    FolderHeldElsewhere restore(folder.path());
    // Confirms the hold is taken before the backup starts.
    ASSERT_EQ(restore.answer(), "held");
    EXPECT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events),
              Archive::Cancelled);
    EXPECT_FALSE(QFile::exists(archiveIn(target)));
    ASSERT_EQ(dialogs().boxes().size(), 1);
    // The box names the workstation that holds the folder, as FolderLock reports it.
    EXPECT_EQ(dialogs().boxes().first().text,
              "È in corso un ripristino degli archivi da un'altra postazione ("
                  + Isam::FolderLock::holderOf(folder.path())
                  + "): il backup non è stato effettuato.\rRiprovare al termine del ripristino.");

    // Once the restore is over, the backup runs.
    restore.release();
    // The same target works after the release, so the refusal left nothing behind that blocks a
    // later backup.
    ASSERT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events), Archive::Ok);
}

TEST_F(BackupTest, ArchiveOfAnotherFolderRestoresNothing)
{
    QTemporaryDir target;
    const QString archive = target.filePath("other.zip");
    QTemporaryDir other;
    // A data file with a company-year name, but in another folder; its stored name comes from
    // StoredEntryName, so the restore finds no entry for this folder and changes nothing.
    QFile file(other.filePath("2026ABmc.ISD"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not ours");
    file.close();
    ASSERT_EQ(Archive::WriteArchive(archive, {{file.fileName(), StoredEntryName(file.fileName())}},
                                    false, events),
              Archive::Ok);
    const QMap<QString, QByteArray> before = folderContents();
    EXPECT_EQ(restore(archive), RestoreResult::NothingMatched);
    EXPECT_EQ(differences(folderContents(), before), QStringList());
}

TEST_F(BackupTest, RegistryInUseIsKeptWhenAsked)
{
    QTemporaryDir target;
    ASSERT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events), Archive::Ok);
    // A company renamed after the backup.
    CompanyRecord demo;
    // The company record "YY" is renamed after the backup, so the registry dataz.ISD now differs
    // from the archived one.
    ASSERT_EQ(ReadRecord(session().companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                         QStringLiteral("YY"), demo),
              Isam::StatusOk);
    demo.name = QStringLiteral("Nuova srl");
    ASSERT_EQ(WriteRecord(session().companyFile, QStringLiteral("YY"), demo, Isam::PutMode::Update),
              Isam::StatusOk);
    const QByteArray registry = dumpDatabase(folder.filePath("dataz.ISD"));

    // With false the registry in use is kept byte for byte; with true the archived one comes back,
    // so the dump differs.
    EXPECT_EQ(restore(archiveIn(target), false), RestoreResult::Restored);
    EXPECT_EQ(dumpDatabase(folder.filePath("dataz.ISD")), registry);
    EXPECT_EQ(restore(archiveIn(target), true), RestoreResult::Restored);
    EXPECT_NE(dumpDatabase(folder.filePath("dataz.ISD")), registry);
}

TEST_F(BackupWindowTest, OkWritesTheArchiveTheMarkerAndTheLog)
{
    EXPECT_EQ(window->Combo1->currentText(), session().company.name);
    EXPECT_EQ(window->Combo2->currentText(), session().workingYear);
    // Backs up the company and year shown in the two combos.
    window->command1->click();

    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "Operazione effettuata");
    // The archive is named after Text1 plus ".zip" in the fixture's target folder.
    EXPECT_TRUE(QFile::exists(target.filePath(window->Text1->text() + ".zip")));
    // The marker file holds today's date.
    EXPECT_EQ(ReadOneLineFile(LastBackupFileName(session())), session().today);
    // The data files are open again after the backup.
    EXPECT_TRUE(session().accountFile.isOpen());
    EXPECT_TRUE(session().companyFile.isOpen());
    QFile log(ActivityLogFileName(session()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains("Effettuato backup " + session().company.name));
}

TEST_F(BackupWindowTest, MarkerGoesToTheCompanyYearBackedUp)
{
    // The demonstration company is backed up while "AB" is in use.
    const int demo = window->Combo1->findText(QStringLiteral("Azienda di prova"));
    ASSERT_GE(demo, 0);
    window->Combo1->setCurrentIndex(demo);
    // setCurrentIndex does not emit activated, so the signal is sent by hand, as a user's choice
    // would send it.
    window->Combo1->activated(demo);
    window->Combo2->setCurrentText(session().workingYear);
    window->command1->click();
    EXPECT_EQ(dialogs().boxes().last().text, "Operazione effettuata");
    // The marker goes under the demo company's code "YY", not under the session's company.
    EXPECT_FALSE(QFile::exists(LastBackupFileName(session())));
    EXPECT_TRUE(QFile::exists(folder.filePath(session().workingYear + "YYBK.DAT")));
}

TEST_F(BackupTest, RestoreWindowRefusesWhatItCannotUse)
{
    Archives::BACK2 window(session());
    // With no archive path the click only beeps and shows no box.
    window.Command2->click();
    EXPECT_EQ(dialogs().beeps(), 1);
    EXPECT_TRUE(dialogs().boxes().isEmpty());

    window.Text1->setText(folder.filePath("nessun archivio.zip"));
    window.Command2->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().text, "Il file di backup indicato non esiste");
    // After the refusal the data files are still open.
    EXPECT_TRUE(session().accountFile.isOpen());

    QTemporaryDir target;
    ASSERT_EQ(RunBackup(session(), companyYear(), archiveIn(target), false, events), Archive::Ok);
    window.Text1->setText(archiveIn(target));
    // Option2 makes the restore target text2; a folder that does not exist is refused with a beep
    // and no box.
    window.Option2->setChecked(true);
    window.text2->setText(folder.filePath("manca"));
    // Earlier boxes are cleared, so only this click's box and beeps are counted.
    dialogs().clear();
    window.Command2->click();
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().beeps(), 1);

    // Into another folder: every file lands there and the program's own stay.
    QTemporaryDir other;
    window.text2->setText(other.path());
    const QMap<QString, QByteArray> before = folderContents();
    window.Command2->click();
    EXPECT_EQ(dialogs().boxes().last().text, "Ripristino effettuato");
    EXPECT_TRUE(QFile::exists(other.filePath(session().workingYear + "ABmc.ISD")));
    // The program folder is untouched; only the other folder receives the restored files.
    EXPECT_EQ(differences(folderContents(), before), QStringList());
    EXPECT_TRUE(session().accountFile.isOpen());
}

} // namespace
