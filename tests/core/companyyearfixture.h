/*
 * A shared base for tests on one chosen company-year. SetUp chooses the default company, creates
 * its empty files, and opens the counter file pr and the chart pc in the session, so the helpers
 * can read and write counters at once. setCounter and counter write and read a counter record by
 * name. reportedPositions picks the position number out of each error box shown so far.
 * OtherWorkstation starts the child program as a second process on the same company-year.
 */
#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/counterrecord.h"
#include "support/programfolder.h"
#include "support/workstation.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

// A chosen company-year with its empty files, "pr" and "pc" open in the session
// as the company choice leaves them.
class CompanyYearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.chooseCompany();
        ASSERT_TRUE(folder.createCompanyYearFiles());
        ASSERT_EQ(session.counterFile.open(DataFileName(session, QStringLiteral("pr"))),
                  Isam::StatusOk);
        ASSERT_EQ(session.accountFile.open(DataFileName(session, QStringLiteral("pc"))),
                  Isam::StatusOk);
    }

    void setCounter(const QString &name, qint32 value, const QString &text = QString())
    {
        // The counter name is the record key; a failed write ends the current test through ASSERT.
        ASSERT_EQ(WriteRecord(session.counterFile, name, CounterRecord{value, text},
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    std::optional<CounterRecord> counter(const QString &name)
    {
        CounterRecord record;
        // Any status but Ok, including not found, gives an empty optional.
        if (ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name,
                       record)
            != Isam::StatusOk)
            return std::nullopt;
        return record;
    }

    // The positions of the record-manager error reports shown so far.
    QList<int> reportedPositions()
    {
        // Static so the pattern is built once; it takes the number after the label and its spaces,
        // a minus sign included.
        static const QRegularExpression position(QStringLiteral("Posizione: +(-?\\d+)"));
        QList<int> positions;
        for (const ShownBox &box : folder.dialogs->boxes()) {
            const QRegularExpressionMatch match = position.match(box.text);
            if (match.hasMatch())
                positions.append(match.captured(1).toInt());
        }
        return positions;
    }

    TestProgramFolder folder;
    // An alias of the folder's session; declared after folder so that it binds to an already built
    // member.
    Session &session = folder.session;
};

// The second workstation: tests/core/child/core_child.cpp on this company-year.
class OtherWorkstation : public ChildWorkstation {
public:
    OtherWorkstation(const Session &session, const QStringList &command)
        : ChildWorkstation(QStringLiteral(CORE_CHILD_PATH), session, command)
    {
    }
};
