/*
 * Checks the data-file catalogue and the procedures built on it. DataFileName forms paths from the
 * program folder, year and company for each code. Every catalogued layout must parse with its
 * expected fields and readable keys. Company-year files are created, opened, closed and deleted on
 * disk, and failures are reported. Each test uses a TestProgramFolder whose session and scripted
 * dialogs record the boxes shown, so each report is checked as a pair of boxes: a short status
 * text, then a detail naming status, operation, file and position. Isam::FaultInjection makes the
 * next operation on a file code fail and is cleared right after, so it cannot reach later steps.
 */
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/records/accountrecord.h"
#include "core/records/exactlookup.h"

#include "support/programfolder.h"

#include <gtest/gtest.h>

namespace {

// Title expected on the second, detailed box of each record-manager error report.
const QString DetailTitle = QStringLiteral("Errore durante operazione sugli archivi");

// Builds the expected detail text of an error report, with carriage returns between its parts.
// Whole strings are compared, so the two spaces after the Errore and Posizione labels must match
// exactly.
QString detailText(int status, const QString &operation, const QString &file, int position)
{
    // arg(operation, file) fills %2 and %3 in one call; the status and position are numbers and go
    // through their own arg calls.
    return QStringLiteral("Errore:  %1\rOperazione: %2\rArchivio: %3\rPosizione:  %4")
        .arg(status).arg(operation, file).arg(position);
}

} // namespace

// Three naming scopes appear here. Company-year files get the year, then the company code, then
// the file code (2007 + AB + pc). Company files get only the company code (AB + nx). Shared files
// such as dx, temppc and civa get just their code.
TEST(DataFileName, FormsTheNameOfEachScope)
{
    TestProgramFolder folder;
    // A reference, so the company chosen later on the folder is seen through s.
    const Session &s = folder.session;
    const QString p = folder.path();

    // Before the company choice the scope parts are empty.
    EXPECT_EQ(DataFileName(s, QStringLiteral("mc")), p + QStringLiteral("mc"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("nx")), p + QStringLiteral("nx"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("dataz")), p + QStringLiteral("dataz"));

    // From here the year 2007 and the company AB feed the names below.
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("mc")), p + QStringLiteral("2007ABmc"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("pc")), p + QStringLiteral("2007ABpc"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("nx")), p + QStringLiteral("ABnx"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("is")), p + QStringLiteral("ABis"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("dx")), p + QStringLiteral("dx"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("temppc")), p + QStringLiteral("temppc"));

    // Another year changes only the company-year names.
    EXPECT_EQ(DataFileName(s, QStringLiteral("pc"), QStringLiteral("2008")), p + QStringLiteral("2008ABpc"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("nx"), QStringLiteral("2008")), p + QStringLiteral("ABnx"));
    EXPECT_EQ(DataFileName(s, QStringLiteral("civa"), QStringLiteral("2008")), p + QStringLiteral("civa"));
    // The overload taking folder, year and company directly applies the same year + company + code
    // rule without a session: 2006 + YY + ct.
    EXPECT_EQ(DataFileName(p, QStringLiteral("2006"), QStringLiteral("YY"), QStringLiteral("ct")),
              p + QStringLiteral("2006YYct"));
}

