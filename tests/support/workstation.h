#pragma once

#include "core/session.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStringList>

// A second workstation: a child program working on the same company-year,
// started as `program command[0] folder company year command[1..]`. It is
// killed if the test ends before it does.
class ChildWorkstation {
public:
    ChildWorkstation(const QString &program, const Session &session, const QStringList &command)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program, QStringList{command.first(), session.programFolder,
                                             session.companyCode, session.workingYear}
                                     + command.mid(1));
    }
    ~ChildWorkstation()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    ChildWorkstation(const ChildWorkstation &) = delete;
    ChildWorkstation &operator=(const ChildWorkstation &) = delete;

    // A line to the child's standard input.
    void send(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(5000);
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

    // Writes `line` and a line end to the child's standard input.
    void writeLine(const QByteArray &line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten();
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

// Another workstation holding the program folder's lock in `mode` ("restore",
// "work" or "tidying") from construction until release() or the end of the
// test, as a restore there holds it (the record manager's test child).
class FolderHeldElsewhere {
public:
    explicit FolderHeldElsewhere(const QString &folder, const QString &mode = QStringLiteral("restore"))
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(program(), {QStringLiteral("folder"), folder, mode});
        if (m_process.waitForReadyRead(20000))
            m_answer = m_process.readLine().trimmed();
    }
    ~FolderHeldElsewhere() { release(); }
    FolderHeldElsewhere(const FolderHeldElsewhere &) = delete;
    FolderHeldElsewhere &operator=(const FolderHeldElsewhere &) = delete;

    // "held", or the word of why not.
    const QByteArray &answer() const { return m_answer; }
    // Lets go of the lock as the workstation ends its work.
    void release()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000))
            m_process.kill();
        m_process.waitForFinished();
    }

    // The record manager's test child: beside the test program where a copy
    // of it was put for an ordinary user's run, else where it was built.
    static QString program()
    {
        const QString built = QStringLiteral(LEDRANO_ISAM_CHILD_PATH);
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QFileInfo(built).fileName());
        return QFileInfo(beside).isExecutable() ? beside : built;
    }

private:
    QProcess m_process;
    QByteArray m_answer;
};
