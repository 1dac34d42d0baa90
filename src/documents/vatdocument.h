#pragma once

#include "core/records/companyrecords.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class Session;

// A VAT document as its entry window holds it: the header of a purchase
// invoice, a sales invoice, a credit note or a day's receipts, and the nine
// rows of counter-account, taxable amount, VAT code and VAT. Every VAT entry
// window and its save share this model; each kind uses the header fields it
// has and leaves the others empty.
//
// Amounts are the doubles the number fields hold. The windows compute a row's
// VAT and the document total in the 4-decimal currency type; the saves add
// their group sums and test the balance in floating point, as below.
namespace Documents {

inline constexpr int GridRowCount = 9;

// Field limits shared by the VAT entry windows.
inline constexpr int DocumentNumberLength = 6;
// Sales documents are numbered in 5 digits per register.
inline constexpr int SalesDocumentNumberLength = 5;
inline constexpr int ProtocolLength = 5;
inline constexpr int DescriptionLength = 25;
inline constexpr int PartyLength = 30;
inline constexpr int AccountLength = 30;
inline constexpr int VatCodeLength = 2;

// One grid row.
struct DocumentRow {
    QString account;   // counter-account: the chart description as typed
    double taxable = 0;
    QString vatCode;   // a code of the VAT table ("civa")
    double vat = 0;

    bool operator==(const DocumentRow &) const = default;
};

using DocumentRows = std::array<DocumentRow, GridRowCount>;

struct DocumentHeader {
    QString registrationDate;    // "dd/mm/yyyy"
    QString registerNumber = QStringLiteral("1");  // "1".."9"
    QString documentNumber;      // digits as typed, at most 6
    QString documentDate;        // "dd/mm/yyyy"; "" or the empty mask: none typed
    QString description;         // at most 25 characters
    QString protocolNumber;      // purchases: digits as typed, at most 5
    QString party;               // the supplier's or customer's chart description
    double total = 0;            // the total field's value
    // Credit notes: the credited invoice, whose open item the party line joins.
    QString referenceNumber;     // digits as typed, at most 5 (sales) or 6 (purchases)
    QString referenceDate;       // "dd/mm/yyyy"

    bool operator==(const DocumentHeader &) const = default;
};

struct VatDocument {
    DocumentHeader header;
    DocumentRows rows;
    // The rate each VAT code's VAT was computed with, by the code as its rows
    // hold it, where the window knows it: the rate of the rows it showed, or
    // the rate registered with them for rows a revision left as they were.
    // The VAT register records take it; a code not here takes the table's
    // rate at the save.
    QHash<QString, double> rates;

    bool operator==(const VatDocument &) const = default;
};

// --- VAT of a row and the document total (the window's arithmetic) ---

// The VAT code `code` of the table, found by its index regardless of letter
// case; nullopt when there is none (or `code` is empty). The files kept open
// follow the disk first (FollowKeptFiles): a rate a restore elsewhere brought
// in is the one computed with.
std::optional<VatCodeRecord> FindVatCode(Session &session, const QString &code);

// What leaving a VAT code cell gives the row.
struct RowVatResult {
    enum class Outcome {
        EmptyCode,   // no code: the row's VAT is 0
        UnknownCode, // not in the table: beep, the focus stays, nothing changes
        ZeroRate,    // exempt or not subject: the code's description is shown, VAT emptied
        Computed,    // vat holds the row's VAT to the cent
    };
    Outcome outcome = Outcome::EmptyCode;
    double vat = 0;
    QString description;  // ZeroRate: the code's description, shown in a box "CODICE IVA"
};

// The VAT of a row: taxable to four decimals, taxable × rate / 100 to four
// decimals, then Int(100 × (p + 0.005)) / 100 (see RowVat in core/numbers):
// 10,25 at 10 % gives 1,03 and -10,25 gives -1,02.
double RowVatAmount(double taxable, double rate);
RowVatResult ComputeRowVat(Session &session, const QString &code, double taxable);

// A gross amount split into its taxable amount and VAT ("Scorporo Iva").
struct VatSplit {
    double taxable = 0;
    double vat = 0;
    bool operator==(const VatSplit &) const = default;
};

// The split of the daily receipts, in its exact order: q = gross / (rate / 100
// + 1) + 0.005 and taxable = Int(q × 100) / 100 in floating point, VAT = gross -
// taxable in currency; when the VAT of that taxable (taxable × rate / 100 to
// four decimals, to the cent halves up) makes taxable + VAT exceed the gross by
// exactly one cent, that cent moves from the taxable to the VAT. Taxable + VAT
// is always the gross: 100,05 at 20 % gives 83,37 and 16,68.
VatSplit ExtractVat(double gross, double rate);

// The total field: each row's taxable and VAT taken to the currency type and
// added, row by row, taxable before VAT.
double DocumentTotal(const DocumentRows &rows);

// The saves' balance test: the rows summed in floating point, row by row,
// taxable before VAT; |total - sum| to the cent as Int(d × 100 + 0.5) / 100.
// Zero when the document balances.
double DocumentImbalance(double total, const DocumentRows &rows);

// --- Grouping of the saves ---

// Rows merged by counter-account text (exact: case and blanks count), in the
// order the texts first appear; the first group is always the empty text, so
// rows without an account gather there and are never posted.
struct AccountGroup {
    QString account;
    double amount = 0;
    bool operator==(const AccountGroup &) const = default;
};
QList<AccountGroup> GroupByAccount(const DocumentRows &rows);

// Rows merged by VAT code text the same way, summing taxable and VAT.
struct VatCodeGroup {
    QString code;
    double taxable = 0;
    double vat = 0;
    bool operator==(const VatCodeGroup &) const = default;
};
QList<VatCodeGroup> GroupByVatCode(const DocumentRows &rows);

// A group writes a VAT register record when either of its sums is not zero:
// a code whose taxable amounts cancel out but whose VAT does not still has
// VAT to declare.
bool GroupHasVatRecord(const VatCodeGroup &group);

// --- Date and number texts ---

// The document date a save uses: the registration date when none was typed.
QString EffectiveDocumentDate(const DocumentHeader &header);
// True when a date field's text means no date (empty, the empty mask).
bool IsBlankDocumentDate(const QString &text);

} // namespace Documents
