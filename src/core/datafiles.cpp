#include "core/datafiles.h"

#include "core/catalogue.h"
#include "core/errorreport.h"
#include "core/parameters.h"
#include "core/records/recordfields.h"
#include "core/session.h"
#include "core/settingsapplied.h"
#include "platform/isam/folderlock.h"

#include <algorithm>
#include <array>

namespace {

constexpr qint16 OperationCreate = 1;
constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;

qint16 reportNumber(const QString &code)
{
    const DataFileInfo *info = FindDataFile(code);
    Q_ASSERT_X(info, "data file", qPrintable(code));
    return info ? info->reportNumber : 0;
}

Isam::Status storeAndReport(Session &session, Isam::Status status, qint16 operation,
                            const QString &code, qint16 position)
{
    session.lastIsamStatus = status;
    ReportFileError(session, operation, reportNumber(code), position);
    return status;
}

Isam::Status createDataFile(const QString &baseName, const DataFileInfo &info)
{
    return Isam::create(baseName, info.keyLength, info.createOption, info.layout,
                        info.caselessKeys);
}

// A file written before its names and descriptions were compared without
// regard to letter case is re-declared the first time it is opened: its keys
// are rebuilt, its records stay. Should that fail the file still works, with
// the comparison it was written with, and the next opening tries again.
Isam::Status openDeclared(Isam::File &file, const QString &name, const QString &code)
{
    Isam::Status status = file.open(name);
    const DataFileInfo *info = FindDataFile(code);
    if (status != Isam::StatusOk || !info || info->layout.isEmpty()
        || file.layout()->caselessKeys() == info->caselessKeys)
        return status;
    file.close();
    Isam::declareCaselessKeys(name, info->caselessKeys);
    return file.open(name);
}

// The company-year files in the order the year opening creates them, with the
// positions at which each creation is reported. "ct" is apart: it is created
// last, once the year is complete.
struct CreatedFile {
    const char *code;
    qint16 position;
};

constexpr CreatedFile YearControlFile{"ct", 863};
constexpr CreatedFile CompanyYearDataFiles[] = {
    {"pc", 867}, {"iv", 868}, {"ia", 869}, {"ic", 870}, {"tt", 871},
    {"mc", 872}, {"si", 873}, {"sd", 882}, {"st", 883}, {"sf", 884},
    {"ff", 6003}, {"ra", 2340}, {"bp", 21340}, {"pr", 885},
};

Isam::Status createCompanyYearFile(Session &session, const QString &year, const QString &company,
                                   const CreatedFile &created)
{
    const QString code = QString::fromLatin1(created.code);
    const DataFileInfo *info = FindDataFile(code);
    const QString name = DataFileName(session.programFolder, year, company, code);
    return storeAndReport(session, createDataFile(name, *info), OperationCreate, code,
                          created.position);
}

struct KeptFile {
    Isam::File &file;
    const char *code;
    qint16 position;  // where a failed reopening is reported
};

std::array<KeptFile, 8> keptFiles(Session &session)
{
    Session::RegistrationFiles &registration = session.registrationFiles;
    return {{
        {session.companyFile, "dataz", 113},    {session.vatCodeFile, "civa", 112},
        {session.yearControlFile, "ct", 1304},  {session.accountFile, "pc", 1305},
        {session.counterFile, "pr", 1302},      {registration.journal, "mc", 27},
        {registration.entryRows, "tt", 36},     {registration.descriptions, "dx", 0},
    }};
}

bool parametersReplaced(const Session &session)
{
    return session.parametersReadFrom
        && Isam::recordsIdentity(DataFileName(session, QStringLiteral("param")))
        != session.parametersReadFrom;
}

// Whether the company copy was read from another registry than the one the
// kept handle has open: a restore, here or elsewhere, put one in its place.
// No look at the disk: the handle knows the file it opened.
bool companyReplaced(const Session &session)
{
    return session.companyReadFrom && session.companyFile.isOpen()
        && session.companyFile.identity() != session.companyReadFrom;
}

// Every kept file open on the disk file now under its name (a closed one is
// none), and the copies read from them and from the parameters the files'
// own: one look at the disk each.
bool keptFilesCurrent(Session &session)
{
    const std::array<KeptFile, 8> kept = keptFiles(session);
    return std::all_of(kept.begin(), kept.end(),
                       [](const KeptFile &file) {
                           return !file.file.isOpen() || file.file.isCurrent();
                       })
        && !companyReplaced(session) && !parametersReplaced(session);
}

// The company in use read again from the registry now open. A registry that
// lacks it leaves the copy as it was, unsaid (the company choice is where a
// missing company is told), and is not read again until it is replaced too.
bool readCompanyAgain(Session &session)
{
    session.companyReadFrom = session.companyFile.identity();
    CompanyRecord company;
    if (session.companyCode.isEmpty()
        || ReadRecord(session.companyFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                      session.companyCode, company)
            != Isam::StatusOk)
        return false;
    session.company = company;
    return true;
}

} // namespace

