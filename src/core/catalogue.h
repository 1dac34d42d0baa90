#pragma once

#include <QList>
#include <QString>

class Session;

// Where a data file's name comes from: nothing, the company, or the company's year.
enum class FileScope { Program, Company, CompanyYear };

// One data file of the program as it is created and reported on.
struct DataFileInfo {
    QString code;            // "pc", "mc", ...
    FileScope scope = FileScope::CompanyYear;
    QString recordType;      // "AccountRecord", ...
    qint16 reportNumber = 0; // the file number ReportFileError shows
    int keyLength = 0;       // primary key length; 0 for files the program never creates
    QString layout;          // the record layout exactly as passed at creation; empty likewise
    QList<int> keysRead;     // key numbers the program reads the file through (0 = primary)
    int createOption = 0;
    // The indexes of names and descriptions, which compare without regard to
    // letter case; codes, numbers and dates compare exactly.
    QList<int> caselessKeys{};
};

// Every data file the program knows, program-wide, per company and per company-year.
const QList<DataFileInfo> &DataFileCatalogue();
// nullptr for a code that is not in the catalogue.
const DataFileInfo *FindDataFile(const QString &code);

// The base name of a data file: the program folder, then the scope part (the
// company code, or the working year and the company code), then the code.
// Before a company is chosen both are empty and the name reduces to folder + code.
QString DataFileName(const Session &session, const QString &code);
// The same for a company-year file of another year than the working one, as the
// year-end and open-item operations need (their `OtherYear`).
QString DataFileName(const Session &session, const QString &code, const QString &otherYear);
// The base form, for a company and year given outright (set-up, year deletion).
QString DataFileName(const QString &programFolder, const QString &year, const QString &company,
                     const QString &code);
