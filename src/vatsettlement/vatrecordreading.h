#pragma once

#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"
#include "platform/isam/isam.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

class Session;

// Reading the VAT records a settlement totals: the three registers of the
// working year, the company's deferred VAT, the VAT code table and the carried
// balances. Each register is read whole, in primary-key order, in one pass,
// and the file is opened and closed around the read.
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
//   "iv" month, documentNumber, documentDate, taxable, vatCode, vat, registerDocumentKey;
//   "is" documentKey, collectionDate, taxable, vat.
// "is" is created empty when the company has none, as its open procedure does. A file that does not
// open is reported by its open procedure and gives no records, complete.
RegisterRead<PurchaseVatRecord> ReadPurchaseVatRegister(Session &session);
RegisterRead<SalesVatRecord> ReadSalesVatRegister(Session &session);
RegisterRead<ReceiptsVatRecord> ReadReceiptsVatRegister(Session &session);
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
