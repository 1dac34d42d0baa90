/*
 * Reads and writes the three due date files: customer remittances, customer bank receipts and
 * suppliers. Each kind maps to a DueFile entry that gives its file number, its counter, its open
 * and close procedures and the positions its calls are reported under. OpenDueFile keeps that file
 * open for the length of one operation. FillDueDateList reads the open records by due date into
 * fixed-column rows built by DueDateRow, and ReadChangeRow takes those columns apart again. The
 * check functions refuse bad input before ChangeDueDate or RegisterManualDueDate touch a file.
 */
#include "duedates/dueledger.h"

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/datafiles.h"
#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/duerecords.h"
#include "core/registration.h"
#include "core/session.h"
#include "duedates/partylookup.h"

#include <QHash>

namespace DueDates {

namespace {

// These are the operation codes passed to ReportFileError together with the file number and a
// position.
constexpr qint16 OperationWrite = 4;
constexpr qint16 OperationRead = 5;

// These are the most rows read past the start date, one limit for the list and one for the change
// window. A first row that falls on the start date itself is not counted.
constexpr int ListRowLimit = 500;
constexpr int ChangeRowLimit = 1000;
// These are the column widths of a row; ReadChangeRow depends on them through its fixed offsets.
constexpr int PartyNameWidth = 30;
constexpr int AmountWidth = 14;
constexpr int KeyWidth = 8;
// The largest invoice number a manual due date takes.
constexpr double LargestInvoiceNumber = 99999;

// Where the records of one list live and where their calls are reported.
struct DueFile {
    // This number is passed to ReportFileError for calls on this file.
    qint16 fileNumber;
    QLatin1StringView counter;
    Isam::Status (*open)(Session &, Isam::File &);
    Isam::Status (*close)(Session &, Isam::File &);
    // The report positions for ChangeDueDate's read and its update.
    qint16 changeReadPosition;
    qint16 changeUpdatePosition;
    // The positions for RegisterManualDueDate: the counter read, the counter write and the insert.
    qint16 entryCounterReadPosition;
    qint16 entryCounterWritePosition;
    qint16 entryInsertPosition;
};

// This is the code that FileTransaction::open takes. Any kind other than the two customer lists
// falls through to the supplier file.
QString dueFileCode(DueDateListKind kind)
{
    switch (kind) {
    case DueDateListKind::CustomerRemittance: return QStringLiteral("sd");
    case DueDateListKind::CustomerBankReceipt: return QStringLiteral("st");
    case DueDateListKind::Supplier: break;
    }
    return QStringLiteral("sf");
}

const DueFile &dueFile(DueDateListKind kind)
{
    // The tables are built once, on first use, and returned by reference, which lets OpenDueFile
    // keep a reference to them.
    static const DueFile customerRemittance{17, CounterName::CustomerDues, OpenCustomerDueFile,
                                            CloseCustomerDueFile, 1801, 1802, 1137, 1138, 1139};
    static const DueFile customerBank{18, CounterName::CustomerBankDues, OpenCustomerBankDueFile,
                                      CloseCustomerBankDueFile, 1803, 1804, 1140, 1141, 1142};
    static const DueFile supplier{19, CounterName::SupplierDues, OpenSupplierDueFile,
                                  CloseSupplierDueFile, 1805, 1806, 1143, 1144, 1145};
    switch (kind) {
    case DueDateListKind::CustomerRemittance: return customerRemittance;
    case DueDateListKind::CustomerBankReceipt: return customerBank;
    case DueDateListKind::Supplier: break;
    }
    return supplier;
}

// Opens a list's file for one operation and closes it again, both reported
// by the file's own procedures.
class OpenDueFile {
public:
    OpenDueFile(Session &session, DueDateListKind kind)
        : m_session(session), m_file(dueFile(kind))
    {
        // The open status is not kept here; FillDueDateList tests handle.isOpen() before it reads.
        m_file.open(session, handle);
    }
    // The file is closed on every return path of the operation that made the object.
    ~OpenDueFile() { m_file.close(m_session, handle); }
    // Copying is not allowed, so the file is closed only once.
    OpenDueFile(const OpenDueFile &) = delete;
    OpenDueFile &operator=(const OpenDueFile &) = delete;

