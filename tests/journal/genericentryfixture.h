/*
 * Provides a test fixture for generic journal entries. It prepares a test program folder for
 * company AB and year 2024, opens its files and inserts a small chart of accounts, then offers
 * helpers that add accounts and parties, read account totals and counters, and write registrations
 * straight to the journal. Every reading helper opens its own handle, scans from beforeFirst with
 * Next reads in primary-key order, and closes the handle again. writeRegistration and the counter
 * helpers share counter "mc", which is read before lines are written and set afterwards. The
 * journal checks compare lines in their Isam record form.
 */
#pragma once

#include "core/accounttotals.h"
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/memories.h"
#include "core/registration.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "journal/genericentry.h"
#include "support/programfolder.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

#include <ostream>

// An account's progressive debit, progressive credit and balance as read by totals(); the
// defaulted == compares all three doubles exactly.
struct Totals {
    double debit = 0;
    double credit = 0;
    double balance = 0;
    bool operator==(const Totals &) const = default;
};

// Lets gtest print a Totals in failure messages, where it would otherwise show raw bytes.
inline void PrintTo(const Totals &t, std::ostream *os)
{
    *os << "{debit " << t.debit << ", credit " << t.credit << ", balance " << t.balance << "}";
}

// Company "AB" in 2024 with its files open, and a small chart of its own: the
// account level "Disponibilità liquide" (group "Crediti") holding "Cassa" and
// "Banca & C.", and "Spese varie" under the costs.
class GenericEntryTest : public ::testing::Test {
protected:
    // SetUp inserts these four codes into the account file; Receivables reuses an existing group
    // constant.
    static inline const QString Cash = QStringLiteral("00060");
    static inline const QString Bank = QStringLiteral("00061");
    static inline const QString Expenses = QStringLiteral("00062");
    static inline const QString LiquidAssets = QStringLiteral("00059");
    static inline const QString Receivables = QString(ReceivablesAccount);

    GenericEntryTest() = default;
    explicit GenericEntryTest(TestProgramFolder::Place place) : folder(place) {}

    void SetUp() override
    {
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
        ASSERT_TRUE(folder.openCompanyFiles());
        // A fixed today keeps every date default in the tests reproducible.
        session.today = QStringLiteral("20/03/2024");
        addAccount(LiquidAssets, QStringLiteral("Disponibilità liquide"), AccountKind::Account,
                   Receivables, QString());
        addAccount(Cash, QStringLiteral("Cassa"), AccountKind::Subaccount, Receivables,
                   LiquidAssets);
        addAccount(Bank, QStringLiteral("Banca & C."), AccountKind::Subaccount, Receivables,
                   LiquidAssets);
        addAccount(Expenses, QStringLiteral("Spese varie"), AccountKind::Subaccount,
                   QString(CostsAccount), QString(SundryCostsAccount));
    }

