#include "vatregisters/registerprint.h"

#include "core/dates.h"
#include "core/errorreport.h"
#include "core/numbers.h"
#include "core/parameters.h"
#include "core/postinglock.h"
#include "core/recorddigest.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/registration.h"
#include "core/session.h"
#include "core/vatregisterreading.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

namespace VatRegisters {

using namespace VatRegisterReading;

namespace {

constexpr qint16 OperationRead = 5;
constexpr qint16 AccountFileNumber = 1;
constexpr QChar Macron(0x00AF);

// Where each register's run reports its calls.
struct Positions {
    qint16 vatTable;      // + row 0..24
    qint16 partyRead;
    qint16 counterRead;
    qint16 counterWrite;
};
constexpr Positions SalesPositions{777, 802, 805, 804};
constexpr Positions PurchasePositions{807, 832, 835, 834};
constexpr Positions ReceiptsPositions{837, 0, 0, 0};

const Positions &positionsOf(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Sales: return SalesPositions;
    case RegisterKind::Purchase: return PurchasePositions;
    case RegisterKind::Receipts: return ReceiptsPositions;
    }
    return ReceiptsPositions;
}

QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

// Amounts are right-aligned in their columns; one that fills its column or
// is wider is never cut and never touches the figure before it (the report
// writer reduces the font when the line grows).
void appendAmount(QString &line, const QString &text, int width)
{
    Print::AppendRightAligned(line, text, width);
}

// A text left-aligned in its column; a longer one is kept whole, one blank after it.
QString textColumn(const QString &text, int width)
{
    const QString printable = Print::PrintableText(text);
    return printable.size() > width ? printable + QLatin1Char(' ') : LeftAligned(printable, width);
}

QString rowAmount(double amount)
{
    return amount == 0 ? QString() : FormatNumber(amount, QLatin1String(NumberMask::AmountPlain));
}

// A record's taxable plus its VAT, exact to the cent.
CurrencyTotal rowTotal(double taxable, double vat)
{
    CurrencyTotal total;
    total += taxable;
    total += vat;
    return total;
}

QString plainAmount(const CurrencyTotal &amount)
{
    return FormatTotal(amount, QLatin1String(NumberMask::AmountPlain), 11);
}

// A totals line: `label`, then each sum right-aligned in 14 columns.
QString totalsLine(const QString &label, std::initializer_list<CurrencyTotal> sums)
{
    QString line = label;
    for (const CurrencyTotal &sum : sums)
        appendAmount(line, FormatTotal(sum, QLatin1String(NumberMask::AmountShort), 14), 14);
    return line;
}

QString plainNumber(const QString &text)
{
    return PlainNumber(Val(text));
}

// The fixed texts and widths of one register's pages.
struct PageLayout {
    QString rule;
    int width = 0;              // the heading is centred in it
    int companyColumn = 0;      // the name is filled to it before " n"
    int companyYearColumn = 0;  // ... before "yyyy/n"
    QStringList columnHeadings;
    QString shortRule;
};

PageLayout layoutOf(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Sales:
        return {QString(98, QLatin1Char('-')), 98, 92, 88,
                {QStringLiteral("Data reg.   Fatt. Data   "),
                 blanks(16) + QStringLiteral("Ragione sociale") + blanks(15)
                     + QStringLiteral("Imponibile Aliq.  Imposta     Totale Note") + blanks(6)},
                QString(50, Macron)};
    case RegisterKind::Purchase:
        return {QString(91, Macron), 91, 88, 84,
                {QStringLiteral("N.Reg. Data Reg.   N.Fatt. Data fatt."),
                 blanks(7) + QStringLiteral("Ragione sociale") + blanks(16)
                     + QStringLiteral("Imponibile Aliq.  Imposta     Totale Note")},
                QString(50, Macron)};
    case RegisterKind::Receipts:
        return {QString(92, Macron), 92, 88, 84,
                {QStringLiteral("Data      ")
                 + QStringLiteral("  Imponibile  Aliq.      Imposta     Totale Note")},
                QString(65, Macron)};
    }
    return {};
}

// The blanks before a centred heading: half the free width, a half going to
// the even whole number.
QString centred(const QString &text, int width)
{
    return blanks(int(RoundHalfToEven((width - text.size()) / 2.0))) + text;
}