    Isam::File handle;

private:
    Session &m_session;
    const DueFile &m_file;
};

DueItem itemOf(const CustomerDueRecord &r)
{
    return {QString(), r.documentRef, r.documentDate, r.customerCode, r.amount, r.dueDate,
            QString(), r.isOpen()};
}

DueItem itemOf(const CustomerBankDueRecord &r)
{
    // Bank receipt records are given no open flag here, so every one of them is listed as open.
    return {QString(), r.documentRef, r.documentDate, r.customerCode, r.amount, r.dueDate,
            QString(), true};
}

DueItem itemOf(const SupplierDueRecord &r)
{
    // Only supplier records carry a collection type, which a row shows after the due date.
    return {QString(), r.documentRef, r.documentDate, r.supplierCode, r.amount, r.dueDate,
            r.collectionType, r.isOpen()};
}

template <class R>
Isam::Status readItemAs(Isam::File &file, int keyNumber, Isam::GetOperation operation,
                        const QString &key, DueItem &item)
{
    R record;
    QString primaryKey;
    const Isam::Status status = ReadRecord(file, keyNumber, operation, key, record, &primaryKey);
    // The item is filled only on success, and it takes the record's primary key, which the change
    // and delete calls use later.
    if (status == Isam::StatusOk) {
        item = itemOf(record);
        item.key = primaryKey;
    }
    return status;
}

// Reads one record of the list's file into `item`; `item` is unchanged on failure.
Isam::Status readItem(Isam::File &file, DueDateListKind kind, int keyNumber,
                      Isam::GetOperation operation, const QString &key, DueItem &item)
{
    switch (kind) {
    case DueDateListKind::CustomerRemittance:
        return readItemAs<CustomerDueRecord>(file, keyNumber, operation, key, item);
    case DueDateListKind::CustomerBankReceipt:
        return readItemAs<CustomerBankDueRecord>(file, keyNumber, operation, key, item);
    case DueDateListKind::Supplier: break;
    }
    return readItemAs<SupplierDueRecord>(file, keyNumber, operation, key, item);
}

bool isAllDigits(const QString &text)
{
    // An empty text is not taken as a number, so it is shown as it stands.
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

// The document number as the list shows it: customers drop the register digit
// in front; a number loses its leading zeros.
QString documentNumberText(DueDateListKind kind, const QString &documentRef)
{
    // For a customer ref "100042", right(5) gives "00042", which is all digits and so is shown as
    // 42. A supplier ref such as "A12" is shown unchanged.
    const QString number =
        kind == DueDateListKind::Supplier ? documentRef : documentRef.right(5);
    return isAllDigits(number) ? FormatNumber(Val(number), QStringLiteral("######")) : number;
}

QString dateText(const QString &ymd)
{
    return DmyDigitsToDateText(YmdToDmyDigits(ymd));
}

// Each party code is read from the chart once per fill. A code with no account is cached as an
// empty name, so it is not read again.
QString partyName(Session &session, QHash<QString, QString> &names, const QString &code)
{
    auto found = names.constFind(code);
    if (found != names.constEnd())
        return *found;
    const std::optional<ChartEntry> entry = ReadAccount(session, code);
    const QString name = entry ? entry->record.description : QString();
    names.insert(code, name);
    return name;
}

bool isNoDate(const QString &text)
{
    // Blank text and both empty masks all mean that no date was typed.
    return text.isEmpty() || text == QLatin1String(EmptyDateMask)
        || text == QLatin1String(EmptyShortDateMask);
}

bool isNoDate(const QString &text, const Session &session)
{
    // This variant also treats the session's untouched template as no date.
    return isNoDate(text) || text == session.dateFieldTemplate;
}

template <class R>
void fillCommonFields(R &r, const QString &documentRef, const ManualDueDate &entry)
{
    r.documentRef = documentRef;
    r.documentDate = DateTextToYmd(entry.invoiceDate);
    // An amount text that does not parse is written as 0.
    r.amount = AmountTextValue(entry.amountText, DueAmountFormat).value_or(0);
    r.dueDate = DateTextToYmd(entry.dueDate);
}

// The record a manual due date writes, in the record manager's form.
Isam::Record manualRecord(const ManualDueDate &entry, const QString &partyCode)
{
    // Only the integer part of the invoice number is kept.
    const qint32 number = qint32(Val(entry.invoiceNumber));
    // A digit field left empty counts as register 1, as leaving it would make it.
    const int registerNumber = int(Val(entry.registerDigit));
    // With register "3" and invoice 42 the reference is "300042". An empty register, "0", or any
    // value above 9 gives "100042".
    const QString digit = registerNumber >= 1 && registerNumber <= 9
        ? QString::number(registerNumber) : QStringLiteral("1");
    const QString customerRef = digit + FormatNumber(number, QStringLiteral("00000"));
    switch (ManualDueDateKind(entry)) {
    case DueDateListKind::CustomerRemittance: {
        auto r = CustomerDueRecord::fields().blank();
        fillCommonFields(r, customerRef, entry);
        r.customerCode = partyCode;
        // The combined key is the party code followed by the due date in year-month-day form.
        r.customerDueKey = partyCode + r.dueDate;
        return CustomerDueRecord::fields().toIsam(r);
    }
    case DueDateListKind::CustomerBankReceipt: {
        auto r = CustomerBankDueRecord::fields().blank();
        fillCommonFields(r, customerRef, entry);
        r.customerCode = partyCode;
        return CustomerBankDueRecord::fields().toIsam(r);
    }
    case DueDateListKind::Supplier: break;
    }
    auto r = SupplierDueRecord::fields().blank();
    // Supplier records keep the bare invoice number, with no register digit and no zero padding.
    fillCommonFields(r, QString::number(number), entry);
    r.supplierCode = partyCode;
    r.supplierDueKey = partyCode + r.dueDate;
    // For suppliers, the bank receipt choice is kept as the collection type, "rb" or "rd", inside
    // the one supplier file.
    r.collectionType = entry.bankReceipts ? QStringLiteral("rb") : QStringLiteral("rd");
    return SupplierDueRecord::fields().toIsam(r);
}

// The rewrite of a listed record: what it holds, with the new amount, due date
// and combined key; the reserved fields written empty as a fresh record holds them.
template <class R>
Isam::Status rewriteAs(Isam::File &file, const QString &key, double amount, const QString &dueYmd,
                       bool *found)
{
    R read;
    Isam::Status status = ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Equal, key, read);
    *found = status == Isam::StatusOk;
    if (!*found)
        return status;
    // The write starts from a blank record, so any field the copy does not set keeps its blank
    // value.
    R write = R::fields().blank();
    if constexpr (std::is_same_v<R, CustomerDueRecord>) {
        CopyCustomerDueReadToWrite(read, write);
        // The combined key is rebuilt from the party code that was read and the new date, so it
        // follows the changed due date.
        write.customerDueKey = read.customerCode + dueYmd;
    } else if constexpr (std::is_same_v<R, SupplierDueRecord>) {
        CopySupplierDueReadToWrite(read, write);
        write.supplierDueKey = read.supplierCode + dueYmd;
    } else {
        // Bank receipt records are copied whole, and only their reserved field is emptied.
        write = read;
        write.reserved8.clear();
    }
    write.amount = amount;
    write.dueDate = dueYmd;
    // The record is written back as an update under the same primary key.
    return WriteRecord(file, key, write, Isam::PutMode::Update);
}

} // namespace

int RowLimit(RowLayout layout)
{
    return layout == RowLayout::List ? ListRowLimit : ChangeRowLimit;
}

QString ListHeading(DueDateListKind kind, RowLayout layout)
{
    const bool suppliers = kind == DueDateListKind::Supplier;
    // The change headings have two more spaces before the party column, to match the wider number
    // column of that layout.
    if (layout == RowLayout::List) {
        return suppliers
            ? QStringLiteral(" N. e data fatt.   Fornitore                           Importo  Scadenza ")
            : QStringLiteral(" N. e data fatt.   Cliente                             Importo  Scadenza ");
    }
    return suppliers
        ? QStringLiteral(" N. e data fatt.     Fornitore                           Importo  Scadenza ")
        : QStringLiteral(" N. e data fatt.     Cliente                             Importo  Scadenza ");
}

QString DueDateRow(DueDateListKind kind, RowLayout layout, const DueItem &item,
                   const QString &partyName)
{
    // The number takes 8 characters in the change layout and 6 in the list layout.
    const int numberWidth = layout == RowLayout::List ? 6 : 8;
    QString row = LeftAligned(documentNumberText(kind, item.documentRef), numberWidth)
        + QLatin1Char(' ') + dateText(item.documentDate) + QLatin1Char(' ')
        + LeftAligned(partyName, PartyNameWidth)
        + RightAligned(FormatNumber(item.amount, QString::fromLatin1(NumberMask::AmountShort)),
                       AmountWidth)
        + QLatin1Char(' ') + dateText(item.dueDate);
    const bool suppliers = kind == DueDateListKind::Supplier;
    if (suppliers)
        row += QLatin1Char(' ') + item.collectionType;
    // Change rows end with the primary key, left aligned in 8 characters after a gap, so
    // ReadChangeRow can take it from the end of the row.
    if (layout == RowLayout::Change)
        row += QString(suppliers ? 7 : 9, QLatin1Char(' ')) + LeftAligned(item.key, KeyWidth);
    // Each "&" is doubled here. The list window shows the row with single ones, and ReadChangeRow
    // turns them back to single ones before it slices the row.
    return row.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QStringList FillDueDateList(Session &session, DueDateListKind kind, RowLayout layout,
                            const QString &startYmd)
{
    QStringList rows;
    OpenDueFile file(session, kind);
    // A file that did not open gives an empty list.
    if (!file.handle.isOpen())
        return rows;
    const int dueDateIndex = CustomerDueRecord::DueDateIndex;
    // The name cache lives for this one fill only.
    QHash<QString, QString> names;
    auto addRow = [&](const DueItem &item) {
        rows.append(DueDateRow(kind, layout, item, partyName(session, names, item.partyCode)));
    };

    // A due date on the start date itself comes first and is not counted. A
    // start key shorter than a date matches as a prefix: the record found is
    // then simply the first after it.
    const int limit = RowLimit(layout);
    int counted = 0;
    DueItem item;
    // An exact match on the start date places the read on the due date index, and the record found
    // becomes the first row if it is open.
    session.lastIsamStatus =
        readItem(file.handle, kind, dueDateIndex, Isam::GetOperation::Equal, startYmd, item);
    if (session.lastIsamStatus == Isam::StatusOk && item.open) {
        addRow(item);
        if (item.dueDate != startYmd)
            ++counted;
    }
    // Closed records are skipped without being counted, so the limit applies only to listed rows.
    // The loop also stops at the first read that fails.
    while (counted < limit) {
        session.lastIsamStatus =
            readItem(file.handle, kind, dueDateIndex, Isam::GetOperation::Next, QString(), item);
        // The failing status stays in session.lastIsamStatus after the loop ends.
        if (session.lastIsamStatus != Isam::StatusOk)
            break;
        if (!item.open)
            continue;
        addRow(item);
        ++counted;
    }
    return rows;
}

ChangeRowValues ReadChangeRow(const QString &row)
{
    QString text = row;
    // The doubled "&" are undone first, because they would shift every column after them.
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    // In the change layout, the 8-character number, a space, a 10-character date, a space and 30
    // characters of party name put the amount at offset 50 for 14 characters. A space then puts
    // the due date at offset 65.
    return {text.right(KeyWidth), text.mid(50, AmountWidth), text.mid(65, 10)};
}

namespace {

const QString ErrorTitle = QStringLiteral("Errore");

} // namespace

// The checks run in order and the first failure is returned: the amount must parse and be
// non-zero, then the date must be present and valid.
CheckResult CheckDueDateChange(const QString &amountText, const QString &dueDateText)
{
    const std::optional<double> amount = AmountTextValue(amountText, DueAmountFormat);
    if (!amount)
        return Refusal{QStringLiteral("L'importo inserito non è valido"), ErrorTitle,
                       {ChangeField::Amount}};
    if (*amount == 0)
        return Refusal{QStringLiteral("Non è stato inserito l'importo"), ErrorTitle,
                       {ChangeField::Amount}};
    // This form ignores the session template, so only blank text or an empty mask counts as a
    // missing date here.
    if (isNoDate(dueDateText))
        return Refusal{QStringLiteral("Non è stata inserita la data"), ErrorTitle,
                       {ChangeField::DueDate}};
    // A date typed and never left would otherwise be written unchecked.
    if (!IsValidDateText(dueDateText, StandardYears))
        return Refusal{QStringLiteral("La data inserita non è valida"), ErrorTitle,
                       {ChangeField::DueDate}};
    return std::nullopt;
}

// The outcome tells a missing record apart from one that was found but not written.
ChangeOutcome ChangeDueDate(Session &session, DueDateListKind kind, const QString &key,
                            double amount, const QString &dueDateText)
{
    const DueFile &target = dueFile(kind);
    OpenDueFile file(session, kind);
    const QString dueYmd = DateTextToYmd(dueDateText);
    bool found = false;
    Isam::Status status = Isam::StatusOk;
    switch (kind) {
    case DueDateListKind::CustomerRemittance:
        status = rewriteAs<CustomerDueRecord>(file.handle, key, amount, dueYmd, &found);
        break;
    case DueDateListKind::CustomerBankReceipt:
        status = rewriteAs<CustomerBankDueRecord>(file.handle, key, amount, dueYmd, &found);
        break;
    case DueDateListKind::Supplier:
        status = rewriteAs<SupplierDueRecord>(file.handle, key, amount, dueYmd, &found);
        break;
    }
    session.lastIsamStatus = status;
    if (!found) {
        // A record that was not found is reported under the read position; otherwise the call is
        // reported under the update position.
        ReportFileError(session, OperationRead, target.fileNumber, target.changeReadPosition);
        return ChangeOutcome::NotFound;
    }
    ReportFileError(session, OperationWrite, target.fileNumber, target.changeUpdatePosition);
    return status == Isam::StatusOk ? ChangeOutcome::Changed : ChangeOutcome::NotWritten;
}

bool DeleteDueDate(Session &session, DueDateListKind kind, const QString &key)
{
    OpenDueFile file(session, kind);
    // The record is removed by its primary key alone, without being read first.
    session.lastIsamStatus = file.handle.remove(key);
    return session.lastIsamStatus == Isam::StatusOk;
}

DueDateListKind ManualDueDateKind(const ManualDueDate &entry)
{
    // The customers flag picks the file. For customers, bankReceipts then chooses between the two
    // customer lists, while for suppliers it only sets the collection type.
    if (!entry.customers)
        return DueDateListKind::Supplier;
    return entry.bankReceipts ? DueDateListKind::CustomerBankReceipt
                              : DueDateListKind::CustomerRemittance;
}

// partyCode may be null, and it is set only when every check passes. The checks run in a fixed
// order, and the first failure names the field the user has to correct.
CheckResult CheckManualDueDate(Session &session, const ManualDueDate &entry, QString *partyCode)
{
    const auto R = [](const QString &text, EntryField field) {
        return Refusal{text, ErrorTitle, {field}};
    };
    const double number = Val(entry.invoiceNumber);
    // A number above 99999 is refused first; this keeps a customer reference to one digit plus
    // five.
    if (number > LargestInvoiceNumber)
        return R(QString(), EntryField::InvoiceNumber);
    if (entry.partyName.isEmpty())
        return R(QStringLiteral("NON E' STATO INSERITO IL CLIENTE"), EntryField::PartyName);
    if (number == 0)
        return R(QStringLiteral("NON E' STATO INSERITO IL NUMERO DELLA FATTURA"),
                 EntryField::InvoiceNumber);
    // Here the untouched template also counts as no date.
    if (isNoDate(entry.invoiceDate, session))
        return R(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA FATTURA"),
                 EntryField::InvoiceDate);
    const std::optional<double> amount = AmountTextValue(entry.amountText, DueAmountFormat);
    if (!amount)
        return R(QStringLiteral("L'importo inserito non è valido"), EntryField::Amount);
    if (*amount == 0)
        return R(QStringLiteral("NON E' STATO INSERITO L'IMPORTO"), EntryField::Amount);
    if (isNoDate(entry.dueDate, session))
        return R(QStringLiteral("NON E' STATA INSERITA LA DATA DELLA SCADENZA"),
                 EntryField::DueDate);
    // Dates are checked when their field is left; a shortcut can press the
    // button before that, and no record is written with an impossible date.
    if (!IsValidDateText(entry.invoiceDate, StandardYears))
        return R(QStringLiteral("La data inserita non è valida"), EntryField::InvoiceDate);
    if (!IsValidDateText(entry.dueDate, StandardYears))
        return R(QStringLiteral("La data inserita non è valida"), EntryField::DueDate);
    // The party is looked up by name last. It must be of the chosen kind: a customer when
    // customers is set, a supplier otherwise.
    const PartyLookup party = FindParty(session, entry.partyName, entry.customers);
    if (!party.found || !party.rightKind)
        return R(QString(), EntryField::PartyName);
    if (partyCode)
        *partyCode = party.code;
    return std::nullopt;
}

std::optional<qint32> RegisterManualDueDate(Session &session, const ManualDueDate &entry,
                                            const QString &partyCode)
{
    const DueDateListKind kind = ManualDueDateKind(entry);
    const DueFile &target = dueFile(kind);
    // The number is taken and used under the counter's lock, so two
    // workstations never meet on one key; a key already taken is passed over,
    // and a record that is not written uses up no number.
    FileTransaction transaction(session);
    Isam::File *file = transaction.open(dueFileCode(kind), target.entryInsertPosition);
    // If the file does not open or the counter lock fails, nothing is written.
    if (!file || !transaction.lockCounter(QString(target.counter)))
        return std::nullopt;
    const NumberingScheme scheme{target.counter, &DueRecordKey, target.entryCounterReadPosition,
                                 target.entryCounterWritePosition, false};
    // insertNumbered gives 0 when no record was inserted.
    const qint32 number = transaction.insertNumbered(*file, scheme, manualRecord(entry, partyCode),
                                                     target.entryInsertPosition);
    // A failed commit also gives no number.
    if (number == 0 || !transaction.commit(2041))
        return std::nullopt;
    return number;
}

} // namespace DueDates
