/*
 * Provides a gtest fixture for company AB in year 2026. SetUp prepares the year's data, chooses
 * the company, fixes the session date and opens the company files. Every helper then works through
 * that session. The helpers add chart accounts, set and read counters, and list or insert records
 * of any company-year file by code, optionally for another year. They also read back what the
 * scripted dialogs showed. Two free functions build customer and supplier due records with a fixed
 * document date and a due key of code plus due date.
 */
#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/companyrecords.h"
#include "core/records/counterrecord.h"
#include "core/records/duerecords.h"
#include "core/records/journalrecords.h"
#include "support/programfolder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// A company-year of 2026 set up as `ledrano-admin init` leaves it, chosen and
// with "ct", "pc" and "pr" open, plus the parties the tests name.
class LedgerTest : public ::testing::Test {
protected:
    static constexpr char Year[] = "2026";

    // ASSERT_TRUE stops SetUp at the first failing step, so no test body runs against data that
    // was never set up or files that failed to open.
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QString::fromLatin1(Year)));
        folder.chooseCompany(QStringLiteral("AB"), QString::fromLatin1(Year));
        // A fixed date keeps anything that depends on today reproducible between runs.
        session.today = QStringLiteral("15/03/2026");
        ASSERT_TRUE(folder.openCompanyFiles());
    }

    // A chart entry of `kind` under `code`, with its search keys.
    void addAccount(const QString &code, const QString &description, const QString &kind)
    {
        // Starting from the layout's blank record gives every field left unset its default value,
        // and nature is always "p" here.
        AccountRecord r = AccountRecord::fields().blank();
        r.description = description;
        r.kind = kind;
        r.nature = QStringLiteral("p");
        // Both search keys come from kind and description, so the account can be found through
        // either index.
        r.kindSearchKey = KindSearchKey(kind, description);
        r.partySearchKey = PartySearchKey(kind, description);
        // Insert mode makes a code that is already in the chart fail the assertion instead of
        // replacing the entry.
        ASSERT_EQ(WriteRecord(session.accountFile, code, r, Isam::PutMode::Insert), Isam::StatusOk);
    }

    // Write mode, unlike the Insert in addAccount, creates or overwrites the counter, so a test
    // can reset one it already set; the second field stays empty.
    void setCounter(const QString &name, qint32 value)
    {
        ASSERT_EQ(WriteRecord(session.counterFile, name, CounterRecord{value, QString()},
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    qint32 counter(const QString &name)
    {
        CounterRecord record;
        // The read status is not checked, so a missing counter returns the value of a
        // default-constructed record.
        ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name, record);
        return record.value;
    }

    // Every record of a company-year file of `year` with its key, in key order.
    template <class R>
    QList<QPair<QString, R>> records(const QString &code, const QString &year = QString())
    {
        // A handle of its own, separate from the session's open files.
        Isam::File file;
        const QString name = year.isEmpty() ? DataFileName(session, code)
                                            : DataFileName(session, code, year);
        // EXPECT rather than ASSERT because the function returns a value; if the open fails, the
        // loop still runs and yields whatever the reads give.
        EXPECT_EQ(file.open(name), Isam::StatusOk) << code.toStdString();
        QList<QPair<QString, R>> out;
        R record;
        QString key;
        // Next with an empty key walks the primary index from its start, and the key of each
        // record comes back through the pointer. The first status other than OK, including end of
        // file, ends the loop.
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record, &key)
               == Isam::StatusOk)
            out.append({key, record});
        return out;
    }

    template <class R>
    void putRecord(const QString &code, const QString &key, const R &record,
                   const QString &year = QString())
    {
        Isam::File file;
        const QString name = year.isEmpty() ? DataFileName(session, code)
                                            : DataFileName(session, code, year);
        // ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed insert.
        ASSERT_EQ(file.open(name), Isam::StatusOk) << code.toStdString();
        ASSERT_EQ(WriteRecord(file, key, record, Isam::PutMode::Insert), Isam::StatusOk);
    }

    // The positions of the record-manager error reports shown so far.
    QList<int> reportedPositions()
    {
        // The pattern matches "Posizione:" followed by one or more spaces and a signed integer.
        // For example, "Posizione:   1078" gives 1078. Boxes without it are skipped.
        static const QRegularExpression position(QStringLiteral("Posizione: +(-?\\d+)"));
        QList<int> positions;
        for (const ShownBox &box : folder.dialogs->boxes()) {
            const QRegularExpressionMatch match = position.match(box.text);
            if (match.hasMatch())
                positions.append(match.captured(1).toInt());
        }
        return positions;
    }

    QStringList messages()
    {
        QStringList texts;
        for (const ShownBox &box : folder.dialogs->boxes())
            texts.append(box.text);
        return texts;
    }

    // The folder owns the session and the dialogs. The two references below are declared after it,
    // so they bind only once the folder has been constructed.
    TestProgramFolder folder;
    Session &session = folder.session;
    ScriptedDialogs &dialogs = folder.dialogs.get();
};

inline CustomerDueRecord customerDue(const QString &ref, const QString &code, double amount,
                                     const QString &due, const QString &collected = QString())
{
    CustomerDueRecord r = CustomerDueRecord::fields().blank();
    r.documentRef = ref;
    r.documentDate = QStringLiteral("20260110");
    r.customerCode = code;
    r.amount = amount;
    r.dueDate = due;
    r.collectionDate = collected;
    // For example, code "00101" and due "20260131" give the key "0010120260131".
    r.customerDueKey = code + due;
    return r;
}

inline SupplierDueRecord supplierDue(const QString &ref, const QString &code, double amount,
                                     const QString &due, const QString &type,
                                     const QString &paid = QString())
{
    SupplierDueRecord r = SupplierDueRecord::fields().blank();
    r.documentRef = ref;
    r.documentDate = QStringLiteral("20260110");
    r.supplierCode = code;
    r.amount = amount;
    r.dueDate = due;
    r.paymentDate = paid;
    // The key is built the same way as the customer key: supplier code followed by due date.
    r.supplierDueKey = code + due;
    r.collectionType = type;
    return r;
}