// Builds the pages of one run: headings with their sheet numbers, the line
// count and the page breaks, through the paged-report writer.
class RegisterPages {
public:
    RegisterPages(Session &session, RegisterKind kind, const RegisterPrintOptions &options,
                  Print::PagedReport &report)
        : m_session(session), m_options(options), m_layout(layoutOf(kind)), m_report(report)
    {
        m_report.setFooter(m_layout.rule);
        m_report.setFirstPageNumber(int(std::clamp<qint64>(options.firstSheetNumber, 0, 9999999)));
    }

    const PageLayout &layout() const { return m_layout; }

    // Starts a page under the full heading (rule to column headings, then
    // `extra` lines), or under the short one of a totals page.
    void startDetailPages()
    {
        m_report.setHeading([this](int) { return heading(m_layout.columnHeadings); });
        m_report.startPage();
    }
    void startTotalsPage(const QStringList &afterRule)
    {
        m_report.setHeading([this, afterRule](int) { return heading(afterRule); });
        m_report.startPage();
    }

private:
    QStringList heading(const QStringList &afterRule) const
    {
        QStringList lines;
        for (int i = 0; i < m_options.leadingBlankLines; ++i)
            lines << QString();
        lines << m_layout.rule << centred(m_options.headingText, m_layout.width);
        if (m_options.companyHeading) {
            lines << companyLine() << m_session.company.address << m_session.company.city
                  << QStringLiteral("P.IVA ") + m_session.company.vatNumber;
        } else {
            lines << QString() << QString() << QString() << QString();
        }
        lines << m_layout.rule << afterRule;
        return lines;
    }

    QString companyLine() const
    {
        const QString &name = m_session.company.name;
        if (!m_options.sheetNumbering)
            return name;
        const qint64 sheet = m_report.pageNumber();
        if (m_options.sheetNumberWithYear) {
            return Print::LineEndingWith(name, m_layout.companyYearColumn,
                                         Print::PageNumberText(Print::PageNumbering::YearAndPage,
                                                               m_session.workingYear, sheet));
        }
        return Print::LineEndingWith(name, m_layout.companyColumn,
                                     Print::PageNumberText(Print::PageNumbering::Plain,
                                                           m_session.workingYear, sheet));
    }

    Session &m_session;
    const RegisterPrintOptions &m_options;
    PageLayout m_layout;
    Print::PagedReport &m_report;
};

// The name of a customer or supplier; empty (after the report) when the chart
// has no such code. A run reads each party once.
QString readPartyName(Session &session, const QString &code, qint16 position)
{
    AccountRecord account;
    QString foundKey;
    session.lastIsamStatus = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal, code, account, &foundKey);
    // Keys match as prefixes: a short code must not find another account.
    if (session.lastIsamStatus == Isam::StatusOk && foundKey.trimmed() != code.trimmed())
        session.lastIsamStatus = Isam::StatusNotFound;
    ReportFileError(session, OperationRead, AccountFileNumber, position);
    return session.lastIsamStatus == Isam::StatusOk ? account.description : QString();
}

// The party codes of `records`, each once, in their order.
template <class R>
QStringList codesOf(const QList<R> &records, QString R::*code)
{
    QStringList codes;
    QSet<QString> seen;
    for (const R &record : records) {
        if (!seen.contains(record.*code)) {
            seen.insert(record.*code);
            codes.append(record.*code);
        }
    }
    return codes;
}

class PartyNames {
public:
    PartyNames(Session &session, qint16 position) : m_session(session), m_position(position) {}
    // The names of `codes` the chart holds, read in one run; a code it does
    // not find there is read on its own when asked, and reported then.
    void readAhead(const QStringList &codes)
    {
        const std::optional<QHash<QString, AccountRecord>> accounts =
            ReadRecordsByKey<AccountRecord>(m_session.accountFile, codes, {DescriptionField});
        if (!accounts)
            return;
        for (const QString &code : codes) {
            // A code longer than a key never names an account.
            const QString key = m_session.accountFile.keyText(Isam::PrimaryKey, code);
            const auto found = accounts->constFind(key);
            if (found != accounts->constEnd() && key.trimmed() == code.trimmed())
                m_names.insert(code, found->description);
        }
    }
    QString operator()(const QString &code)
    {
        const auto found = m_names.constFind(code);
        if (found != m_names.constEnd())
            return *found;
        return *m_names.insert(code, readPartyName(m_session, code, m_position));
    }

private:
    static constexpr int DescriptionField = 1;
    Session &m_session;
    qint16 m_position;
    QHash<QString, QString> m_names;
};

