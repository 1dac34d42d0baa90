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
#include "core/sumoverflow.h"
#include "core/vatrecordnames.h"
#include "core/vatregisterreading.h"
#include "platform/print/pagedreport.h"
#include "platform/ui/busycursor.h"
#include "platform/ui/dialogs.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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
    const QString column = Print::TextColumn(text, width);
    return column.size() > width ? column + QLatin1Char(' ') : column;
}

QString rowAmount(double amount)
{
    return amount == 0 ? QString() : FormatStoredAmount(amount, QLatin1String(NumberMask::AmountPlain));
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
    Isam::Status read = ReadRecord(session.accountFile, Isam::PrimaryKey,
                                   Isam::GetOperation::Equal, code, account, &foundKey);
    // Keys match as prefixes: a short code must not find another account.
    if (read == Isam::StatusOk && foundKey.trimmed() != code.trimmed())
        read = Isam::StatusNotFound;
    ReportFileError(session, read, OperationRead, AccountFileNumber, position);
    return read == Isam::StatusOk ? account.description : QString();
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
        const int name = AccountRecord::fields().fieldNumber(&AccountRecord::description);
        const std::optional<QHash<QString, AccountRecord>> accounts =
            ReadRecordsByKey<AccountRecord>(m_session.accountFile, codes, {name});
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
    Session &m_session;
    qint16 m_position;
    QHash<QString, QString> m_names;
};

// What a run has to tell, told once its records are read (a definitive print
// reads them under the posting lock, which no open box may hold): the
// numbering gaps in their order, then the VAT codes the table no longer
// holds (with the first document of each), the records no month's register
// shows or that have no date, and a sum too large to print. Only a code the
// totals leave out or a sum printed as asterisks make the print wrong: the
// notes of the records name what is left out, and the register prints them
// as it should.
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
        m_printWrong = true;
        m_lines << QStringLiteral("Il codice iva ") + code.trimmed()
                + QStringLiteral(" non risulta più registrato nella tabella iva (") + document
                + QStringLiteral(").");
    }
    void noteMonth(const QString &month, const QString &document)
    {
        if (noteDocument(document))
            m_lines << VatRecordNames::NoMonthNote(month, document);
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
        m_printWrong = true;
        m_lines << SumOverflowNotice::text(SumOverflowNotice::Cause::BeyondType);
    }
    void tell() const
    {
        for (const QString &gap : m_gaps)
            Ui::dialogs().message(gap, QString(), Ui::Icon::Information);
        if (m_lines.isEmpty())
            return;
        Ui::dialogs().beep();
        QStringList lines = m_lines;
        if (m_printWrong)
            lines << QStringLiteral("Il registro non sarà stampato correttamente.");
        Ui::dialogs().message(lines.join(QLatin1Char('\r')), QStringLiteral("Errore"),
                              Ui::Icon::Exclamation);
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
    bool m_printWrong = false;
};

