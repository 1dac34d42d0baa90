#pragma once

#include "vatsettlement/settlementprint.h"

#include <QString>
#include <QStringList>

#include <optional>

class Session;

// A settlement run: reads the registers, computes, prints, and for a
// definitive periodic settlement stores the carried balance. The windows
// gather the options and call these.
namespace VatSettlement {

struct SettlementOptions {
    PeriodKind kind = PeriodKind::Monthly;  // Monthly or Quarterly
    int month = 1;                 // 1..12
    int quarter = 1;               // 1..4
    bool definitive = false;
    bool companyHeading = true;
    bool preview = false;
    bool ventilate = false;
    double takings = 0;
    QStringList excludedCodes;     // the five codes as typed
    bool interest = false;
    double interestRate = 0;
    bool roundToEuro = false;
    int emptyLinesBefore = 0;
    QString note1;
    QString note2;
};

struct AnnualOptions {
    bool companyHeading = true;
    bool preview = false;
    bool roundToEuro = false;
    bool ventilate = false;
    double takings = 0;
    QStringList excludedCodes;
};

// A computed settlement, or why none could be: a register whose reading
// stopped on a failure (already reported) would give a wrong settlement.
struct Computation {
    std::optional<Settlement> settlement;
    QString failure;
};

Computation ComputeSettlement(Session &session, const SettlementOptions &options);
Computation ComputeAnnualSettlement(Session &session, const AnnualOptions &options);

// Stores `amount` as the carried balance of the period's element of record
// "1" of "si": read again under its lock just before the rewrite, only that
// element replaced, in one transaction. True when stored.
bool StoreCarriedBalance(Session &session, const SettlementPeriod &period, double amount);

// "Non è stato inserito l'importo" when the takings are to be ventilated and
// are not above 0; empty when the run may go.
QString CheckTakings(bool ventilate, double takings);

struct RunOutcome {
    bool ran = false;          // computed and printed (or previewed)
    bool stored = false;       // definitive: the carried balance stored
    std::optional<Settlement> settlement;
};

// The "OK" of the windows: the check, the computation, the print, the storage
// and the preview, telling the user through the dialogs.
RunOutcome RunSettlement(Session &session, const SettlementOptions &options);
RunOutcome RunAnnualSettlement(Session &session, const AnnualOptions &options);

} // namespace VatSettlement
