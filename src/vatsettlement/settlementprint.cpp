/*
 * Builds the printed VAT settlement as one list of fixed-pitch text lines, taken from a Settlement
 * that was computed beforehand. Each section function returns its own lines, and SettlementLines
 * joins them in print order: heading, purchases, sales, then either the ventilation or the daily
 * receipts, the result, the due-later deferred VAT and the notes. The local helpers put a label
 * before right-aligned amount fields, so every rate row, totals line and balance shares the same
 * columns. SumsOverflow checks the same sums the sections print, so the run can tell whether any
 * of them shows as asterisks.
 */
#include "vatsettlement/settlementprint.h"

#include "core/dates.h"
#include "platform/print/pagedreport.h"

#include <algorithm>

namespace VatSettlement {

namespace {

// Every rule (heading, section and subtotal) is drawn with this character, repeated to the rule's
// width.
constexpr QChar Macron(0x00AF);
const QString ColumnHeading = QStringLiteral("Aliquota             Imponibile       Imposta");
const QString ExemptHeading = QStringLiteral("Articolo           Imponibile  ");
const QString TwoBlanks = QStringLiteral("  ");
const QString OneBlank = QStringLiteral(" ");

QString blanks(int count)
{
    // A negative count gives an empty string, so a width worked out below zero adds no padding.
    return QString(qMax(0, count), QLatin1Char(' '));
}

// A VAT code's description cut to its column; the amounts stay in theirs.
QString descriptionColumn(const QString &description, int width)
{
    return Print::TextColumn(description, width, Print::Overflow::Cut);
}

QString rateRow(double rate, const CurrencyTotal &taxable, const CurrencyTotal &vat)
{
    // The rate text is padded to 4 columns and followed by 13 blanks, giving a 17-column label.
    // This matches the blanks(17) of totalsLine and the lead of SubtotalRule, so the amounts line
    // up under each other. For example, rate 20 gives "20" plus 15 blanks.
    return AmountsLine(RateText(rate).leftJustified(4) + blanks(13), {taxable, vat});
}

QString totalsLine(const SlotTotal &total)
{
    return AmountsLine(blanks(17), {total.taxable, total.vat});
}

QString exemptRow(const QString &description, const CurrencyTotal &taxable)
{
    return AmountsLine(descriptionColumn(description, 15), {taxable});
}

QString resultLine(const QString &label, const CurrencyTotal &amount)
{
    QString line = label;
    // Result amounts take 15 columns instead of the 14 used in AmountsLine, and each label is
    // written as 19 characters so the figures align.
    Print::AppendRightAligned(line, AmountText(amount, 15), 15);
    return line;
}

// A balance's line: its magnitude under the credit or the debt label, or
// under `unknown` when the sum could not be held and has no sign to go by.
QString balanceLine(const QString &credit, const QString &debt, const QString &unknown,
                    const CurrencyTotal &balance)
{
    // An overflowed balance is printed under the neutral label. Otherwise a zero balance counts as
    // a credit. For example, a balance of -150,00 prints as 150,00 under the debt label.
    if (balance.overflowed())
        return resultLine(unknown, balance);
    return resultLine(balance.value() >= Currency() ? credit : debt, balance.abs());
}

// The rate rows of the slots of a kind, in slot order.
void appendRateRows(QStringList &lines, const VatCodeTable &table, const CodeTotals &totals,
                    SlotKind kind)
{
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = table[size_t(n)];
        const SlotTotal &total = totals[size_t(n)];
        // Slots whose taxable and VAT are both zero are left out, so only the rates actually used
        // appear.
        if (IsOfKind(slot, kind) && !total.isZero())
            lines << rateRow(slot.rate, total.taxable, total.vat);
    }
}

void appendExemptPart(QStringList &lines, const VatCodeTable &table, const CodeTotals &totals)
{
    lines << QStringLiteral("ESENTE - NON SOGGETTO") << ExemptHeading;
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = table[size_t(n)];
        const SlotTotal &total = totals[size_t(n)];
        // Only the taxable decides whether an exempt row is printed, because exempt rows show no
        // VAT column.
        if (IsOfKind(slot, SlotKind::Exempt) && !total.taxable.isZero())
            lines << exemptRow(slot.description, total.taxable);
    }
    // The total uses 15 blanks, not 17, because the exempt rows' description column is 15 wide.
    lines << SectionRule()
          << AmountsLine(blanks(15), {SlotsTotal(totals, table, SlotKind::Exempt).taxable})
          << SectionRule();
}