// The month's records of the register and those whose month is no month
// ("13", ""), which no month's print would show: every record whose month
// is none of the other eleven, read in one run.
Selection MonthAndStrays(const RegisterPrintOptions &options)
{
    QStringList others;
    for (int month = 1; month <= 12; ++month) {
        if (month != options.month)
            others.append(MonthText(month));
    }
    return {.registerNumber = options.registerNumber, .months = others, .otherMonths = true};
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
        if (!VatRecordNames::IsMonthText(record.month))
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
    return Print::TextColumn(description, width, Print::Overflow::Cut);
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

Print::Settings startPrint(Session &session, RegisterKind kind)
{
    return Print::normalized(StartPrint(session, RegisterTitle(kind).trimmed()));
}

struct RunResult {
    int rows = 0;
    bool readWhole = true;
};

// What a run sums: each code row's records, and the invoices of the
// deferred-VAT memory the sales register met (each counted once).
struct RunSums {
    CodeTotals codes;
    CurrencyTotal deferredTaxable;
    CurrencyTotal deferredVat;
};

// What one register prints its own way. The run (printRegister()) is one for
// all three: it reads the month with the records of no month, reads the
// party names ahead, sums each record into its code rows, prints its lines,
// closes the detail with the rule and prints the summary.
template <class R>
struct RegisterDescription {
    RegisterKind kind;
    RegisterRead<R> (*read)(Session &, const Selection &, Order, Fields);
    // A record as the run's notes name it, and the date a record is named without.
    QString (*document)(const R &record);
    QString R::*date;
    // The register's numbering: a record whose number differs from the one
    // before starts a document, and a gap in it is noted with `gapNote`.
    // None: every record is a line of its own.
    QString R::*number = nullptr;
    QLatin1StringView gapNote{};
    QString R::*party = nullptr;  // named on a document's first line
    // The memory's invoice a record belongs to: its line is noted so, and
    // the invoice is summed once. None: the register has no deferred VAT.
    std::optional<DeferredVatRecord> (*deferred)(DeferredVatMemory &memory, const R &record) =
        nullptr;
    // The line a document starts with; none when null.
    QString (*documentLine)(const R &record) = nullptr;
    // A record's line: the party name on its document's first (nullopt on the
    // others), the amounts, the total and the note.
    QString (*recordLine)(const R &record, const std::optional<QString> &party,
                          const CurrencyTotal &total, const QString &note);
    // What follows the detail's closing rule.
    void (*summary)(const RunSums &sums, const VatCodeTable &table, RegisterPages &pages,
                    Print::PagedReport &report, RunNotes &notes);
};

template <class R>
RunResult printRegister(Session &session, const RegisterDescription<R> &described,
                        const RegisterPrintOptions &options, Print::PagedReport &report,
                        RunNotes &notes)
{
    const Positions &positions = positionsOf(described.kind);
    RegisterPages pages(session, described.kind, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, positions.vatTable);
    pages.startDetailPages();

    const RegisterRead<R> read =
        described.read(session, MonthAndStrays(options), Order::Register, Fields::Whole);
    const QList<R> records =
        recordsOfMonth(read.records, MonthText(options.month), notes, described.document,
                       [&](const R &record) { return !(record.*described.date).trimmed().isEmpty(); });
    std::optional<DeferredVatMemory> deferredMemory;
    if (described.deferred)
        deferredMemory.emplace(session);
    PartyNames partyName(session, positions.partyRead);
    if (described.party)
        partyName.readAhead(codesOf(records, described.party));
    CodeRows codeRows(table);
    RunSums sums;
    QString previous = QStringLiteral("0");
    for (const R &record : records) {
        const bool startsDocument = !described.number || record.*described.number != previous;
        const QList<int> &rows = codeRows(record.vatCode);
        AddToRows(sums.codes, rows, record.taxable, record.vat);
        QString note = codeNote(table, rows, record.vatCode,
                                [&] { return described.document(record); }, notes);
        if (deferredMemory) {
            if (const std::optional<DeferredVatRecord> deferred =
                    described.deferred(*deferredMemory, record)) {
                note = QStringLiteral("Esig. Differita");
                if (startsDocument) {
                    sums.deferredTaxable += deferred->taxable;
                    sums.deferredVat += deferred->vat;
                }
            }
        }
        const CurrencyTotal total = rowTotal(record.taxable, record.vat);
        notes.noteSums({total});
        std::optional<QString> party;
        if (described.party && startsDocument)
            party = partyName(record.*described.party);
        if (described.documentLine && startsDocument)
            report.line(described.documentLine(record));
        report.line(described.recordLine(record, party, total, note));
        if (described.number) {
            const QString &number = record.*described.number;
            if (Val(previous) > 0 && startsDocument && Val(number) != Val(previous) + 1)
                notes.gap(described.gapNote, previous, number);
            previous = number;
        }
        report.breakPageIfFull();
    }

    report.uncountedLine(pages.layout().rule);
    described.summary(sums, table, pages, report, notes);
    return {int(records.size()), read.complete()};
}

// The totals of the codes the run met, by rate (by description for a rate of
// 0), then their sum; with the total of each when `withTotal`.
void rateTotals(const RunSums &sums, const VatCodeTable &table, const QString &shortRule,
                bool withTotal, Print::PagedReport &report, RunNotes &notes)
{
    const auto sumsLine = [withTotal](const QString &label, const CurrencyTotal &taxable,
                                      const CurrencyTotal &vat) {
        return withTotal ? totalsLine(label, {taxable, vat, taxable + vat})
                         : totalsLine(label, {taxable, vat});
    };
    report.uncountedLines({QStringLiteral("T O T A L I"), totalsHeading(withTotal)});
    CurrencyTotal grandTaxable;
    CurrencyTotal grandVat;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        // A code whose records carry VAT alone still belongs in the totals.
        const CodeTotal &sum = sums.codes[row];
        if (sum.isZero())
            continue;
        report.uncountedLine(sumsLine(rateOrDescription(table[row]), sum.taxable, sum.vat));
        grandTaxable += sum.taxable;
        grandVat += sum.vat;
    }
    report.uncountedLines({shortRule, sumsLine(blanks(17), grandTaxable, grandVat), shortRule});
    notes.noteSums({grandTaxable, grandVat});
    if (withTotal)
        notes.noteSums({grandTaxable + grandVat});
}

