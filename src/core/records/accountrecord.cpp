/*
 * Defines how a chart-of-accounts entry is stored, builds its chart codes and search keys, and
 * holds the table of predefined entries a company's first chart starts with. PredefinedAccounts
 * builds that table once. FindPredefinedAccount looks codes up in it, and PredefinedAccountRecord
 * turns an entry into a blank record carrying its identity fields. That record's two search keys
 * come from KindSearchKey and PartySearchKey.
 */
#include "core/records/accountrecord.h"

#include "core/numbers.h"

const RecordFields<AccountRecord> &AccountRecord::fields()
{
    using R = AccountRecord;
    // Built on the first call and kept from then on. The member pointers go in the declaration
    // order of AccountRecord, fields 1 to 62 as its comments number them.
    static const RecordFields<R> f(
        QStringLiteral("x30$,$,$,X16$,$,$,x2$,$,#,#,#,#,$,$,X10$,X5$,$,X15$,$,x2$,$,$,$,$,$,$,$,$,#,"
                       "%,%,%,%,%,%,%,$,#,$,$,#,%,$,#,#,%,$,#,%,$,$,%,$,$,$,#,#,x31$,x32$,"
                       "A31$,A31$,A31$"),
        {&R::description, &R::address, &R::city, &R::vatNumber, &R::notes, &R::groupNumber,
         &R::kind, &R::nature, &R::openingBalance, &R::progressiveDebit, &R::progressiveCredit,
         &R::balance, &R::nameLine2, &R::reserved14, &R::reserved15, &R::reserved16,
         &R::accountNumber, &R::hierarchyCode, &R::postalCode, &R::province, &R::reserved21,
         &R::taxCode, &R::paymentTerms, &R::reserved24, &R::reserved25, &R::reserved26,
         &R::reserved27, &R::reserved28, &R::reserved29, &R::reserved30, &R::reserved31,
         &R::reserved32, &R::reserved33, &R::reserved34, &R::reserved35, &R::reserved36,
         &R::reserved37, &R::reserved38, &R::phone, &R::fax, &R::reserved41, &R::reserved42,
         &R::reserved43, &R::reserved44, &R::reserved45, &R::reserved46, &R::reserved47,
         &R::reserved48, &R::reserved49, &R::mobilePhone, &R::email, &R::reserved52,
         &R::birthDate, &R::birthPlace, &R::birthProvince, &R::reserved56, &R::reserved57,
         &R::kindSearchKey, &R::partySearchKey, &R::reservedList1, &R::reservedList2,
         &R::reservedList3});
    return f;
}

QString ChartCodeKey(qint32 number)
{
    // ZeroPadded fills the number out to AccountKeyLength, so 7 gives "00007".
    return ZeroPadded(QString::number(number), AccountKeyLength);
}

QString KindSearchKey(const QString &kind, const QString &description)
{
    // Groups and accounts share the "x" prefix, so under this key the two levels sort together by
    // description.
    if (kind == AccountKind::Group || kind == AccountKind::Account)
        return QLatin1StringView("x") + description;
    // An agent is filed under the supplier letter, so it sorts among the suppliers.
    if (kind == AccountKind::Agent)
        return AccountKind::Supplier + description;
    // Every other kind puts its own letter first: a customer described "Alfa" gives "cAlfa".
    return kind + description;
}

QString PartySearchKey(const QString &kind, const QString &description)
{
    // Customers, suppliers and agents get "cf" and every other kind gets "ss", so parties and
    // chart entries form two separate runs under this key.
    const bool party = kind == AccountKind::Customer || kind == AccountKind::Supplier
            || kind == AccountKind::Agent;
    return (party ? QLatin1StringView("cf") : QLatin1StringView("ss")) + description;
}

void CopyAccountReadToWrite(const AccountRecord &read, AccountRecord &write)
{
    // Element 0 of the reserved lists travels too: leaving the write record's
    // own there would lose it from the stored entry at every rewrite.
    write = read;
}

bool IsPredefinedAccount(const QString &chartCode)
{
    // Blanks around the code are dropped, and a text toInt cannot read gives 0, which counts as
    // predefined. "00049" is predefined and "00050" is not.
    return chartCode.trimmed().toInt() < PredefinedAccountLimit;
}

