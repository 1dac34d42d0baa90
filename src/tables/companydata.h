#pragma once

#include "core/records/companyrecords.h"
#include "core/refusal.h"

#include <QString>

class Session;

// The registry data of the company in use: its name, address, city and VAT
// number in "dataz", kept open by the start-up.
namespace Tables {

// The demonstration company, whose data cannot be changed.
bool IsDemonstrationCompany(const QString &companyCode);


struct CompanyData {
    QString name;
    QString address;
    QString city;
    QString vatNumber;
};

enum class CompanySaveResult {
    Saved,             // also when the rewrite failed: that was reported already
    DemonstrationCompany, // "Non si possono variare i dati dell'azienda di prova"
    NoName,            // "La ragione sociale non è stata inserita"
    NameTaken,         // "Ragione sociale già registrata"
};

// Checks and rewrites the company in use with the typed texts, as typed.
// `openingName` is the name the window read when it opened: finding it again is
// not a clash. On Saved, session.company already holds the new data.
CompanySaveResult SaveCompanyData(Session &session, const CompanyData &typed,
                                  const QString &openingName);
// The fields a refusal of the company's data sends the focus to.
enum class CompanyField { None, Name };

// What to tell for a result, titled "Errore" (a missing name sends the focus
// to it); nullopt for Saved.
CheckResult CompanySaveRefusal(CompanySaveResult result);

} // namespace Tables
