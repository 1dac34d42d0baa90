#pragma once

#include "core/datafiles.h"
#include "core/session.h"

#include <QStringList>

// A second workstation's session on the company-year its command line names
// (`child command FOLDER COMPANY YEAR ...`), dated 20 March, with the VAT
// codes, the chart and the counters open as the program keeps them; false
// when a file would not open.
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
