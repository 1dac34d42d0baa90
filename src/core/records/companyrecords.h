#pragma once

#include "core/records/recordfields.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

// The company registry "dataz", keyed by the two-letter company code. A record
// whose name is empty is a free slot.
struct CompanyRecord {
    QString name;           // index (40): chosen and found by it; empty for a free slot
    QString address;
    QString city;
    QString vatNumber;
    qint16 reserved5 = 0;   // 1 as delivered and after a reset
    qint16 reserved6 = 0;   // 1 as delivered, 0 after a reset
    QString reserved7;      // never written

    static const RecordFields<CompanyRecord> &fields();
};

inline constexpr int CompanyKeyLength = 2;

// One row of the VAT code table "civa", keyed by its VatCodeSlot().
struct VatCodeRecord {
    QString code;                    // index 1: the code as typed; empty for a free row
    double rate = 0;                 // percent; 0 for an exempt or non-taxable code
    qint16 nonDeductiblePercent = 0; // 100 when non-deductible, else 0
    QString description;

    static const RecordFields<VatCodeRecord> &fields();
};

// The rows are keyed "0" and "01".."24", so two characters.
inline constexpr int VatCodeKeyLength = 2;
inline constexpr int VatCodeRowCount = 25;
// The key of row 0..24: "0" for row 0 (one character), then "01".."24".
QString VatCodeSlot(int row);

// The year control record of "ct", the single record YearControlKey. The
// existence of a year's file is what makes it a working year.
struct YearControlRecord {
    QString economicClosingDone;    // "n" once the economic accounts are closed
    QString patrimonialClosingDone; // "n" once the patrimonial accounts are closed
    QString openingEntriesDone;     // "n" once the opening balance entries are made
    QString openItemsCarriedOver;   // "n" once the open items are carried over
    QString reserved5;
    QString openingEntriesDate;     // registration date of the opening entries, "yyyymmdd"

    static const RecordFields<YearControlRecord> &fields();
};

inline constexpr int YearControlKeyLength = 1;
inline constexpr QLatin1StringView YearControlKey("1");

// Use counts of the quick-search pop-up "ff", keyed by chart code.
struct QuickSearchRecord {
    QString reserved1;
    QString reserved2;
    double useCount = 0;

    static const RecordFields<QuickSearchRecord> &fields();
};

inline constexpr int QuickSearchKeyLength = 5;

// Withholding taxes "ra": created and deleted with the year, otherwise unused.
struct WithholdingTaxRecord {
    QString reserved1;   // index (8)
    QString reserved2;   // index (5)
    QString reserved3;   // index (13)
    double reserved4 = 0;
    double reserved5 = 0;
    double reserved6 = 0;
    double reserved7 = 0;
    double reserved8 = 0;
    QString reserved9;
    double reserved10 = 0;
    QString reserved11;
    QString reserved12;
    QString reserved13;
    double reserved14 = 0;
    double reserved15 = 0;
    double reserved16 = 0;
    double reserved17 = 0;

    static const RecordFields<WithholdingTaxRecord> &fields();
};

inline constexpr int WithholdingTaxKeyLength = 8;

// Budget "bp": created and deleted with the year, otherwise unused.
struct BudgetRecord {
    QString reserved1;
    QList<double> reserved2;   // 13 elements

    static const RecordFields<BudgetRecord> &fields();
};

inline constexpr int BudgetKeyLength = 5;

// Depreciable assets "ba" of a company. Only the description is ever read.
struct AssetRecord {
    QString description;   // index (30)
    QString reserved2;
    QString reserved3;
    double reserved4 = 0;
    QString reserved5;
    QString reserved6;
    double reserved7 = 0;
    double reserved8 = 0;
    double reserved9 = 0;
    qint16 reserved10 = 0;
    QString reserved11;
    qint16 reserved12 = 0;
    qint16 reserved13 = 0;
    qint16 reserved14 = 0;
    QString reserved15;
    QString reserved16;
    QList<qint16> reserved17;   // this and the next ten: 61 elements each
    QList<double> reserved18;
    QList<double> reserved19;
    QList<double> reserved20;
    QList<double> reserved21;
    QList<double> reserved22;
    QList<double> reserved23;
    QList<double> reserved24;
    QList<double> reserved25;
    QStringList reserved26;
    QList<qint16> reserved27;
    QString reserved28;
    QString reserved29;
    QString reserved30;
    double reserved31 = 0;
    double reserved32 = 0;
    double reserved33 = 0;

    static const RecordFields<AssetRecord> &fields();
};

inline constexpr int AssetKeyLength = 5;
