#pragma once

#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"

#include <QString>

class Session;

// Opening the next working year: its whole file set, with the chart carried
// forward at the balances of this moment, its counters and its quick-search
// use counts. The program stays in the working year.
namespace YearEnd {

// The years next to a "yyyy" working year, as four digits.
QString FollowingYear(const QString &year);
QString PrecedingYear(const QString &year);

// True when the company-year `year` of the session's company exists, that is
// when its year control file "ct" opens.
bool CompanyYearExists(const Session &session, const QString &year);

// The chart record the next year starts from: every field as it stands, the
// reserved 36, 44 and 45 at 0, element 0 of the lists empty, the progressive
// totals 0, and the balance (passed through the currency type) as the opening
// balance and balance; economic entries start at 0.
AccountRecord CarriedAccount(const AccountRecord &current);
// The use count travels; the two texts nothing fills start empty.
QuickSearchRecord CarriedQuickSearch(const QuickSearchRecord &current);

enum class NextYearOutcome {
    Opened,
    AlreadyOpen,  // the next year's "ct" already exists: nothing was touched
    Failed,       // a failure was reported; the next year does not exist
};

// The opening. Reads the working year's counters, chart and quick-search file,
// then creates the next year whole or not at all (CreateCompanyYear).
NextYearOutcome OpenNextYear(Session &session);

} // namespace YearEnd
