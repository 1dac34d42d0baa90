#pragma once

#include "core/records/companyrecords.h"
#include "core/records/vatrecords.h"

#include <optional>

class Session;

// What a settlement reads besides the registers, which it reads through the
// one VAT register reader (core/vatregisterreading.h): the code rows the
// ventilation looks up and the carried balances.
namespace VatSettlement {

// The VAT code row whose code is exactly `code`, through the code index of
// "civa"; a failed look-up is reported at `position`.
std::optional<VatCodeRecord> LookUpVatCode(Session &session, const QString &code, qint16 position);

// Record "1" of "si", read with its own open and close; a failed read is
// reported at `position` (operation "lettura dati", file "saldi iva").
std::optional<VatBalancesRecord> ReadVatBalances(Session &session, qint16 position);

} // namespace VatSettlement
