#pragma once

#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/journalrecords.h"
#include "platform/print/printengine.h"
#include "platform/print/printers.h"
#include "support/expectedpages.h"
#include "support/programfolder.h"

#include <QDate>
#include <QStringList>

#include <gtest/gtest.h>

// A company year of "AB" in 2024 with its files open, a known company and a
// journal written line by line, for the journal books, the counters window and
// the verification.
class JournalBookTest : public ::testing::Test {
protected:
    static constexpr const char *Year = "2024";

    void SetUp() override
    {
        ASSERT_TRUE(folder.setUpData(QString::fromLatin1(Year)));
        folder.chooseCompany(QStringLiteral("AB"), QString::fromLatin1(Year));
        ASSERT_TRUE(folder.openCompanyFiles());
        session.company.name = QStringLiteral("Rossi S.r.l.");
        session.company.address = QStringLiteral("Via Roma 1");
        session.company.city = QStringLiteral("Verona");
        session.company.vatNumber = QStringLiteral("01234567897");
        Print::engine().setCurrentPrinter(Print::pdfPrinterName());
    }

    // One registration of `kind` on `date`, one line per (account, debit, credit).
    struct Row {
        QString account;
        double debit = 0;
        double credit = 0;
    };
    void addRegistration(const QDate &date, const QList<Row> &rows,
                         const QString &kind = QString(EntryKind::GenericEntry),
                         const QString &documentNumber = QString(),
                         const QString &protocol = QString(),
                         const QString &description = QString())
    {
        Isam::File journal;
        ASSERT_EQ(OpenJournalFile(session, journal), Isam::StatusOk);
        JournalRegistration registration;
        registration.kind = kind;
        registration.registrationNumber = m_nextLine;
        registration.registrationDate = date;
        registration.documentNumber = documentNumber;
        registration.protocolNumber = protocol;
        registration.registerNumber = QStringLiteral("1");
        for (const Row &row : rows) {
            const JournalLineRecord line =
                JournalLine(registration, row.account, row.debit, row.credit,
                            description.isEmpty()
                                ? QStringLiteral("Registrazione %1").arg(registration.registrationNumber)
                                : description);
            ASSERT_EQ(WriteRecord(journal, JournalLineKey(m_nextLine++), line, Isam::PutMode::Insert),
                      Isam::StatusOk);
        }
        CloseJournalFile(session, journal);
        CounterRecord counter;
        counter.value = m_nextLine - 1;
        WriteRecord(session.counterFile, QStringLiteral("mc"), counter, Isam::PutMode::Write);
    }

    // A balanced two-line generic registration of `amount`.
    void addBalanced(const QDate &date, double amount)
    {
        addRegistration(date, {{QStringLiteral("00010"), amount, 0}, {QStringLiteral("00009"), 0, amount}});
    }

    CounterRecord counter(const QString &name)
    {
        CounterRecord record;
        EXPECT_EQ(ReadRecord(session.counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal, name,
                             record),
                  Isam::StatusOk)
            << name.toStdString();
        return record;
    }

    static QList<QStringList> printedPages() { return Print::engine().document().pages(); }
    static QStringList printedLines()
    {
        QStringList all;
        for (const QStringList &page : printedPages())
            all += page;
        return all;
    }

    // The PDF printer's save dialog answered, so a direct print reaches "paper".
    void answerPdfFile(const QString &name = QStringLiteral("stampa.pdf"))
    {
        folder.dialogs->scriptSaveFile(folder.filePath(name));
    }

    static QDate day(int month, int dayOfMonth) { return QDate(2024, month, dayOfMonth); }

    TestProgramFolder folder;
    Session &session = folder.session;

private:
    qint32 m_nextLine = 1;
};
