#include "settlements/settlement.h"

#include "core/numbers.h"

namespace Settlements {

QLatin1StringView EntryKindOf(SettlementKind kind)
{
    return kind == SettlementKind::Collection ? QLatin1StringView("if") : QLatin1StringView("pf");
}

std::optional<SettlementKind> SettlementKindOfEntry(const QString &) { return std::nullopt; }
QString DefaultDescription(SettlementKind) { return {}; }
bool IsPartyKind(SettlementKind, const QString &) { return false; }
double InvoiceRow::amount() const { return AmountFieldValue(amountText); }
double InvoiceRow::discount() const { return AmountFieldValue(discountText); }
double RowsTotal(const InvoiceRows &) { return 0; }
void ShowRefusal(const Refusal &) {}
QString InvoiceNumberOf(SettlementKind, const QString &) { return {}; }
QList<OpenItem> OpenItemsOfParty(Session &, SettlementKind, const QString &) { return {}; }
QString OpenItemLine(SettlementKind, const OpenItem &) { return {}; }
QStringList OpenItemLines(Session &, SettlementKind, const QString &) { return {}; }
QString KeyOfLine(const QString &line) { return line.right(8); }
std::optional<int> FillRowFromOpenItem(Session &, SettlementKind, const QString &, InvoiceRows &)
{
    return std::nullopt;
}
std::optional<NamedAccount> FindParty(Session &, SettlementKind, const QString &) { return {}; }
std::optional<NamedAccount> FindCounterAccount(Session &, const QString &) { return {}; }
std::optional<QString> RememberedCounterAccount(Session &, SettlementKind, const QString &)
{
    return {};
}
SaveOutcome SaveSettlement(Session &, Settlement &, SaveUse) { return {}; }
std::variant<Settlement, Refusal> OpenSettlementRevision(Session &, SettlementKind,
                                                         const QString &)
{
    return Refusal{};
}
QString RevisionNotice() { return QStringLiteral("Lo scadenzario non viene aggiornato"); }
QList<OpenItem> OpenCreditNotes(Session &, SettlementKind, const QString &) { return {}; }
bool HasOpenCreditNote(Session &, SettlementKind, const QString &) { return false; }
QString CreditNoteLine(SettlementKind, const OpenItem &) { return {}; }
QStringList CreditNoteLines(Session &, SettlementKind, const QString &) { return {}; }
QString CreditNoteHeading() { return {}; }
QString CreditNoteExplanation(SettlementKind) { return {}; }
bool RemoveCreditNotes(Session &, SettlementKind, const QString &, const QStringList &)
{
    return false;
}

} // namespace Settlements
