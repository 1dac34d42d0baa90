#pragma once

#include "core/session.h"
#include "support/scripteddialogs.h"

#include <QTemporaryDir>

// A program folder of its own in a temporary directory, with a Session on it
// and scripted dialogs installed, so no test touches a real folder or shows a box.
class TestProgramFolder {
public:
    TestProgramFolder();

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
    // working year `year`; true when everything was created.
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
