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

// An amount text right-aligned in its column. A text that fills the column or
// is wider is never cut: it keeps one blank before it and pushes the rest of
// the line on (the report writer then reduces the font), so two amounts never
// run into one another.
QString amountColumn(const QString &text, int width)
{
    return text.size() >= width ? QLatin1Char(' ') + text : RightAligned(text, width);
}

// A text left-aligned in its column; a longer one is kept whole, one blank after it.
QString textColumn(const QString &text, int width)
{
    return text.size() > width ? text + QLatin1Char(' ') : LeftAligned(text, width);
}

QString rowAmount(double amount)
{
    return amount == 0 ? QString() : FormatNumber(amount, QLatin1String(NumberMask::AmountPlain));
}

QString plainAmount(double amount)
{
    return FormatNumber(amount, QLatin1String(NumberMask::AmountPlain));
}

QString totalAmount(double amount)
{
    return amountColumn(FormatNumber(amount, QLatin1String(NumberMask::AmountShort)), 14);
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

class PartyNames {
public:
    PartyNames(Session &session, qint16 position) : m_session(session), m_position(position) {}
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
// holds, with the first document of each.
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
    QSet<QString> m_seen;
    QStringList m_lines;
};

// The note of a record: the description of its code, or "" (and noted as
// missing) when the table has no such code.
QString codeNote(const VatCodeTable &table, const QString &code, const QString &document,
                 RunNotes &notes)
{
    const QList<int> rows = RowsOfCode(table, code);
    if (rows.isEmpty()) {
        notes.note(code, document);
        return QString();
    }
    return table[rows.first()].description;
}

// The rate or, for a rate of 0, the description, filled to 17 columns. A
// longer description gives way to the amounts: it is cut to leave one blank,
// so the totals stay in their columns (the detail lines carry it whole).
QString rateOrDescription(const VatCodeRow &row)
{
    if (row.rate != 0)
        return LeftAligned(PlainNumber(row.rate), 4) + blanks(13);
    return LeftAligned(row.description.left(16), 17);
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
    Print::Settings settings = Print::normalized(PrintEngineSettings(session));
    settings.documentName = RegisterTitle(kind).trimmed();
    return settings;
}

struct RunResult {
    int rows = 0;
    bool readWhole = true;
};

RunResult printSales(Session &session, const RegisterPrintOptions &options,
                     Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Sales, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, SalesPositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<SalesVatRecord> read =
        ReadSales(session, {options.registerNumber, {MonthText(options.month)}});
    DeferredVatMemory deferredMemory(session);
    PartyNames partyName(session, SalesPositions.partyRead);
    std::array<Currency, VatCodeRowCount> taxableSums{};
    std::array<Currency, VatCodeRowCount> vatSums{};
    Currency deferredTaxable;
    Currency deferredVat;
    QString previous = QStringLiteral("0");
    for (const SalesVatRecord &record : read.records) {
        const bool firstOfDocument = record.documentNumber != previous;
        const QString document = QStringLiteral("fattura n. ") + plainNumber(record.documentNumber)
            + QStringLiteral(" del ") + record.documentDate;
        for (const int row : RowsOfCode(table, record.vatCode)) {
            taxableSums[row] += Currency::fromDouble(record.taxable);
            vatSums[row] += Currency::fromDouble(record.vat);
        }
        QString note = codeNote(table, record.vatCode, document, notes);
        if (const std::optional<DeferredVatRecord> deferred = deferredMemory.find(record)) {
            note = QStringLiteral("Esig. Differita");
            if (firstOfDocument) {
                deferredTaxable += Currency::fromDouble(deferred->taxable);
                deferredVat += Currency::fromDouble(deferred->vat);
            }
        }
        const QString amounts = amountColumn(rowAmount(record.taxable), 10) + QLatin1Char(' ')
            + RightAligned(plainNumber(record.rateText), 4)
            + amountColumn(rowAmount(record.vat), 10)
            + amountColumn(plainAmount(record.taxable + record.vat), 11) + QLatin1Char(' ') + note;
        if (firstOfDocument) {
            const QString name = partyName(record.customerCode);
            // An empty registration date keeps its ten columns, so the line stays in place.
            report.line(LeftAligned(record.registrationDate, 10) + blanks(2)
                        + RightAligned(plainNumber(record.documentNumber), 5) + QLatin1Char(' ')
                        + record.documentDate);
            report.line(blanks(16) + textColumn(name, 30) + amounts);
        } else {
            report.line(blanks(46) + amounts);
        }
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
    Currency grandTaxable;
    Currency grandVat;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (taxableSums[row].isZero() && vatSums[row].isZero())
            continue;
        report.uncountedLine(rateOrDescription(table[row]) + totalAmount(taxableSums[row].toDouble())
                             + totalAmount(vatSums[row].toDouble()));
        grandTaxable += taxableSums[row];
        grandVat += vatSums[row];
    }
    const QString &shortRule = pages.layout().shortRule;
    report.uncountedLines({shortRule,
                           blanks(17) + totalAmount(grandTaxable.toDouble())
                               + totalAmount(grandVat.toDouble()),
                           shortRule});
    if (!deferredVat.isZero()) {
        report.uncountedLines({QString(),
                               QStringLiteral("Esig. Differita  ")
                                   + totalAmount(deferredTaxable.toDouble())
                                   + totalAmount(deferredVat.toDouble()),
                               shortRule});
    }
    return {int(read.records.size()), read.complete()};
}

RunResult printPurchases(Session &session, const RegisterPrintOptions &options,
                         Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Purchase, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, PurchasePositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<PurchaseVatRecord> read =
        ReadPurchases(session, {options.registerNumber, {MonthText(options.month)}});
    std::array<double, VatCodeRowCount> taxableSums{};
    std::array<double, VatCodeRowCount> vatSums{};
    PartyNames partyName(session, PurchasePositions.partyRead);
    QString previous = QStringLiteral("0");
    for (const PurchaseVatRecord &record : read.records) {
        const bool firstOfDocument = record.protocolNumber != previous;
        const QString document = QStringLiteral("protocollo ") + plainNumber(record.protocolNumber);
        for (const int row : RowsOfCode(table, record.vatCode)) {
            taxableSums[row] += record.taxable;
            vatSums[row] += record.vat;
        }
        const QString note = codeNote(table, record.vatCode, document, notes);
        const QString amounts = amountColumn(rowAmount(record.taxable), 11) + QLatin1Char(' ')
            + LeftAligned(plainNumber(record.rateText), 4)
            + amountColumn(rowAmount(record.vat), 10)
            + amountColumn(plainAmount(record.taxable + record.vat), 11) + QLatin1Char(' ') + note;
        if (firstOfDocument) {
            const QString name = partyName(record.supplierCode);
            report.line(RightAligned(plainNumber(record.protocolNumber), 6) + QLatin1Char(' ')
                        + LeftAligned(record.registrationDate, 10)
                        + RightAligned(plainNumber(record.documentNumber), 8) + QLatin1Char(' ')
                        + record.documentDate);
            report.line(blanks(7) + textColumn(name, 30) + amounts);
        } else {
            report.line(blanks(37) + amounts);
        }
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
        double blockTaxable = 0;
        double blockVat = 0;
        for (int row = 0; row < VatCodeRowCount; ++row) {
            if ((taxableSums[row] == 0 && vatSums[row] == 0) || !block.holds(table[row]))
                continue;
            report.uncountedLine(LeftAligned(PlainNumber(table[row].rate), 4) + blanks(13)
                                 + totalAmount(taxableSums[row]) + totalAmount(vatSums[row]));
            blockTaxable += taxableSums[row];
            blockVat += vatSums[row];
        }
        report.uncountedLines({shortRule,
                               blanks(17) + totalAmount(blockTaxable) + totalAmount(blockVat),
                               shortRule, QStringLiteral("  "), QStringLiteral("  ")});
    }
    report.uncountedLines({QStringLiteral("ESENTE - NON SOGGETTO"),
                           QStringLiteral("Articolo") + blanks(11) + QStringLiteral("Imponibile")
                               + blanks(2)});
    double exemptTaxable = 0;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        if (taxableSums[row] == 0 || table[row].rate != 0)
            continue;
        report.uncountedLine(LeftAligned(table[row].description.left(14), 15)
                             + totalAmount(taxableSums[row]));
        exemptTaxable += taxableSums[row];
    }
    report.uncountedLines({shortRule, blanks(15) + totalAmount(exemptTaxable), shortRule});
    return {int(read.records.size()), read.complete()};
}