// The normal sales with the deferred VAT collected in the period.
SlotTotal salesWithDueNow(const Settlement &s)
{
    const SlotTotal normal = SlotsTotal(s.sales.codes, s.table, SlotKind::Normal);
    // The deferred VAT collected in the period is added to the normal sales slots, both for the
    // sales subtotal and for the overflow check.
    return {normal.taxable + s.sales.deferred.dueNowTaxable,
            normal.vat + s.sales.deferred.dueNowVat};
}

bool anyOverflowed(std::initializer_list<CurrencyTotal> sums)
{
    return std::any_of(sums.begin(), sums.end(),
                       [](const CurrencyTotal &sum) { return sum.overflowed(); });
}

bool isYear(const Settlement &s)
{
    return s.period.kind == PeriodKind::Year;
}

} // namespace

QString HeadingRule()
{
    return QString(91, Macron);
}

QString SectionRule()
{
    return QString(50, Macron);
}

QString SubtotalRule()
{
    return blanks(17) + QString(33, Macron);
}

QString AmountText(const CurrencyTotal &amount, int width)
{
    return FormatTotal(amount, QString::fromLatin1(NumberMask::AmountShort), width);
}

QString AmountsLine(const QString &label, std::initializer_list<CurrencyTotal> amounts)
{
    QString line = label;
    for (const CurrencyTotal &amount : amounts)
        Print::AppendRightAligned(line, AmountText(amount, 14), 14);
    return line;
}

QString RateText(double rate)
{
    return PlainNumber(rate);
}

QStringList HeadingLines(const Settlement &s, const PrintOptions &options)
{
    QStringList lines;
    // Only a periodic settlement gets the leading empty lines; the annual one ignores
    // emptyLinesBefore.
    for (int n = 1; !isYear(s) && n <= options.emptyLinesBefore; ++n)
        lines << QString();
    lines << HeadingRule();
    switch (s.period.kind) {
    case PeriodKind::Monthly:
        lines << blanks(28) + QStringLiteral("LIQUIDAZIONE IVA  Mese: ") + MonthName(s.period.number)
                     + QStringLiteral("  Anno: ") + options.workingYear;
        break;
    case PeriodKind::Quarterly:
        lines << blanks(28) + QStringLiteral("LIQUIDAZIONE IVA  %1° Trimestre").arg(s.period.number)
                     + QStringLiteral("  Anno: ") + options.workingYear;
        break;
    case PeriodKind::Year:
        lines << blanks(35) + QStringLiteral("LIQUIDAZIONE IVA Anno: ") + options.workingYear;
        break;
    }
    const CompanyRecord &c = options.company;
    // Without the company heading, four empty lines take its place, so the heading keeps the same
    // height either way.
    if (options.companyHeading)
        lines << c.name << c.address << c.city << QStringLiteral("P.IVA ") + c.vatNumber;
    else
        lines << QString() << QString() << QString() << QString();
    lines << HeadingRule() << OneBlank;
    return lines;
}

QStringList PurchaseLines(const Settlement &s)
{
    QStringList lines;
    lines << blanks(19) + QStringLiteral("IVA ACQUISTI") << SectionRule();

    lines << QStringLiteral("IVA NORMALE") << ColumnHeading;
    appendRateRows(lines, s.table, s.purchases, SlotKind::Normal);
    lines << SectionRule() << totalsLine(SlotsTotal(s.purchases, s.table, SlotKind::Normal))
          << SectionRule();
    // The annual print adds a blank spacer between the purchase parts; the periodic print does
    // not.
    if (isYear(s))
        lines << TwoBlanks;

    lines << QStringLiteral("IVA INDETRAIBILE") << ColumnHeading;
    appendRateRows(lines, s.table, s.purchases, SlotKind::NonDeductible);
    lines << SectionRule() << totalsLine(SlotsTotal(s.purchases, s.table, SlotKind::NonDeductible))
          << SectionRule();
    if (isYear(s))
        lines << TwoBlanks;

    appendExemptPart(lines, s.table, s.purchases);
    lines << OneBlank << OneBlank;
    return lines;
}

