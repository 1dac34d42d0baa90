#pragma once

#include "documentsfixture.h"

#include "core/records/vatrecords.h"
#include "documents/documentwindow.h"
#include "purchases/MCFA.h"
#include "purchases/MCFA2.h"
#include "purchases/creditnote.h"
#include "purchases/purchaseinvoice.h"
#include "receipts/dailyreceipts.h"
#include "receipts/mcco.h"
#include "receipts/mcco2.h"
#include "sales/salesdocument.h"
#include "sales/salesentrywindow.h"
#include "sales/salesrevisionwindow.h"

#include <cmath>
#include <functional>

// The five kinds of VAT document, each with its entry window, its revision
// window and its save, for the tests that run one case over all of them.
namespace DocumentKindCases {

using namespace Documents;

enum class Family { Purchase, Sales, Receipts };

struct Kind {
    const char *name;
    const char *entryName;     // the entry window's object name
    const char *revisionName;  // the revision window's
    Family family;
    bool creditNote;
    std::function<QWidget *(Session &session)> entry;
    std::function<QWidget *(Session &session, const QString &number)> revision;
    // How a document of the kind is registered without a window.
    std::function<SaveOutcome(Session &session, VatDocument &doc)> save;
};

template <class W>
QWidget *entry(Session &session)
{
    return new W(session);
}

template <class W>
QWidget *revision(Session &session, const QString &number)
{
    return new W(session, number);
}

inline const Kind Kinds[] = {
    {"PurchaseInvoice", "MCFA", "MCFA2", Family::Purchase, false, &entry<Purchases::MCFA>,
     &revision<Purchases::MCFA2>,
     [](Session &s, VatDocument &d) { return Purchases::SavePurchaseInvoice(s, d, true); }},
    {"SupplierCreditNote", "mcca", "mcca2", Family::Purchase, true, &entry<Purchases::mcca>,
     &revision<Purchases::mcca2>, &Purchases::SaveSupplierCreditNote},
    {"SalesInvoice", "mcfv", "mcfv2", Family::Sales, false, &entry<Sales::mcfv>,
     &revision<Sales::mcfv2>,
     [](Session &s, VatDocument &d) {
         return Sales::SaveSalesDocument(s, Sales::SalesKind::Invoice, d);
     }},
    {"CustomerCreditNote", "mccv", "mccv2", Family::Sales, true, &entry<Sales::mccv>,
     &revision<Sales::mccv2>,
     [](Session &s, VatDocument &d) {
         return Sales::SaveSalesDocument(s, Sales::SalesKind::CreditNote, d);
     }},
    {"DailyReceipts", "mcco", "mcco2", Family::Receipts, false, &entry<Receipts::mcco>,
     &revision<Receipts::mcco2>,
     [](Session &s, VatDocument &d) {
         return Receipts::SaveDailyReceipts(s, d, Receipts::SaveUse::NewReceipts);
     }},
};

inline DocumentWindowCore *coreOf(QWidget *window)
{
    return dynamic_cast<DocumentWindowCore *>(window);
}

// One VAT register record, whatever the register, its amounts as the
// document's (a credit note's are stored negated).
struct StoredVat {
    QString code;
    QString rateText;
    double taxable = 0;
    double vat = 0;
    bool operator==(const StoredVat &) const = default;
};

inline void PrintTo(const StoredVat &v, std::ostream *os)
{
    *os << v.code.toStdString() << " at '" << v.rateText.toStdString() << "': " << v.taxable
        << " + " << v.vat;
}

// The documents' company with a party for every kind; a kind's party, the
// account it moves and its VAT account, and the VAT records it wrote.
class KindTest : public DocumentsTest {
protected:
    static QString partyOf(Family family)
    {
        switch (family) {
        case Family::Purchase: return QStringLiteral("Rossi Srl");
        case Family::Sales: return QStringLiteral("Alfa Srl");
        case Family::Receipts: return QStringLiteral("Cassa");
        }
        return {};
    }

    static QString partyCodeOf(Family family)
    {
        switch (family) {
        case Family::Purchase: return Supplier;
        case Family::Sales: return Customer;
        case Family::Receipts: return Cash;
        }
        return {};
    }

    static QString vatAccountOf(Family family)
    {
        switch (family) {
        case Family::Purchase: return QString(DeductibleVatAccount);
        case Family::Sales: return QString(SalesVatAccount);
        case Family::Receipts: return QString(ReceiptsVatAccount);
        }
        return {};
    }

    template <class R>
    QList<StoredVat> storedVatOf(const char *file)
    {
        QList<StoredVat> stored;
        for (const R &r : allRecords<R>(QString::fromLatin1(file)))
            stored.append({r.vatCode, r.rateText, std::abs(r.taxable), std::abs(r.vat)});
        return stored;
    }

    QList<StoredVat> storedVat(Family family)
    {
        switch (family) {
        case Family::Purchase: return storedVatOf<PurchaseVatRecord>("ia");
        case Family::Sales: return storedVatOf<SalesVatRecord>("iv");
        case Family::Receipts: break;
        }
        return storedVatOf<ReceiptsVatRecord>("ic");
    }

    // What the journal moves on `account`, whichever side.
    double posted(const QString &account)
    {
        double amount = 0;
        for (const auto &[key, line] : journalLines())
            if (line.accountCode == account)
                amount += line.debit + line.credit;
        return amount;
    }

    // A document of the kind on 15 March 2024 with `rows`, its total their sum.
    static VatDocument documentOf(const Kind &kind, std::initializer_list<DocumentRow> rows)
    {
        VatDocument doc;
        DocumentHeader &h = doc.header;
        h.registrationDate = QStringLiteral("15/03/2024");
        h.documentNumber = QStringLiteral("12");
        h.documentDate = QStringLiteral("10/03/2024");
        h.description = QStringLiteral("Documento");
        h.protocolNumber = kind.family == Family::Purchase ? QStringLiteral("1") : QString();
        h.party = partyOf(kind.family);
        if (kind.creditNote) {
            h.referenceNumber = QStringLiteral("5");
            h.referenceDate = QStringLiteral("01/03/2024");
        }
        int i = 0;
        for (const DocumentRow &row : rows)
            doc.rows[i++] = row;
        h.total = DocumentTotal(doc.rows);
        return doc;
    }
};

} // namespace DocumentKindCases
