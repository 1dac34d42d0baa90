/*
 * Deletes the data files of one company-year, or a company's own files followed by freeing its
 * registry record. Each deletion stores the Isam::kill status in session.lastIsamStatus and then
 * calls ReportFileError with that file's number and position. A failure does not stop the loop, so
 * every listed file is still attempted. RemoveCompany rewrites the registry record only when the
 * name lookup finds a record under the same company code.
 */
#include "archives/yeardeletion.h"

#include "core/catalogue.h"
#include "core/companyregistry.h"
#include "core/errorreport.h"
#include "core/records/companyrecords.h"
#include "core/records/recordfields.h"
#include "core/session.h"

namespace Archives {

namespace {

// Operation codes handed to ReportFileError, so a failed delete and a failed registry write are
// reported under different operations.
constexpr qint16 OperationDelete = 7;
constexpr qint16 OperationWrite = 4;
constexpr qint16 CompanyFileNumber = 3;

// A file's suffix code, with the file number and position its failure is reported under.
struct DeletedFile {
    const char *code;
    qint16 fileNumber;
    qint16 position;
};

// One entry per file of a working year, deleted in this order.
constexpr DeletedFile YearFiles[] = {
    {"ct", 2, 422},   {"pc", 1, 423},   {"ff", 33, 423},  {"pr", 4, 424},    {"mc", 8, 425},
    {"tt", 25, 426},  {"ia", 6, 427},   {"iv", 5, 428},   {"ic", 7, 429},    {"si", 11, 430},
    {"sd", 17, 437},  {"st", 18, 1},    {"sf", 19, 439},  {"ra", 35, 3153},  {"bp", 36, 3154},
};

// The company's own files, "nx" and "is" included: left behind, the memories of
// a removed company would greet the next company given its code.
constexpr DeletedFile CompanyFiles[] = {
    {"ax", 10, 440}, {"ce", 27, 2337}, {"ba", 34, 2338}, {"nx", 51, 2338}, {"is", 49, 2338},
};

// The kill's status is stored in the session first, and the report that follows is made for this
// file's number and position.
void deleteFile(Session &session, const QString &baseName, const DeletedFile &file)
{
    session.lastIsamStatus = Isam::kill(baseName);
    ReportFileError(session, OperationDelete, file.fileNumber, file.position);
}

} // namespace

void DeleteCompanyYearFiles(Session &session, const QString &companyCode, const QString &year)
{
    // Each name is built from the program folder, the year, the company code and the file's code.
    for (const DeletedFile &file : YearFiles)
        deleteFile(session,
                   DataFileName(session.programFolder, year, companyCode, QLatin1String(file.code)),
                   file);
}

void RemoveCompany(Session &session, const QString &companyCode, const QString &companyName)
{
    // Company files carry no year: their name is the program folder, then the company code, then
    // the file's code.
    for (const DeletedFile &file : CompanyFiles)
        deleteFile(session, session.programFolder + companyCode + QLatin1String(file.code), file);

    const auto company = FindCompanyByName(session, companyName, 442);
    // A missing record, or a name that leads to another company's code, leaves the registry
    // untouched even though the files above are already gone.
    if (!company || company->first != companyCode)
        return;
    // The copy keeps every field not cleared or set below.
    CompanyRecord freed = company->second;
    freed.name.clear();
    freed.address.clear();
    freed.city.clear();
    freed.vatNumber.clear();
    freed.reserved5 = 1;
    freed.reserved6 = 0;
    freed.reserved7.clear();
    // The record is written back under the same code in Update mode, so its slot stays in the
    // company file.
    session.lastIsamStatus =
        WriteRecord(session.companyFile, companyCode, freed, Isam::PutMode::Update);
    ReportFileError(session, OperationWrite, CompanyFileNumber, 443);
}

} // namespace Archives