QStringList SalesLines(const Settlement &s)
{
    QStringList lines;
    lines << blanks(19) + QStringLiteral("IVA VENDITE ") << SectionRule();
    lines << QStringLiteral("IVA NORMALE") << ColumnHeading;
    appendRateRows(lines, s.table, s.sales.codes, SlotKind::Normal);
    lines << SectionRule() << totalsLine(SlotsTotal(s.sales.codes, s.table, SlotKind::Normal));

    const DeferredVatTotals &d = s.sales.deferred;
    // The deferred block depends on the due-now VAT alone. A nonzero due-now taxable with zero VAT
    // prints no block, and SumsOverflow follows the same rule.
    if (d.dueNowVat.isZero()) {
        lines << SectionRule();
    } else {
        lines << QStringLiteral("Operazioni") << QStringLiteral("effettuate in ")
              << (isYear(s) ? QStringLiteral("anni precedenti") : QStringLiteral("periodi precedenti"))
              << QStringLiteral("ma con imposta") << QStringLiteral("esigibile nel")
              << AmountsLine(isYear(s) ? QStringLiteral("corrente anno    ")
                                       : QStringLiteral("corrente periodo "),
                             {d.dueNowTaxable, d.dueNowVat})
              << SubtotalRule() << totalsLine(salesWithDueNow(s)) << SectionRule();
    }

    lines << TwoBlanks;
    appendExemptPart(lines, s.table, s.sales.codes);
    lines << OneBlank << OneBlank;
    return lines;
}

QStringList ReceiptsLines(const Settlement &s)
{
    QStringList lines;
    lines << blanks(18) + QStringLiteral("CORRISPETTIVI") << SectionRule() << ColumnHeading;
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = s.table[size_t(n)];
        const SlotTotal &total = s.receipts[size_t(n)];
        if (total.isZero())
            continue;
        // A slot with rate 0 has no rate to show, so its description takes the 17-column label
        // instead.
        if (slot.rate != 0)
            lines << rateRow(slot.rate, total.taxable, total.vat);
        else
            lines << AmountsLine(descriptionColumn(slot.description, 17), {total.taxable, total.vat});
    }
    lines << SectionRule() << totalsLine(SlotsTotal(s.receipts, s.table, SlotKind::Every))
          << SectionRule() << TwoBlanks;
    return lines;
}

QStringList VentilationLines(const Settlement &s)
{
    QStringList lines;
    lines << blanks(11) + QStringLiteral("VENTILAZIONE IVA CORRISPETTIVI") << SectionRule()
          << ColumnHeading;
    for (const VentilationRow &row : s.ventilation.rows) {
        // An overflowed VAT has no sign to test, so it is printed as asterisks. Otherwise only
        // rows with positive VAT appear.
        if (row.vat.overflowed() || row.vat.value() > Currency())
            lines << rateRow(row.rate, row.base, row.vat);
    }
    // This note stands where the rows would be, because VentilateReceipts makes no row when the
    // gross is not positive.
    if (s.ventilation.grossNotPositive)
        lines << QStringLiteral("Ventilazione non eseguita: acquisti da ripartire a zero");
    lines << SectionRule()
          << AmountsLine(blanks(17), {s.ventilation.base, s.ventilation.vat})
          << OneBlank << OneBlank;
    return lines;
}

QStringList ResultLines(const Settlement &s)
{
    const SettlementResult &r = s.result;
    QStringList lines;
    lines << balanceLine(QStringLiteral("Credito precedente:"), QStringLiteral("Debito precedente :"),
                         QStringLiteral("Saldo precedente:  "), r.previousBalance);
    // The previous balance printed above is then zero, and this line says so.
    if (s.previousBalanceUnread)
        lines << QStringLiteral("(saldo precedente non leggibile: considerato zero)");
    lines << resultLine(QStringLiteral("Iva acquisti:      "), r.purchaseVat)
          << resultLine(QStringLiteral("Iva vendite:       "), r.salesVat)
          << resultLine(QStringLiteral("Iva corrispettivi: "), r.receiptsVat) << SectionRule();
    lines << balanceLine(QStringLiteral("Iva a credito:     "), QStringLiteral("Iva a debito:      "),
                         QStringLiteral("Saldo iva:         "), r.balance);
    // Interest and the total due appear only for a periodic settlement that has interest.
    if (r.hasInterest && !isYear(s)) {
        lines << resultLine(QStringLiteral("Interessi:         "), r.interest) << SectionRule()
              << resultLine(QStringLiteral("Totale a debito:   "), r.totalDue);
    }
    lines << SectionRule() << OneBlank;
    return lines;
}

