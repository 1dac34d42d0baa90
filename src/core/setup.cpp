/*
 * Creates a fresh set of archives in an empty program folder, and the files of one company's
 * working year. SetUpProgramFolder builds everything in a temporary folder inside the target
 * through Builder. Builder writes the program files, then one year for each initial company
 * through CreateCompanyYear, then the one-line "www" file, and the first error text stops every
 * later step. The built files are renamed into place only when the build succeeded and the target
 * still holds no data files. CreateCompanyYear fills the year's files through YearFiller and
 * writes the year control file last, deleting the year's files on any failure.
 */
#include "core/setup.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/accountrecord.h"
#include "core/records/counterrecord.h"
#include "core/records/parametersrecord.h"
#include "core/records/vatrecords.h"
#include "core/session.h"
#include "core/textfiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// The demo company; Y is not among the first letters of the free-slot codes, so this code never
// clashes with them.
const QString DemoCompanyCode = QStringLiteral("YY");
const QString UserCompanyCode = QStringLiteral("AB");

// The same text goes into the AB registry record and into "www", which names the company to
// preselect.
QString userCompanyName()
{
    return QStringLiteral("Azienda xxx (inserire i propri dati)");
}

// A blank registry record with only the name and the two reserved fields set; every initial
// registry entry, named or free, is built here.
CompanyRecord companyRecord(const QString &name)
{
    CompanyRecord r = CompanyRecord::fields().blank();
    r.name = name;
    r.reserved5 = 1;
    r.reserved6 = 1;
    return r;
}

VatCodeRecord vatCode(const char *code, double rate, qint16 nonDeductible, const char *description)
{
    return {QString::fromLatin1(code), rate, nonDeductible, QString::fromUtf8(description)};
}

// Arguments follow the record's fields: description, type, number of instalments, months to the
// first due date, day rule, then the two August options, both 0 unless given.
PaymentTermsRecord terms(const char *description, const char *type, qint16 instalments,
                         qint16 firstDueMonths, qint16 dayRule, qint16 augustRule = 0,
                         qint16 skipAugust = 0)
{
    return {QString::fromUtf8(description), QString::fromLatin1(type), instalments, firstDueMonths,
            dayRule, augustRule, skipAugust};
}

// The status is printed as its number after the text, so a failed "civa" create reads "Impossibile
// creare l'archivio civa (errore N)."
QString fail(const QString &what, Isam::Status status)
{
    return QStringLiteral("Impossibile creare %1 (errore %2).").arg(what).arg(status);
}

// Builds the files in `folder`, which is empty; an empty text when all went well,
// else what failed.
class Builder {
public:
    // The private Session carries only the staging folder, with its trailing '/'; company and year
    // stay empty, and CreateCompanyYear reports through this session.
    Builder(const QString &folder, int year)
        : m_year(QString::number(year))
    {
        m_session.programFolder = folder;
    }

    // Each step runs only while error is still empty, so the first failure's text is returned and
    // nothing after it is created; files already written stay in the folder for the caller to
    // discard.
    QString build()
    {
        QString error = writeProgramFile(QStringLiteral("dataz"), companies());
        if (error.isEmpty())
            error = writeProgramFile(QStringLiteral("civa"), vatCodes());
        if (error.isEmpty())
            error = writeProgramFile(QStringLiteral("param"), parameters());
        if (error.isEmpty())
            error = writeProgramFile(QStringLiteral("cpag"), paymentTerms());
        for (const QString &company : InitialCompanyCodes()) {
            if (error.isEmpty())
                error = buildCompanyYear(company);
        }
        // The company choice preselects the company named in "www": the first
        // start offers the user's own company rather than a missing-file box.
        if (error.isEmpty()
            && !WriteOneLineFile(m_session.programFolder + QStringLiteral("www"),
                                 userCompanyName()))
            error = QStringLiteral("Impossibile creare www.");
        return error;
    }

private:
    template <class R>
    using Keyed = QList<std::pair<QString, R>>;

