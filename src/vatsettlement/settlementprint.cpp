#include "vatsettlement/settlementprint.h"

#include "core/dates.h"
#include "platform/print/pagedreport.h"

#include <cmath>

namespace VatSettlement {

namespace {

constexpr QChar Macron(0x00AF);
const QString ColumnHeading = QStringLiteral("Aliquota             Imponibile       Imposta");
const QString ExemptHeading = QStringLiteral("Articolo           Imponibile  ");
const QString TwoBlanks = QStringLiteral("  ");
const QString OneBlank = QStringLiteral(" ");

QString blanks(int count)
{
    return QString(qMax(0, count), QLatin1Char(' '));
}

// A VAT code's description cut to its column; the amounts stay in theirs.
QString descriptionColumn(const QString &description, int width)
{
    return Print::PrintableText(description).left(width).leftJustified(width);
}

QString rateRow(double rate, Currency taxable, Currency vat)
{
    return AmountsLine(RateText(rate).leftJustified(4) + blanks(13), {taxable, vat});
}

QString totalsLine(Currency taxable, Currency vat)
{
    return AmountsLine(blanks(17), {taxable, vat});
}

QString exemptRow(const QString &description, Currency taxable)
{
    return AmountsLine(descriptionColumn(description, 15), {taxable});
}

QString resultLine(const QString &label, double amount)
{
    QString line = label;
    Print::AppendRightAligned(line, AmountText(amount), 15);
    return line;
}

// The rate rows of the slots `chosen` takes, with their totals.
template <class Choose>
void appendRateRows(QStringList &lines, const VatCodeTable &table, const CodeTotals &totals,
                    Choose chosen, Currency &taxable, Currency &vat)
{
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = table[size_t(n)];
        const SlotTotal &total = totals[size_t(n)];
        if (!chosen(slot) || total.isZero())
            continue;
        lines << rateRow(slot.rate, total.taxable, total.vat);
        taxable += total.taxable;
        vat += total.vat;
    }
}

void appendExemptPart(QStringList &lines, const VatCodeTable &table, const CodeTotals &totals)
{
    lines << QStringLiteral("ESENTE - NON SOGGETTO") << ExemptHeading;
    Currency taxable;
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = table[size_t(n)];
        const SlotTotal &total = totals[size_t(n)];
        if (slot.isEmpty() || !slot.isExempt() || total.taxable.isZero())
            continue;
        lines << exemptRow(slot.description, total.taxable);
        taxable += total.taxable;
    }
    lines << SectionRule() << AmountsLine(blanks(15), {taxable}) << SectionRule();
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

QString AmountText(double amount)
{
    return FormatNumber(amount, QString::fromLatin1(NumberMask::AmountShort));
}

QString AmountText(Currency amount)
{
    return FormatNumber(amount, QString::fromLatin1(NumberMask::AmountShort));
}

QString AmountsLine(const QString &label, std::initializer_list<Currency> amounts)
{
    QString line = label;
    for (const Currency amount : amounts)
        Print::AppendRightAligned(line, AmountText(amount), 14);
    return line;
}

QString RateText(double rate)
{
    return PlainNumber(rate);
}

QStringList HeadingLines(const Settlement &s, const PrintOptions &options)
{
    QStringList lines;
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
    Currency taxable, vat;
    appendRateRows(lines, s.table, s.purchases, [](const VatCodeSlot &slot) { return slot.isNormal(); },
                   taxable, vat);
    lines << SectionRule() << totalsLine(taxable, vat) << SectionRule();
    if (isYear(s))
        lines << TwoBlanks;

    lines << QStringLiteral("IVA INDETRAIBILE") << ColumnHeading;
    taxable = vat = Currency();
    appendRateRows(lines, s.table, s.purchases,
                   [](const VatCodeSlot &slot) { return slot.isNonDeductible(); }, taxable, vat);
    lines << SectionRule() << totalsLine(taxable, vat) << SectionRule();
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
    Currency taxable, vat;
    appendRateRows(lines, s.table, s.sales.codes,
                   [](const VatCodeSlot &slot) { return slot.isNormal(); }, taxable, vat);
    lines << SectionRule() << totalsLine(taxable, vat);

    const DeferredVatTotals &d = s.sales.deferred;
    if (d.dueNowVat.isZero()) {
        lines << SectionRule();
    } else {
        lines << QStringLiteral("Operazioni") << QStringLiteral("effettuate in ")
              << (isYear(s) ? QStringLiteral("anni precedenti") : QStringLiteral("periodi precedenti"))
              << QStringLiteral("ma con imposta") << QStringLiteral("esigibile nel")
              << AmountsLine(isYear(s) ? QStringLiteral("corrente anno    ")
                                       : QStringLiteral("corrente periodo "),
                             {d.dueNowTaxable, d.dueNowVat})
              << SubtotalRule() << totalsLine(taxable + d.dueNowTaxable, vat + d.dueNowVat)
              << SectionRule();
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
    Currency taxable, vat;
    for (int n = 0; n < SlotCount; ++n) {
        const VatCodeSlot &slot = s.table[size_t(n)];
        const SlotTotal &total = s.receipts[size_t(n)];
        if (total.isZero())
            continue;
        if (slot.rate != 0)
            lines << rateRow(slot.rate, total.taxable, total.vat);
        else
            lines << AmountsLine(descriptionColumn(slot.description, 17), {total.taxable, total.vat});
        taxable += total.taxable;
        vat += total.vat;
    }
    lines << SectionRule() << totalsLine(taxable, vat) << SectionRule() << TwoBlanks;
    return lines;
}

QStringList VentilationLines(const Settlement &s)
{
    QStringList lines;
    lines << blanks(11) + QStringLiteral("VENTILAZIONE IVA CORRISPETTIVI") << SectionRule()
          << ColumnHeading;
    for (const VentilationRow &row : s.ventilation.rows) {
        if (row.vat > Currency())
            lines << rateRow(row.rate, row.base, row.vat);
    }
    if (s.ventilation.grossNotPositive)
        lines << QStringLiteral("Ventilazione non eseguita: acquisti da ripartire a zero");
    lines << SectionRule()
          << AmountsLine(blanks(17), {Currency::fromDouble(s.ventilation.base), s.ventilation.vat})
          << OneBlank << OneBlank;
    return lines;
}

QStringList ResultLines(const Settlement &s)
{
    const SettlementResult &r = s.result;
    QStringList lines;
    lines << resultLine(r.previousBalance >= 0 ? QStringLiteral("Credito precedente:")
                                               : QStringLiteral("Debito precedente :"),
                        std::fabs(r.previousBalance));
    if (s.previousBalanceUnread)
        lines << QStringLiteral("(saldo precedente non leggibile: considerato zero)");
    lines << resultLine(QStringLiteral("Iva acquisti:      "), r.purchaseVat)
          << resultLine(QStringLiteral("Iva vendite:       "), r.salesVat)
          << resultLine(QStringLiteral("Iva corrispettivi: "), r.receiptsVat) << SectionRule();
    lines << resultLine(r.balance >= 0 ? QStringLiteral("Iva a credito:     ")
                                       : QStringLiteral("Iva a debito:      "),
                        std::fabs(r.balance));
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
    Print::AppendRightAligned(line, AmountText(d.dueLaterTaxable), 13);
    Print::AppendRightAligned(line, AmountText(d.dueLaterVat), 14);
    return line;
}
} // namespace

QStringList DueLaterLines(const Settlement &s)
{
    const DeferredVatTotals &d = s.sales.deferred;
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
    if (isYear(s))
        return {};
    return {options.note1, options.note2};
}

QStringList SettlementLines(const Settlement &s, const PrintOptions &options)
{
    QStringList lines = HeadingLines(s, options);
    lines << PurchaseLines(s) << SalesLines(s);
    lines << (s.ventilated ? VentilationLines(s) : ReceiptsLines(s));
    lines << ResultLines(s) << DueLaterLines(s) << NoteLines(s, options);
    return lines;
}

} // namespace VatSettlement
