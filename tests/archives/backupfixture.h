/*
 * Helpers for backup and restore tests of company "AB" and the working year: a choice naming that
 * pair, an archive path inside a temporary folder, a restore run the way the window runs it, and a
 * way to spoil the chart and the journal so a restore has something to put back. BackupWindowTest
 * builds its window only after the base SetUp has chosen the company and opened the files, and
 * points the window's folder at a temporary directory.
 */
#pragma once

#include "archivefixture.h"

#include "archives/BACK1.h"
#include "archives/backup.h"
#include "archives/restore.h"

#include <memory>
#include <tuple>

// Backups and restores of company "AB" and this year.
class BackupTest : public ArchiveTest {
protected:
    Archives::BackupChoice companyYear() const
    {
        Archives::BackupChoice choice;
        choice.companyCode = QStringLiteral("AB");
        choice.year = folder.session.workingYear;
        return choice;
    }

    QString archiveIn(const QTemporaryDir &dir) const
    {
        return dir.filePath(QStringLiteral("Backup archivi AB.zip"));
    }

    // A restore with the five files closed, as the window runs it.
    Archives::RestoreResult restore(const QString &archive, bool registry = true)
    {
        // Closed before RunRestore, so a test that reads through the session afterwards must
        // reopen them.
        closeKeptFiles();
        Archives::RestoreChoice choice;
        choice.archivePath = archive;
        choice.restoreRegistry = registry;
        const Archives::RestoreResult result = Archives::RunRestore(session(), choice, events);
        return result;
    }

    void closeKeptFiles()
    {
        for (Isam::File *file : {&session().companyFile, &session().vatCodeFile,
                                 &session().yearControlFile, &session().accountFile,
                                 &session().counterFile})
            file->close();
    }

    void spoilJournalAndChart()
    {
        // A handle of its own for the year's "pc" file, apart from the session's accountFile.
        Isam::File chart;
        ASSERT_EQ(chart.open(yearFile("pc")), Isam::StatusOk);
        ASSERT_EQ(chart.remove(QStringLiteral("00011")), Isam::StatusOk);
        chart.close();
        // The whole "mc" file goes, while only record 00011 leaves the chart.
        ASSERT_EQ(Isam::kill(yearFile("mc")), Isam::StatusOk);
    }

    Archive::Events events;
    QList<std::tuple<int, int, int>> requests;
};

// The backup window on the company in use, saving into a folder of the test.
class BackupWindowTest : public BackupTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first: the window reads the session's company and year when it is
        // built.
        BackupTest::SetUp();
        window = std::make_unique<Archives::BACK1>(session());
        window->setChosenFolder(target.path());
    }

    QTemporaryDir target;
    std::unique_ptr<Archives::BACK1> window;
};