    // Every registry entry, named and free, keyed by its two-letter code.
    static Keyed<CompanyRecord> companies()
    {
        Keyed<CompanyRecord> out;
        for (const InitialCompany &c : InitialCompanies())
            out.append({c.code, c.record});
        return out;
    }

    static Keyed<VatCodeRecord> vatCodes()
    {
        Keyed<VatCodeRecord> out;
        const QList<VatCodeRecord> rows = InitialVatCodes();
        // Every slot up to VatCodeRowCount gets a record, blank ones included, keyed by its row
        // index through VatCodeSlot.
        for (int row = 0; row < rows.size(); ++row)
            out.append({VatCodeSlot(row), rows.at(row)});
        return out;
    }

    // A single record under ParametersKey holding the default settings.
    static Keyed<ParametersRecord> parameters()
    {
        return {{QString(ParametersKey), DefaultParameters()}};
    }

    static Keyed<PaymentTermsRecord> paymentTerms()
    {
        Keyed<PaymentTermsRecord> out;
        const QList<PaymentTermsRecord> list = InitialPaymentTerms();
        // Codes are numbered from 1, so the first terms in the list go under PaymentTermsCode(1).
        for (int i = 0; i < list.size(); ++i)
            out.append({PaymentTermsCode(i + 1), list.at(i)});
        return out;
    }

    template <class R>
    QString writeProgramFile(const QString &code, const Keyed<R> &records)
    {
        // The key length, create option, layout and key casing come from the data-file catalogue;
        // the name has no year or company part, as for every program-level file.
        const DataFileInfo *info = FindDataFile(code);
        const QString name = DataFileName(m_session.programFolder, QString(), QString(), code);
        const Isam::Status status = Isam::create(name, info->keyLength, info->createOption, info->layout,
                                                  info->caselessKeys);
        if (status != Isam::StatusOk)
            return fail(QStringLiteral("l'archivio ") + code, status);
        return writeRecords(name, code, records);
    }

    template <class R>
    QString writeRecords(const QString &name, const QString &code, const Keyed<R> &records)
    {
        Isam::File file;
        Isam::Status status = file.open(name);
        // Records go in list order with Insert, so a repeated key fails the file; the loop stops
        // at the first bad status.
        for (auto it = records.cbegin(); status == Isam::StatusOk && it != records.cend(); ++it)
            status = WriteRecord(file, it->first, it->second, Isam::PutMode::Insert);
        if (status == Isam::StatusOk)
            status = file.flush();
        // Close runs whatever happened before, but its status counts only when every earlier step
        // succeeded, so the first failure is the one reported.
        const Isam::Status closed = file.close();
        if (status == Isam::StatusOk)
            status = closed;
        return status == Isam::StatusOk ? QString() : fail(QStringLiteral("l'archivio ") + code, status);
    }

    QString buildCompanyYear(const QString &company)
    {
        CompanyYearContents contents;
        // Every first-year counter carries write position 0, and the chart holds the predefined
        // accounts; no quick-search entries are given, so "ff" is opened, flushed and closed
        // empty.
        for (const auto &[counterName, record] : FirstYearCounters())
            contents.counters.append({counterName, record, 0});
        for (const PredefinedAccountEntry &entry : PredefinedAccounts())
            contents.chart.append({entry.code, PredefinedAccountRecord(entry)});
        if (CreateCompanyYear(m_session, m_year, company, contents))
            return QString();
        // lastIsamStatus here is the status CreateCompanyYear put back after deleting the year's
        // files.
        return fail(QStringLiteral("gli archivi dell'anno %1 dell'azienda %2").arg(m_year, company),
                    m_session.lastIsamStatus);
    }

    Session m_session;
    QString m_year;
};

// Only the record manager's two extensions count, in any letter case.
bool isDataFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".ISM"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".ISD"), Qt::CaseInsensitive);
}

