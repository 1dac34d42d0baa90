#pragma once

#include "core/refusal.h"

#include <QString>
#include <QStringList>

class Session;

// Numbered blank sheets for the official books: one page per number, up to
// four heading lines, the number at a chosen column of the first.
namespace Tables {

struct BlankSheetRun {
    QStringList headings;       // up to four lines, as typed
    qint64 firstNumber = 0;
    qint64 lastNumber = 0;
    int column = 0;             // the number follows this many characters
    int blankLines = 0;         // empty lines above the first heading line
    bool withYear = false;      // the working year and "/" before each number
};

// The first check the run fails, in the window's order (titled with the
// application's title); nullopt when it can be printed.
CheckResult CheckBlankSheetRun(const BlankSheetRun &run);

// The first line of sheet `number`: the first heading as typed, blanks up to
// the column (counted on its trimmed length), the optional year and "/", the
// number in plain digits.
QString BlankSheetFirstLine(const BlankSheetRun &run, const QString &workingYear, qint64 number);

// The lines of one sheet, top to bottom.
QStringList BlankSheetLines(const BlankSheetRun &run, const QString &workingYear, qint64 number);

// Prints the run straight to the printer, one page per number; the caller has
// checked it. True when the document was printed.
bool PrintBlankSheets(Session &session, const BlankSheetRun &run);

} // namespace Tables
