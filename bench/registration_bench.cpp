// What a bookkeeper waits for when posting: one durable three-line generic
// registration through SaveGenericEntry (three lines, three entry rows, nine
// running totals, the counters and the description memory, committed at once
// across five files), side by side with plain SQLite doing the same
// multi-file atomic commit of the same rows: the limit.
//
//   registration_bench [--folder=DIR] [--name=NAME] [--aim=RATIO]
// DIR holds the files (a RAM disk such as /dev/shm shows the cost beyond the
// syncs); NAME is the table line's.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/session.h"
#include "journal/posting.h"
#include "platform/ui/dialogs.h"

#include "benchcompany.h"
#include "sidebyside.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Account codes that CompanyYear adds to the chart. threeLineEntry names these accounts by
// description, while PlainSqlite::registration writes the literal codes 00060 and 00059 instead.
const QString Cash = QStringLiteral("00060");
const QString Bank = QStringLiteral("00061");
const QString Expenses = QStringLiteral("00062");
const QString LiquidAssets = QStringLiteral("00059");

// A company-year with the predefined chart and the three accounts posted to.
struct CompanyYear {
    // QTemporaryDir replaces the XXXXXX tail with a unique suffix, so two CompanyYear objects
    // under the same base get separate folders.
    explicit CompanyYear(const QString &base) : dir(base + QStringLiteral("/regbench-XXXXXX"))
    {
        session.programFolder = dir.path() + QLatin1Char('/');
        session.companyCode = QStringLiteral("AB");
        session.workingYear = QStringLiteral("2024");
        CreateCompanyYearFiles(session, session.workingYear, session.companyCode);
        session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
        session.counterFile.open(DataFileName(session, QStringLiteral("pr")));
        for (const PredefinedAccountEntry &entry : PredefinedAccounts())
            WriteRecord(session.accountFile, entry.code, PredefinedAccountRecord(entry),
                        Isam::PutMode::Write);
        // LiquidAssets is added before Cash and Bank, which give its code as their account level.
        add(LiquidAssets, QStringLiteral("Disponibilità liquide"), AccountKind::Account,
            ReceivablesAccount, QString());
        add(Cash, QStringLiteral("Cassa"), AccountKind::Subaccount, ReceivablesAccount,
            LiquidAssets);
        add(Bank, QStringLiteral("Banca & C."), AccountKind::Subaccount, ReceivablesAccount,
            LiquidAssets);
        add(Expenses, QStringLiteral("Spese varie"), AccountKind::Subaccount, CostsAccount,
            SundryCostsAccount);
    }

    void add(const QString &code, const QString &description, QLatin1StringView kind,
             const QString &group, const QString &accountLevel)
    {
        AccountRecord account = AccountRecord::fields().blank();
        account.description = description;
        account.kind = kind;
        account.groupNumber = group;
        account.accountNumber = accountLevel;
        WriteRecord(session.accountFile, code, account, Isam::PutMode::Write);
    }

    // The disk file behind a data file code. PlainSqlite opens these paths directly with sqlite3,
    // as the same databases the posting side writes through Isam.
    QString dataPath(const QString &code) const
    {
        return Isam::diskFileName(DataFileName(session, code), QStringLiteral(".ISD"));
    }

    // dir is declared before session. It is therefore built first, and the constructor body can
    // use dir.path(). It is destroyed last, after the session.
    QTemporaryDir dir;
    Session session;
};

// Each entry balances. amount is n % 997 + 0.25, and the third and fourth values of the rows sum
// alike. For n = 1000, amount is 3.25, so 3.25 + 0 + 0 against 0 + 1 + 2.25.
Journal::GenericEntry threeLineEntry(int n)
{
    const double amount = n % 997 + 0.25;
    Journal::GenericEntry entry;
    entry.registrationDate = QStringLiteral("15/03/2024");
    entry.description = QStringLiteral("Spese di marzo %1").arg(n % 50);
    entry.rows[0] = {QStringLiteral("Spese varie"), QStringLiteral("spesa"), amount, 0};
    entry.rows[1] = {QStringLiteral("Cassa"), QString(), 0, 1};
    entry.rows[2] = {QStringLiteral("Banca & C."), QStringLiteral("bonifico"), 0, amount - 1};
    return entry;
}