// Every catalogued layout must parse to its hand-counted field count, have a positive key length,
// and read only by the primary key or an indexed field.
TEST(DataFileCatalogue, LayoutsDeclareTheirFieldsAndIndexes)
{
    // Field counts counted by hand from the layouts, arrays as one field each.
    const QList<std::pair<const char *, int>> fieldCounts = {
        {"dataz", 7}, {"civa", 4}, {"param", 79}, {"cpag", 7}, {"dx", 2}, {"nx", 6}, {"is", 15}, {"ba", 33}, {"ct", 6}, {"pc", 62},
        {"pr", 2}, {"iv", 11}, {"ia", 13}, {"ic", 12}, {"mc", 16}, {"tt", 5}, {"si", 13},
        {"sd", 13}, {"st", 8}, {"sf", 9}, {"ff", 3}, {"ra", 17}, {"bp", 2}, {"temppc", 62},
    };
    for (const auto &[code, count] : fieldCounts) {
        SCOPED_TRACE(code);
        const DataFileInfo *info = FindDataFile(QString::fromLatin1(code));
        ASSERT_NE(info, nullptr);
        // The layout text is parsed on each lookup; a parse failure gives an empty optional, which
        // is caught before it is dereferenced.
        const std::optional<Isam::Layout> layout = Isam::Layout::parse(info->layout);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->fieldCount(), count);
        EXPECT_GT(info->keyLength, 0);
        // keysRead lists the key numbers the program reads by; each one must be the primary key or
        // an index of the layout.
        for (int key : info->keysRead)
            EXPECT_TRUE(key == Isam::PrimaryKey || layout->isIndex(key)) << "key " << key;
    }

    const DataFileInfo *chart = FindDataFile(QStringLiteral("pc"));
    const Isam::Layout layout = *Isam::Layout::parse(chart->layout);
    // In the chart, isIndex takes field numbers counted from 1 while fields() is indexed from 0.
    // So field 58 sits at fields().at(57) with an index length of 31, field 59 is an index, and
    // fields 60 to 62 are unindexed arrays of 31 entries.
    EXPECT_EQ(layout.fields().at(57).indexLength, 31);
    EXPECT_TRUE(layout.isIndex(59));
    for (int field = 60; field <= 62; ++field) {
        EXPECT_FALSE(layout.isIndex(field));
        EXPECT_EQ(layout.fields().at(field - 1).arrayLength, 31);
    }
    // A run of field marks without commas parses to the same fields as the same thirteen marks
    // separated by commas.
    EXPECT_EQ(Isam::Layout::parse(QStringLiteral("#############"))->fields(),
              Isam::Layout::parse(QStringLiteral("#,#,#,#,#,#,#,#,#,#,#,#,#"))->fields());

    // Spot checks of single catalogue entries; an unknown code such as zz gives a null pointer
    // rather than a default entry.
    EXPECT_EQ(FindDataFile(QStringLiteral("temppc"))->createOption, 8192);
    EXPECT_EQ(FindDataFile(QStringLiteral("ax"))->reportNumber, 10);
    EXPECT_EQ(FindDataFile(QStringLiteral("ce"))->reportNumber, 27);
    EXPECT_EQ(FindDataFile(QStringLiteral("zz")), nullptr);
}

TEST(DataFiles, CreatesTheCompanyYearFiles)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));

    // Files are made for 2008 while the session stays on 2007, so each 2008 name must exist and
    // each 2007 name must not.
    EXPECT_TRUE(CreateCompanyYearFiles(folder.session, QStringLiteral("2008"), QStringLiteral("AB")));

    // The company-year codes checked; each created file must carry its catalogue layout text and
    // its list of case-insensitive keys.
    const QStringList codes = {"ct", "pc", "iv", "ia", "ic", "tt", "mc", "si",
                               "sd", "st", "sf", "ff", "ra", "bp", "pr"};
    for (const QString &code : codes) {
        SCOPED_TRACE(qPrintable(code));
        const QString name = DataFileName(folder.session, code, QStringLiteral("2008"));
        EXPECT_TRUE(Isam::exists(name));
        EXPECT_FALSE(Isam::exists(DataFileName(folder.session, code)));
        Isam::File file;
        ASSERT_EQ(file.open(name), Isam::StatusOk);
        EXPECT_EQ(file.layout()->text(), FindDataFile(code)->layout);
        EXPECT_EQ(file.layout()->caselessKeys(), FindDataFile(code)->caselessKeys);
    }
    // A successful creation shows no box and leaves the session's last status at Ok.
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_EQ(folder.session.lastIsamStatus, Isam::StatusOk);
}