bool holdsDataFiles(const QDir &folder)
{
    // Hidden files are listed too; subfolders are not, so a leftover staging folder does not make
    // the folder look set up.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    return std::any_of(files.cbegin(), files.cend(), isDataFile);
}

// Moves every file of `from` into `to`; on a failure takes back what it moved.
bool moveAll(const QDir &from, const QDir &to)
{
    // The names already renamed, for the undo.
    QStringList moved;
    for (const QString &file : from.entryList(QDir::Files | QDir::Hidden)) {
        // QFile::rename also fails when the target name already exists. The files moved before the
        // failure are then deleted from `to`, not renamed back, and the caller's staging folder
        // removes the rest, so the target gets no partial set. Only plain files move: subfolders
        // are left behind.
        if (!QFile::rename(from.filePath(file), to.filePath(file))) {
            for (const QString &back : std::as_const(moved))
                QFile::remove(to.filePath(back));
            return false;
        }
        moved.append(file);
    }
    return true;
}

// Operation numbers handed to ReportFileError.
constexpr qint16 OperationOpen = 2;
constexpr qint16 OperationClose = 3;
constexpr qint16 OperationWrite = 4;

// Where the filling of one new year file reports its calls.
struct FillPositions {
    // Report positions for the open, for record writes without a position of their own and the
    // flush, and for the close.
    qint16 open;
    qint16 write;
    qint16 close;
};

// The files of a year being created, filled one after the other; the first
// failure is reported and stops everything after it. Each write is committed
// on its own: the year is whole or absent because its "ct" comes last and a
// failure deletes every file of it, not because of one long transaction,
// which would have to hold a whole chart.
class YearFiller {
public:
    YearFiller(Session &session, const QString &year, const QString &company)
        : m_session(session), m_year(year), m_company(company)
    {
    }

    bool ok() const { return m_ok; }

    // Opens the file, writes each record with `mode` (reported at the
    // position the record carries, else at positions.write), flushes and closes.
    template <class R>
    void fill(const QString &code, const QList<std::pair<QString, R>> &records,
              Isam::PutMode mode, FillPositions positions,
              const QList<qint16> &recordPositions = {})
    {
        // After the first failure every later fill does nothing, so CreateCompanyYear can chain
        // its files without a test between them.
        if (!m_ok)
            return;
        // The catalogue's report number names the file in each report.
        const qint16 fileNumber = FindDataFile(code)->reportNumber;
        Isam::File file;
        if (!check(file.open(DataFileName(m_session.programFolder, m_year, m_company, code)),
                   OperationOpen, fileNumber, positions.open))
            return;
        for (qsizetype i = 0; m_ok && i < records.size(); ++i) {
            // A record's own position applies while the list has one for its index: with three
            // records and recordPositions {901}, the first reports at 901 and the other two at
            // positions.write.
            const qint16 position = i < recordPositions.size() ? recordPositions.at(i)
                                                               : positions.write;
            check(WriteRecord(file, records.at(i).first, records.at(i).second, mode),
                  OperationWrite, fileNumber, position);
        }
        // The flush shares positions.write with the record writes.
        if (m_ok)
            check(file.flush(), OperationWrite, fileNumber, positions.write);
        // Closed even after a failed write, before the year's files are deleted; the close status
        // is checked only when everything before it succeeded.
        const Isam::Status closed = file.close();
        if (m_ok)
            check(closed, OperationClose, fileNumber, positions.close);
    }

private:
    // Every status, success included, is stored in session.lastIsamStatus before ReportFileError
    // is called; m_ok follows the latest status checked.
    bool check(Isam::Status status, qint16 operation, qint16 fileNumber, qint16 position)
    {
        m_session.lastIsamStatus = status;
        ReportFileError(m_session, operation, fileNumber, position);
        m_ok = status == Isam::StatusOk;
        return m_ok;
    }

    Session &m_session;
    QString m_year;
    QString m_company;
    bool m_ok = true;
};