void FollowKeptFiles(Session &session)
{
    if (keptFilesCurrent(session)) {
        // A file that no kept handle holds may have been replaced all the
        // same: its idle connections must not keep it open.
        Isam::closeReplacedIdleConnections();
        return;
    }
    // A restore, here or elsewhere, replaced files. The kept ones follow it
    // onto one whole set only: once it has ended, or once a restore that died
    // is finished or undone. While it still swaps, or while a dead one's swap
    // can be neither finished nor undone, they stay as they are and the next
    // piece of work looks again.
    Isam::FolderLock folder;
    if (folder.take(session.programFolder, Isam::FolderLock::Mode::Work)
        != Isam::FolderLock::Result::Held)
        return;
    for (const KeptFile &kept : keptFiles(session)) {
        const Isam::Status status = kept.file.followDisk();
        // A file missing for the moment (a restore between removing and
        // renaming) is reported by the use that needs it, if any does.
        if (status != Isam::StatusOk && status != Isam::StatusLocked
            && status != Isam::StatusDosError)
            storeAndReport(session, status, OperationOpen, QString::fromLatin1(kept.code),
                           kept.position);
    }
    // The copies read from replaced files are read again, and shown.
    const bool companyRead = companyReplaced(session) && readCompanyAgain(session);
    const bool parametersRead = parametersReplaced(session) && ReadParameters(session);
    if (parametersRead)
        ApplyParametersAtStartup(session);
    Isam::closeReplacedIdleConnections();
    if (companyRead || parametersRead)
        SettingsApplied::notify(session);
}

Isam::Status OpenDataFile(Session &session, Isam::File &file, const QString &code, qint16 position)
{
    const Isam::Status status = openDeclared(file, DataFileName(session, code), code);
    return storeAndReport(session, status, OperationOpen, code, position);
}

Isam::Status CloseDataFile(Session &session, Isam::File &file, const QString &code, qint16 position)
{
    if (!file.isOpen())
        return Isam::StatusOk;
    return storeAndReport(session, file.close(), OperationClose, code, position);
}

Isam::Status OpenOrCreateDataFile(Session &session, Isam::File &file, const QString &code,
                                  qint16 openPosition, qint16 createPosition)
{
    const QString name = DataFileName(session, code);
    Isam::Status status = openDeclared(file, name, code);
    session.lastIsamStatus = status;
    if (status != Isam::StatusDosError) {
        ReportFileError(session, OperationOpen, reportNumber(code), openPosition);
        return status;
    }
    const DataFileInfo *info = FindDataFile(code);
    Q_ASSERT(info);
    const bool created = storeAndReport(session, createDataFile(name, *info), OperationCreate,
                                        code, createPosition)
        == Isam::StatusOk;
    status = file.open(name);
    session.lastIsamStatus = status;
    // A file just made that will not open is told as a refused open; after a
    // failed creation the creation's report says it all.
    if (created)
        ReportFileError(session, OperationOpen, reportNumber(code), openPosition);
    return status;
}

bool CreateCompanyYearFiles(Session &session, const QString &year, const QString &company)
{
    return CreateCompanyYearDataFiles(session, year, company)
        && CreateYearControlFile(session, year, company) == Isam::StatusOk;
}

bool CreateCompanyYearDataFiles(Session &session, const QString &year, const QString &company)
{
    for (const CreatedFile &created : CompanyYearDataFiles) {
        if (createCompanyYearFile(session, year, company, created) != Isam::StatusOk)
            return false;
    }
    return true;
}

Isam::Status CreateYearControlFile(Session &session, const QString &year, const QString &company)
{
    return createCompanyYearFile(session, year, company, YearControlFile);
}

void DeleteCompanyYearFiles(const QString &programFolder, const QString &year,
                            const QString &company)
{
    Isam::kill(DataFileName(programFolder, year, company, QString::fromLatin1(YearControlFile.code)));
    for (const CreatedFile &created : CompanyYearDataFiles)
        Isam::kill(DataFileName(programFolder, year, company, QString::fromLatin1(created.code)));
}

Isam::Status DeleteDataFile(const QString &baseName)
{
    return Isam::kill(baseName);
}

#define LEDRANO_OPEN_CLOSE(Name, code, openPosition, closePosition)                 \
    Isam::Status Open##Name##File(Session &session, Isam::File &file)               \
    {                                                                               \
        return OpenDataFile(session, file, QStringLiteral(code), openPosition);     \
    }                                                                               \
    Isam::Status Close##Name##File(Session &session, Isam::File &file)              \
    {                                                                               \
        return CloseDataFile(session, file, QStringLiteral(code), closePosition);   \
    }

LEDRANO_OPEN_CLOSE(Parameters, "param", 1310, 1313)
LEDRANO_OPEN_CLOSE(PaymentTerms, "cpag", 21, 40)
LEDRANO_OPEN_CLOSE(PurchaseVat, "ia", 23, 42)
LEDRANO_OPEN_CLOSE(ReceiptsVat, "ic", 24, 43)
LEDRANO_OPEN_CLOSE(SalesVat, "iv", 25, 44)
LEDRANO_OPEN_CLOSE(Journal, "mc", 27, 46)
LEDRANO_OPEN_CLOSE(CustomerDue, "sd", 32, 50)
LEDRANO_OPEN_CLOSE(SupplierDue, "sf", 33, 51)
LEDRANO_OPEN_CLOSE(VatBalances, "si", 34, 52)
LEDRANO_OPEN_CLOSE(CustomerBankDue, "st", 35, 53)
LEDRANO_OPEN_CLOSE(EntryRows, "tt", 36, 54)
LEDRANO_OPEN_CLOSE(QuickSearch, "ff", 19, 42)

#undef LEDRANO_OPEN_CLOSE