// Plain SQLite: one connection with the five files attached, rollback journal,
// full sync, prepared statements kept; per registration 3 line inserts, 3 row
// inserts, 9 total rewrites, the two counters and the memory in one commit.
class PlainSqlite {
public:
    // Opens pc as main, attaches mc, tt and pr, and attaches dx from the program folder rather
    // than the company-year. It sets full sync on every schema, prepares the statements and seeds
    // the counters. The busy timeout waits up to 10 s for a lock.
    explicit PlainSqlite(const CompanyYear &year)
    {
        sqlite3_open(QFile::encodeName(year.dataPath(QStringLiteral("pc"))).constData(), &m_db);
        sqlite3_busy_timeout(m_db, 10000);
        const char *attached[] = {"mc", "tt", "pr"};
        for (const char *code : attached) {
            const QByteArray sql = "ATTACH '"
                + QFile::encodeName(year.dataPath(QString::fromLatin1(code))) + "' AS " + code;
            sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
        }
        const QByteArray memory = "ATTACH '"
            + QFile::encodeName(Isam::diskFileName(
                year.session.programFolder + QStringLiteral("dx"), QStringLiteral(".ISD")))
            + "' AS dx";
        sqlite3_exec(m_db, memory.constData(), nullptr, nullptr, nullptr);
        for (const char *schema : {"main", "mc", "tt", "pr", "dx"}) {
            const QByteArray sql = "PRAGMA " + QByteArray(schema) + ".synchronous=FULL";
            sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
        }
        // insertSql reads each table's columns, so it must run after the ATTACH statements. The
        // memory key repeats every 50 registrations (n = 1 and n = 51 both give "Spese di marzo
        // 1"), so it is inserted or replaced.
        m_line = prepare(insertSql("mc"));
        m_row = prepare(insertSql("tt"));
        m_memory = prepare(insertSql("dx", true));
        m_counter = prepare("UPDATE pr.records SET f1 = f1 + 1 WHERE pk = ?1");
        // In an UPDATE, every right-hand side sees the old row. For f9 = 5, f10 = 0, f11 = 0 and a
        // debit of 10, the new f10 is 10 and f12 is 0 + 10 + 5 - 0 - 0 = 15, the balance after the
        // change.
        m_total = prepare("UPDATE main.records SET f10 = f10 + ?2, f11 = f11 + ?3, "
                          "f12 = f10 + ?2 + f9 - f11 - ?3 WHERE pk = ?1");
        // Each counter row must exist before m_counter's UPDATE can find it. OR IGNORE leaves an
        // existing row untouched.
        for (const char *counter : {"mc", "dati"}) {
            const QByteArray sql = "INSERT OR IGNORE INTO pr.records(pk, f1, f2) VALUES('"
                + QByteArray(counter) + "', 0, '')";
            sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
        }
    }
    // Statements are finalized before the connection is closed. sqlite3_close refuses to close
    // while prepared statements remain.
    ~PlainSqlite()
    {
        for (sqlite3_stmt *statement : {m_line, m_row, m_memory, m_counter, m_total})
            sqlite3_finalize(statement);
        sqlite3_close(m_db);
    }

