/*
 * Checks and stores the company's name, address, city and VAT number in session.company and the
 * company file. SaveCompanyData refuses in order: the demonstration company, a blank name, then a
 * name found on another company. Otherwise it updates the session's record, rewrites the file and
 * returns Saved whatever the write status. CompanySaveRefusal turns each refusal into the message
 * and focus field the window uses.
 */
#include "tables/companydata.h"

#include "core/errorreport.h"
#include "core/session.h"
#include "core/records/exactlookup.h"

namespace Tables {

namespace {
constexpr qint16 OperationWrite = 4;
constexpr qint16 CompanyFileNumber = 3;
constexpr qint16 WritePosition = 445;
constexpr int NameIndex = 1;
} // namespace

bool IsDemonstrationCompany(const QString &companyCode)
{
    return companyCode == QLatin1String("YY");
}

CompanySaveResult SaveCompanyData(Session &session, const CompanyData &typed,
                                  const QString &openingName)
{
    if (IsDemonstrationCompany(session.companyCode))
        return CompanySaveResult::DemonstrationCompany;
    // A name of blanks only counts as missing.
    if (typed.name.trimmed().isEmpty())
        return CompanySaveResult::NoName;

    // Finding the company's own record (by its opening name, or by the same
    // name with other trailing blanks) is no clash.
    CompanyRecord other;
    QString otherCode;
    // The lookup status overwrites session.lastIsamStatus, and the write below replaces it again.
    session.lastIsamStatus = ReadExactByIndex(session.companyFile, NameIndex, &CompanyRecord::name,
                                              typed.name, other, &otherCode);
    // A found name is a clash only if it differs from the opening name and belongs to another
    // code. Retyping the unchanged name, or the company's own name with other trailing blanks,
    // passes.
    if (session.lastIsamStatus == Isam::StatusOk && typed.name != openingName
        && otherCode != session.companyCode)
        return CompanySaveResult::NameTaken;

    // session.company is changed before the write, so it holds the new data even when the write
    // fails.
    CompanyRecord &company = session.company;
    company.name = typed.name;
    company.address = typed.address;
    company.city = typed.city;
    company.vatNumber = typed.vatNumber;
    // A copy is written with reserved7 cleared, so session.company keeps its own reserved7.
    CompanyRecord written = company;
    written.reserved7.clear();
    session.lastIsamStatus =
        WriteRecord(session.companyFile, session.companyCode, written, Isam::PutMode::Update);
    ReportFileError(session, OperationWrite, CompanyFileNumber, WritePosition);
    return CompanySaveResult::Saved;
}

CheckResult CompanySaveRefusal(CompanySaveResult result)
{
    const QString title = QStringLiteral("Errore");
    switch (result) {
    case CompanySaveResult::DemonstrationCompany:
        return Refusal{QStringLiteral("Non si possono variare i dati dell'azienda di prova"), title,
                       {}};
    case CompanySaveResult::NoName:
        return Refusal{QStringLiteral("La ragione sociale non è stata inserita"), title,
                       CompanyField::Name};
    case CompanySaveResult::NameTaken:
        return Refusal{QStringLiteral("Ragione sociale già registrata"), title, {}};
    // Saved has no message and falls through to nullopt.
    case CompanySaveResult::Saved:
        break;
    }
    return std::nullopt;
}

} // namespace Tables
