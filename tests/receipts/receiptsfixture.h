/*
 * Sets up the receipts tests on top of the generic entry fixture and gives them helpers to read
 * back what a save wrote. SetUp opens the VAT code file and adds two revenue sub-accounts and a
 * customer. receipts() builds a document for 15/03/2024 from the given rows. The readers scan
 * whole data files in primary-key order, so tests can compare results by position.
 */
#pragma once

#include "core/datafiles.h"
#include "core/records/memoryrecords.h"
#include "core/records/vatrecords.h"
#include "documents/vatdocument.h"
#include "journal/genericentryfixture.h"

// The generic entry's company and chart ("Cassa", "Banca & C."), with two
// revenue sub-accounts and a customer, whose name no receipts row accepts.
class ReceiptsTest : public GenericEntryTest {
protected:
    static inline const QString Shop = QStringLiteral("00090");
    static inline const QString Bar = QStringLiteral("00091");
    static inline const QString CustomerCode = QStringLiteral("00092");

    void SetUp() override
    {
        GenericEntryTest::SetUp();
        // The VAT codes stay open from start-up, as the program keeps them.
        ASSERT_EQ(OpenDataFile(session, session.vatCodeFile, QStringLiteral("civa"), 0),
                  Isam::StatusOk);
        // Both revenue sub-accounts hang under the same parent pair, so a receipts row may name
        // either one, and the two become separate counter-account lines.
        addAccount(Shop, QStringLiteral("Vendite negozio"), AccountKind::Subaccount,
                   QString(RevenuesAccount), QString(SundryRevenuesAccount));
        addAccount(Bar, QStringLiteral("Vendite bar"), AccountKind::Subaccount,
                   QString(RevenuesAccount), QString(SundryRevenuesAccount));
        // The customer sits under the receivables accounts instead: the refusal tests use its name
        // as a party that is not a sub-account.
        addAccount(CustomerCode, QStringLiteral("Neri cliente"), AccountKind::Customer,
                   QString(ReceivablesAccount), QString(CustomersAccount));
    }

    // Receipts of 15/03 in register 1, number 15, on "Cassa".
    static Documents::VatDocument receipts(std::initializer_list<Documents::DocumentRow> rows,
                                           double total,
                                           const QString &number = QStringLiteral("15"))
    {
        Documents::VatDocument doc;
        doc.header.registrationDate = QStringLiteral("15/03/2024");
        doc.header.registerNumber = QStringLiteral("1");
        doc.header.documentNumber = number;
        doc.header.description = QStringLiteral("Corrispettivo");
        doc.header.party = QStringLiteral("Cassa");
        doc.header.total = total;
        // Each row keeps its position in the list, so a {} entry leaves that row of doc.rows blank
        // between filled ones.
        int i = 0;
        for (const Documents::DocumentRow &row : rows)
            doc.rows[i++] = row;
        return doc;
    }

    // Opens the file named by code on its own handle and starts before the first primary key. It
    // reads Next until any status other than StatusOk, then closes the file. EXPECT_EQ is used
    // because an ASSERT cannot return from a function with a value.
    template <class R>
    QList<QPair<QString, R>> allRecords(const QString &code)
    {
        QList<QPair<QString, R>> out;
        Isam::File file;
        EXPECT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        R record;
        QString key;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record,
                          &key)
               == Isam::StatusOk)
            out.append({key, record});
        CloseDataFile(session, file, code, 0);
        return out;
    }

    // The receipts VAT records, from file "ic", come back in primary-key order; the tests index
    // them by that position.
    QList<ReceiptsVatRecord> vatRecords()
    {
        QList<ReceiptsVatRecord> out;
        for (const auto &[key, record] : allRecords<ReceiptsVatRecord>(QStringLiteral("ic")))
            out.append(record);
        return out;
    }

    // Debit, credit and balance of every account receipts touch.
    QList<Totals> receiptsTotals()
    {
        // The list order fixes the order of the returned Totals, so a before-and-after comparison
        // matches account by account.
        return allTotals({Cash, Shop, Bar, QString(ReceiptsVatAccount), LiquidAssets,
                          Receivables, QString(RevenuesAccount)});
    }
};
