/*
 * Registers four parties on top of the generic entry setup, then gives tests direct access to the
 * due date files: inserting due records into "sd" or "sf", reading every record back in primary
 * key order, and building a Settlement through the "Banca & C." counter account. addDue and
 * paidDates each open and close the data file themselves, so they can be called before and after
 * SaveSettlement without a file left open between calls. settlementTotals reads every account a
 * settlement can post to, so a test can compare the totals before and after a save.
 */
#pragma once

#include "core/datafiles.h"
#include "core/records/duerecords.h"
#include "core/records/memoryrecords.h"
#include "journal/genericentryfixture.h"
#include "settlements/settlement.h"

#include <initializer_list>

// The generic entry's company and chart ("Cassa", "Banca & C."), with two
// customers, a supplier and an agent, and helpers for their due dates.
class SettlementTest : public GenericEntryTest {
protected:
    // Party codes, used both as chart account codes and as the party field of due records; SetUp
    // decides which ones are customers, the supplier and the agent.
    static inline const QString Rossi = QStringLiteral("00070");
    static inline const QString Bianchi = QStringLiteral("00071");
    static inline const QString Verdi = QStringLiteral("00072");
    static inline const QString Gialli = QStringLiteral("00073");

    // The base SetUp runs first, so the parties are added to the company and chart it prepares.
    void SetUp() override
    {
        GenericEntryTest::SetUp();
        addParty(Rossi, QStringLiteral("Rossi Spa"), AccountKind::Customer, QString());
        addParty(Bianchi, QStringLiteral("Bianchi Srl"), AccountKind::Supplier, QString());
        addParty(Verdi, QStringLiteral("Verdi Snc"), AccountKind::Customer, QString());
        addParty(Gialli, QStringLiteral("Gialli agente"), AccountKind::Agent, QString());
    }

    // A due date of "sd" (collections) or "sf" (payments) under key number `key`.
    struct Due {
        // Passed to DueRecordKey to form the record's primary key; paidDates reports key 1 as
        // "00000001".
        int key;
        QString ref;
        QString documentDate;  // "yyyymmdd"
        QString party;
        double amount;
        QString dueDate;       // "yyyymmdd"
        // Empty while the due date is open; a "yyyymmdd" date marks it collected or paid.
        QString paidDate = QString();
    };

    // Fills a blank record of the kind's layout from `d` and inserts it under DueRecordKey(d.key);
    // the amount is stored as given, so a negative amount makes a credit note due.
    void addDue(Settlements::SettlementKind kind, const Due &d)
    {
        const QString code = dueFile(kind);
        Isam::File file;
        // On failure the ASSERT returns from addDue at once, so there is no open file to close.
        ASSERT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        Isam::Status status;
        if (kind == Settlements::SettlementKind::Collection) {
            CustomerDueRecord r = CustomerDueRecord::fields().blank();
            r.documentRef = d.ref;
            r.documentDate = d.documentDate;
            r.customerCode = d.party;
            r.amount = d.amount;
            r.dueDate = d.dueDate;
            r.collectionDate = d.paidDate;
            // The secondary key is the party code followed by the due date, e.g. "00070" +
            // "20240210" gives "0007020240210".
            r.customerDueKey = d.party + d.dueDate;
            r.reserved8 = QStringLiteral("kept");
            status = WriteRecord(file, DueRecordKey(d.key), r, Isam::PutMode::Insert);
        } else {
            SupplierDueRecord r = SupplierDueRecord::fields().blank();
            r.documentRef = d.ref;
            r.documentDate = d.documentDate;
            r.supplierCode = d.party;
            r.amount = d.amount;
            r.dueDate = d.dueDate;
            r.paymentDate = d.paidDate;
            r.supplierDueKey = d.party + d.dueDate;
            r.collectionType = QStringLiteral("rd");
            status = WriteRecord(file, DueRecordKey(d.key), r, Isam::PutMode::Insert);
        }
        // EXPECT rather than ASSERT, so a failed insert still reaches CloseDataFile below.
        EXPECT_EQ(status, Isam::StatusOk);
        CloseDataFile(session, file, code, 0);
    }

    // Records are inserted in list order, one file open and close per due.
    void addDues(Settlements::SettlementKind kind, std::initializer_list<Due> dues)
    {
        for (const Due &d : dues)
            addDue(kind, d);
    }

    // "sd" for collections; every other kind uses "sf".
    static QString dueFile(Settlements::SettlementKind kind)
    {
        return kind == Settlements::SettlementKind::Collection ? QStringLiteral("sd")
                                                               : QStringLiteral("sf");
    }

    // Every due record's paid date by key, in key order.
    QList<QPair<QString, QString>> paidDates(Settlements::SettlementKind kind)
    {
        QList<QPair<QString, QString>> out;
        Isam::File file;
        const QString code = dueFile(kind);
        // EXPECT, since the function returns a value; a failed open still runs the loop and the
        // close.
        EXPECT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        // Positions before the lowest primary key, so each Next below walks the records in
        // ascending key order.
        file.beforeFirst(Isam::PrimaryKey);
        QString key;
        if (kind == Settlements::SettlementKind::Collection) {
            CustomerDueRecord r;
            // The loop ends at the first status other than OK, whether end of file or an error;
            // the record's key comes back through the `&key` out parameter.
            while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), r,
                              &key)
                   == Isam::StatusOk)
                out.append({key, r.collectionDate});
        } else {
            SupplierDueRecord r;
            while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), r,
                              &key)
                   == Isam::StatusOk)
                out.append({key, r.paymentDate});
        }
        CloseDataFile(session, file, code, 0);
        return out;
    }

    // The same key order as paidDates, without the dates.
    QStringList dueKeys(Settlements::SettlementKind kind)
    {
        QStringList keys;
        for (const auto &[key, paid] : paidDates(kind))
            keys.append(key);
        return keys;
    }

    // A settlement of 15/03/2024, document 7, through "Banca & C.".
    static Settlements::Settlement settlement(Settlements::SettlementKind kind,
                                              const QString &party, double amount,
                                              std::initializer_list<Settlements::InvoiceRow> rows)
    {
        // The registration date is 15/03/2024, so a due date closed by this settlement gets
        // "20240315" as its paid date.
        Settlements::Settlement s;
        s.kind = kind;
        s.header.registrationDate = QStringLiteral("15/03/2024");
        s.header.documentNumber = QStringLiteral("7");
        // A date template, not a date: the save replaces it with the registration date, as the
        // posting tests show.
        s.header.documentDate = QStringLiteral("__/__/2024");
        s.header.description = Settlements::DefaultDescription(kind);
        s.header.party = party;
        s.header.amount = amount;
        s.header.counterAccount = QStringLiteral("Banca & C.");
        // Rows fill s.rows from index 0 in list order; the remaining slots keep their default
        // values.
        int i = 0;
        for (const Settlements::InvoiceRow &row : rows)
            s.rows[i++] = row;
        return s;
    }

    // Includes both discount accounts and the group accounts, so a refused save can be checked to
    // have left every posting account unchanged.
    QList<Totals> settlementTotals()
    {
        return allTotals({Cash, Bank, Rossi, Bianchi, Verdi, QString(SalesDiscountsAccount),
                          QString(PurchaseDiscountsAccount), LiquidAssets, Receivables,
                          QString(PayablesAccount)});
    }
};
