#pragma once

#include "core/records/keys.h"
#include "core/records/recordfields.h"

#include <QDate>
#include <QLatin1StringView>
#include <QString>

// The kind of a registration, stored as a two-letter code on every one of its
// lines (JournalLineRecord::entryKind) and compared as text.
namespace EntryKind {
inline constexpr QLatin1StringView GenericEntry("mg");
inline constexpr QLatin1StringView PurchaseInvoiceEntry("fa");
inline constexpr QLatin1StringView SupplierCreditNoteEntry("ca");
inline constexpr QLatin1StringView SalesInvoiceEntry("fv");
inline constexpr QLatin1StringView CustomerCreditNoteEntry("cv");
inline constexpr QLatin1StringView InvoiceCollectionEntry("if");
inline constexpr QLatin1StringView InvoicePaymentEntry("pf");
inline constexpr QLatin1StringView DailyReceiptsEntry("co");
inline constexpr QLatin1StringView EconomicAccountsClosingEntry("ce");
inline constexpr QLatin1StringView PatrimonialAccountsClosingEntry("cp");
inline constexpr QLatin1StringView OpeningBalanceEntry("ap");
// Only on the lines of a supplier credit note ("ca") that book non-deductible VAT
// as cost; every other field of such a line is that of its "ca" registration.
inline constexpr QLatin1StringView CreditNoteNonDeductibleVatLine("nc");
} // namespace EntryKind

// Who wrote a journal line (JournalLineRecord::origin). This program writes only
// OrdinaryOrigin; the other two come from the document-issuing program that
// shares the data files.
namespace EntryOrigin {
inline constexpr qint16 OrdinaryOrigin = 0;
inline constexpr qint16 DocumentIssueOrigin = 1;
inline constexpr qint16 DeferredVatOrigin = 2;
} // namespace EntryOrigin

inline constexpr int JournalLineKeyLength = 8;
inline constexpr int EntryRowKeyLength = 8;

// One journal line of file "mc". A registration is the set of lines sharing a
// registration number; there is no header record. Dates are "yyyymmdd".
struct JournalLineRecord {
    // Key numbers of the indexes.
    static constexpr int RegistrationDateIndex = 1;
    static constexpr int RegistrationNumberIndex = 8;
    static constexpr int OpenItemIndex = 10;
    static constexpr int AccountDateIndex = 11;
    static constexpr int JournalOrderIndex = 12;

    QString registrationDate;    // "yyyymmdd"
    QString documentNumber;      // padded with "0" to 6; "000000" when none was typed
    QString documentDate;        // "yyyymmdd"; the registration date when none was typed
    QString protocolNumber;      // padded with "0" to 5 on "fa" and "ca" lines; empty elsewhere
    QString accountCode;         // five-digit chart code
    double debit = 0;
    double credit = 0;
    QString registrationNumber;  // plain decimal digits ("1234"), see RegistrationNumberText()
    QString description;
    QString openItemKey;         // 19 characters, see OpenItemKey(); empty on year-end account lines
    QString accountDateKey;      // 13 characters, see AccountDateKey()
    QString journalOrderKey;     // 14 or 13 characters, see JournalOrderKey()
    QString entryKind;           // an EntryKind code
    QString registerNumber;      // "1".."9" on "fa", "ca", "fv", "cv", "co" lines; empty elsewhere
    qint16 origin = EntryOrigin::OrdinaryOrigin;
    QString reserved16;

    static const RecordFields<JournalLineRecord> &fields();
};

// One typed grid row of a registration, file "tt", so a revision can show the
// grid again. The cells hold the texts the entry window wrote for its kind.
struct EntryRowRecord {
    static constexpr int RegistrationNumberIndex = 1;

    QString registrationNumber;  // as in JournalLineRecord::registrationNumber
    QString cell1;
    QString cell2;
    QString cell3;
    QString cell4;

    static const RecordFields<EntryRowRecord> &fields();
};

// Primary key of a journal line: its "mc" counter value in eight digits ("00000417").
QString JournalLineKey(qint32 number);
// Primary key of an entry row: its "dati" counter value after one blank (" 417").
QString EntryRowKey(qint32 number);
// A registration number as stored: decimal digits, no leading zeros or blank ("1234").
QString RegistrationNumberText(qint32 number);

// A document number as journal lines store it: padded with "0" to 6.
QString JournalDocumentNumber(const QString &typed);
// A protocol number as stored: padded with "0" to 5.
QString JournalProtocolNumber(const QString &typed);

// The open item a line belongs to: account code (5), document date "yyyymmdd" (8)
// and document number padded to 6, 19 characters in all.
QString OpenItemKey(const QString &accountCode, const QDate &documentDate,
                    const QString &documentNumber);
// Account code (5) and registration date "yyyymmdd" (8).
QString AccountDateKey(const QString &accountCode, const QDate &registrationDate);
// What orders a day's registrations after the date: "0" and the protocol padded
// to 5 for "fa" and "ca", "99999" for "pf", the document number padded to 6 otherwise.
QString JournalOrderTail(const QString &kind, const QString &documentNumber,
                         const QString &protocolNumber);
QString JournalOrderKey(const QDate &registrationDate, const QString &kind,
                        const QString &documentNumber, const QString &protocolNumber);

// Whether lines of that kind store the protocol number / the register digit.
bool EntryKindHasProtocol(const QString &kind);
bool EntryKindHasRegister(const QString &kind);

// What every line of one registration shares, as the posting window holds it.
struct JournalRegistration {
    QString kind;                   // an EntryKind code
    qint32 registrationNumber = 0;  // the "mc" value of its first line
    QDate registrationDate;
    QString documentNumber;         // as typed
    QDate documentDate;             // null: the registration date
    QString protocolNumber;         // as typed; kept on "fa" and "ca" only
    QString registerNumber;         // "1".."9"; kept on "fa", "ca", "fv", "cv", "co" only
};

// A line of registration posted on accountCode, with its open item on its own
// document. Lines whose open item is another document (credit notes, collections,
// payments) or none (year-end account lines) set openItemKey afterwards.
JournalLineRecord JournalLine(const JournalRegistration &registration, const QString &accountCode,
                              double debit, double credit, const QString &description);