// What a run has to tell, told once its records are read (a definitive print
// reads them under the posting lock, which no open box may hold): the
// numbering gaps in their order, then the VAT codes the table no longer
// holds (with the first document of each), the records no month's register
// shows or that have no date, and a sum too large to print.
class RunNotes {
public:
    void gap(const QString &what, const QString &previous, const QString &current)
    {
        m_gaps << what + QLatin1Char(' ') + plainNumber(previous) + QStringLiteral("- ")
                + plainNumber(current);
    }
    void note(const QString &code, const QString &document)
    {
        const QString key = code.trimmed().toUpper();
        if (m_seen.contains(key))
            return;
        m_seen.insert(key);
        m_lines << QStringLiteral("Il codice iva ") + code.trimmed()
                + QStringLiteral(" non risulta più registrato nella tabella iva (") + document
                + QStringLiteral(").");
    }
    void noteMonth(const QString &month, const QString &document)
    {
        if (noteDocument(document)) {
            m_lines << QStringLiteral("La registrazione iva (") + document
                    + QStringLiteral(") ha il mese \"") + month
                    + QStringLiteral("\": non compare nel registro di nessun mese.");
        }
    }
    void noteDate(const QString &document)
    {
        if (noteDocument(document))
            m_lines << QStringLiteral("La registrazione iva (") + document + QStringLiteral(") non ha la data.");
    }
    void noteSums(std::initializer_list<CurrencyTotal> sums)
    {
        const bool overflowed = std::any_of(sums.begin(), sums.end(), [](const CurrencyTotal &sum) {
            return sum.overflowed();
        });
        if (!overflowed || m_overflowTold)
            return;
        m_overflowTold = true;
        m_lines << SumOverflowNote();
    }
    void tell() const
    {
        for (const QString &gap : m_gaps)
            Ui::dialogs().message(gap, QString(), Ui::Icon::Information);
        if (m_lines.isEmpty())
            return;
        Ui::dialogs().beep();
        Ui::dialogs().message(m_lines.join(QLatin1Char('\r'))
                                  + QStringLiteral("\rIl registro non sarà stampato "
                                                   "correttamente."),
                              QStringLiteral("Errore"), Ui::Icon::Exclamation);
    }

private:
    QStringList m_gaps;

    bool noteDocument(const QString &document)
    {
        if (m_documents.contains(document))
            return false;
        m_documents.insert(document);
        return true;
    }

    QSet<QString> m_seen;
    QSet<QString> m_documents;
    QStringList m_lines;
    bool m_overflowTold = false;
};

// The month's records of the register and those whose month is no month
// ("13", ""), which no month's print would show: every record whose month
// is none of the other eleven, read in one run.
Selection MonthAndStrays(const RegisterPrintOptions &options)
{
    QStringList otherMonths;
    for (int month = 1; month <= 12; ++month) {
        if (month != options.month)
            otherMonths.append(MonthText(month));
    }
    return {options.registerNumber, otherMonths, true};
}

bool IsMonthText(const QString &text)
{
    if (text.size() != 2 || !text.at(0).isDigit() || !text.at(1).isDigit())
        return false;
    const int month = text.toInt();
    return month >= 1 && month <= 12;
}

// The month's records of what MonthAndStrays() read, in their order. A record
// whose month is no month is in no month's register and is named (after the
// month's own notes); one of the month without its date is printed and named.
template <class R, class Document, class Dated>
QList<R> recordsOfMonth(const QList<R> &read, const QString &month, RunNotes &notes,
                        Document document, Dated dated)
{
    QList<R> records;
    records.reserve(read.size());
    for (const R &record : read) {
        if (record.month != month)
            continue;
        if (!dated(record))
            notes.noteDate(document(record));
        records.append(record);
    }
    for (const R &record : read) {
        if (!IsMonthText(record.month))
            notes.noteMonth(record.month, document(record));
    }
    return records;
}

// The note of a record: the description of its code, or "" (and noted as
// missing) when the table has no such code.
template <class Document>
QString codeNote(const VatCodeTable &table, const QList<int> &rows, const QString &code,
                 Document document, RunNotes &notes)
{
    if (rows.isEmpty()) {
        notes.note(code, document());
        return QString();
    }
    return table[rows.first()].description;
}

