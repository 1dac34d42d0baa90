#pragma once

#include "core/records/parametersrecord.h"
#include "core/session.h"
#include "platform/print/printsettings.h"

// The program's settings: the record "1" of the program-wide file "param",
// read once at start-up into session.parameters (the live copy every part of
// the program reads) and written only by the settings window.

// Where the reads of "param" are reported (file 22).
struct ParametersFilePositions {
    qint16 open;
    qint16 read;
    qint16 close;
};
inline constexpr ParametersFilePositions StartupParametersPositions{109, 110, 111};
inline constexpr ParametersFilePositions SettingsWindowParametersPositions{1310, 1316, 1313};

// Opens "param", reads record "1" into session.parameters and closes the file,
// each step reported at `positions`, and notes which disk file the copy came
// from. When the record cannot be read the live copy is left as it was, no
// longer the file's. True when it was read.
bool ReadParameters(Session &session,
                    const ParametersFilePositions &positions = StartupParametersPositions);

// What the start-up changes in the live copy only (the file keeps its values):
// a search list of 0 entries lists 30, and the list never shows the entries
// before the typed text.
void ApplyStartupParameterRules(ParametersRecord &parameters);

// The print settings every print takes from the parameters. A font size of 0 or
// 0 lines per page, which would make every print unusable, are taken as the
// 10 and 65 the settings window stores in their place.
PrintSettings PrintSettingsFromParameters(const ParametersRecord &parameters);

// The start-up's application of the live copy to the program-wide values: the
// start-up rules above, session.print and the euro mode.
void ApplyParametersAtStartup(Session &session);

// The settings window's save. `edited` is the edit copy as the window filled it
// (see CopyParametersReadToWrite); the record stored is
// PrepareParametersForSave(session.parameters, edited). Writes it under "1"
// (insert or replace), reads it back into the live copy and closes the file,
// reporting with file 22 (open 1310, write 1311, read-back 1312, close 1313).
// session.print and the euro mode then follow the live copy, whether or not the
// save succeeded. True when the record was written and read back.
bool SaveParameters(Session &session, const ParametersRecord &edited);

// Where every print begins, before it reads anything: the files kept open
// follow the disk (a restore elsewhere may have replaced them, and the
// parameters, since the window opened). Answers the print engine's settings:
// session.print with the orientation and the preview zoom of the live
// parameters. `documentName` says what the print holds; it names the file a
// PDF print proposes, in the program's "Temp" folder. The settings come from
// here only, so that no print reads what the disk no longer holds.
Print::Settings StartPrint(Session &session, const QString &documentName);
