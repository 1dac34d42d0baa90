#pragma once

#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/duerecords.h"

#include <QList>
#include <QString>

class Session;

// The data a program folder starts with: the program-wide files ("dataz",
// "civa", "param", "cpag") and, for each company offered by the company
// choice, the first working year with its counters and predefined chart.
// Used by `ledrano-admin init` and by the test fixtures alike.

enum class SetupOutcome {
    Created,       // the folder held no data files; everything was created
    AlreadySetUp,  // the folder already held data files; nothing was changed
    Failed,        // something could not be created; the folder was left as it was
};

struct SetupResult {
    SetupOutcome outcome = SetupOutcome::Failed;
    QString message;   // one line in Italian for the person running the set-up
};

struct InitialCompany {
    QString code;
    CompanyRecord record;
};

// The company registry as delivered: "YY", "AB" and a free slot for every other
// code the registry knows, all in code order.
QList<InitialCompany> InitialCompanies();
// The codes whose first working year the set-up creates.
QStringList InitialCompanyCodes();
// The 25 rows of the VAT code table, row 0 first; unused rows are empty.
QList<VatCodeRecord> InitialVatCodes();
// The payment terms, keyed PaymentTermsCode(1), PaymentTermsCode(2), ... in list order.
QList<PaymentTermsRecord> InitialPaymentTerms();

// What a company's working year starts with besides its empty files and its
// empty year control and VAT balances records.
struct CompanyYearContents {
    struct Counter {
        QString name;
        CounterRecord record;
        qint16 writePosition = 0;   // where a failed write is reported
    };
    QList<Counter> counters;                               // written in this order
    QList<std::pair<QString, AccountRecord>> chart;        // by chart code
    QList<std::pair<QString, QuickSearchRecord>> quickSearch;
};

// Creates the working year `year` of `company` in session.programFolder with
// every company-year file and the contents. The year control file "ct", whose
// existence makes the year, is created and written last; when anything fails,
// every file of that year is deleted again, so a year exists whole or not at
// all and the same step can simply be run again. Failures are reported through
// ReportFileError at the year opening's positions. True when the year exists.
bool CreateCompanyYear(Session &session, const QString &year, const QString &company,
                       const CompanyYearContents &contents);

// Sets up the program folder (created when missing) with the data above and the
// companies' working year `year`. Everything is built aside first and moved in
// only when complete, so a failure never leaves half a set-up behind; a folder
// that already holds any data file is not touched.
SetupResult SetUpProgramFolder(const QString &programFolder, int year);
// The same for the current calendar year.
SetupResult SetUpProgramFolder(const QString &programFolder);
