#pragma once

#include "platform/isam/isam.h"

#include <QString>

class Session;

// Opening, closing, creating and deleting data files. Every procedure stores the
// record manager's status in session.lastIsamStatus, reports it through
// ReportFileError with the catalogue's file number and the position of its call
// site, and goes on whatever the status; the status is also returned.

// Opens the data file `code` under its current name (operation 2) or closes it
// (operation 3). Closing a handle that is not open does nothing and answers Ok:
// its open was refused and reported then, and there is nothing to close, so
// one refused open makes one report, whoever closes after it.
Isam::Status OpenDataFile(Session &session, Isam::File &file, const QString &code, qint16 position);
Isam::Status CloseDataFile(Session &session, Isam::File &file, const QString &code, qint16 position);

// For the memory files: opens; when the file is missing creates it with its
// layout and key length (reported as operation 1 at createPosition) and opens it
// again, that second open reported only when the creation succeeded. Any other
// failure of the first open is reported as operation 2 at openPosition.
Isam::Status OpenOrCreateDataFile(Session &session, Isam::File &file, const QString &code,
                                  qint16 openPosition, qint16 createPosition);

// Creates the empty company-year files of `year` for `company`, each reported as
// operation 1 at the year opening's positions. The year control file "ct",
// whose existence makes the year, comes last. True when all were created.
bool CreateCompanyYearFiles(Session &session, const QString &year, const QString &company);
// The same without "ct", and "ct" alone: a year being filled is created with
// the first and made to exist with the second once complete.
bool CreateCompanyYearDataFiles(Session &session, const QString &year, const QString &company);
Isam::Status CreateYearControlFile(Session &session, const QString &year, const QString &company);
// Deletes every company-year file of `year` for `company` ("ct" first, so the
// year stops existing before anything else goes). Missing files are no failure;
// the statuses are not reported.
void DeleteCompanyYearFiles(const QString &programFolder, const QString &year,
                            const QString &company);

// The files the session keeps open (the company registry, the VAT codes, the
// year control, the chart, the counters, and the journal, entry rows and
// descriptions kept for the registrations) follow the disk: one whose disk
// file another workstation replaced (a restore renames another over it) is
// opened again on the file now under its name, so that what this workstation
// reads, proposes and locks comes from the files everybody else uses. The
// copies the session holds of what such files hold, the company in use and
// the parameters, are read again when the file they were read from is no
// longer the one in use (a restore elsewhere, or one here that reopened the
// kept files itself), and applied (SettingsApplied). Called as every new
// piece of work begins, before it reads: a window opening, a document's
// computation, a print, a revision, a registration, a proposal of a number,
// and the end of a restore here. While nothing was replaced it costs one look
// at the disk per file, and one per idle connection kept, which goes if its
// file was replaced. While a restore still swaps the files, or one that died
// left a swap that can be neither finished nor undone, it leaves them for the
// next piece of work. A handle in the middle of a transaction or holding
// record locks is left alone; a reopening that fails is reported (operation
// 2) at the position the restore reopens that file at, and the handle stays
// as it was.
void FollowKeptFiles(Session &session);

// Deletes the three disk files of a data file. The caller reports the status.
Isam::Status DeleteDataFile(const QString &baseName);

// The open and close procedure of each data file opened around one operation.
Isam::Status OpenParametersFile(Session &session, Isam::File &file);
Isam::Status CloseParametersFile(Session &session, Isam::File &file);
Isam::Status OpenPaymentTermsFile(Session &session, Isam::File &file);
Isam::Status ClosePaymentTermsFile(Session &session, Isam::File &file);
Isam::Status OpenPurchaseVatFile(Session &session, Isam::File &file);
Isam::Status ClosePurchaseVatFile(Session &session, Isam::File &file);
Isam::Status OpenReceiptsVatFile(Session &session, Isam::File &file);
Isam::Status CloseReceiptsVatFile(Session &session, Isam::File &file);
Isam::Status OpenSalesVatFile(Session &session, Isam::File &file);
Isam::Status CloseSalesVatFile(Session &session, Isam::File &file);
Isam::Status OpenJournalFile(Session &session, Isam::File &file);
Isam::Status CloseJournalFile(Session &session, Isam::File &file);
Isam::Status OpenCustomerDueFile(Session &session, Isam::File &file);
Isam::Status CloseCustomerDueFile(Session &session, Isam::File &file);
Isam::Status OpenSupplierDueFile(Session &session, Isam::File &file);
Isam::Status CloseSupplierDueFile(Session &session, Isam::File &file);
Isam::Status OpenVatBalancesFile(Session &session, Isam::File &file);
Isam::Status CloseVatBalancesFile(Session &session, Isam::File &file);
Isam::Status OpenCustomerBankDueFile(Session &session, Isam::File &file);
Isam::Status CloseCustomerBankDueFile(Session &session, Isam::File &file);
Isam::Status OpenEntryRowsFile(Session &session, Isam::File &file);
Isam::Status CloseEntryRowsFile(Session &session, Isam::File &file);
Isam::Status OpenQuickSearchFile(Session &session, Isam::File &file);
Isam::Status CloseQuickSearchFile(Session &session, Isam::File &file);