// The year control record alone in its new file, the year's last step.
bool writeYearControl(Session &session, const QString &year, const QString &company)
{
    // A failure to create the file is left in lastIsamStatus for the caller's message; this
    // function adds no report of its own for it.
    session.lastIsamStatus = CreateYearControlFile(session, year, company);
    if (session.lastIsamStatus != Isam::StatusOk)
        return false;
    // Reports each call under file number 2 at the given position.
    const auto step = [&session](Isam::Status status, qint16 operation, qint16 position) {
        session.lastIsamStatus = status;
        ReportFileError(session, operation, 2, position);
        return status == Isam::StatusOk;
    };
    Isam::File control;
    // The write runs only if the open succeeded, and puts a blank control record under
    // YearControlKey.
    bool written =
        step(control.open(DataFileName(session.programFolder, year, company, QStringLiteral("ct"))),
             OperationOpen, 864)
        && step(WriteRecord(control, QString(YearControlKey), YearControlRecord::fields().blank(),
                            Isam::PutMode::Write),
                OperationWrite, 865);
    // The close is evaluated before written in the &&, so it runs and is reported even after a
    // failed write; a failed close fails the whole step.
    if (control.isOpen())
        written = step(control.close(), OperationClose, 866) && written;
    return written;
}

} // namespace

bool CreateCompanyYear(Session &session, const QString &year, const QString &company,
                       const CompanyYearContents &contents)
{
    // The year's empty files; the fills below go in the order "si", "pr", "pc", "ff", and each is
    // skipped once one has failed.
    bool created = CreateCompanyYearDataFiles(session, year, company);
    if (created) {
        YearFiller filler(session, year, company);
        // One blank VAT balances record, written rather than inserted.
        filler.fill(QStringLiteral("si"),
                    QList<std::pair<QString, VatBalancesRecord>>{
                        {QString(VatBalancesKey), VatBalancesRecord::fields().blank()}},
                    Isam::PutMode::Write, {874, 875, 876});
        QList<std::pair<QString, CounterRecord>> counters;
        QList<qint16> counterPositions;
        for (const CompanyYearContents::Counter &counter : contents.counters) {
            counters.append({counter.name, counter.record});
            counterPositions.append(counter.writePosition);
        }
        // Counters are written, inserting or replacing, each at its own report position; write
        // position 0 here only places the flush.
        filler.fill(QStringLiteral("pr"), counters, Isam::PutMode::Write, {886, 0, 950},
                    counterPositions);
        // Chart and quick-search entries are inserted, so a code given twice fails the year.
        filler.fill(QStringLiteral("pc"), contents.chart, Isam::PutMode::Insert, {951, 952, 954});
        filler.fill(QStringLiteral("ff"), contents.quickSearch, Isam::PutMode::Insert,
                    {955, 3167, 3166});
        created = filler.ok();
    }
    // The year exists from here on, and only when everything above is in place.
    if (created)
        created = writeYearControl(session, year, company);
    if (!created) {
        // The failing status is kept across the deletion and put back, for the caller's message.
        const Isam::Status failure = session.lastIsamStatus;
        // Runs on every failure, including one in CreateCompanyYearDataFiles or in the control
        // file, so the files of a failed year are removed.
        DeleteCompanyYearFiles(session.programFolder, year, company);
        session.lastIsamStatus = failure;
    }
    return created;
}

