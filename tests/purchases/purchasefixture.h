/*
 * Test fixture for the purchase tests, built on the generic entry fixture. It adds parties and
 * cost sub-accounts to the chart, keeps the VAT code file open and fixes today's date at
 * 20/03/2024. The invoice helper builds a VatDocument with fixed dates and numbers, which the
 * tests then alter. The readers list the purchase VAT file, the supplier due file and the running
 * totals of the accounts a purchase moves.
 */
#pragma once

#include "core/datafiles.h"
#include "core/records/duerecords.h"
#include "core/records/vatrecords.h"
#include "documents/vatdocument.h"
#include "journal/genericentryfixture.h"

#include <algorithm>

// The generic entry's company and chart, with a supplier "Rossi Srl" paying
// at 30/60 days end of month, a supplier without terms, an agent, a customer
// and two cost sub-accounts.
class PurchaseTest : public GenericEntryTest {
protected:
    // Codes of the parties and accounts; tests compare stored records against these exact strings.
    static inline const QString Supplier = QStringLiteral("00070");
    static inline const QString SupplierNoTerms = QStringLiteral("00071");
    static inline const QString AgentCode = QStringLiteral("00072");
    static inline const QString CustomerCode = QStringLiteral("00073");
    static inline const QString Goods = QStringLiteral("00080");
    static inline const QString Services = QStringLiteral("00081");

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        // The VAT codes stay open from start-up, as the program keeps them.
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0),
                  Isam::StatusOk);
        // The terms text on the card decides the due dates: Rossi Srl gets two, while parties with
        // an empty text get none.
        addParty(Supplier, QStringLiteral("Rossi Srl"), AccountKind::Supplier,
                 QStringLiteral("Rimessa diretta 30/60 gg. f.m."));
        addParty(SupplierNoTerms, QStringLiteral("Bianchi Spa"), AccountKind::Supplier, QString());
        addParty(AgentCode, QStringLiteral("Verdi agente"), AccountKind::Agent, QString());
        addParty(CustomerCode, QStringLiteral("Neri cliente"), AccountKind::Customer, QString());
        addAccount(Goods, QStringLiteral("Merci c/acquisti"), AccountKind::Subaccount,
                   QString(CostsAccount), QString(SundryCostsAccount));
        addAccount(Services, QStringLiteral("Servizi"), AccountKind::Subaccount,
                   QString(CostsAccount), QString(SundryCostsAccount));
        // Date fields left empty in the windows are filled with this date.
        session.today = QStringLiteral("20/03/2024");
    }

    // The registration date 15/03/2024 comes after the document date 10/03/2024, so the date check
    // passes unless a test moves one of them. Rows are copied into doc.rows from index 0, and
    // unfilled slots keep their default value. total is the header amount that the rows must agree
    // with.
    static Documents::VatDocument invoice(std::initializer_list<Documents::DocumentRow> rows,
                                          double total,
                                          const QString &party = QStringLiteral("Rossi Srl"),
                                          const QString &protocol = QStringLiteral("1"))
    {
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.documentNumber = QStringLiteral("77");
        doc.header.documentDate = QStringLiteral("10/03/2024");
        doc.header.description = QStringLiteral("Fattura acquisto");
        doc.header.protocolNumber = protocol;
        doc.header.party = party;
        doc.header.total = total;
        int i = 0;
        for (const Documents::DocumentRow &row : rows)
            doc.rows[i++] = row;
        return doc;
    }

    // Every record of the purchase VAT file "ia", and of the supplier due file "sf" below, in the
    // order allRecords reads them.
    QList<PurchaseVatRecord> vatRecords() { return allRecords<PurchaseVatRecord>("ia"); }
    QList<SupplierDueRecord> supplierDues() { return allRecords<SupplierDueRecord>("sf"); }

    // Debit, credit and balance of every account a purchase touches.
    QList<Totals> purchaseTotals()
    {
        return allTotals({Supplier, Goods, Services, QString(DeductibleVatAccount),
                          QString(NonDeductibleVatAccount), QString(PayablesAccount),
                          QString(SuppliersAccount), QString(CostsAccount),
                          QString(SundryCostsAccount)});
    }
};
