/*
 * Tests of how a backup is named and chosen: the file patterns for a choice, the default names,
 * which characters a name refuses, entry paths inside the archive, file matching, and the date
 * mark that RecordBackup leaves. The pure functions are checked against fixed inputs. The window
 * tests build a BACK1, set its fields, click OK and read what ScriptedDialogs recorded.
 */
#include "backupfixture.h"

#include "archives/BACK1.h"
#include "archives/backup.h"
#include "core/textfiles.h"
#include "platform/archive/ziparchive.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace Archives;

namespace {

TEST_F(BackupTest, PatternsFollowTheChoice)
{
    BackupChoice choice = companyYear();
    choice.year = QStringLiteral("2026");
    // With common files on, the year's and the company's patterns come first, followed by one
    // pattern for each shared file.
    EXPECT_EQ(BackupPatterns(choice),
              QStringList({"2026AB??.*", "AB??.*", "gg.*", "civa.*", "cpag.*", "param.*",
                           "dataz.*", "nn.*", "parnot.*"}));
    choice.commonFiles = false;
    // Turning common files off leaves only the two company patterns.
    EXPECT_EQ(BackupPatterns(choice), QStringList({"2026AB??.*", "AB??.*"}));
    choice.allFiles = true;
    EXPECT_EQ(BackupPatterns(choice), QStringList({"*.I??"}));
}

TEST_F(BackupTest, NamesAndEntryPaths)
{
    EXPECT_EQ(DefaultBackupName("Rossi srl", "2026"), "Backup archivi Rossi srl 2026");
    EXPECT_EQ(CompanyBackupName("Rossi srl", "2026"), "Backup Rossi srl 2026");
    // A full stop is refused, yet a backslash and a colon pass the name check.
    EXPECT_TRUE(BackupNameProblem("Backup Rossi s.r.l.").has_value());
    EXPECT_TRUE(BackupNameProblem("a|b").has_value());
    EXPECT_FALSE(BackupNameProblem("Backup\\2026: Rossi").has_value());
    // StoredEntryName drops a leading slash or a drive letter and turns backslashes into forward
    // slashes.
    EXPECT_EQ(StoredEntryName("/home/anna/Ledrano/2026ABmc.ISD"), "home/anna/Ledrano/2026ABmc.ISD");
    EXPECT_EQ(StoredEntryName("C:\\Ledrano\\dataz.ISD"), "Ledrano/dataz.ISD");
    EXPECT_EQ(BackupMessageText(Archive::InsertDisk, 3), "Inserire il disco numero 3");
}

TEST_F(BackupTest, MatchedFilesLeaveOutTheDatabaseCompanions)
{
    // The temporary QFile creates an empty file and closes it when the statement ends.
    QFile(folder.filePath(QStringLiteral("2026ABmc.ISD-wal"))).open(QIODevice::WriteOnly);
    QFile(folder.filePath(QStringLiteral("2026ABBK.DAT"))).open(QIODevice::WriteOnly);
    const QStringList files =
        MatchBackupFiles(folder.path(), {QStringLiteral("2026AB??.*"), QStringLiteral("*.DAT")});
    EXPECT_TRUE(files.contains(folder.filePath("2026ABBK.DAT")));
    // Both patterns match this file, but it is listed once.
    EXPECT_EQ(files.count(folder.filePath("2026ABBK.DAT")), 1);
    EXPECT_FALSE(files.contains(folder.filePath("2026ABmc.ISD-wal")));
}

// A bare Session with no files open and only "ct" files for three company-years: AB in 2026 and
// 2025, and YY in 2026. With allFiles set, RecordBackup writes today's date into the "BK.DAT" of
// each of them, not only AB 2026.
TEST(BackupMarkerTest, BackupOfEveryFileMarksEveryCompanyYear)
{
    QTemporaryDir folder;
    Session session;
    // A trailing separator, because file names are built by appending to this path.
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

// An OK that cannot make the backup says why, with a beep, puts the focus on
// the field to mend, and writes no archive.
TEST_F(BackupWindowTest, AnOkThatCannotActSaysWhy)
{
    // One row per refusal: how to spoil the entry, the message expected, and the object name of
    // the field that should get the focus.
    const struct {
        const char *label;
        std::function<void(BACK1 &)> enter;
        QString text;
        const char *field;
    } cases[] = {
        {"no company", [](BACK1 &w) { w.Combo1->setEditText(QString()); },
         "Indicare l'azienda di cui effettuare il backup", "Combo1"},
        {"no year", [](BACK1 &w) { w.Combo2->setEditText(QString()); },
         "Indicare l'anno di cui effettuare il backup", "Combo2"},
        {"no name", [](BACK1 &w) { w.Text1->clear(); }, "Indicare il nome del file di backup",
         "Text1"},
        {"a full stop in the name",
         [](BACK1 &w) { w.Text1->setText(QStringLiteral("Backup s.r.l.")); },
         "Nel nome del file di backup non è possibile utilizzare i seguenti caratteri:  . * ? < "
         "> / | \"",
         "Text1"},
        {"a company the registry lacks",
         [](BACK1 &w) { w.Combo1->setEditText(QStringLiteral("Nessuna")); },
         "L'azienda indicata non è presente nell'elenco aziende: il backup non è stato "
         "effettuato",
         "Combo1"},
        {"a year the company has no files of",
         [](BACK1 &w) { w.Combo2->setEditText(QStringLiteral("1999")); },
         "L'azienda indicata non ha archivi dell'anno 1999: il backup non è stato effettuato",
         "Combo2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh window for each case, so a field emptied by one case does not carry into the
        // next.
        window = std::make_unique<BACK1>(session());
        window->setChosenFolder(target.path());
        // Clears the recorded boxes and beeps so the counts below cover only this click.
        dialogs().clear();
        c.enter(*window);
        window->command1->click();
        ASSERT_EQ(dialogs().boxes().size(), 1);
        EXPECT_EQ(dialogs().boxes().first().text, c.text);
        EXPECT_EQ(dialogs().boxes().first().title, "Errore");
        EXPECT_EQ(dialogs().beeps(), 1);
        // The field itself, or the line of a combo box.
        const QWidget *focused = window->focusWidget();
        // The walk climbs through the parents because in an editable combo box the focus lands on
        // its child line edit.
        while (focused && focused->objectName() != QLatin1String(c.field))
            focused = focused->parentWidget();
        EXPECT_NE(focused, nullptr);
        // An empty target folder shows that no archive was written.
        EXPECT_TRUE(QDir(target.path()).isEmpty());
    }
}

// Where the registry has no company of the name in use, none is proposed:
// not the first one listed, with no year beside it.
TEST_F(BackupWindowTest, NoOtherCompanyIsProposedForTheOneInUse)
{
    EXPECT_EQ(window->Combo1->currentText(), session().company.name);
    EXPECT_EQ(window->Combo2->currentText(), session().workingYear);
    // Changed after the fixture's window was built, so only the new BACK1 sees the unknown name.
    session().company.name = QStringLiteral("Ditta che non c'è");
    BACK1 other(session());
    EXPECT_EQ(other.Combo1->currentText(), QString());
    EXPECT_EQ(other.Combo2->count(), 0);
}

TEST_F(BackupWindowTest, AllFilesAndCompanyNames)
{
    // The first click switches the name to the all-files form, with a trailing space; the second
    // brings back the company-and-year name.
    window->Check3->click();
    EXPECT_EQ(window->Text1->text(), "Backup tutti archivi ");
    window->Check3->click();
    EXPECT_EQ(window->Text1->text(),
              "Backup " + session().company.name + " " + session().workingYear);
}

} // namespace
