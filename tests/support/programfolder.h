#pragma once

#include "core/session.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>

// A program folder of its own in a temporary directory, with a Session on it
// and scripted dialogs installed, so no test touches a real folder or shows a box.
class TestProgramFolder {
public:
    // Where the folder lives. On the RAM disk when there is one, where syncs
    // cost nothing (LEDRANO_TEST_FOLDERS=disc keeps every folder on the disc).
    // A test of what the disc itself does to the files - a process killed
    // while it writes, say - asks for a real disc.
    enum Place { OnRamDiskWhenAny, OnRealDisc };

    explicit TestProgramFolder(Place place = OnRamDiskWhenAny);

    // The folder with its trailing '/'.
    QString path() const { return session.programFolder; }
    // A file of the folder by its name.
    QString filePath(const QString &name) const { return path() + name; }

    // Chooses the company and year as the company choice does (no files opened).
    void chooseCompany(const QString &company = QStringLiteral("AB"),
                       const QString &year = currentYear());
    // Creates the chosen company-year's empty data files.
    bool createCompanyYearFiles();
    // Sets the folder up as `ledrano-admin init` does, with the companies'
    // working year `year`; true when everything was created. An empty folder
    // gets a copy of the same files, made once per test program and year.
    bool setUpData(const QString &year = currentYear());
    // Opens "ct", "pc" and "pr" of the chosen company-year into the session, as
    // the company choice leaves them; true when all three opened.
    bool openCompanyFiles();

    static QString currentYear();

private:
    QTemporaryDir m_dir;

public:
    ScopedDialogs dialogs;
    Session session;
};
