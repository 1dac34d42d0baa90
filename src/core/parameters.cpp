/*
 * Reads and writes the settings record kept in "param" under ParametersKey, with
 * session.parameters as the live copy and session.print built from it. ReadParameters opens the
 * file, reads the record and notes which disk file the copy came from. SaveParameters stores the
 * prepared record, reads it back into the live copy, then reapplies the print settings and the
 * euro mode whatever the outcome. Reads and writes report through ReportFileError with file 22 and
 * a position code. StartPrint follows the kept files before it builds the print engine's settings.
 */
#include "core/parameters.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/errorreport.h"

namespace {

constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;
constexpr qint16 ParametersFileNumber = 22;
constexpr qint16 SaveWritePosition = 1311;
constexpr qint16 SaveReadBackPosition = 1312;

const QString ParametersFileCode = QStringLiteral("param");

// Reads straight into the live copy and keeps the status in session.lastIsamStatus before
// reporting at `position`; the answer is whether that status was StatusOk.
bool readRecord(Session &session, Isam::File &file, qint16 position)
{
    session.lastIsamStatus = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal,
                                        QString(ParametersKey), session.parameters);
    const bool read = session.lastIsamStatus == Isam::StatusOk;
    ReportFileError(session, OperationRead, ParametersFileNumber, position);
    return read;
}

// The text form session.print holds: 15 gives "15mm". printEngineSettings turns it back into a
// number through Print::millimetresFromText.
QString millimetres(qint16 value)
{
    return QString::number(value) + QStringLiteral("mm");
}

// Writes `stored` and reads it back into the live copy; nothing through a
// file whose open was refused, which was reported once.
bool storeParameters(Session &session, const ParametersRecord &stored)
{
    Isam::File file;
    if (OpenParametersFile(session, file) != Isam::StatusOk)
        return false;
    session.lastIsamStatus =
        WriteRecord(file, QString(ParametersKey), stored, Isam::PutMode::Write);
    const bool written = session.lastIsamStatus == Isam::StatusOk;
    ReportFileError(session, OperationWrite, ParametersFileNumber, SaveWritePosition);
    // The read-back runs even after a failed write; the save succeeds only when both the write and
    // the read-back do.
    const bool readBack = readRecord(session, file, SaveReadBackPosition);
    CloseParametersFile(session, file);
    return written && readBack;
}

// Rebuilds session.print from the live copy and always sets the euro mode to 1, at start-up and
// after every save.
void applyToSession(Session &session)
{
    session.print = PrintSettingsFromParameters(session.parameters);
    session.euroMode = 1;
}

// The print engine's settings from the session as it stands.
Print::Settings printEngineSettings(const Session &session, const QString &documentName)
{
    Print::Settings settings;
    settings.documentName = documentName;
    settings.tempFolder = session.programFolder + QStringLiteral("Temp");
    settings.fontName = session.print.fontName;
    settings.fontSize = session.print.fontSize;
    settings.leftMarginMm = Print::millimetresFromText(session.print.leftMargin);
    settings.topMarginMm = Print::millimetresFromText(session.print.topMargin);
    // Only printOrientation 1 gives landscape; any other value, 0 included, gives portrait.
    settings.orientation = session.parameters.printOrientation == 1 ? Print::Orientation::Landscape
                                                                   : Print::Orientation::Portrait;
    settings.linesPerPage = session.print.linesPerPage;
    settings.previewZoom = session.parameters.previewZoom;
    return settings;
}

} // namespace

bool ReadParameters(Session &session, const ParametersFilePositions &positions)
{
    // Taken first: a file replaced while it is read is read again later.
    const std::optional<Isam::FileIdentity> identity =
        Isam::recordsIdentity(DataFileName(session, ParametersFileCode));
    Isam::File file;
    // A refused open was reported: a read through it would only be reported again.
    const bool read =
        OpenDataFile(session, file, ParametersFileCode, positions.open) == Isam::StatusOk
        && readRecord(session, file, positions.read);
    // The close runs whether or not the open succeeded.
    CloseDataFile(session, file, ParametersFileCode, positions.close);
    // The disk identity is kept only for a successful read; a failed read clears it, so the live
    // copy is no longer taken as the file's.
    session.parametersReadFrom = read ? identity : std::nullopt;
    return read;
}

void ApplyStartupParameterRules(ParametersRecord &parameters)
{
    // A stored 0 becomes 30 and any other size is kept; searchListBefore is set to 0 whatever the
    // file holds.
    if (parameters.searchListSize == 0)
        parameters.searchListSize = 30;
    parameters.searchListBefore = 0;
}

PrintSettings PrintSettingsFromParameters(const ParametersRecord &parameters)
{
    PrintSettings print;
    print.fontName = parameters.printFontName;
    // Only zero falls back to the print defaults; any other stored value is passed through as it
    // stands.
    print.fontSize = parameters.printFontSize != 0 ? parameters.printFontSize
                                                   : int(Print::DefaultFontSize);
    print.linesPerPage = parameters.printRowsPerPage != 0 ? parameters.printRowsPerPage
                                                          : Print::DefaultLinesPerPage;
    print.leftMargin = millimetres(parameters.leftMarginMm);
    print.topMargin = millimetres(parameters.topMarginMm);
    return print;
}

void ApplyParametersAtStartup(Session &session)
{
    ApplyStartupParameterRules(session.parameters);
    applyToSession(session);
}

bool SaveParameters(Session &session, const ParametersRecord &edited)
{
    // The record is built from the live copy as it is before the save. If the save fails, the
    // settings applied afterwards come from whatever the live copy then holds.
    const bool saved = storeParameters(session,
                                       PrepareParametersForSave(session.parameters, edited));
    applyToSession(session);
    return saved;
}

Print::Settings StartPrint(Session &session, const QString &documentName)
{
    // Runs first, so the parameters read below are the ones the disk now holds.
    FollowKeptFiles(session);
    return printEngineSettings(session, documentName);
}