    void addAccount(const QString &code, const QString &description, QLatin1StringView kind,
                    const QString &group, const QString &accountLevel)
    {
        // Starting from a blank record gives every field not set below the layout's blank value.
        AccountRecord account = AccountRecord::fields().blank();
        account.description = description;
        account.kind = kind;
        account.groupNumber = group;
        account.accountNumber = accountLevel;
        // Insert mode makes a duplicate code fail the assertion; ASSERT in a void helper returns
        // only from the helper, not from the test.
        ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Insert),
                  Isam::StatusOk);
    }

    // A customer, supplier or agent under its group and account level, with its
    // search key and payment terms.
    void addParty(const QString &code, const QString &name, QLatin1StringView kind,
                  const QString &terms)
    {
        AccountRecord account = AccountRecord::fields().blank();
        account.description = name;
        account.kind = kind;
        // Customers go under the receivables group and customers account level; any other kind
        // goes under payables and suppliers.
        account.groupNumber = kind == AccountKind::Customer ? QString(ReceivablesAccount)
                                                            : QString(PayablesAccount);
        account.accountNumber = kind == AccountKind::Customer ? QString(CustomersAccount)
                                                              : QString(SuppliersAccount);
        // The search key is the kind followed by the name, for example the customer kind then
        // "Alfa Srl".
        account.kindSearchKey = QString(kind) + name;
        account.paymentTerms = terms;
        ASSERT_EQ(WriteRecord(session.accountFile, code, account, Isam::PutMode::Insert),
                  Isam::StatusOk);
    }

    Totals totals(const QString &code)
    {
        AccountRecord account;
        // EXPECT rather than ASSERT because the helper returns a value; on a failed read it
        // answers whatever the read left in account.
        EXPECT_EQ(ReadRecord(session.accountFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
                             code, account),
                  Isam::StatusOk);
        return {account.progressiveDebit, account.progressiveCredit, account.balance};
    }

    QList<Totals> allTotals(const QStringList &codes)
    {
        QList<Totals> all;
        for (const QString &code : codes)
            all.append(totals(code));
        return all;
    }

    qint32 counterValue(const QString &name)
    {
        CounterRecord counter;
        // The status is not checked, so a missing counter answers whatever counter holds after the
        // failed read.
        ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name, counter);
        return counter.value;
    }

    void setCounter(const QString &name, qint32 value)
    {
        // The counter's text is set empty along with the value.
        ASSERT_EQ(WriteRecord(session.counterFile, name, CounterRecord{value, QString()},
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    // Every journal line by key, in key order.
    QList<QPair<QString, JournalLineRecord>> journalLines()
    {
        QList<QPair<QString, JournalLineRecord>> lines;
        Isam::File journal;
        EXPECT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        // The loop ends at the first status other than OK, whether that is the end of the file or
        // an error.
        journal.beforeFirst(Isam::PrimaryKey);
        JournalLineRecord line;
        QString key;
        while (ReadRecord(journal, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), line,
                          &key)
               == Isam::StatusOk)
            lines.append({key, line});
        // The handle is opened and closed here, so callers never hold the journal open.
        CloseJournalFile(session, journal);
        return lines;
    }

    // Every record of the company-year's file `code`, in key order.
    template <class R>
    QList<R> allRecords(const QString &code)
    {
        QList<R> out;
        Isam::File file;
        EXPECT_EQ(OpenDataFile(session, file, code, 0), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        R record;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), record)
               == Isam::StatusOk)
            out.append(record);
        CloseDataFile(session, file, code, 0);
        return out;
    }

    QList<QPair<QString, EntryRowRecord>> entryRows()
    {
        QList<QPair<QString, EntryRowRecord>> rows;
        Isam::File file;
        EXPECT_EQ(OpenEntryRowsFile(session, file), Isam::StatusOk);
        file.beforeFirst(Isam::PrimaryKey);
        EntryRowRecord row;
        QString key;
        while (ReadRecord(file, Isam::PrimaryKey, Isam::GetOperation::Next, QString(), row, &key)
               == Isam::StatusOk)
            rows.append({key, row});
        CloseEntryRowsFile(session, file);
        // Keys are numbers after a blank: " 10" follows " 9".
        std::sort(rows.begin(), rows.end(),
                  [](const auto &a, const auto &b) { return a.first.toInt() < b.first.toInt(); });
        return rows;
    }

    // Writes and posts a registration as another kind of entry would: one line
    // per (account, debit, credit), each posted to the running totals as the
    // registrations post them unless `posted` says otherwise.
    struct Line {
        QString account;
        double debit = 0;
        double credit = 0;
        bool posted = true;
    };
    qint32 writeRegistration(const QString &kind, const QDate &date, const QList<Line> &lines,
                             qint16 origin = EntryOrigin::OrdinaryOrigin,
                             const QString &documentNumber = QString())
    {
        Isam::File journal;
        EXPECT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        // Registration numbers and line keys come from the same counter. Example: with "mc" at 0,
        // two lines give registration 1, keys 1 and 2, and "mc" is set to 2, so the next
        // registration is 3.
        qint32 next = counterValue(QStringLiteral("mc")) + 1;
        JournalRegistration registration;
        registration.kind = kind;
        registration.registrationNumber = next;
        registration.registrationDate = date;
        registration.documentNumber = documentNumber;
        registration.registerNumber = QStringLiteral("1");
        for (const Line &l : lines) {
            JournalLineRecord line =
                JournalLine(registration, l.account, l.debit, l.credit, QStringLiteral("Chiusura"));
            // The origin is set after JournalLine builds the line, so it overrides whatever
            // JournalLine put there.
            line.origin = origin;
            EXPECT_EQ(WriteRecord(journal, JournalLineKey(next++), line, Isam::PutMode::Insert),
                      Isam::StatusOk);
            if (l.posted) {
                // Each posted line has its own transaction, committed at once, so lines posted
                // earlier stay posted even if a later one fails.
                FileTransaction totals(session);
                EXPECT_TRUE(totals.postToTotals(l.account, l.debit, l.credit));
                EXPECT_TRUE(totals.commit(0));
            }
        }
        CloseJournalFile(session, journal);
        // The counter ends at the last key written, not at the registration number.
        setCounter(QStringLiteral("mc"), next - 1);
        return registration.registrationNumber;
    }

    // A journal ahead of its counter, as a damaged or partly restored counters
    // file leaves it: registrations 1 (keys 1, 2) and 3 (keys 3, 4) written,
    // counter "mc" set back to 0. Answers the journal as it stands.
    QList<QPair<QString, JournalLineRecord>> journalAheadOfItsCounter()
    {
        writeRegistration(QString(EntryKind::GenericEntry), QDate(2024, 3, 1),
                          {{Cash, 10, 0}, {Expenses, 0, 10}});
        writeRegistration(QString(EntryKind::GenericEntry), QDate(2024, 3, 2),
                          {{Bank, 20, 0}, {Expenses, 0, 20}});
        setCounter(QStringLiteral("mc"), 0);
        return journalLines();
    }

    // Registration `number` was written beside the journal `before`: every
    // line of `before` is still there as it was and keeps its number; the
    // registration's first line has the key `number`, and every line written
    // since is its own.
    void expectOwnRegistration(qint32 number,
                               const QList<QPair<QString, JournalLineRecord>> &before)
    {
        const auto now = journalLines();
        QHash<QString, Isam::Record> stored;
        for (const auto &[key, line] : now)
            stored.insert(key, JournalLineRecord::fields().toIsam(line));
        QSet<QString> oldNumbers;
        for (const auto &[key, line] : before) {
            // take removes every old line that matches, so stored is left holding only the lines
            // written since.
            EXPECT_EQ(stored.take(key), JournalLineRecord::fields().toIsam(line)) << "line " << key.toStdString();
            oldNumbers.insert(line.registrationNumber);
        }
        // The new registration must not reuse the number of any registration already in the
        // journal.
        EXPECT_FALSE(oldNumbers.contains(QString::number(number)));
        ASSERT_FALSE(stored.isEmpty()) << "the registration wrote no line";
        QStringList keys = stored.keys();
        // The keys are sorted as strings, and the first key in that order must be the key of
        // number.
        keys.sort();
        EXPECT_EQ(keys.first(), JournalLineKey(number));
        for (const QString &key : keys)
            EXPECT_EQ(JournalLineRecord::fields().fromIsam(stored.value(key)).registrationNumber,
                      QString::number(number))
                << "line " << key.toStdString();
    }

    // The journal holds exactly `lines`, each as it was.
    void expectJournal(const QList<QPair<QString, JournalLineRecord>> &lines)
    {
        const auto now = journalLines();
        // The ASSERT stops the loop from indexing past the end of either list.
        ASSERT_EQ(now.size(), lines.size());
        for (qsizetype i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].first, lines[i].first);
            EXPECT_EQ(JournalLineRecord::fields().toIsam(now[i].second),
                      JournalLineRecord::fields().toIsam(lines[i].second));
        }
    }

    static Journal::GenericEntry entry(const QString &date, const QList<Journal::EntryGridRow> &rows,
                                       const QString &description = QStringLiteral("Affitto"))
    {
        Journal::GenericEntry e;
        e.registrationDate = date;
        e.description = description;
        // Row r of the list fills grid row r; grid rows past the list keep their defaults.
        for (int r = 0; r < rows.size(); ++r)
            e.rows[r] = rows.at(r);
        return e;
    }

    ScriptedDialogs &dialogs() { return folder.dialogs.get(); }

    TestProgramFolder folder;
    // This is a reference into folder, so folder must be built first; declaring folder before
    // session ensures that, because members are initialised in declaration order.
    Session &session = folder.session;
};
