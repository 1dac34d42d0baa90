#pragma once

#include "core/records/companyrecords.h"
#include "core/records/duerecords.h"

#include <QList>
#include <QString>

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

// Sets up the program folder (created when missing) with the data above and the
// companies' working year `year`. Everything is built aside first and moved in
// only when complete, so a failure never leaves half a set-up behind; a folder
// that already holds any data file is not touched.
SetupResult SetUpProgramFolder(const QString &programFolder, int year);
// The same for the current calendar year.
SetupResult SetUpProgramFolder(const QString &programFolder);