QList<InitialCompany> InitialCompanies()
{
    // Worked count: 19 first letters by 20 second letters give 380 codes; dropping AB and AC
    // leaves 378 free slots, and adding YY and AB makes 380 records.
    QList<InitialCompany> list;
    list.append({DemoCompanyCode, companyRecord(QStringLiteral("Azienda di prova"))});
    list.append({UserCompanyCode, companyRecord(userCompanyName())});
    // Free slots for the codes the registry knows, so that a company can be
    // added under any of them later.
    const QString first = QStringLiteral("ABCDEFGHILMNPQRSTUZ");
    const QString second = QStringLiteral("BCDEFGHILMNOPQRSTUVZ");
    for (QChar a : first) {
        for (QChar b : second) {
            const QString code = QString(a) + b;
            // AB is already in the list under the user's company name; AC gets no registry slot.
            if (code != UserCompanyCode && code != QLatin1String("AC"))
                list.append({code, companyRecord(QString())});
        }
    }
    // Sorted by code, so writeRecords inserts them in key order; YY lands between the U and Z
    // codes.
    std::sort(list.begin(), list.end(),
              [](const InitialCompany &x, const InitialCompany &y) { return x.code < y.code; });
    return list;
}

QStringList InitialCompanyCodes()
{
    // Only these two companies get a working year and its files; the other codes remain empty
    // registry slots.
    return {DemoCompanyCode, UserCompanyCode};
}

QList<VatCodeRecord> InitialVatCodes()
{
    // I2, I1, I5 and I4 repeat the four rates with 100 in the non-deductible field; the zero-rate
    // codes differ only by code and description.
    QList<VatCodeRecord> rows = {
        vatCode("22", 22, 0, "Aliquota ordinaria 22%"),
        vatCode("10", 10, 0, "Aliquota ridotta 10%"),
        vatCode("5", 5, 0, "Aliquota ridotta 5%"),
        vatCode("4", 4, 0, "Aliquota minima 4%"),
        vatCode("I2", 22, 100, "Iva 22% indetraibile"),
        vatCode("I1", 10, 100, "Iva 10% indetraibile"),
        vatCode("I5", 5, 100, "Iva 5% indetraibile"),
        vatCode("I4", 4, 100, "Iva 4% indetraibile"),
        vatCode("ES", 0, 0, "Esente art. 10 DPR 633/72"),
        vatCode("N8", 0, 0, "Non imponibile art. 8 DPR 633/72"),
        vatCode("NB", 0, 0, "Non imponibile art. 8-bis DPR 633/72"),
        vatCode("N9", 0, 0, "Non imponibile art. 9 DPR 633/72"),
        vatCode("DI", 0, 0, "Non imp. art. 8 c.1 lett. c) dich. intento"),
        vatCode("NL", 0, 0, "Non imponibile art. 41 DL 331/93"),
        vatCode("NS", 0, 0, "Non soggetto art. 7-ter DPR 633/72"),
        vatCode("EX", 0, 0, "Escluso art. 15 DPR 633/72"),
        vatCode("FC", 0, 0, "Fuori campo IVA artt. 2-5 DPR 633/72"),
        vatCode("RC", 0, 0, "Inversione contabile art. 17 DPR 633/72"),
        vatCode("MA", 0, 0, "Regime del margine art. 36 DL 41/95"),
        vatCode("FF", 0, 0, "Regime forfetario L. 190/2014"),
        vatCode("74", 0, 0, "Iva assolta dall'editore art. 74 DPR 633/72"),
    };
    // The remaining rows stay free for the user's own codes.
    while (rows.size() < VatCodeRowCount)
        rows.append(VatCodeRecord::fields().blank());
    // When VatCodeRowCount is below the 21 listed rows, the list comes back as listed, neither
    // padded nor cut.
    return rows;
}

