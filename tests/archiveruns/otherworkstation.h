#pragma once

#include "support/workstation.h"

#include <QCoreApplication>
#include <QDir>

// Another workstation on the same folder: a program of its own (see
// child/archiveruns_child.cpp), beside this one in the build, and beside the
// copy of this one that the ordinary user runs (see OrdinaryUserTest).
inline QString OtherWorkstationProgram()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(ARCHIVERUNS_CHILD_NAME));
}

class OtherWorkstation : public ChildWorkstation {
public:
    OtherWorkstation(const Session &session, const QStringList &command)
        : ChildWorkstation(OtherWorkstationProgram(), session, command)
    {
    }
};