TEST(DataFiles, OpenAndCloseProceduresReportTheirPositions)
{
    using Procedure = Isam::Status (*)(Session &, Isam::File &);
    // One open and close procedure pair, with its data-file code, the file name shown in reports,
    // and the positions its open and its close report.
    struct Row {
        Procedure open;
        Procedure close;
        const char *code;
        const char *file;
        int openPosition;
        int closePosition;
    };
    const Row rows[] = {
        {OpenParametersFile, CloseParametersFile, "param", "parametri", 1310, 1313},
        {OpenPaymentTermsFile, ClosePaymentTermsFile, "cpag", "codici pag.", 21, 40},
        {OpenPurchaseVatFile, ClosePurchaseVatFile, "ia", "iva acquisti", 23, 42},
        {OpenReceiptsVatFile, CloseReceiptsVatFile, "ic", "iva corrisp.", 24, 43},
        {OpenSalesVatFile, CloseSalesVatFile, "iv", "iva vendite", 25, 44},
        {OpenJournalFile, CloseJournalFile, "mc", "mov. contabili", 27, 46},
        {OpenCustomerDueFile, CloseCustomerDueFile, "sd", "scad. clienti rd", 32, 50},
        {OpenSupplierDueFile, CloseSupplierDueFile, "sf", "scad. fornitori", 33, 51},
        {OpenVatBalancesFile, CloseVatBalancesFile, "si", "saldi iva", 34, 52},
        {OpenCustomerBankDueFile, CloseCustomerBankDueFile, "st", "scad. clienti rb", 35, 53},
        {OpenEntryRowsFile, CloseEntryRowsFile, "tt", "righe registrazioni", 36, 54},
        {OpenQuickSearchFile, CloseQuickSearchFile, "ff", "facil.", 19, 42},
    };
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        // Cleared for each row so that each row counts only its own boxes.
        folder.dialogs->clear();
        Isam::File file;

        // Nothing exists yet: the open meets a missing file and is reported;
        // the close after it has nothing to close and says nothing more.
        EXPECT_EQ(row.open(folder.session, file), Isam::StatusDosError);
        // The failed status is also kept in the session as the last one met.
        EXPECT_EQ(folder.session.lastIsamStatus, Isam::StatusDosError);
        EXPECT_EQ(row.close(folder.session, file), Isam::StatusOk);

        const QList<ShownBox> &boxes = folder.dialogs->boxes();
        // A failed open leaves exactly two boxes: the short status text titled Errore, then the
        // detail.
        ASSERT_EQ(boxes.size(), 2);
        EXPECT_EQ(boxes[0].text, QStringLiteral("ERRORE DOS"));
        EXPECT_EQ(boxes[0].title, QStringLiteral("Errore"));
        // 13 is the status number the detail shows for this open of a missing file.
        EXPECT_EQ(boxes[1].text, detailText(13, QStringLiteral("apertura file"),
                                            QString::fromUtf8(row.file), row.openPosition));
        EXPECT_EQ(boxes[1].title, DetailTitle);
    }

    // Once the files exist they open and close quietly, and a close that
    // fails is reported at its own position.
    TestProgramFolder set;
    // setUpData makes the 2007 data files; the company choice after it points the session at them.
    ASSERT_TRUE(set.setUpData(QStringLiteral("2007")));
    set.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        set.dialogs->clear();
        Isam::File file;
        EXPECT_EQ(row.open(set.session, file), Isam::StatusOk);
        EXPECT_EQ(row.close(set.session, file), Isam::StatusOk);
        // A good open and close show nothing.
        EXPECT_TRUE(set.dialogs->boxes().isEmpty());

        // Reopened so that the forced close failure below acts on an open file.
        ASSERT_EQ(row.open(set.session, file), Isam::StatusOk);
        // The next close on this code returns a disk error instead of closing normally.
        Isam::FaultInjection::failNext(QString::fromLatin1(row.code),
                                       Isam::FaultInjection::Operation::Close,
                                       Isam::StatusDiskError);
        EXPECT_EQ(row.close(set.session, file), Isam::StatusDiskError);
        // Even a failed close leaves the handle closed.
        EXPECT_FALSE(file.isOpen());
        // Cleared at once so the failure cannot reach the next row.
        Isam::FaultInjection::clear();
        const QList<ShownBox> &boxes = set.dialogs->boxes();
        ASSERT_EQ(boxes.size(), 2);
        // The detail carries the injected status and the row's own close position.
        EXPECT_EQ(boxes[1].text, detailText(Isam::StatusDiskError, QStringLiteral("chiusura file"),
                                            QString::fromUtf8(row.file), row.closePosition));
    }
}

