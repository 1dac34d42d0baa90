#pragma once

#include <QString>

class Session;

// The text of an operation code and of a file number in the error report;
// empty for a code or number the report does not know.
QString FileErrorOperationText(qint16 operation);
QString FileErrorFileText(qint16 fileNumber);

// Tells the user about the failed record-manager call whose status is in
// session.lastIsamStatus and logs it. Status 0 does nothing; status 4 beeps and
// is only logged. The caller goes on whatever happened.
void ReportFileError(const Session &session, qint16 operation, qint16 fileNumber, qint16 position);
// The same for the call that answered `status`, which a caller holding it as
// a value hands over rather than leaving it in the session.
void ReportFileError(const Session &session, qint16 status, qint16 operation,
                     qint16 fileNumber, qint16 position);

// The company-year's activity log: folder + year + company + "--.isx".
QString ActivityLogFileName(const Session &session);
// Appends one four-line entry with the message. Failures are ignored.
void WriteActivityLog(const Session &session, const QString &message);
// Logged when the user declines the backup proposed at exit.
void LogExitWithoutBackup(const Session &session);