// A description cut to its column of the totals, the detail lines carrying it whole.
QString descriptionColumn(const QString &description, int width)
{
    return LeftAligned(Print::PrintableText(description).left(width), width);
}

// The rate or, for a rate of 0, the description, filled to 17 columns.
QString rateOrDescription(const VatCodeRow &row)
{
    if (row.rate != 0)
        return LeftAligned(PlainNumber(row.rate), 4) + blanks(13);
    return descriptionColumn(row.description, 17);
}

QString totalsHeading(bool withTotal)
{
    QString heading = QStringLiteral("Aliquota") + blanks(13) + QStringLiteral("Imponibile")
        + blanks(7) + QStringLiteral("Imposta");
    if (withTotal)
        heading += blanks(8) + QStringLiteral("Totale");
    return heading;
}

Print::Settings printSettings(const Session &session, RegisterKind kind)
{
    return Print::normalized(PrintEngineSettings(session, RegisterTitle(kind).trimmed()));
}

struct RunResult {
    int rows = 0;
    bool readWhole = true;
};

// The name of a record in the run's notes.
QString salesDocument(const SalesVatRecord &record)
{
    return QStringLiteral("fattura n. ") + plainNumber(record.documentNumber)
        + QStringLiteral(" del ") + record.documentDate;
}

QString purchaseDocument(const PurchaseVatRecord &record)
{
    return QStringLiteral("protocollo ") + plainNumber(record.protocolNumber);
}

QString receiptsDate(const ReceiptsVatRecord &record)
{
    return DmyDigitsToDateText(YmdToDmyDigits(record.documentDate));
}

QString receiptsDocument(const ReceiptsVatRecord &record)
{
    return QStringLiteral("corrispettivi del ") + receiptsDate(record);
}

RunResult printSales(Session &session, const RegisterPrintOptions &options,
                     Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Sales, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, SalesPositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<SalesVatRecord> read = ReadSales(session, MonthAndStrays(options));
    const QList<SalesVatRecord> records =
        recordsOfMonth(read.records, MonthText(options.month), notes, salesDocument,
                       [](const SalesVatRecord &r) { return !r.registrationDate.trimmed().isEmpty(); });
    DeferredVatMemory deferredMemory(session);
    PartyNames partyName(session, SalesPositions.partyRead);
    partyName.readAhead(codesOf(records, &SalesVatRecord::customerCode));
    CodeRows codeRows(table);
    CodeTotals sums;
    CurrencyTotal deferredTaxable;
    CurrencyTotal deferredVat;
    QString previous = QStringLiteral("0");
    for (const SalesVatRecord &record : records) {
        const bool firstOfDocument = record.documentNumber != previous;
        const QList<int> &rows = codeRows(record.vatCode);
        AddToRows(sums, rows, record.taxable, record.vat);
        QString note = codeNote(table, rows, record.vatCode, [&] { return salesDocument(record); }, notes);
        if (const std::optional<DeferredVatRecord> deferred = deferredMemory.find(record)) {
            note = QStringLiteral("Esig. Differita");
            if (firstOfDocument) {
                deferredTaxable += deferred->taxable;
                deferredVat += deferred->vat;
            }
        }
        const CurrencyTotal total = rowTotal(record.taxable, record.vat);
        notes.noteSums({total});
        QString line = firstOfDocument ? blanks(16) + textColumn(partyName(record.customerCode), 30)
                                       : blanks(46);
        appendAmount(line, rowAmount(record.taxable), 10);
        line += QLatin1Char(' ') + RightAligned(plainNumber(record.rateText), 4);
        appendAmount(line, rowAmount(record.vat), 10);
        appendAmount(line, plainAmount(total), 11);
        line += QLatin1Char(' ') + note;
        if (firstOfDocument) {
            // An empty registration date keeps its ten columns, so the line stays in place.
            report.line(LeftAligned(record.registrationDate, 10) + blanks(2)
                        + RightAligned(plainNumber(record.documentNumber), 5) + QLatin1Char(' ')
                        + record.documentDate);
        }
        report.line(line);
        if (Val(previous) > 0 && firstOfDocument
            && Val(record.documentNumber) != Val(previous) + 1)
            notes.gap(QStringLiteral("Salto fattura dal numero:"), previous, record.documentNumber);
        previous = record.documentNumber;
        report.breakPageIfFull();
    }

    report.uncountedLine(pages.layout().rule);
    if (report.lineCount() > report.linesPerPage() - 15)
        pages.startTotalsPage({QString()});
    report.uncountedLines({QStringLiteral("T O T A L I"), totalsHeading(false)});
    CurrencyTotal grandTaxable;
    CurrencyTotal grandVat;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (sums[row].isZero())
            continue;
        report.uncountedLine(totalsLine(rateOrDescription(table[row]),
                                        {sums[row].taxable, sums[row].vat}));
        grandTaxable += sums[row].taxable;
        grandVat += sums[row].vat;
    }
    const QString &shortRule = pages.layout().shortRule;
    report.uncountedLines({shortRule, totalsLine(blanks(17), {grandTaxable, grandVat}), shortRule});
    notes.noteSums({grandTaxable, grandVat, deferredTaxable, deferredVat});
    if (!deferredVat.isZero()) {
        report.uncountedLines({QString(),
                               totalsLine(QStringLiteral("Esig. Differita  "),
                                          {deferredTaxable, deferredVat}),
                               shortRule});
    }
    return {int(records.size()), read.complete()};
}