RunResult printReceipts(Session &session, const RegisterPrintOptions &options,
                        Print::PagedReport &report, RunNotes &notes)
{
    RegisterPages pages(session, RegisterKind::Receipts, options, report);
    const VatCodeTable table = ReadVatCodeTable(session, ReceiptsPositions.vatTable);
    pages.startDetailPages();

    const RegisterRead<ReceiptsVatRecord> read =
        ReadReceipts(session, {options.registerNumber, {MonthText(options.month)}});
    std::array<double, VatCodeRowCount> taxableSums{};
    std::array<double, VatCodeRowCount> vatSums{};
    for (const ReceiptsVatRecord &record : read.records) {
        const QString date = DmyDigitsToDateText(YmdToDmyDigits(record.documentDate));
        for (const int row : RowsOfCode(table, record.vatCode)) {
            taxableSums[row] += record.taxable;
            vatSums[row] += record.vat;
        }
        const QString note =
            codeNote(table, record.vatCode, QStringLiteral("corrispettivi del ") + date, notes);
        report.line(LeftAligned(date, 10) + QLatin1Char(' ')
                    + amountColumn(rowAmount(record.taxable), 11) + blanks(3)
                    + LeftAligned(plainNumber(record.rateText), 4) + blanks(2)
                    + amountColumn(rowAmount(record.vat), 11)
                    + amountColumn(plainAmount(record.taxable + record.vat), 11)
                    + QLatin1Char(' ') + note);
        report.breakPageIfFull();
    }

    report.uncountedLine(pages.layout().rule);
    if (report.lineCount() > 50)
        pages.startTotalsPage({});
    report.uncountedLines({QStringLiteral("T O T A L I"), totalsHeading(true)});
    double grandTaxable = 0;
    double grandVat = 0;
    for (int row = 0; row < VatCodeRowCount; ++row) {
        // A code whose receipts carry VAT alone still belongs in the totals.
        if (taxableSums[row] == 0 && vatSums[row] == 0)
            continue;
        report.uncountedLine(rateOrDescription(table[row]) + totalAmount(taxableSums[row])
                             + totalAmount(vatSums[row])
                             + totalAmount(taxableSums[row] + vatSums[row]));
        grandTaxable += taxableSums[row];
        grandVat += vatSums[row];
    }
    const QString &totalsRule = pages.layout().shortRule;
    report.uncountedLines({totalsRule,
                           blanks(17) + totalAmount(grandTaxable) + totalAmount(grandVat)
                               + totalAmount(grandTaxable + grandVat),
                           totalsRule});
    return {int(read.records.size()), read.complete()};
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
        PostingLock posting(session);
        refusal = posting.isHeld() ? RegisterPrintRefusal(session, kind, options)
                                   : PostingLockRefusal(MonthNotStored);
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
    std::optional<PostingLock> posting;
    if (options.definitive)
        posting.emplace(session);
    if (const CheckResult refusal = posting && !posting->isHeld()
            ? PostingLockRefusal(QStringLiteral("la stampa definitiva non è stata eseguita."))
            : RegisterPrintRefusal(session, kind, requested)) {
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