QList<PaymentTermsRecord> InitialPaymentTerms()
{
    // Twenty entries, the last with an empty type; their order fixes their codes through
    // PaymentTermsCode.
    return {
        terms("Rimessa diretta", "rd", 0, 0, 0),
        terms("Rimessa diretta 30 gg. d.f.", "rd", 1, 1, 0),
        terms("Rimessa diretta 60 gg. d.f.", "rd", 1, 2, 0),
        terms("Rimessa diretta 30 gg. f.m.", "rd", 1, 1, 30),
        terms("Rimessa diretta 60 gg. f.m.", "rd", 1, 2, 30),
        terms("Rimessa diretta 30/60 gg. f.m.", "rd", 2, 1, 30),
        terms("Rimessa diretta 30/60/90 gg. f.m.", "rd", 3, 1, 30),
        terms("Bonifico 30 gg. d.f.", "rd", 1, 1, 0),
        terms("Bonifico 60 gg. f.m.", "rd", 1, 2, 30),
        terms("Bonifico 90 gg. al 10", "rd", 1, 3, 10),
        terms("Ricevuta bancaria 30 gg. f.m.", "rb", 1, 1, 30),
        terms("Ricevuta bancaria 60 gg. f.m.", "rb", 1, 2, 30),
        terms("Ricevuta bancaria 30/60 gg. f.m.", "rb", 2, 1, 30),
        terms("Ricevuta bancaria 30/60/90 gg. f.m.", "rb", 3, 1, 30),
        terms("Ricevuta bancaria 30/60/90/120 gg. f.m.", "rb", 4, 1, 30),
        terms("Ricevuta bancaria 60/90 gg. al 15", "rb", 2, 2, 15),
        terms("Ricevuta bancaria 30/60/90 gg. f.m. salta agosto", "rb", 3, 1, 30, 0, 1),
        terms("Ric. bancaria 30/60 gg. f.m. ago. e dic. al 15", "rb", 2, 1, 30, 2),
        terms("Contrassegno", "rd", 0, 0, 0),
        terms("Da concordare", "", 0, 0, 0),
    };
}

SetupResult SetUpProgramFolder(const QString &programFolder, int year)
{
    const QDir folder(programFolder);
    // mkpath also succeeds on a folder that already exists.
    if (!QDir().mkpath(folder.absolutePath())) {
        return {SetupOutcome::Failed,
                QStringLiteral("Impossibile creare la cartella %1.").arg(folder.absolutePath())};
    }
    // A folder holding any .ISM or .ISD file is left untouched.
    if (holdsDataFiles(folder)) {
        return {SetupOutcome::AlreadySetUp,
                QStringLiteral("La cartella %1 contiene già degli archivi: nessuna modifica effettuata.")
                    .arg(folder.absolutePath())};
    }

    // Built beside the final place, on the same file system, so the move is a rename.
    QTemporaryDir staging(folder.filePath(QStringLiteral(".ledrano-setup-XXXXXX")));
    // The staging folder's name starts with a dot and ends in random characters. As a
    // QTemporaryDir it is removed with its contents on every return below; after a successful move
    // it is empty.
    if (!staging.isValid()) {
        return {SetupOutcome::Failed,
                QStringLiteral("Impossibile scrivere nella cartella %1.").arg(folder.absolutePath())};
    }
    // The trailing '/' is needed because Builder stores the path as programFolder.
    const QString error = Builder(staging.path() + QLatin1Char('/'), year).build();
    if (!error.isEmpty())
        return {SetupOutcome::Failed, error};
    // Checked again after the build, so data files that appeared meanwhile are not overwritten;
    // the built files are discarded with the staging folder.
    if (holdsDataFiles(folder)) {
        return {SetupOutcome::AlreadySetUp,
                QStringLiteral("La cartella %1 contiene già degli archivi: nessuna modifica effettuata.")
                    .arg(folder.absolutePath())};
    }
    if (!moveAll(QDir(staging.path()), folder)) {
        return {SetupOutcome::Failed,
                QStringLiteral("Impossibile spostare gli archivi nella cartella %1.").arg(folder.absolutePath())};
    }
    // The message lists the initial company codes joined as "YY, AB".
    return {SetupOutcome::Created,
            QStringLiteral("Archivi creati in %1: aziende %2, anno %3.")
                .arg(folder.absolutePath(), InitialCompanyCodes().join(QStringLiteral(", ")))
                .arg(year)};
}

SetupResult SetUpProgramFolder(const QString &programFolder)
{
    // The year is taken from the system clock's current date.
    return SetUpProgramFolder(programFolder, QDate::currentDate().year());
}
