/*
 * Provides a gtest fixture that sets up a company-year with a fresh chart in a test program
 * folder, opens its files and gives the tests access to the session and the scripted dialogs. Its
 * helpers register parties and check they were saved, read back chart records and the chart-code
 * counter, write chart codes directly to simulate a chart whose counter lags behind, set balance
 * totals, and pull file-error positions out of the message boxes shown. Free functions send key
 * presses to widgets, and OtherWorkstation starts the child program that works on the same
 * company-year from a second process.
 */
#pragma once

#include "accounts/chart.h"
#include "core/counters.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "parties/parties.h"
#include "support/programfolder.h"
#include "support/workstation.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWidget>
#include <QRegularExpression>

#include <gtest/gtest.h>

// A company-year with the chart of a fresh installation, its files open.
class PartiesTest : public ::testing::Test {
protected:
    // Each ASSERT here stops the test if the data folder or the company files cannot be prepared.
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
        // Returns 0 when the counter record cannot be read.
        return ReadCounter(session(), CounterName::ChartCode, 0).value_or(CounterRecord()).value;
    }

    static Parties::PartyData named(const QString &name)
    {
        Parties::PartyData data;
        data.description = name;
        return data;
    }

    // Expects the save to succeed and puts the refusal text in the failure message; the returned
    // code is only meaningful when saved.
    QString registered(Parties::PartyKind kind, const Parties::PartyData &data)
    {
        const Parties::PartyOutcome outcome = Parties::RegisterParty(session(), kind, data);
        EXPECT_TRUE(outcome.saved) << outcome.refusal.text.toStdString();
        return outcome.code;
    }

    // Chart codes `first`..`last` written as sub-accounts, the way a chart
    // restored without its counters leaves them, in one batch.
    void takeChartCodes(qint32 first, qint32 last)
    {
        // All the inserts are committed together; any failed write or a failed commit stops the
        // helper through ASSERT.
        Isam::Transaction batch;
        ASSERT_EQ(batch.enlist(session().accountFile), Isam::StatusOk);
        for (qint32 n = first; n <= last; ++n) {
            AccountRecord r = AccountRecord::fields().blank();
            r.description = QStringLiteral("Conto %1").arg(n);
            r.kind = QString(AccountKind::Subaccount);
            r.nature = QStringLiteral("p");
            r.kindSearchKey = KindSearchKey(r.kind, r.description);
            r.partySearchKey = PartySearchKey(r.kind, r.description);
            // Insert mode writes the codes directly and leaves the chart-code counter where it
            // was.
            ASSERT_EQ(WriteRecord(session().accountFile, ChartCodeKey(n), r, Isam::PutMode::Insert),
                      Isam::StatusOk);
        }
        ASSERT_EQ(batch.commit(), Isam::StatusOk);
    }

    QString registered(Parties::PartyKind kind, const QString &name)
    {
        return registered(kind, named(name));
    }

    AccountRecord stored(const QString &code)
    {
        const std::optional<ChartEntry> entry = ReadAccount(session(), code);
        EXPECT_TRUE(entry.has_value()) << code.toStdString();
        // Returns a blank record when the code is missing, after the expectation has already
        // failed.
        return entry ? entry->record : AccountRecord();
    }

    void setTotals(const QString &code, double opening, double debit, double credit)
    {
        AccountRecord r = stored(code);
        r.openingBalance = opening;
        r.progressiveDebit = debit;
        r.progressiveCredit = credit;
        // The balance is computed from the three totals: opening 100, debit 30 and credit 10 give
        // 120.
        r.balance = debit + opening - credit;
        ASSERT_EQ(WriteRecord(session().accountFile, code, r, Isam::PutMode::Update),
                  Isam::StatusOk);
    }

    // The positions of the file-error boxes shown so far.
    QList<int> reportedPositions()
    {
        // Matches "Posizione:" followed by one or more spaces and a signed integer, so "Posizione:
        // -1" gives -1; boxes without a position are skipped.
        static const QRegularExpression position(QStringLiteral("Posizione: +(-?\\d+)"));
        QList<int> positions;
        for (const ShownBox &box : dialogs().boxes()) {
            const QRegularExpressionMatch match = position.match(box.text);
            if (match.hasMatch())
                positions.append(match.captured(1).toInt());
        }
        return positions;
    }

    TestProgramFolder folder;
};

// Types `text` into `widget` key by key, as the keyboard would.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Digits map to Qt::Key_0 plus their value; other characters map to their upper-case code,
        // so 'a' is sent as Key_A with the text "a". Only the press is sent, with no release.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
    }
}

inline void pressKey(QWidget *widget, int key, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
}

// The second workstation: tests/parties/child/parties_child.cpp on this company-year.
class OtherWorkstation : public ChildWorkstation {
public:
    // The child program's path comes from the PARTIES_CHILD_PATH build definition.
    OtherWorkstation(const Session &session, const QStringList &command)
        : ChildWorkstation(QStringLiteral(PARTIES_CHILD_PATH), session, command)
    {
    }
};