namespace {
QString dueLaterLine(const QString &label, const DeferredVatTotals &d)
{
    QString line = label;
    // Here the taxable takes 13 columns and the VAT 14, to sit under the "Imp." and "Imposta"
    // headings of the block.
    Print::AppendRightAligned(line, AmountText(d.dueLaterTaxable, 13), 13);
    Print::AppendRightAligned(line, AmountText(d.dueLaterVat, 14), 14);
    return line;
}
} // namespace

QStringList DueLaterLines(const Settlement &s)
{
    const DeferredVatTotals &d = s.sales.deferred;
    // With no VAT due later, the whole section is omitted, even if a due-later taxable exists.
    if (d.dueLaterVat.isZero())
        return {};
    QStringList lines;
    if (isYear(s))
        lines << QStringLiteral("Operazioni effettuate ") << QStringLiteral("nell'anno corrente ma ")
              << QStringLiteral("con imposta esigibile    ") + QStringLiteral("      Imp.")
                     + QStringLiteral("       Imposta")
              << dueLaterLine(QStringLiteral("in anni successivi    "), d);
    else
        lines << QStringLiteral("Operazioni effettuate nel") << QStringLiteral("periodo corrente ma con")
              << QStringLiteral("imposta esigibile nei    ") + QStringLiteral("      Imp.")
                     + QStringLiteral("       Imposta")
              << dueLaterLine(QStringLiteral("periodi successivi    "), d);
    lines << SectionRule() << OneBlank;
    return lines;
}

QStringList NoteLines(const Settlement &s, const PrintOptions &options)
{
    // Notes are periodic only, so the annual print ends with the due-later block.
    if (isYear(s))
        return {};
    return {options.note1, options.note2};
}

bool SumsOverflow(const Settlement &s)
{
    // The sums as the sections print them: the exempt parts show only the
    // taxable, and the deferred blocks only when their VAT is not 0.
    const auto section = [&s](const CodeTotals &totals, SlotKind kind) {
        const SlotTotal total = SlotsTotal(totals, s.table, kind);
        return kind == SlotKind::Exempt ? anyOverflowed({total.taxable})
                                        : anyOverflowed({total.taxable, total.vat});
    };
    const DeferredVatTotals &d = s.sales.deferred;
    const SlotTotal sales = salesWithDueNow(s);
    // All three purchase parts are checked, because PurchaseLines always prints all three.
    const bool purchases = section(s.purchases, SlotKind::Normal)
        || section(s.purchases, SlotKind::NonDeductible) || section(s.purchases, SlotKind::Exempt);
    const bool salesSums = section(s.sales.codes, SlotKind::Normal)
        || section(s.sales.codes, SlotKind::Exempt)
        || (!d.dueNowVat.isZero() && anyOverflowed({sales.taxable, sales.vat}))
        || (!d.dueLaterVat.isZero() && anyOverflowed({d.dueLaterTaxable, d.dueLaterVat}));
    // This follows the choice in SettlementLines. A ventilated run checks only the ventilation
    // totals, and its overflowed rows show up in those sums. Otherwise every receipts slot is
    // checked.
    const bool receipts = s.ventilated ? anyOverflowed({s.ventilation.base, s.ventilation.vat})
                                       : section(s.receipts, SlotKind::Every);
    const SettlementResult &r = s.result;
    // The result sums are checked even when they are not printed (for example interest in the
    // annual run), so an overflow there also marks the settlement as one not to keep.
    return purchases || salesSums || receipts
        || anyOverflowed({r.previousBalance, r.purchaseVat, r.salesVat, r.receiptsVat, r.balance,
                          r.interest, r.totalDue});
}

QStringList SettlementLines(const Settlement &s, const PrintOptions &options)
{
    QStringList lines = HeadingLines(s, options);
    lines << PurchaseLines(s) << SalesLines(s);
    // Ventilation replaces the receipts section; the two are never printed together.
    lines << (s.ventilated ? VentilationLines(s) : ReceiptsLines(s));
    lines << ResultLines(s) << DueLaterLines(s) << NoteLines(s, options);
    return lines;
}

} // namespace VatSettlement
