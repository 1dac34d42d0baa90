#include "backupfixture.h"

#include "archives/BACK1.h"
#include "archives/backup.h"
#include "core/textfiles.h"
#include "platform/archive/ziparchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Archives;

namespace {

TEST_F(BackupTest, PatternsFollowTheChoice)
{
    BackupChoice choice = companyYear();
    choice.year = QStringLiteral("2026");
    EXPECT_EQ(BackupPatterns(choice),
              QStringList({"2026AB??.*", "AB??.*", "gg.*", "civa.*", "cpag.*", "param.*",
                           "dataz.*", "nn.*", "parnot.*"}));
    choice.commonFiles = false;
    EXPECT_EQ(BackupPatterns(choice), QStringList({"2026AB??.*", "AB??.*"}));
    choice.allFiles = true;
    EXPECT_EQ(BackupPatterns(choice), QStringList({"*.I??"}));
}

TEST_F(BackupTest, NamesAndEntryPaths)
{
    EXPECT_EQ(DefaultBackupName("Rossi srl", "2026"), "Backup archivi Rossi srl 2026");
    EXPECT_EQ(CompanyBackupName("Rossi srl", "2026"), "Backup Rossi srl 2026");
    EXPECT_TRUE(BackupNameProblem("Backup Rossi s.r.l.").has_value());
    EXPECT_TRUE(BackupNameProblem("a|b").has_value());
    EXPECT_FALSE(BackupNameProblem("Backup\\2026: Rossi").has_value());
    EXPECT_EQ(StoredEntryName("/home/anna/Ledrano/2026ABmc.ISD"), "home/anna/Ledrano/2026ABmc.ISD");
    EXPECT_EQ(StoredEntryName("C:\\Ledrano\\dataz.ISD"), "Ledrano/dataz.ISD");
    EXPECT_EQ(BackupMessageText(Archive::InsertDisk, 3), "Inserire il disco numero 3");
}

TEST_F(BackupTest, MatchedFilesLeaveOutTheDatabaseCompanions)
{
    QFile(folder.filePath(QStringLiteral("2026ABmc.ISD-wal"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("2026ABBK.DAT"))).open(QIODevice::WriteOnly);
    const QStringList files =
        MatchBackupFiles(folder.path(), {QStringLiteral("2026AB??.*"), QStringLiteral("*.DAT")});
    EXPECT_TRUE(files.contains(folder.filePath("2026ABBK.DAT")));
    EXPECT_EQ(files.count(folder.filePath("2026ABBK.DAT")), 1);
    EXPECT_FALSE(files.contains(folder.filePath("2026ABmc.ISD-wal")));
}

TEST(BackupMarkerTest, BackupOfEveryFileMarksEveryCompanyYear)
{
    QTemporaryDir folder;
    Session session;
    session.programFolder = folder.path() + QLatin1Char('/');
    session.today = QStringLiteral("13/12/2026");
    const DataFileInfo *control = FindDataFile(QStringLiteral("ct"));
    const QStringList years{"2026AB", "2026YY", "2025AB"};
    for (const QString &year : years)
        ASSERT_EQ(Isam::create(session.programFolder + year + "ct", control->keyLength, 0,
                               control->layout),
                  Isam::StatusOk);
    BackupChoice choice;
    choice.companyCode = QStringLiteral("AB");
    choice.year = QStringLiteral("2026");
    choice.allFiles = true;
    RecordBackup(session, QStringLiteral("Rossi"), choice);
    for (const QString &year : years) {
        SCOPED_TRACE(year.toStdString());
        EXPECT_EQ(ReadOneLineFile(session.programFolder + year + "BK.DAT"), session.today);
    }
}

TEST_F(BackupWindowTest, RefusedInput)
{
    window->Text1->setText(QStringLiteral("Backup s.r.l."));
    window->command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_EQ(dialogs().boxes().first().title, "Errore");
    EXPECT_TRUE(dialogs().boxes().first().text.startsWith("Nel nome del file di backup"));

    dialogs().clear();
    window->Text1->clear();
    window->command1->click();
    EXPECT_TRUE(dialogs().boxes().isEmpty());
    EXPECT_EQ(dialogs().beeps(), 1);

    dialogs().clear();
    window->Text1->setText(QStringLiteral("Backup"));
    window->Combo1->setEditText(QStringLiteral("Nessuna"));
    window->command1->click();
    ASSERT_EQ(dialogs().boxes().size(), 1);
    EXPECT_TRUE(dialogs().boxes().first().text.contains("non è presente"));
    EXPECT_FALSE(QFile::exists(target.filePath("Backup.zip")));
}

TEST_F(BackupWindowTest, AllFilesAndCompanyNames)
{
    window->Check3->click();
    EXPECT_EQ(window->Text1->text(), "Backup tutti archivi ");
    window->Check3->click();
    EXPECT_EQ(window->Text1->text(),
              "Backup " + session().company.name + " " + session().workingYear);
}

} // namespace
