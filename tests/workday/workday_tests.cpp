#include "workdayfixture.h"

#include "archives/backup.h"
#include "journal/journalverification.h"
#include "ledger/runningtotals.h"
#include "vatregisters/registerprint.h"
#include "vatsettlement/settlementrun.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include <sqlite3.h>

namespace {

// Hundreds of registrations, each synced to disk: the company lives on a RAM
// disk where there is one, so that the run's time goes to the program's own
// work. Set before any test makes its folder.
const bool CompanyInMemory = [] {
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    return true;
}();

class WorkdayRunTest : public WorkdayTest {
protected:
    // What the user was shown, for a failure's message.
    std::string shown()
    {
        QStringList texts;
        for (const ShownBox &box : dialogs().boxes())
            texts << box.title + QStringLiteral(": ") + box.text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    // "ok" for every data file SQLite finds whole.
    QStringList damagedFiles()
    {
        QStringList damaged;
        QDirIterator files(folder.path(), {QStringLiteral("*.ISD")}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            sqlite3 *db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY,
                            nullptr);
            sqlite3_stmt *check = nullptr;
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr);
            const bool whole = sqlite3_step(check) == SQLITE_ROW
                && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok")
                    == 0;
            sqlite3_finalize(check);
            sqlite3_close(db);
            if (!whole)
                damaged.append(QFileInfo(path).fileName());
        }
        return damaged;
    }
};

// Purchases, receipts, collections, sales and revisions of sales invoices in
// a drawn order, as the bookkeeper posted them: each connection kept
// from one registration to the next must still find room for every file the
// next one needs.
TEST_F(WorkdayRunTest, ADaysMixedDocumentsAreAllSaved)
{
    const Kind kinds[] = {Kind::PurchaseInvoice, Kind::DailyReceipts, Kind::Collection,
                          Kind::SalesInvoice};
    for (int document = 0; document < 60; ++document) {
        const int draw = std::uniform_int_distribution<int>(0, 4)(random);
        const QString refused = draw < 4 ? post(kinds[draw]) : revise(Kind::SalesInvoice, false);
        ASSERT_TRUE(refused.isEmpty()) << "document " << document << ": " << refused.toStdString()
                                       << " | " << shown();
    }
    EXPECT_TRUE(damagedFiles().isEmpty());
    expectTotalsOfTheLines();
}

// Every kind of work of a long day, drawn at random: new documents, their
// revisions and cancellations, a VAT settlement, a register print, a backup
// and a rebuild of the running totals. Everything is saved, the files stay
// whole and agree with each other, and the descriptors the program holds do
// not grow with the documents.
TEST_F(WorkdayRunTest, ALongDayOfEveryKindOfWork)
{
    constexpr int PerKind = 500;
    const QString archive = folder.filePath(QStringLiteral("Backup.zip"));
    const auto fewestSaved = [this] {
        int fewest = std::numeric_limits<int>::max();
        for (const Kind kind : AllKinds)
            fewest = std::min(fewest, saved(kind));
        return fewest;
    };
    int warmDescriptors = 0;
    int others = 0;
    for (int document = 0; fewestSaved() < PerKind; ++document) {
        // Once the program's caches of connections have filled up: thousands
        // of documents follow.
        if (document == 1500)
            warmDescriptors = openDescriptors();
        const int draw = std::uniform_int_distribution<int>(0, 999)(random);
        const Kind kind = AllKinds[std::uniform_int_distribution<int>(0, 7)(random)];
        QString refused;
        if (draw < 600) {
            refused = post(kind);
        } else if (draw < 800) {
            refused = revise(kind, false);
        } else if (draw < 996) {
            refused = revise(kind, true);
        } else {
            ++others;
            switch (draw) {
            case 996: {
                VatSettlement::SettlementOptions options;
                options.month = 3;
                options.preview = true;  // the scripted dialogs close it unprinted
                if (!VatSettlement::RunSettlement(session, options).ran)
                    refused = QStringLiteral("liquidazione non eseguita");
                break;
            }
            case 997: {
                VatRegisters::RegisterPrintOptions options;
                options.month = 3;
                options.preview = true;
                options.headingText = VatRegisters::RegisterHeading(
                    VatRegisters::RegisterKind::Sales, 3, session.workingYear);
                if (!VatRegisters::PrintVatRegister(session, VatRegisters::RegisterKind::Sales,
                                                    options)
                         .started)
                    refused = QStringLiteral("stampa registro non avviata");
                break;
            }
            case 998: {
                Archives::BackupChoice choice;
                choice.companyCode = session.companyCode;
                choice.year = session.workingYear;
                if (Archives::RunBackup(session, choice, archive, false, {}) != Archive::Ok)
                    refused = QStringLiteral("backup non eseguito");
                break;
            }
            default:
                if (!Ledger::RebuildRunningTotals(session))
                    refused = QStringLiteral("ricostruzione non eseguita");
            }
        }
        ASSERT_TRUE(refused.isEmpty()) << "document " << document << ": " << refused.toStdString()
                                       << " | " << shown();
    }
    for (const Kind kind : AllKinds) {
        SCOPED_TRACE(int(kind));
        EXPECT_GT(registered(kind), 0);
        EXPECT_GT(revised(kind), 0);
        EXPECT_GT(cancelled(kind), 0);
    }
    EXPECT_GT(others, 4);
    EXPECT_LE(openDescriptors(), warmDescriptors + 2);
    EXPECT_TRUE(damagedFiles().isEmpty());
    EXPECT_TRUE(Journal::VerifyJournal(session).isEmpty());
    expectTotalsOfTheLines();
    // Rebuilt from the lines, the totals stay as the postings left them.
    ASSERT_TRUE(Ledger::RebuildRunningTotals(session));
    expectTotalsOfTheLines();
}

} // namespace