// A record's line after `lead`: its taxable amount, the rate column as the
// register sets it, its VAT and its total, each amount right-aligned in its
// width, then the note.
struct FigureWidths {
    int taxable;
    int vat;
};

template <class R>
QString figuresLine(QString line, const R &record, const QString &rateColumn, FigureWidths widths,
                    const CurrencyTotal &total, const QString &note)
{
    appendAmount(line, rowAmount(record.taxable), widths.taxable);
    line += rateColumn;
    appendAmount(line, rowAmount(record.vat), widths.vat);
    appendAmount(line, plainAmount(total), 11);
    return line + QLatin1Char(' ') + note;
}

// The party's name in 30 columns after `indent` blanks on a document's first
// line; blanks as wide on its others.
QString partyColumn(const std::optional<QString> &party, int indent)
{
    return party ? blanks(indent) + textColumn(*party, 30) : blanks(indent + 30);
}

// Sales: each invoice's date, number and date above its lines, the customer
// on the first, the deferred VAT noted; the totals by rate and those of the
// deferred VAT, on the same page while 15 lines are left.
void salesSummary(const RunSums &sums, const VatCodeTable &table, RegisterPages &pages,
                  Print::PagedReport &report, RunNotes &notes)
{
    if (report.lineCount() > report.linesPerPage() - 15)
        pages.startTotalsPage({QString()});
    const QString &shortRule = pages.layout().shortRule;
    rateTotals(sums, table, shortRule, false, report, notes);
    notes.noteSums({sums.deferredTaxable, sums.deferredVat});
    if (!sums.deferredVat.isZero()) {
        report.uncountedLines({QString(),
                               totalsLine(QStringLiteral("Esig. Differita  "),
                                          {sums.deferredTaxable, sums.deferredVat}),
                               shortRule});
    }
}

const RegisterDescription<SalesVatRecord> SalesRegister{
    .kind = RegisterKind::Sales,
    .read = ReadSales,
    .document = [](const SalesVatRecord &record) {
        return VatRecordNames::DocumentName(record);
    },
    .date = &SalesVatRecord::registrationDate,
    .number = &SalesVatRecord::documentNumber,
    .gapNote = QLatin1StringView("Salto fattura dal numero:"),
    .party = &SalesVatRecord::customerCode,
    .deferred = [](DeferredVatMemory &memory, const SalesVatRecord &record) {
        return memory.find(record);
    },
    .documentLine = [](const SalesVatRecord &record) {
        // An empty registration date keeps its ten columns, so the line stays in place.
        return LeftAligned(record.registrationDate, 10) + blanks(2)
            + RightAligned(plainNumber(record.documentNumber), 5) + QLatin1Char(' ')
            + record.documentDate;
    },
    .recordLine = [](const SalesVatRecord &record, const std::optional<QString> &customer,
                     const CurrencyTotal &total, const QString &note) {
        return figuresLine(partyColumn(customer, 16), record,
                           QLatin1Char(' ') + RightAligned(plainNumber(record.rateText), 4),
                           {10, 10}, total, note);
    },
    .summary = salesSummary,
};

