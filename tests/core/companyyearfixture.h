#pragma once

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/counterrecord.h"
#include "support/programfolder.h"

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
        ASSERT_EQ(WriteRecord(session.counterFile, name, CounterRecord{value, text},
                              Isam::PutMode::Write),
                  Isam::StatusOk);
    }

    std::optional<CounterRecord> counter(const QString &name)
    {
        CounterRecord record;
        if (ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name,
                       record)
            != Isam::StatusOk)
            return std::nullopt;
        return record;
    }

    // The positions of the record-manager error reports shown so far.
    QList<int> reportedPositions()
    {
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
    Session &session = folder.session;
};

// The second workstation: tests/core/child/core_child.cpp on this company-year.
class OtherWorkstation {
public:
    OtherWorkstation(const Session &session, const QStringList &command)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(CORE_CHILD_PATH),
                        QStringList{command.first(), session.programFolder, session.companyCode,
                                    session.workingYear}
                            + command.mid(1));
    }
    ~OtherWorkstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // The next line the child prints; empty when none comes in time.
    QByteArray readLine(int timeoutMs = 20000)
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(timeoutMs))
                return QByteArray();
        }
        return m_process.readLine().trimmed();
    }

    // Every line up to its end; its exit code in *exitCode.
    QList<QByteArray> finish(int *exitCode)
    {
        m_process.waitForFinished(60000);
        *exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        QList<QByteArray> lines;
        for (const QByteArray &line : m_process.readAllStandardOutput().split('\n'))
            if (!line.trimmed().isEmpty())
                lines.append(line.trimmed());
        return lines;
    }

private:
    QProcess m_process;
};