namespace {

PredefinedAccountEntry entry(QLatin1StringView code, const QString &description,
                             QLatin1StringView kind, QLatin1StringView nature,
                             QLatin1StringView group, QLatin1StringView account,
                             bool restoredByRebuild)
{
    // A group has no account level, so the middle part becomes "00000". Group "00001" gives
    // "000010000000000", fifteen characters.
    const QString accountPart = account.isEmpty() ? QStringLiteral("00000") : QString(account);
    // Only a sub-account puts its own code last. Account "00005" gives "00001" + "00005" +
    // "00000", and sub-account "00011" gives "00002" + "00008" + "00011".
    const QString ownPart = kind == AccountKind::Subaccount ? QString(code) : QStringLiteral("00000");
    return {code, description, kind, nature, group, account,
            QString(group) + accountPart + ownPart, restoredByRebuild};
}

QList<PredefinedAccountEntry> buildPredefined()
{
    using namespace AccountKind;
    const auto p = AccountNature::Patrimonial;
    const auto e = AccountNature::Economic;
    // An empty view: the groups pass it as their account number, which leaves accountNumber empty.
    const QLatin1StringView none;
    // "00007", "00016"-"00019", "00021" and "00022" are ours to place: the agents'
    // account beside the suppliers', the recharges to customers among the sundry
    // revenues, the bills and bank receipts as accounts of the receivables group
    // under which the user adds the sub-accounts to post to.
    return {
        entry(ReceivablesAccount, QStringLiteral("Crediti"), Group, p, ReceivablesAccount, none, true),
        entry(PayablesAccount, QStringLiteral("Debiti"), Group, p, PayablesAccount, none, true),
        entry(RevenuesAccount, QStringLiteral("Ricavi"), Group, e, RevenuesAccount, none, true),
        entry(CostsAccount, QStringLiteral("Costi"), Group, e, CostsAccount, none, true),
        entry(CustomersAccount, QStringLiteral("Crediti clienti"), Account, p, ReceivablesAccount,
              CustomersAccount, true),
        entry(SuppliersAccount, QStringLiteral("Debiti verso fornitori"), Account, p, PayablesAccount,
              SuppliersAccount, true),
        entry(AgentsAccount, QStringLiteral("Agenti"), Account, p, PayablesAccount, AgentsAccount,
              false),
        entry(VatAccount, QStringLiteral("Imposta valore aggiunto"), Account, p, PayablesAccount,
              VatAccount, true),
        entry(SundryRevenuesAccount, QStringLiteral("Ricavi diversi"), Account, e, RevenuesAccount,
              SundryRevenuesAccount, true),
        entry(SundryCostsAccount, QStringLiteral("Costi diversi"), Account, e, CostsAccount,
              SundryCostsAccount, true),
        entry(DeductibleVatAccount, QStringLiteral("Iva acquisti"), Subaccount, p, PayablesAccount,
              VatAccount, true),
        entry(SalesVatAccount, QStringLiteral("Iva vendite"), Subaccount, p, PayablesAccount,
              VatAccount, true),
        entry(ReceiptsVatAccount, QStringLiteral("Iva corrispettivi"), Subaccount, p,
              PayablesAccount, VatAccount, true),
        entry(NonDeductibleVatAccount, QStringLiteral("Iva indetraibile"), Subaccount, p,
              PayablesAccount, VatAccount, true),
        entry(PurchaseDiscountsAccount, QStringLiteral("Abbuoni su acquisti"), Subaccount, e,
              RevenuesAccount, SundryRevenuesAccount, true),
        entry(TransportRechargeAccount, QStringLiteral("Rivalsa spese trasporto"), Subaccount, e,
              RevenuesAccount, SundryRevenuesAccount, false),
        entry(PackingRechargeAccount, QStringLiteral("Rivalsa spese imballo"), Subaccount, e,
              RevenuesAccount, SundryRevenuesAccount, false),
        entry(SundryRechargeAccount, QStringLiteral("Rivalsa spese varie"), Subaccount, e,
              RevenuesAccount, SundryRevenuesAccount, false),
        entry(StampDutyRechargeAccount, QStringLiteral("Rivalsa spese bollo"), Subaccount, e,
              RevenuesAccount, SundryRevenuesAccount, false),
        entry(SalesDiscountsAccount, QStringLiteral("Abbuoni su vendite"), Subaccount, e,
              CostsAccount, SundryCostsAccount, true),
        entry(BillsPortfolioAccount, QStringLiteral("Portafoglio effetti"), Account, p,
              ReceivablesAccount, BillsPortfolioAccount, false),
        entry(CustomerBankReceiptsAccount, QStringLiteral("Crediti clienti ric. bancarie"), Account,
              p, ReceivablesAccount, CustomerBankReceiptsAccount, false),
        entry(DeferredVatAccount, QStringLiteral("Iva ad esigibilità differita"), Subaccount, p,
              PayablesAccount, VatAccount, true),
    };
}

} // namespace

// The list is built on the first call and is never changed, so the pointers FindPredefinedAccount
// returns stay valid.
const QList<PredefinedAccountEntry> &PredefinedAccounts()
{
    static const QList<PredefinedAccountEntry> entries = buildPredefined();
    return entries;
}

const PredefinedAccountEntry *FindPredefinedAccount(const QString &chartCode)
{
    for (const PredefinedAccountEntry &e : PredefinedAccounts()) {
        // The match is on exact text, so only the padded five-digit form is found: "7" does not
        // find "00007".
        if (e.code == chartCode)
            return &e;
    }
    return nullptr;
}

AccountRecord PredefinedAccountRecord(const PredefinedAccountEntry &entry)
{
    // The record starts from blank(), so every field not set below keeps the value blank() gives
    // it.
    AccountRecord r = AccountRecord::fields().blank();
    r.description = entry.description;
    r.kind = entry.kind;
    r.nature = entry.nature;
    r.groupNumber = entry.groupNumber;
    r.accountNumber = entry.accountNumber;
    r.hierarchyCode = entry.hierarchyCode;
    // The search keys are built from the entry's own kind and description with the same functions
    // used for any other entry.
    r.kindSearchKey = KindSearchKey(entry.kind, entry.description);
    r.partySearchKey = PartySearchKey(entry.kind, entry.description);
    return r;
}