// Purchases: each document's protocol, date, number and date above its
// lines, the supplier on the first; a summary page of normal, non-deductible
// and exempt VAT.
void purchaseSummary(const RunSums &sums, const VatCodeTable &table, RegisterPages &pages,
                     Print::PagedReport &report, RunNotes &notes)
{
    pages.startTotalsPage({QStringLiteral("  ")});
    const QString &shortRule = pages.layout().shortRule;
    const struct {
        QString title;
        bool (VatCodeRow::*holds)() const;
    } rateBlocks[] = {
        {QStringLiteral("IVA NORMALE"), &VatCodeRow::isNormal},
        {QStringLiteral("IVA INDETRAIBILE"), &VatCodeRow::isNonDeductible},
    };
    for (const auto &block : rateBlocks) {
        report.uncountedLines({block.title, totalsHeading(false)});
        CurrencyTotal blockTaxable;
        CurrencyTotal blockVat;
        for (int row = 0; row < VatCodeRowCount; ++row) {
            const CodeTotal &sum = sums.codes[row];
            if (sum.isZero() || !(table[row].*block.holds)())
                continue;
            report.uncountedLine(totalsLine(LeftAligned(PlainNumber(table[row].rate), 4) + blanks(13),
                                            {sum.taxable, sum.vat}));
            blockTaxable += sum.taxable;
            blockVat += sum.vat;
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
        if (sums.codes[row].taxable.isZero() || !table[row].isExempt())
            continue;
        report.uncountedLine(totalsLine(descriptionColumn(table[row].description, 15),
                                        {sums.codes[row].taxable}));
        exemptTaxable += sums.codes[row].taxable;
    }
    report.uncountedLines({shortRule, totalsLine(blanks(15), {exemptTaxable}), shortRule});
    notes.noteSums({exemptTaxable});
}

const RegisterDescription<PurchaseVatRecord> PurchaseRegister{
    .kind = RegisterKind::Purchase,
    .read = ReadPurchases,
    .document = [](const PurchaseVatRecord &record) {
        return VatRecordNames::DocumentName(record);
    },
    .date = &PurchaseVatRecord::registrationDate,
    .number = &PurchaseVatRecord::protocolNumber,
    .gapNote = QLatin1StringView("Salto protocollo dal numero:"),
    .party = &PurchaseVatRecord::supplierCode,
    .documentLine = [](const PurchaseVatRecord &record) {
        return RightAligned(plainNumber(record.protocolNumber), 6) + QLatin1Char(' ')
            + LeftAligned(record.registrationDate, 10)
            + RightAligned(plainNumber(record.documentNumber), 8) + QLatin1Char(' ')
            + record.documentDate;
    },
    .recordLine = [](const PurchaseVatRecord &record, const std::optional<QString> &supplier,
                     const CurrencyTotal &total, const QString &note) {
        return figuresLine(partyColumn(supplier, 7), record,
                           QLatin1Char(' ') + LeftAligned(plainNumber(record.rateText), 4),
                           {11, 10}, total, note);
    },
    .summary = purchaseSummary,
};

// Daily receipts: a line for each record, dated; the totals by rate with
// their sums, on the same page while the detail filled at most 50 lines.
QString receiptsDate(const ReceiptsVatRecord &record)
{
    return DmyDigitsToDateText(YmdToDmyDigits(record.documentDate));
}

const RegisterDescription<ReceiptsVatRecord> ReceiptsRegister{
    .kind = RegisterKind::Receipts,
    .read = ReadReceipts,
    .document = [](const ReceiptsVatRecord &record) {
        return VatRecordNames::DocumentName(record);
    },
    .date = &ReceiptsVatRecord::documentDate,
    .recordLine = [](const ReceiptsVatRecord &record, const std::optional<QString> &,
                     const CurrencyTotal &total, const QString &note) {
        return figuresLine(LeftAligned(receiptsDate(record), 10) + QLatin1Char(' '), record,
                           blanks(3) + LeftAligned(plainNumber(record.rateText), 4) + blanks(2),
                           {11, 11}, total, note);
    },
    .summary = [](const RunSums &sums, const VatCodeTable &table, RegisterPages &pages,
                  Print::PagedReport &report, RunNotes &notes) {
        if (report.lineCount() > 50)
            pages.startTotalsPage({});
        rateTotals(sums, table, pages.layout().shortRule, true, report, notes);
    },
};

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
// the register as it was, and the user prints again, as after a store that
// failed.
bool storeIfMonthUnchanged(Session &session, RegisterKind kind,
                           const RegisterPrintOptions &options, const QByteArray &readDigest)
{
    const QString month = QStringLiteral("mese di %1 del registro iva %2 n. %3")
                              .arg(MonthName(options.month), VatRegisterName(BookOf(kind)),
                                   options.registerNumber);
    CheckResult refusal;
    {
        DefinitivePrintLock posting(session);
        refusal = posting.refusal(MonthNotStored);
        if (!refusal)
            refusal = RegisterPrintRefusal(session, kind, options);
        if (!refusal && monthDigest(session, kind, options) != readDigest)
            refusal = PeriodChangedRefusal(QStringLiteral("nel ") + month, MonthNotStored);
        if (!refusal) {
            if (StorePrintedMonth(session, BookOf(kind), options.registerNumber, options.month,
                                  positionsOf(kind).counterWrite))
                return true;
            refusal = StateNotStoredRefusal(QStringLiteral("il ") + month
                                            + QStringLiteral(" non risulta stampato in definitivo."));
        }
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
    const Print::Settings settings = startPrint(session, kind);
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
    Print::PagedReport report(settings, options.preview);
    RunResult run;
    switch (kind) {
    case RegisterKind::Sales: run = printRegister(session, SalesRegister, options, report, notes); break;
    case RegisterKind::Purchase: run = printRegister(session, PurchaseRegister, options, report, notes); break;
    case RegisterKind::Receipts: run = printRegister(session, ReceiptsRegister, options, report, notes); break;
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
