/*
 * Lays out the journal-line and entry-row records and turns typed values into the exact stored
 * forms their keys compare. The small builders pad numbers and join codes and "yyyymmdd" dates
 * into composite keys. JournalLine() uses them to fill every field of a line from its
 * registration, so all lines of one registration share the same date, number, document and kind
 * fields.
 */
#include "core/records/journalrecords.h"

const RecordFields<JournalLineRecord> &JournalLineRecord::fields()
{
    using R = JournalLineRecord;
    static const RecordFields<R> f(QStringLiteral("x8$,$,$,$,$,#,#,x8$,$,x19$,x13$,x14$,$,$,%,$"),
        {&R::registrationDate, &R::documentNumber, &R::documentDate, &R::protocolNumber,
         &R::accountCode, &R::debit, &R::credit, &R::registrationNumber, &R::description,
         &R::openItemKey, &R::accountDateKey, &R::journalOrderKey, &R::entryKind,
         &R::registerNumber, &R::origin, &R::reserved16});
    return f;
}

const RecordFields<EntryRowRecord> &EntryRowRecord::fields()
{
    using R = EntryRowRecord;
    static const RecordFields<R> f(QStringLiteral("x8$,$,$,$,$"),
        {&R::registrationNumber, &R::cell1, &R::cell2, &R::cell3, &R::cell4});
    return f;
}

QString JournalLineKey(qint32 number)
{
    return EightDigitKey(number);
}

QString EntryRowKey(qint32 number)
{
    return BlankNumberKey(number);
}

// Returns plain decimal text, so 1234 stays "1234", with none of the padding the eight-digit
// primary keys get.
QString RegistrationNumberText(qint32 number)
{
    return QString::number(number);
}

QString JournalDocumentNumber(const QString &typed)
{
    return ZeroPadded(typed, 6);
}

QString JournalProtocolNumber(const QString &typed)
{
    return ZeroPadded(typed, 5);
}

QString OpenItemKey(const QString &accountCode, const QDate &documentDate,
                    const QString &documentNumber)
{
    // Pads the document number itself, so callers pass it as typed. For example, account "00123",
    // a document date and "417" give 5 + 8 + 6 = 19 characters.
    return accountCode + DateToYmd(documentDate) + JournalDocumentNumber(documentNumber);
}

QString AccountDateKey(const QString &accountCode, const QDate &registrationDate)
{
    return accountCode + DateToYmd(registrationDate);
}

QString JournalOrderTail(const QString &kind, const QString &documentNumber,
                         const QString &protocolNumber)
{
    // For "fa" and "ca" the tail is "0" plus the five-digit protocol, so protocol "34" gives
    // "000034", six characters like a padded document number. For "pf" the tail is the
    // five-character "99999", so its key is one character shorter.
    if (EntryKindHasProtocol(kind))
        return QLatin1Char('0') + JournalProtocolNumber(protocolNumber);
    if (kind == EntryKind::InvoicePaymentEntry)
        return QStringLiteral("99999");
    return JournalDocumentNumber(documentNumber);
}

QString JournalOrderKey(const QDate &registrationDate, const QString &kind,
                        const QString &documentNumber, const QString &protocolNumber)
{
    return DateToYmd(registrationDate) + JournalOrderTail(kind, documentNumber, protocolNumber);
}

bool EntryKindHasProtocol(const QString &kind)
{
    return kind == EntryKind::PurchaseInvoiceEntry || kind == EntryKind::SupplierCreditNoteEntry;
}

bool EntryKindHasRegister(const QString &kind)
{
    return EntryKindHasProtocol(kind) || kind == EntryKind::SalesInvoiceEntry
        || kind == EntryKind::CustomerCreditNoteEntry || kind == EntryKind::DailyReceiptsEntry;
}

JournalLineRecord JournalLine(const JournalRegistration &registration, const QString &accountCode,
                              double debit, double credit, const QString &description)
{
    const QString &kind = registration.kind;
    // When no document date was typed, the registration date stands in both for the stored
    // documentDate and inside openItemKey.
    const QDate documentDate = registration.documentDate.isNull() ? registration.registrationDate
                                                                  : registration.documentDate;
    JournalLineRecord line;
    line.registrationDate = DateToYmd(registration.registrationDate);
    line.documentNumber = JournalDocumentNumber(registration.documentNumber);
    line.documentDate = DateToYmd(documentDate);
    // The protocol and register fields stay empty on kinds that do not keep them, whatever the
    // registration holds.
    if (EntryKindHasProtocol(kind))
        line.protocolNumber = JournalProtocolNumber(registration.protocolNumber);
    line.accountCode = accountCode;
    line.debit = debit;
    line.credit = credit;
    line.registrationNumber = RegistrationNumberText(registration.registrationNumber);
    line.description = description;
    // The typed number is passed unpadded, since OpenItemKey() pads it itself.
    line.openItemKey = OpenItemKey(accountCode, documentDate, registration.documentNumber);
    line.accountDateKey = AccountDateKey(accountCode, registration.registrationDate);
    line.journalOrderKey = JournalOrderKey(registration.registrationDate, kind,
                                           registration.documentNumber,
                                           registration.protocolNumber);
    line.entryKind = kind;
    if (EntryKindHasRegister(kind))
        line.registerNumber = registration.registerNumber;
    // Lines built here always get the ordinary origin.
    line.origin = EntryOrigin::OrdinaryOrigin;
    return line;
}
