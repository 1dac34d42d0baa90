/*
 * Shared fixture for the ledger tests. It extends the generic-entry company with helpers to set an
 * account's opening balance and nature, read an account by code, post a balanced two-row entry
 * through the journal's own registration write, and rewrite the year-control record. The card,
 * print and totals tests build all their figures from these helpers.
 */
#pragma once

#include "journal/genericentryfixture.h"
#include "journal/posting.h"

#include "core/records/companyrecords.h"

// The generic-entry company with its small chart, where an account may carry
// an opening balance and entries are posted as the journal window posts them.
class LedgerTest : public GenericEntryTest {
protected:
    // Sets an entry's opening balance and nature, its balance following.
    void setOpening(const QString &code, double opening,
                    QLatin1StringView nature = AccountNature::Patrimonial)
    {
        AccountRecord account = read(code);
        account.openingBalance = opening;
        account.nature = nature;
        // The balance is recomputed from the new opening and nature before the update. This keeps
        // the chart figures that the card and the print read consistent.
        RecomputeAccountBalance(account);
        ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    AccountRecord read(const QString &code)
    {
        AccountRecord account;
        // A missing code fails the test but still returns a default-constructed record.
        EXPECT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, account),
                  Isam::StatusOk);
        return account;
    }

    // Posts a two-row generic entry through the journal's own registration write.
    qint32 post(const QString &date, const QString &debitAccount, const QString &creditAccount,
                double amount, const QString &description = QStringLiteral("Affitto"),
                const QString &documentNumber = QString())
    {
        // Both rows carry the same amount, debit on the first and credit on the second, so the
        // entry always balances.
        Journal::GenericEntry e = entry(date,
                                        {{debitAccount, QString(), amount, 0},
                                         {creditAccount, QString(), 0, amount}},
                                        description);
        e.documentNumber = documentNumber;
        e.documentDate = date;
        const std::optional<qint32> number =
            Journal::WriteGenericRegistration(session, e, Journal::PostingSites::GenericEntry)
                .registrationNumber;
        // A failed write fails the test and returns 0 as the number.
        EXPECT_TRUE(number.has_value());
        return number.value_or(0);
    }

    void setYearControl(const QString &openingEntriesDone, const QString &openingDate = QString())
    {
        // Starts from a blank record and ignores the read's status, so when no record is found,
        // every field but the two set here stays blank.
        YearControlRecord control = YearControlRecord::fields().blank();
        ReadRecord(session.yearControlFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                   QString(YearControlKey), control);
        control.openingEntriesDone = openingEntriesDone;
        control.openingEntriesDate = openingDate;
        ASSERT_EQ(WriteRecord(session.yearControlFile, QString(YearControlKey), control,
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }
};