RunResult printPurchases(Session &session, const RegisterPrintOptions &options,
                         Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Purchase, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, PurchasePositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<PurchaseVatRecord> read = ReadPurchases(session, MonthAndStrays(options));
    const QList<PurchaseVatRecord> records =
        recordsOfMonth(read.records, MonthText(options.month), notes, purchaseDocument,
                       [](const PurchaseVatRecord &r) { return !r.registrationDate.trimmed().isEmpty(); });
    CodeRows codeRows(table);
    CodeTotals sums;
    PartyNames partyName(session, PurchasePositions.partyRead);
    partyName.readAhead(codesOf(records, &PurchaseVatRecord::supplierCode));
    QString previous = QStringLiteral("0");
    for (const PurchaseVatRecord &record : records) {
        const bool firstOfDocument = record.protocolNumber != previous;
        const QList<int> &rows = codeRows(record.vatCode);
        AddToRows(sums, rows, record.taxable, record.vat);
        const QString note =
            codeNote(table, rows, record.vatCode, [&] { return purchaseDocument(record); }, notes);
        const CurrencyTotal total = rowTotal(record.taxable, record.vat);
        notes.noteSums({total});
        QString line = firstOfDocument ? blanks(7) + textColumn(partyName(record.supplierCode), 30)
                                       : blanks(37);
        appendAmount(line, rowAmount(record.taxable), 11);
        line += QLatin1Char(' ') + LeftAligned(plainNumber(record.rateText), 4);
        appendAmount(line, rowAmount(record.vat), 10);
        appendAmount(line, plainAmount(total), 11);
        line += QLatin1Char(' ') + note;
        if (firstOfDocument) {
            report.line(RightAligned(plainNumber(record.protocolNumber), 6) + QLatin1Char(' ')
                        + LeftAligned(record.registrationDate, 10)
                        + RightAligned(plainNumber(record.documentNumber), 8) + QLatin1Char(' ')
                        + record.documentDate);
        }
        report.line(line);
        if (Val(previous) > 0 && firstOfDocument
            && Val(record.protocolNumber) != Val(previous) + 1)
            notes.gap(QStringLiteral("Salto protocollo dal numero:"), previous,
                      record.protocolNumber);
        previous = record.protocolNumber;
        report.breakPageIfFull();
    }

    report.uncountedLine(pages.layout().rule);
    pages.startTotalsPage({QStringLiteral("  ")});
    const QString &shortRule = pages.layout().shortRule;
    struct Block {
        QString title;
        std::function<bool(const VatCodeRow &row)> holds;
    };
    const Block rateBlocks[] = {
        {QStringLiteral("IVA NORMALE"),
         [](const VatCodeRow &row) { return row.rate != 0 && row.nonDeductiblePercent == 0; }},
        {QStringLiteral("IVA INDETRAIBILE"),
         [](const VatCodeRow &row) { return row.rate != 0 && row.nonDeductiblePercent >= 1; }},
    };
    for (const Block &block : rateBlocks) {
        report.uncountedLines({block.title, totalsHeading(false)});
        CurrencyTotal blockTaxable;
        CurrencyTotal blockVat;
        for (int row = 0; row < VatCodeRowCount; ++row) {
            if (sums[row].isZero() || !block.holds(table[row]))
                continue;
            report.uncountedLine(totalsLine(LeftAligned(PlainNumber(table[row].rate), 4) + blanks(13),
                                            {sums[row].taxable, sums[row].vat}));
            blockTaxable += sums[row].taxable;
            blockVat += sums[row].vat;
        }
        report.uncountedLines({shortRule, totalsLine(blanks(17), {blockTaxable, blockVat}),
                               shortRule, QStringLiteral("  "), QStringLiteral("  ")});
        notes.noteSums({blockTaxable, blockVat});
    }
    report.uncountedLines({QStringLiteral("ESENTE - NON SOGGETTO"),
                           QStringLiteral("Articolo") + blanks(11) + QStringLiteral("Imponibile")
                               + blanks(2)});
    CurrencyTotal exemptTaxable;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (sums[row].taxable.isZero() || table[row].rate != 0)
            continue;
        report.uncountedLine(totalsLine(descriptionColumn(table[row].description, 15),
                                        {sums[row].taxable}));
        exemptTaxable += sums[row].taxable;
    }
    report.uncountedLines({shortRule, totalsLine(blanks(15), {exemptTaxable}), shortRule});
    notes.noteSums({exemptTaxable});
    return {int(records.size()), read.complete()};
}

