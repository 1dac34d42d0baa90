/*
 * Reads the company registry "dataz": one company by its exact name, the company in use by its
 * code, and every registered name in name order, each read leaving its status in the session.
 * ProbeWorkingYears works from the folder and company code alone, trying to open each year's
 * control file.
 */
#include "core/companyregistry.h"

#include "core/catalogue.h"
#include "core/errorreport.h"
#include "core/records/recordfields.h"
#include "core/session.h"

namespace {

constexpr qint16 OperationRead = 5;
// The same number the catalogue gives "dataz" as its report number.
constexpr qint16 CompanyFileNumber = 3;
constexpr int FirstProbedYear = 1990;
constexpr int LastProbedYear = 2030;
constexpr int CompanyNameIndex = 1;
constexpr qint16 CompanyInUseReadPosition = 446;

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

std::optional<std::pair<QString, CompanyRecord>> FindCompanyByName(Session &session,
                                                                   const QString &name,
                                                                   qint16 position)
{
    CompanyRecord record;
    QString code;
    // The name index compares without regard to letter case. The check below is exact in case and
    // ignores only trailing spaces.
    Isam::Status status = ReadRecord(session.companyFile, CompanyNameIndex,
                                     Isam::GetOperation::Equal, name, record, &code);
    // The index matches a shorter name as a prefix; only the whole name counts.
    if (status == Isam::StatusOk
        && withoutTrailingBlanks(record.name) != withoutTrailingBlanks(name))
        status = Isam::StatusNotFound;
    session.lastIsamStatus = status;
    if (position != 0)
        ReportFileError(session, OperationRead, CompanyFileNumber, position);
    // An empty name finds nothing, even when the index read succeeded.
    if (status != Isam::StatusOk || name.isEmpty())
        return std::nullopt;
    return std::make_pair(code, record);
}

bool ReadCompanyInUse(Session &session)
{
    session.companyReadFrom = session.companyFile.identity();
    session.lastIsamStatus = ReadRecord(session.companyFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, session.companyCode,
                                        session.company);
    ReportFileError(session, OperationRead, CompanyFileNumber, CompanyInUseReadPosition);
    return session.lastIsamStatus == Isam::StatusOk;
}

QStringList ListRegisteredCompanies(Session &session)
{
    QStringList names;
    Isam::File &registry = session.companyFile;
    if (registry.beforeFirst(CompanyNameIndex) != Isam::StatusOk)
        return names;
    CompanyRecord record;
    // Reading stops at the first status that is not Ok, so the end of the index and a read error
    // both end the list.
    while (ReadRecord(registry, CompanyNameIndex, Isam::GetOperation::Next, QString(), record)
           == Isam::StatusOk) {
        if (!withoutTrailingBlanks(record.name).isEmpty())
            names.append(record.name);
    }
    return names;
}

QStringList ProbeWorkingYears(const QString &programFolder, const QString &companyCode)
{
    QStringList years;
    // Each of the 41 years is tried with an open. A year counts only if its "ct" file opens, and
    // that file is closed at once.
    for (int year = FirstProbedYear; year <= LastProbedYear; ++year) {
        const QString text = QString::number(year);
        Isam::File control;
        if (control.open(DataFileName(programFolder, text, companyCode, QStringLiteral("ct")))
            == Isam::StatusOk) {
            years.append(text);
            control.close();
        }
    }
    return years;
}
