#pragma once

#include <QString>

class Session;

// Deleting a company's working year and, with its last year, the company.
namespace Archives {

// Deletes the data files of one working year of a company, each reported.
void DeleteCompanyYearFiles(Session &session, const QString &companyCode, const QString &year);

// Deletes the company's own files and frees its slot in the registry.
void RemoveCompany(Session &session, const QString &companyCode, const QString &companyName);

} // namespace Archives