RunResult printReceipts(Session &session, const RegisterPrintOptions &options,
                        Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Receipts, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, ReceiptsPositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<ReceiptsVatRecord> read = ReadReceipts(session, MonthAndStrays(options));
    const QList<ReceiptsVatRecord> records =
        recordsOfMonth(read.records, MonthText(options.month), notes, receiptsDocument,
                       [](const ReceiptsVatRecord &r) { return !r.documentDate.trimmed().isEmpty(); });
    CodeRows codeRows(table);
    CodeTotals sums;
    for (const ReceiptsVatRecord &record : records) {
        const QList<int> &rows = codeRows(record.vatCode);
        AddToRows(sums, rows, record.taxable, record.vat);
        const QString note =
            codeNote(table, rows, record.vatCode, [&] { return receiptsDocument(record); }, notes);
        const CurrencyTotal total = rowTotal(record.taxable, record.vat);
        notes.noteSums({total});
        QString line = LeftAligned(receiptsDate(record), 10) + QLatin1Char(' ');
        appendAmount(line, rowAmount(record.taxable), 11);
        line += blanks(3) + LeftAligned(plainNumber(record.rateText), 4) + blanks(2);
        appendAmount(line, rowAmount(record.vat), 11);
        appendAmount(line, plainAmount(total), 11);
        report.line(line + QLatin1Char(' ') + note);
        report.breakPageIfFull();
    }

    report.uncountedLine(pages.layout().rule);
    if (report.lineCount() > 50)
        pages.startTotalsPage({});
    report.uncountedLines({QStringLiteral("T O T A L I"), totalsHeading(true)});
    CurrencyTotal grandTaxable;
    CurrencyTotal grandVat;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        // A code whose receipts carry VAT alone still belongs in the totals.
        if (sums[row].isZero())
            continue;
        report.uncountedLine(totalsLine(rateOrDescription(table[row]),
                                        {sums[row].taxable, sums[row].vat,
                                         sums[row].taxable + sums[row].vat}));
        grandTaxable += sums[row].taxable;
        grandVat += sums[row].vat;
    }
    const QString &totalsRule = pages.layout().shortRule;
    const CurrencyTotal grandTotal = grandTaxable + grandVat;
    report.uncountedLines({totalsRule, totalsLine(blanks(17), {grandTaxable, grandVat, grandTotal}),
                           totalsRule});
    notes.noteSums({grandTaxable, grandVat, grandTotal});
    return {int(records.size()), read.complete()};
}

// Hands each record of the sales or purchase register the selection keeps to
// `visit`, in key order; false when the register could not be read whole.
template <class Visit>
bool visitRegister(Session &session, RegisterKind kind, const Selection &selection,
                   Fields fields, Visit visit)
{
    const ReadEnd end = kind == RegisterKind::Sales
        ? ScanSales(session, selection, Order::Key, fields,
                    [&](const SalesVatRecord &record, const QString &) { visit(record); })
        : ScanPurchases(session, selection, Order::Key, fields,
                        [&](const PurchaseVatRecord &record) { visit(record); });
    return end.complete();
}

