#pragma once

#include "core/companyregistry.h"
#include "core/records/companyrecords.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// The choice of the company and working year: which companies and years are
// offered, and opening the files of the chosen pair.
namespace Shell {

// The names of the companies offered, in name order: the registry's records
// "YY" (the demonstration company) and "AB" (the user's own).
QStringList ListCompanies(Session &session);

// "www", the company in use at the last exit.
QString LastCompanyFileName(const QString &programFolder);
// Its first comma-separated field; nullopt when the file is missing or unreadable.
std::optional<QString> ReadLastCompany(const QString &programFolder);
// Rewrites it with the name and a line end; false when it cannot be written.
bool WriteLastCompany(const QString &programFolder, const QString &companyName);

enum class ChoiceResult {
    Chosen,
    NothingChosen,        // the company or the year field is empty
    ArchivesNotOpened,    // unknown company, or a file of the year does not open
};

struct ChoiceOutcome {
    ChoiceResult result = ChoiceResult::NothingChosen;
    CompanyRecord company;
    // The value just written into the "msgpub" counter, when one was.
    std::optional<qint32> choiceCount;
};

// Opens the counters "pr", the year control "ct" and the chart "pc" of the
// chosen company and year and makes them the session's company and year. When
// any of the three does not open, those that did are closed again and the
// session keeps its previous company and year.
ChoiceOutcome ApplyCompanyChoice(Session &session, const QString &companyName,
                                 const QString &year);

// Counts the choices of this company and year in the counter "msgpub" and
// stamps "versione"; the value written, nullopt when none was.
std::optional<qint32> CountCompanyChoice(Session &session);

// The information message goes with these counts.
bool IsInformationCount(qint32 count);

// Closes the chart, counters and year control files before a company change.
void CloseCompanyYearFiles(Session &session);

} // namespace Shell
