/*
 * Sales fixture on top of the generic entry fixture. SetUp opens the VAT code file, adds three
 * customers with different payment terms, a supplier and two revenue sub-accounts, and sets
 * today's date. document() and creditNote() build the header and rows that the save functions
 * take. The record and totals helpers read back what a save wrote, so that tests can compare the
 * state before and after.
 */
#pragma once

#include "core/datafiles.h"
#include "core/records/duerecords.h"
#include "core/records/vatrecords.h"
#include "documents/vatdocument.h"
#include "journal/genericentryfixture.h"

// The generic entry's company and chart, with a customer "Alfa Srl" paying by
// direct remittance at 30/60 days end of month, a customer "Beta Spa" paying
// by bank receipt at 30 days end of month, a customer without terms, a
// supplier and two revenue sub-accounts.
class SalesTest : public GenericEntryTest {
protected:
    // Account codes the tests use to find lines, dues and totals. They must match the codes passed
    // to addParty and addAccount below.
    static inline const QString Alfa = QStringLiteral("00070");
    static inline const QString Beta = QStringLiteral("00071");
    static inline const QString Gamma = QStringLiteral("00072");
    static inline const QString SupplierCode = QStringLiteral("00073");
    static inline const QString Goods = QStringLiteral("00080");
    static inline const QString Services = QStringLiteral("00081");
    static inline const QString SalesVat = QString(SalesVatAccount);

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        // The VAT codes stay open from start-up, as the program keeps them.
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0),
                  Isam::StatusOk);
        // The terms text is stored on the party and decides its due dates: two direct-remittance
        // halves for Alfa, one bank-receipt due for Beta, and none for Gamma.
        addParty(Alfa, QStringLiteral("Alfa Srl"), AccountKind::Customer,
                 QStringLiteral("Rimessa diretta 30/60 gg. f.m."));
        addParty(Beta, QStringLiteral("Beta Spa"), AccountKind::Customer,
                 QStringLiteral("Ricevuta bancaria 30 gg. f.m."));
        addParty(Gamma, QStringLiteral("Gamma snc"), AccountKind::Customer, QString());
        addParty(SupplierCode, QStringLiteral("Rossi fornitore"), AccountKind::Supplier,
                 QString());
        // Both sub-accounts sit under the revenues and sundry revenues accounts, whose totals
        // salesTotals also reads.
        addAccount(Goods, QStringLiteral("Merci c/vendite"), AccountKind::Subaccount,
                   QString(RevenuesAccount), QString(SundryRevenuesAccount));
        addAccount(Services, QStringLiteral("Prestazioni"), AccountKind::Subaccount,
                   QString(RevenuesAccount), QString(SundryRevenuesAccount));
        // The working date lies in the same year as the 15/03/2024 registration dates used below.
        session.today = QStringLiteral("20/03/2024");
    }

    // The party and the row accounts are given by name, as a user types them. Rows fill doc.rows
    // from index 0 in order, and any row not given stays blank.
    static Documents::VatDocument document(std::initializer_list<Documents::DocumentRow> rows,
                                           double total,
                                           const QString &party = QStringLiteral("Alfa Srl"),
                                           const QString &number = QStringLiteral("12"),
                                           const QString &registerNumber = QStringLiteral("1"))
    {
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.registerNumber = registerNumber;
        doc.header.documentNumber = number;
        doc.header.documentDate = QStringLiteral("10/03/2024");
        doc.header.description = QStringLiteral("Fattura vendita");
        doc.header.party = party;
        doc.header.total = total;
        int i = 0;
        for (const Documents::DocumentRow &row : rows)
            doc.rows[i++] = row;
        return doc;
    }

    // A credit note of `number` against invoice 5 of 01/03/2024.
    static Documents::VatDocument creditNote(std::initializer_list<Documents::DocumentRow> rows,
                                             double total,
                                             const QString &party = QStringLiteral("Alfa Srl"),
                                             const QString &number = QStringLiteral("20"))
    {
        // The reference number and date join the note to the invoice. A saved note's customer line
        // carries them in its open-item key, for example "…20240301000005".
        Documents::VatDocument doc = document(rows, total, party, number);
        doc.header.description = QStringLiteral("Nota credito");
        doc.header.referenceNumber = QStringLiteral("5");
        doc.header.referenceDate = QStringLiteral("01/03/2024");
        return doc;
    }

    // Read all records of "iv" (VAT), "sd" (direct dues) and "st" (bank dues) in file order.
    QList<SalesVatRecord> vatRecords() { return allRecords<SalesVatRecord>("iv"); }
    QList<CustomerDueRecord> customerDues() { return allRecords<CustomerDueRecord>("sd"); }
    QList<CustomerBankDueRecord> bankDues() { return allRecords<CustomerBankDueRecord>("st"); }

    // Debit, credit and balance of every account a sale touches.
    QList<Totals> salesTotals()
    {
        // The order is fixed because lists of totals are compared element by element.
        return allTotals({Alfa, Beta, Gamma, Goods, Services, SalesVat,
                          QString(ReceivablesAccount), QString(CustomersAccount),
                          QString(RevenuesAccount), QString(SundryRevenuesAccount)});
    }
};