// The records of the month a definitive print covers as one digest; nullopt
// when the register could not be read whole.
std::optional<QByteArray> monthDigest(Session &session, RegisterKind kind,
                                      const RegisterPrintOptions &options)
{
    RecordDigest digest;
    if (!visitRegister(session, kind, {options.registerNumber, {MonthText(options.month)}},
                       Fields::Whole, [&](const auto &record) { digest.add(record); }))
        return std::nullopt;
    return digest.result();
}

// A month after the last one printed for good and before `options.month`
// that holds records of the register is printed for good first: once a later
// month is, its documents could never be. Months without records are passed
// over.
CheckResult skippedMonthRefusal(Session &session, RegisterKind kind,
                                const RegisterPrintOptions &options, int printed)
{
    if (options.month <= printed + 1)
        return std::nullopt;
    QStringList between;
    for (int month = printed + 1; month < options.month; ++month)
        between.append(MonthText(month));
    int first = 13;
    const bool readWhole = visitRegister(
        session, kind, {options.registerNumber, between}, Fields::Totals,
        [&](const auto &record) { first = qMin(first, record.month.toInt()); });
    const QString name = VatRegisterName(BookOf(kind));
    if (!readWhole) {
        return Refusal{QStringLiteral("Non è stato possibile leggere le registrazioni del "
                                      "registro iva %1 n. %2: la stampa definitiva non è stata "
                                      "eseguita.")
                           .arg(name, options.registerNumber),
                       QStringLiteral("ATTENZIONE"), {}};
    }
    if (first == 13)
        return std::nullopt;
    return Refusal{QStringLiteral("Il registro iva %1 n. %2 ha registrazioni nel mese di %3, non "
                                  "ancora stampato in definitivo: stampare in definitivo prima "
                                  "il mese di %3.")
                       .arg(name, options.registerNumber, MonthName(first)),
                   QStringLiteral("ATTENZIONE"), {}};
}

const QString MonthNotStored = QStringLiteral("il mese stampato non è stato aggiornato.");

// Stores the month of a definitive print under the lock registrations post
// under, after reading it again: a document registered, revised or cancelled
// in it since it was read (or another workstation's definitive print) leaves
// the register as it was, and the user prints again.
bool storeIfMonthUnchanged(Session &session, RegisterKind kind,
                           const RegisterPrintOptions &options, const QByteArray &readDigest)
{
    CheckResult refusal;
    {
        DefinitivePrintLock posting(session);
        refusal = posting.refusal(MonthNotStored);
        if (!refusal)
            refusal = RegisterPrintRefusal(session, kind, options);
        if (!refusal && monthDigest(session, kind, options) != readDigest) {
            refusal = PeriodChangedRefusal(
                QStringLiteral("nel mese di %1 del registro iva %2 n. %3")
                    .arg(MonthName(options.month), VatRegisterName(BookOf(kind)),
                         options.registerNumber),
                MonthNotStored);
        }
        if (!refusal)
            return StorePrintedMonth(session, BookOf(kind), options.registerNumber,
                                     options.month, positionsOf(kind).counterWrite);
    }
    ShowRefusal(*refusal);
    return false;
}

} // namespace

QString RegisterTitle(RegisterKind kind)
{
    switch (kind) {
    case RegisterKind::Sales: return QStringLiteral("REGISTRO IVA VENDITE ");
    case RegisterKind::Purchase: return QStringLiteral("REGISTRO IVA ACQUISTI ");
    case RegisterKind::Receipts: return QStringLiteral("REGISTRO IVA CORRISPETTIVI ");
    }
    return QString();
}

QString RegisterHeading(RegisterKind kind, int month, const QString &workingYear)
{
    return RegisterTitle(kind) + QStringLiteral("   Mese: ") + MonthName(month)
        + QStringLiteral("  Anno: ") + workingYear;
}

VatRegisterBook BookOf(RegisterKind kind)
{
    return kind == RegisterKind::Purchase ? VatRegisterBook::Purchase : VatRegisterBook::Sales;
}

bool IsRegisterNumber(const QString &text)
{
    return !PrintedMonthCounter(VatRegisterBook::Sales, text).isEmpty();
}

