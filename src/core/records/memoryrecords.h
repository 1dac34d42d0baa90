#pragma once

#include "core/records/recordfields.h"

#include <QString>

// The program-wide descriptions memory "dx": every description typed in the
// entry windows, stored once under its own text as primary key.
struct DescriptionRecord {
    QString text;          // index 1 (50): the description as typed
    double reserved2 = 0;

    static const RecordFields<DescriptionRecord> &fields();
};

inline constexpr int DescriptionKeyLength = 50;

// The entry-defaults memory "nx" of a company, keyed by a two-letter kind
// ("FA", "FV", "IF", "PF", "CO") followed by the party's chart code.
struct EntryDefaultsRecord {
    QString accountCode;   // chart code: counter-account of the first row, or cash/bank account
    QString vatCode;       // VAT code of the first row
    QString partyCode;     // chart code, daily receipts only
    QString reserved4;
    double reserved5 = 0;
    double reserved6 = 0;

    static const RecordFields<EntryDefaultsRecord> &fields();
};

inline constexpr int EntryDefaultsKeyLength = 10;
