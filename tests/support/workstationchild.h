#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/session.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>

// The side of a child workstation program (see ChildWorkstation in
// support/workstation.h), started as `program COMMAND FOLDER COMPANY YEAR ...`.

// Prints `line` for the test to read at once.
inline void SayLine(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// Opens the chart and the counters of the company-year the arguments name, as
// the program keeps them open.
inline bool OpenCompanyYear(Session &session, const QStringList &arguments)
{
    session.programFolder = arguments.at(2);
    session.companyCode = arguments.at(3);
    session.workingYear = arguments.at(4);
    return session.counterFile.open(DataFileName(session, QStringLiteral("pr"))) == Isam::StatusOk
        && session.accountFile.open(DataFileName(session, QStringLiteral("pc"))) == Isam::StatusOk;
}

// A posting workstation's session on the company-year the arguments name,
// dated 20 March, with the VAT codes, the chart and the counters open as the
// program keeps them; false when a file would not open.
inline bool OpenChildYear(Session &session, const QStringList &arguments)
{
    session.programFolder = arguments.at(2);
    session.companyCode = arguments.at(3);
    session.workingYear = arguments.at(4);
    session.today = QStringLiteral("20/03/") + session.workingYear;
    session.dateFieldTemplate = QStringLiteral("__/__/") + session.workingYear;
    return OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0) == Isam::StatusOk
        && OpenDataFile(session, session.accountFile, QStringLiteral("pc"), 0) == Isam::StatusOk
        && OpenDataFile(session, session.counterFile, QStringLiteral("pr"), 0) == Isam::StatusOk;
}