    // BEGIN IMMEDIATE takes the write lock at the start. Three lines, each with a counter bump and
    // three total updates, give nine totals in all.
    bool registration(int n)
    {
        bool ok = exec("BEGIN IMMEDIATE");
        for (int line = 0; line < 3; ++line) {
            // The call comes before && ok, so every statement still runs after an earlier one
            // fails. Keys for n = 2 are 00000006 to 00000008, so no two registrations share a key.
            ok = insert(m_line, QByteArray::number(n * 3 + line).rightJustified(8, '0')) && ok;
            ok = counter("mc") && ok;
            for (const char *code : {"00060", "00008", "00059"})
                ok = total(code, 10, 0) && ok;
        }
        for (int row = 0; row < 3; ++row) {
            ok = insert(m_row, " " + QByteArray::number(n * 3 + row)) && ok;
            ok = counter("dati") && ok;
        }
        ok = insert(m_memory, "Spese di marzo " + QByteArray::number(n % 50)) && ok;
        // COMMIT is attempted even when a step failed, so the transaction never stays open into
        // the next registration.
        return exec("COMMIT") && ok;
    }

private:
    // An insert (or replace) of a record of the file's shape, every field bound.
    QByteArray insertSql(const char *schema, bool replace = false)
    {
        // pk is bound as ?1, and seq is left out. Every other column gets a fixed value by
        // declared type: text, 12.5 for REAL, and 0 for any other type.
        QByteArray columns = "pk";
        QByteArray values = "?1";
        sqlite3_stmt *info = nullptr;
        const QByteArray pragma = "PRAGMA " + QByteArray(schema) + ".table_info(records)";
        sqlite3_prepare_v2(m_db, pragma.constData(), -1, &info, nullptr);
        while (sqlite3_step(info) == SQLITE_ROW) {
            const QByteArray name = reinterpret_cast<const char *>(sqlite3_column_text(info, 1));
            if (name == "seq" || name == "pk")
                continue;
            const QByteArray type = reinterpret_cast<const char *>(sqlite3_column_text(info, 2));
            columns += ", " + name;
            values += type == "TEXT" ? ", 'testo di prova'" : type == "REAL" ? ", 12.5" : ", 0";
        }
        sqlite3_finalize(info);
        return QByteArray(replace ? "INSERT OR REPLACE" : "INSERT") + " INTO " + schema
            + ".records(" + columns + ") VALUES(" + values + ")";
    }
    // On failure, prints the SQL and SQLite's message, then returns whatever statement SQLite
    // produced.
    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.constData(), sqlite3_errmsg(m_db));
        return statement;
    }
    bool exec(const char *sql)
    {
        return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    // The reset lets the same prepared statement be stepped again on the next call, and the
    // bindings remain. Only SQLITE_DONE counts as success.
    bool run(sqlite3_stmt *statement)
    {
        const int result = sqlite3_step(statement);
        sqlite3_reset(statement);
        return result == SQLITE_DONE;
    }
    bool insert(sqlite3_stmt *statement, const QByteArray &key)
    {
        // SQLITE_TRANSIENT makes SQLite copy the key, since the QByteArray is a temporary. counter
        // and total bind string literals as static.
        sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        return run(statement);
    }
    bool counter(const char *name)
    {
        sqlite3_bind_text(m_counter, 1, name, -1, SQLITE_STATIC);
        return run(m_counter);
    }
    bool total(const char *code, double debit, double credit)
    {
        sqlite3_bind_text(m_total, 1, code, -1, SQLITE_STATIC);
        sqlite3_bind_double(m_total, 2, debit);
        sqlite3_bind_double(m_total, 3, credit);
        return run(m_total);
    }

    // The connection and statements are owned here and released in the destructor.
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_line = nullptr;
    sqlite3_stmt *m_row = nullptr;
    sqlite3_stmt *m_memory = nullptr;
    sqlite3_stmt *m_counter = nullptr;
    sqlite3_stmt *m_total = nullptr;
};

} // namespace

// Registrations go to one company-year, the plain commits to another of the
// same shape, so neither's rows collide with the other's numbering.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString base = QDir::tempPath();
    const char *name = "registration";
    double aim = 1.15;
    // The --name value points into argv, which outlives the run. An --aim that does not parse
    // gives 0.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument.startsWith("--folder="))
            base = QString::fromLocal8Bit(argument.mid(9));
        if (argument.startsWith("--name="))
            name = argv[i] + 7;
        if (argument.startsWith("--aim="))
            aim = argument.mid(6).toDouble();
    }
    // Messages go to the quiet dialogs, which count them in shown, so a refusal fails the run
    // instead of waiting on a box.
    auto *dialogs = new Bench::QuietDialogs;
    auto previous = Ui::installDialogs(std::unique_ptr<Ui::Dialogs>(dialogs));
    // Both company-years are built in the same base folder.
    CompanyYear posted(base);
    CompanyYear plainYear(base);
    // The memory file the registration would create on first use.
    const DataFileInfo *memory = FindDataFile(QStringLiteral("dx"));
    // The key length and layout are taken from the dx file description, so the plain side writes a
    // file of the same shape.
    Isam::create(plainYear.session.programFolder + QStringLiteral("dx"), memory->keyLength, 0,
                 memory->layout);
    // The account and counter files are closed before PlainSqlite opens them through its own
    // connection.
    plainYear.session.accountFile.close();
    plainYear.session.counterFile.close();
    PlainSqlite plain(plainYear);

    // Separate counters keep each side's numbering its own. Pre-increment starts both at 1.
    int n = 0;
    int m = 0;
    bool failed = false;
    // There is no prepare step: each of the 300 iterations adds a new registration. A single
    // failure keeps failed true through the || failed.
    const bool withinAim = Bench::run({name, aim, 300,
        [&] {
            Journal::GenericEntry entry = threeLineEntry(++n);
            failed = Journal::SaveGenericEntry(posted.session, entry).refused() || failed;
        },
        [&] { failed = !plain.registration(++m) || failed; }});
    Ui::installDialogs(std::move(previous));
    if (failed || dialogs->shown > 0) {
        std::fprintf(stderr, "a registration failed\n");
        return 2;
    }
    // Exit code 2 means a failed registration, 1 means over the aim, and 0 means within it.
    return withinAim ? 0 : 1;
}