// The chart's descriptions and search keys, the company names, the payment
// terms, the remembered descriptions and the assets are compared without
// regard to letter case; codes and numbers exactly.
TEST(DataFiles, AFileWrittenWithExactNamesIsRedeclaredWhenOpened)
{
    // The chart compares keys 1, 58 and 59 without regard to case; the journal has no such keys.
    EXPECT_EQ(FindDataFile(QStringLiteral("pc"))->caselessKeys, (QList<int>{1, 58, 59}));
    EXPECT_EQ(FindDataFile(QStringLiteral("mc"))->caselessKeys, QList<int>());
    TestProgramFolder folder;
    ASSERT_TRUE(folder.setUpData());
    folder.chooseCompany();
    Session &session = folder.session;
    const QString chart = DataFileName(session, QStringLiteral("pc"));

    // As the chart was written before: every key compared exactly.
    ASSERT_EQ(Isam::declareCaselessKeys(chart, {}), Isam::StatusOk);
    Isam::File old;
    ASSERT_EQ(old.open(chart), Isam::StatusOk);
    AccountRecord found;
    // With exact keys, the lowercase search misses the stored Crediti.
    EXPECT_EQ(ReadExactByIndex(old, 1, &AccountRecord::description, "crediti", found),
              Isam::StatusNotFound);
    // blank() gives a record with every field empty; only the description and the kind are set.
    AccountRecord added = AccountRecord::fields().blank();
    // Uppercase with an accented letter, so the lowercase search below shows that case folding
    // covers it.
    added.description = QStringLiteral("CITTÀ NUOVA");
    added.kind = QStringLiteral("s");
    ASSERT_EQ(WriteRecord(old, QStringLiteral("00500"), added, Isam::PutMode::Insert),
              Isam::StatusOk);
    // Closed first so the open through OpenDataFile below redeclares the keys.
    ASSERT_EQ(old.close(), Isam::StatusOk);

    // OpenDataFile applies the catalogue's caseless keys as it opens, so the same file now answers
    // case-insensitive searches; 1305 is the position it would report.
    ASSERT_EQ(OpenDataFile(session, session.accountFile, QStringLiteral("pc"), 1305),
              Isam::StatusOk);
    Isam::File &file = session.accountFile;
    EXPECT_EQ(file.layout()->caselessKeys(), (QList<int>{1, 58, 59}));
    QString code;
    // The optional last argument receives the primary key of the record found.
    ASSERT_EQ(ReadExactByIndex(file, 1, &AccountRecord::description, "crediti", found, &code),
              Isam::StatusOk);
    EXPECT_EQ(found.description, QStringLiteral("Crediti"));
    EXPECT_EQ(code, QString(ReceivablesAccount));
    ASSERT_EQ(ReadExactByIndex(file, 1, &AccountRecord::description, "città nuova", found, &code),
              Isam::StatusOk);
    EXPECT_EQ(code, QStringLiteral("00500"));
    // The kind letters are codes: still exact.
    Isam::Record record;
    // Field 7, the kind, is not in the caseless list, so S and s stay different.
    EXPECT_EQ(file.get(7, Isam::GetOperation::Equal, QStringLiteral("S"), record),
              Isam::StatusNotFound);
    EXPECT_EQ(file.get(7, Isam::GetOperation::Equal, QStringLiteral("s"), record), Isam::StatusOk);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
}