CheckResult RegisterPrintRefusal(Session &session, RegisterKind kind,
                                 const RegisterPrintOptions &options)
{
    const QString error = QStringLiteral("Errore");
    if (!IsRegisterNumber(options.registerNumber))
        return Refusal{QStringLiteral("Il registro deve essere un numero da 1 a 9."), error, {}};
    if (options.month < 1 || options.month > 12)
        return Refusal{QStringLiteral("Scegliere il mese da stampare."), error, {}};
    if (options.companyHeading && options.sheetNumbering && options.firstSheetNumber == 0)
        return Refusal{QStringLiteral("Il numero di pagina iniziale non può essere zero"), error,
                       {}};
    if (!options.definitive || kind == RegisterKind::Receipts)
        return std::nullopt;
    const VatRegisterBook book = BookOf(kind);
    const std::optional<int> printed =
        ReadPrintedMonth(session, book, options.registerNumber, positionsOf(kind).counterRead);
    const QString name = VatRegisterName(book);
    if (!printed) {
        return Refusal{QStringLiteral("Non è stato possibile leggere fino a quale mese il "
                                      "registro iva %1 è stato stampato in definitivo: la "
                                      "stampa definitiva non è stata eseguita.")
                           .arg(name),
                       QStringLiteral("ATTENZIONE"), {}};
    }
    if (*printed == 0 || options.month > *printed)
        return skippedMonthRefusal(session, kind, options, *printed);
    return Refusal{
        QStringLiteral("Il registro iva %1 n. %2 è stato stampato in definitivo fino al mese di ")
                .arg(name, options.registerNumber)
            + MonthName(*printed)
            + QStringLiteral(": la stampa definitiva deve riguardare un mese successivo.\r"
                             "Per ristampare un mese usare la stampa non definitiva."),
        QStringLiteral("ATTENZIONE"), {}};
}

RegisterPrintOutcome PrintVatRegister(Session &session, RegisterKind kind,
                                      const RegisterPrintOptions &requested)
{
    RegisterPrintOutcome outcome;
    RegisterPrintOptions options = requested;
    if (!options.companyHeading)
        options.sheetNumbering = false;
    if (kind == RegisterKind::Receipts)
        options.definitive = false;
    // A definitive print checks and reads its month under the lock
    // registrations post under, and lets it go before the document is shown.
    std::optional<DefinitivePrintLock> posting;
    if (options.definitive)
        posting.emplace(session);
    const CheckResult locked =
        posting ? posting->refusal(QStringLiteral("la stampa definitiva non è stata eseguita."))
                : std::nullopt;
    if (const CheckResult refusal = locked ? locked : RegisterPrintRefusal(session, kind, requested)) {
        posting.reset();
        ShowRefusal(*refusal);
        return outcome;
    }
    outcome.started = true;

    Ui::BusyCursor busy;
    const std::optional<QByteArray> readDigest =
        options.definitive ? monthDigest(session, kind, options) : std::nullopt;
    RunNotes notes;
    Print::PagedReport report(printSettings(session, kind), options.preview);
    RunResult run;
    switch (kind) {
    case RegisterKind::Sales: run = printSales(session, options, report, notes); break;
    case RegisterKind::Purchase: run = printPurchases(session, options, report, notes); break;
    case RegisterKind::Receipts: run = printReceipts(session, options, report, notes); break;
    }
    posting.reset();
    outcome.rowsPrinted = run.rows;
    busy.release();
    notes.tell();
    outcome.printed = report.finish();
    if (!options.definitive || !outcome.printed)
        return outcome;
    // A register printed from records not read whole is no register: marking
    // its month would leave documents never printed inside a printed month.
    if (!run.readWhole || !readDigest) {
        Ui::dialogs().beep();
        Ui::dialogs().message(QStringLiteral("La stampa definitiva del registro non è riuscita: "
                                             "non è stato possibile leggere tutte le "
                                             "registrazioni. Il mese stampato non è stato "
                                             "aggiornato."),
                              QStringLiteral("Errore"), Ui::Icon::Critical);
        return outcome;
    }
    outcome.stateStored = storeIfMonthUnchanged(session, kind, options, *readDigest);
    return outcome;
}

bool StorePrintedMonth(Session &session, VatRegisterBook book, const QString &registerNumber,
                       int month, qint16 writePosition)
{
    const QString name = PrintedMonthCounter(book, registerNumber);
    if (name.isEmpty() || month < 1 || month > 12)
        return false;
    FileTransaction mark(session);
    if (!mark.lockCounter(name))
        return false;
    CounterRecord counter;
    ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name, counter);
    counter.text = MonthText(month);
    mark.write(session.counterFile, name, counter, writePosition);
    return mark.commit(writePosition);
}

} // namespace VatRegisters
