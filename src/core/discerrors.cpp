/*
 * Turns the disc writer's numeric failures into English sentences for the user.
 * DescribeDiscWriteError picks a fixed sentence by the failure kind. For device errors of kind 3
 * it hands the code to DescribeDriveError, which looks the code up in a table indexed from the
 * first drive code and always ends with the code in brackets.
 */
#include "core/discerrors.h"

#include <iterator>

namespace {

// The code of the table's first sentence; the table's 54 entries cover codes 1000 to 1053.
constexpr qint32 FirstDriveError = 1000;
// The code whose table sentence gives way to the writer's extended detail in
// DescribeDiscWriteError.
constexpr qint32 UnknownDeviceError = 1051;

// Indexed by code - 1000.
const char *const DriveErrorSentences[] = {
    "No additional error data was reported",
    "Abnormal I/O Termination",
    "The drive is not ready",
    "Communication with drive unit failed",
    "The drive could not track properly",
    "Writing error of unknown origin",
    "Writing occurred, but recovery is needed",
    "Recovery attempt failed",
    "A buffer under-run has occurred",
    "The disc could not be read",
    "The drive's attempts at reading retries failed",
    "The read timed out",
    "While reading, the LEC was not recovered",
    "The CIRC could not be validated",
    "Reading of the UPC failed",
    "Reading of the ISRC failed",
    "Streaming while reading was interrupted",
    "Drive could not position media",
    "An incompatible parameter length was sent to the drive",
    "A transfer error occurred to the drive",
    "An invalid command was sent to the drive",
    "Error trying to write past the end of the media",
    "Invalid command field",
    "An incompatible parameter field was sent to the drive",
    "A command parameter is not supported",
    "A command parameter had an invalid value",
    "The SCSI/ATAPI bus was reset and caused a write failure",
    "A command parameter changed while in progress",
    "The disc is not compatible with the drive mode",
    "The drive does not recognize the format of the disc",
    "The disc format is not compatible with the drive",
    "The disc is of an unknown format",
    "The drive cannot write because of an incompatible format",
    "A disc is not present",
    "The drive had an unknown failure",
    "The drive has timed out while completing a command",
    "The disc could not be erased",
    "The Table of Contents is unrecoverable",
    "Error trying to write past the user area of the media",
    "Packet recording is not configured correctly",
    "The current track mode is incompatible with the disc format",
    "Packet recording has incorrect size",
    "A generic session closing error occurred",
    "Error closing Lead-in area",
    "Error closing Lead-out area",
    "While closing, the track was never completed",
    "Error attempting to write to a reserved track",
    "Power calibration area is full",
    "A flaw exists in the Power calibration area",
    "The disc's PMA could not be updated",
    "The disc's PMA is full",
    "Unknown error - use extended data for more information",
    "No Error Reported",
    "A seek command was interrupted by another command",
};

QString codeInBrackets(qint32 code)
{
    // Every description ends with this, e.g. code 1009 gives " (1009).".
    return QStringLiteral(" (%1).").arg(code);
}

} // namespace

QString DescribeDriveError(qint32 code)
{
    // The subtraction is done in 64 bits so it cannot overflow for codes near the qint32 minimum;
    // a code below 1000 gives a negative index and falls through.
    const qint64 index = qint64(code) - FirstDriveError;
    // For example 1009 gives index 9 and "The disc could not be read (1009)."; 1054 or 999 is out
    // of range and gives only " (1054)." or " (999).".
    if (index >= 0 && index < qint64(std::size(DriveErrorSentences)))
        return QString::fromLatin1(DriveErrorSentences[index]) + codeInBrackets(code);
    return codeInBrackets(code);
}

QString DescribeDiscWriteError(qint32 kind, qint32 code, const QString &extendedErrorText)
{
    switch (kind) {
    case 0:
        return QStringLiteral("The read buffer could not be initialized...check your memory/disc resources.");
    case 1:
        return QStringLiteral("The write buffer could not be initialized...check your memory/disc resources.");
    case 2:
        return QStringLiteral("A file error was encountered while writing the disc.");
    case 3:
        // Code 1051 shows the writer's extended detail after a line break instead of its table
        // sentence; the detail is appended after arg(), so a percent sign in it is never taken as
        // a placeholder.
        if (code == UnknownDeviceError)
            return QStringLiteral("An unknown device error has occurred (%1).\r\nExtended Error Data - ")
                       .arg(code)
                + extendedErrorText;
        return DescribeDriveError(code);
    case 4:
        return QStringLiteral("Tracks have been added the disc image...Please add tracks and try again.");
    case 5:
        return QStringLiteral("Tracks have been added the disc image with an invalid format...Please try again.");
    // Any kind outside 0 to 5, negative kinds included, gets the generic sentence.
    default:
        return QStringLiteral("Unknown writing error.");
    }
}