TEST(DataFiles, OpenOrCreateMakesAMissingMemory)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));

    Isam::File file;
    // 9721 is the position reported for a failed open and 4339 the one for a failed creation, as
    // the failure tests below show.
    EXPECT_EQ(OpenOrCreateDataFile(folder.session, file, QStringLiteral("nx"), 9721, 4339),
              Isam::StatusOk);
    EXPECT_TRUE(file.isOpen());
    // nx is a company file, so its disk name is company code plus file code, with no year.
    EXPECT_TRUE(Isam::exists(folder.filePath(QStringLiteral("ABnx"))));
    // The created file gets the catalogue's layout text.
    EXPECT_EQ(file.layout()->text(), QStringLiteral("$,$,$,$,#,#"));
    EXPECT_EQ(CloseDataFile(folder.session, file, QStringLiteral("nx"), 3008), Isam::StatusOk);

    // The second time the file is simply opened.
    EXPECT_EQ(OpenOrCreateDataFile(folder.session, file, QStringLiteral("nx"), 9721, 4339),
              Isam::StatusOk);
    // No box and no beep, so the missing file met on the first call is not reported.
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_EQ(folder.dialogs->beeps(), 0);
}

TEST(DataFiles, OpenOrCreateReportsAFailedCreationOnly)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    // The program folder now names a directory that does not exist, so the creation must fail.
    folder.session.programFolder = folder.filePath(QStringLiteral("missing/"));

    Isam::File file;
    EXPECT_NE(OpenOrCreateDataFile(folder.session, file, QStringLiteral("dx"), 9721, 4339),
              Isam::StatusOk);
    EXPECT_FALSE(file.isOpen());

    // The missing file is not reported; the failed creation is; the second open is not.
    const QList<ShownBox> &boxes = folder.dialogs->boxes();
    ASSERT_FALSE(boxes.isEmpty());
    // Exactly one beep: only the failed creation is reported, not the missing file before it.
    EXPECT_EQ(folder.dialogs->beeps(), 1);
    // The detail names the creation operation, the file's report name and the creation position
    // 4339.
    EXPECT_TRUE(boxes.last().text.contains(QStringLiteral("Operazione: creazione archivi\rArchivio: descrizioni\rPosizione:  4339")));
}

// A file just made that then will not open is told once, as a refused open.
TEST(DataFiles, OpenOrCreateReportsASecondOpenRefusedAfterTheCreation)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    // The first open finds no file; the second, after the creation, fails.
    Isam::FaultInjection::failNext(QStringLiteral("dx"), Isam::FaultInjection::Operation::Open,
                                   Isam::StatusDiskError);

    Isam::File file;
    // The injected failure reaches the caller as a disk error and leaves the file closed.
    EXPECT_EQ(OpenOrCreateDataFile(folder.session, file, QStringLiteral("dx"), 9721, 4339),
              Isam::StatusDiskError);
    Isam::FaultInjection::clear();
    EXPECT_FALSE(file.isOpen());
    // Closing a file that never opened returns Ok and adds no box.
    EXPECT_EQ(CloseDataFile(folder.session, file, QStringLiteral("dx"), 3008), Isam::StatusOk);
    const QList<ShownBox> &boxes = folder.dialogs->boxes();
    // Only two boxes: those of the refused open at position 9721, and none for the creation.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes.first().text, QStringLiteral("ERRORE DISCO"));
    EXPECT_EQ(boxes.last().text, detailText(Isam::StatusDiskError, QStringLiteral("apertura file"),
                                            QStringLiteral("descrizioni"), 9721));
}

TEST(DataFiles, DeleteRemovesTheThreeDiskFiles)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    ASSERT_TRUE(folder.createCompanyYearFiles());
    const QString chart = DataFileName(folder.session, QStringLiteral("pc"));

    EXPECT_EQ(DeleteDataFile(chart), Isam::StatusOk);

    EXPECT_FALSE(Isam::exists(chart));
    // Each of the .ISM, .ISD and .ISF disk files is gone.
    for (const char *extension : {".ISM", ".ISD", ".ISF"})
        EXPECT_FALSE(QFile::exists(Isam::diskFileName(chart, QString::fromLatin1(extension))));
    // Only the named file goes; another company-year file stays.
    EXPECT_TRUE(Isam::exists(DataFileName(folder.session, QStringLiteral("mc"))));
}
