#pragma once

#include "core/catalogue.h"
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
