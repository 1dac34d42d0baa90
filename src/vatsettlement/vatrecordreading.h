#pragma once

#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/isam.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class Session;

// Reading the VAT records a settlement totals: the three registers of the
// working year, the company's deferred VAT, the VAT code table and the carried
// balances. Each register is read in one pass, in primary-key order unless
// asked otherwise, and the file is opened and closed around the read.
namespace VatSettlement {

// What a whole read of one file gave: its records in primary-key order and
// whether the read reached the end. A read that stopped on a failure keeps
// what it met before it; the caller must not take those as the whole file.
template <class R>
struct RegisterRead {
    QList<R> records;
    Isam::Status status = Isam::StatusOk;  // the failure that stopped the read
    bool complete() const { return status == Isam::StatusOk; }
};

// "ia", "iv", "ic" of the working year and the company's "is", each record
// with the fields a settlement reads (the others blank):
//   "ia" month, taxable, vatCode, vat;  "ic" the same;
//   "iv" month, documentDate, taxable, vatCode, vat, registerDocumentKey;
//   "is" documentKey, collectionDate, taxable, vat.
// "is" is created empty when the company has none, as its open procedure does. A file that does not
// open is reported by its open procedure and gives no records, complete.
//
// A settlement needs only some months: `keep` (when given) answers for a
// record's month whether the record is wanted, and the others are never made.
// Of the sales, a record left out just before a kept one stays, with only its
// month and register document key, so that the kept one is still seen to
// follow another invoice's row or its own. anyOrder reads purchases or
// receipts in the file's own order, cheaper, for a caller that only sums them.
using MonthFilter = std::function<bool(const QString &month)>;
RegisterRead<PurchaseVatRecord> ReadPurchaseVatRegister(Session &session, const MonthFilter &keep = {},
                                                        bool anyOrder = false);
RegisterRead<SalesVatRecord> ReadSalesVatRegister(Session &session, const MonthFilter &keep = {});
RegisterRead<ReceiptsVatRecord> ReadReceiptsVatRegister(Session &session, const MonthFilter &keep = {},
                                                        bool anyOrder = false);
// The same records handed to `visit` one at a time instead of kept (a record
// handed over is valid only during the call); each answers how the read ended.
Isam::Status ScanPurchaseVatRegister(Session &session, const MonthFilter &keep, bool anyOrder,
                                     const std::function<void(const PurchaseVatRecord &)> &visit);
Isam::Status ScanSalesVatRegister(Session &session, const MonthFilter &keep,
                                  const std::function<void(const SalesVatRecord &)> &visit);
Isam::Status ScanReceiptsVatRegister(Session &session, const MonthFilter &keep, bool anyOrder,
                                     const std::function<void(const ReceiptsVatRecord &)> &visit);
RegisterRead<DeferredVatRecord> ReadDeferredVat(Session &session);

// The 25 rows "0", "01".."24" of the session's open "civa", as read; a row
// that cannot be read is reported at positions[row] (operation "lettura
// dati", file "codici iva") and given as nullopt.
std::array<std::optional<VatCodeRecord>, VatCodeRowCount>
ReadVatCodeRows(Session &session, const std::array<qint16, VatCodeRowCount> &positions);

// The VAT code row whose code is exactly `code`, through the code index of
// "civa"; a failed look-up is reported at `position`.
std::optional<VatCodeRecord> LookUpVatCode(Session &session, const QString &code, qint16 position);

// Record "1" of "si", read with its own open and close; a failed read is
// reported at `position` (operation "lettura dati", file "saldi iva").
std::optional<VatBalancesRecord> ReadVatBalances(Session &session, qint16 position);

} // namespace VatSettlement
