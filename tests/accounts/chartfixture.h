/*
 * Fixtures for the chart tests. ChartTest opens a company-year with the installation chart, and
 * EmptyChartTest one with freshly created files; both set the search list size to 30. The helpers
 * register entries through RegisterChartEntry, read them back by code and set their totals. They
 * can also write records directly under codes the caller chooses, without going through
 * registration.
 */
#pragma once

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/records/counterrecord.h"
#include "support/programfolder.h"

#include <gtest/gtest.h>

// A company-year with the chart of a fresh installation, its files open.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData());
        folder.chooseCompany();
        ASSERT_TRUE(folder.openCompanyFiles());
        session().parameters.searchListSize = 30;
    }

    Session &session() { return folder.session; }
    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }

    qint32 chartCounter()
    {
        // A missing counter reads as a default CounterRecord's value.
        return ReadCounter(session(), CounterName::ChartCode, 0).value_or(CounterRecord()).value;
    }

    QString registered(ChartLevel level, const QString &description,
                       const QString &parent = QString(), bool economic = false,
                       const QString &opening = QString())
    {
        // The request puts the opening before the economic flag, unlike the helper's own
        // parameters.
        const ChartRegistration r =
            RegisterChartEntry(session(), {level, description, opening, economic, parent});
        // A refused registration fails the test with its refusal text, but the test goes on with
        // whatever code came back.
        EXPECT_TRUE(r.registered) << r.refusal.text.toStdString();
        return r.code;
    }

    AccountRecord stored(const QString &code)
    {
        const std::optional<ChartEntry> entry = ReadAccount(session(), code);
        EXPECT_TRUE(entry.has_value()) << code.toStdString();
        // A missing record fails the test but returns a default record, so the caller's checks
        // still run.
        return entry ? entry->record : AccountRecord();
    }

    void setTotals(const QString &code, double opening, double debit, double credit)
    {
        AccountRecord r = stored(code);
        r.openingBalance = opening;
        r.progressiveDebit = debit;
        r.progressiveCredit = credit;
        // The balance is debit plus opening minus credit: opening 0, debit 100 and credit 40 give
        // 60.
        r.balance = debit + opening - credit;
        ASSERT_EQ(WriteRecord(session().accountFile, code, r, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // Chart codes `first`..`last` written as sub-accounts, the way a chart
    // restored without its counters leaves them, in one batch.
    void takeChartCodes(qint32 first, qint32 last)
    {
        // All inserts share one transaction, committed once after the loop.
        Isam::Transaction batch;
        ASSERT_EQ(batch.enlist(session().accountFile), Isam::StatusOk);
        for (qint32 n = first; n <= last; ++n) {
            // Each record starts blank and gets only its description, the sub-account kind, nature
            // "p" and its two search keys.
            AccountRecord r = AccountRecord::fields().blank();
            r.description = QStringLiteral("Conto %1").arg(n);
            r.kind = QString(AccountKind::Subaccount);
            r.nature = QStringLiteral("p");
            r.kindSearchKey = KindSearchKey(r.kind, r.description);
            r.partySearchKey = PartySearchKey(r.kind, r.description);
            ASSERT_EQ(WriteRecord(session().accountFile, ChartCodeKey(n), r, Isam::PutMode::Insert),
                      Isam::StatusOk);
        }
        ASSERT_EQ(batch.commit(), Isam::StatusOk);
    }

    // An entry written directly, as the customer window or an older chart leaves it.
    void put(const QString &code, const QString &kind, const QString &description,
             const QString &nature = QStringLiteral("p"), const QString &group = QString(),
             const QString &account = QString(), const QString &city = QString())
    {
        AccountRecord r = AccountRecord::fields().blank();
        r.description = description;
        r.kind = kind;
        r.nature = nature;
        // With no group given, the entry is its own group.
        r.groupNumber = group.isEmpty() ? code : group;
        r.accountNumber = account;
        r.city = city;
        // The code is built from the group, then the account or five zeros, then the entry's own
        // code, or zeros for "m" and "cc". A customer 00090 under 00001 and 00005 gets
        // 000010000500090.
        r.hierarchyCode = r.groupNumber + (account.isEmpty() ? QStringLiteral("00000") : account)
            + (kind == QLatin1String("m") || kind == QLatin1String("cc") ? QStringLiteral("00000")
                                                                         : code);
        // For a group, the built code is replaced by its own code followed by ten zeros.
        if (kind == QLatin1String("m"))
            r.hierarchyCode = code + QStringLiteral("0000000000");
        r.kindSearchKey = KindSearchKey(kind, description);
        r.partySearchKey = PartySearchKey(kind, description);
        ASSERT_EQ(WriteRecord(session().accountFile, code, r, Isam::PutMode::Insert),
                  Isam::StatusOk);
    }

    TestProgramFolder folder;
};

// The same with an empty chart, for lists whose every line a test states.
class EmptyChartTest : public ChartTest {
protected:
    void SetUp() override
    {
        // Unlike ChartTest, it skips setUpData and creates the year's files itself, so the chart
        // starts empty.
        folder.chooseCompany();
        ASSERT_TRUE(folder.createCompanyYearFiles());
        ASSERT_TRUE(folder.openCompanyFiles());
        session().parameters.searchListSize = 30;
    }
};
