/*
 * Tests how a failed file operation is reported to the user and recorded in the activity log. Each
 * test builds a fresh TestProgramFolder, sets the session's ISAM status, and calls ReportFileError
 * with an operation, a file number and a position. It then reads back the beeps and boxes that the
 * folder's dialog recorder captured, and the CRLF-separated log file named by ActivityLogFileName.
 * Other tests check that every keyed data file has a worded name, how log entries are laid out and
 * where they go, and the plain-language causes added when a file or folder lacks rights, including
 * one run in a child process.
 */
#include "core/errorreport.h"

#include "core/bookchecks.h"
#include "core/catalogue.h"

#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Title expected on the detailed box, which lists status, operation, file and position on separate
// lines.
const QString DetailTitle = QStringLiteral("Errore durante operazione sugli archivi");

// Returns an empty string when the log cannot be opened, so a missing log and an empty one read
// the same; tests that must tell them apart check QFile::exists instead.
QString readLog(const TestProgramFolder &folder)
{
    QFile log(ActivityLogFileName(folder.session));
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

// One expected message box; its text separates lines with \r.
struct Box {
    QString text;
    QString title;
    Ui::Icon icon;
};

// One row of the table: the status stored in lastIsamStatus before the call, the three arguments
// to ReportFileError, the expected beep count, the boxes in display order, and the entry's text
// line in the log.
struct ReportCase {
    const char *name;
    qint16 status;
    qint16 operation;
    qint16 fileNumber;
    qint16 position;
    int beeps;
    QList<Box> boxes;
    QString logLine;   // empty: no entry at all
};

// The rows map statuses to outcomes. Status 0 does nothing. Status 4 beeps and logs without a box.
// Statuses 1 and 2 show only the detail box. Statuses 11–14 and 18 show a short critical box
// first, and 12 has an empty title. Statuses 20–24 replace the detail with one worded box titled
// ATTENZIONE. Numbers take a blank where a minus sign would go: 4 prints as " 4", -1 as "-1". The
// log line joins the same fields with spaces where the box uses \r.
QList<ReportCase> reportCases()
{
    using Ui::Icon;
    return {
        {"ok", 0, 5, 8, 224, 0, {}, {}},
        {"locked is only logged", 4, 5, 8, 77, 1, {},
         "Errore:  4 Operazione: lettura dati Archivio: mov. contabili Posizione:  77"},
        {"not found", 1, 5, 1, 300, 1,
         {{"Errore:  1\rOperazione: lettura dati\rArchivio: piano conti\rPosizione:  300",
           DetailTitle, Icon::Exclamation}},
         "Errore:  1 Operazione: lettura dati Archivio: piano conti Posizione:  300"},
        {"disk full", 11, 4, 4, 887, 1,
         {{"DISCO PIENO", "Errore", Icon::Critical},
          {"Errore:  11\rOperazione: registrazione dati\rArchivio: progressivi\rPosizione:  887",
           DetailTitle, Icon::Exclamation}},
         "Errore:  11 Operazione: registrazione dati Archivio: progressivi Posizione:  887"},
        {"out of memory has no title", 12, 6, 25, 9, 1,
         {{"OUT OF MEMORY", "", Icon::Critical},
          {"Errore:  12\rOperazione: cancellazione dati\rArchivio: righe registrazioni\rPosizione:  9",
           DetailTitle, Icon::Exclamation}},
         "Errore:  12 Operazione: cancellazione dati Archivio: righe registrazioni Posizione:  9"},
        {"missing file", 13, 2, 8, 27, 1,
         {{"ERRORE DOS", "Errore", Icon::Critical},
          {"Errore:  13\rOperazione: apertura file\rArchivio: mov. contabili\rPosizione:  27",
           DetailTitle, Icon::Exclamation}},
         "Errore:  13 Operazione: apertura file Archivio: mov. contabili Posizione:  27"},
        {"disk error", 14, 3, 52, 3008, 1,
         {{"ERRORE DISCO", "Errore", Icon::Critical},
          {"Errore:  14\rOperazione: chiusura file\rArchivio: descrizioni\rPosizione:  3008",
           DetailTitle, Icon::Exclamation}},
         "Errore:  14 Operazione: chiusura file Archivio: descrizioni Posizione:  3008"},
        {"too many files", 18, 7, 27, 21340, 1,
         {{"TROPPI FILE APERTI", "Errore", Icon::Critical},
          {"Errore:  18\rOperazione: cancellazione archivi\rArchivio: bilancio cee\rPosizione:  21340",
           DetailTitle, Icon::Exclamation}},
         "Errore:  18 Operazione: cancellazione archivi Archivio: bilancio cee Posizione:  21340"},
        {"unknown file and operation", 2, 9, 40, 1, 1,
         {{"Errore:  2\rOperazione: \rArchivio: \rPosizione:  1", DetailTitle, Icon::Exclamation}},
         "Errore:  2 Operazione:  Archivio:  Posizione:  1"},
        {"negative numbers keep their sign", -1, 1, 0, -5, 1,
         {{"Errore: -1\rOperazione: creazione archivi\rArchivio: \rPosizione: -5", DetailTitle,
           Icon::Exclamation}},
         "Errore: -1 Operazione: creazione archivi Archivio:  Posizione: -5"},
        // A write the folder's lock refused, or one through a file a restore
        // replaced: one box in plain words, the report in the log.
        {"a restore elsewhere", 20, 4, 8, 283, 1,
         {{"È in corso un ripristino degli archivi da un'altra postazione: l'operazione "
           "\"registrazione dati\" sull'archivio \"mov. contabili\" non è stata effettuata.\r"
           "Riprovare al termine del ripristino.",
           "ATTENZIONE", Icon::Exclamation}},
         "Errore:  20 Operazione: registrazione dati Archivio: mov. contabili Posizione:  283"},
        {"the folder held", 21, 6, 1, 516, 1,
         {{"La cartella degli archivi è riservata da un'altra postazione: l'operazione "
           "\"cancellazione dati\" sull'archivio \"piano conti\" non è stata effettuata.\r"
           "Riprovare più tardi.",
           "ATTENZIONE", Icon::Exclamation}},
         "Errore:  21 Operazione: cancellazione dati Archivio: piano conti Posizione:  516"},
        {"the lock file unusable", 22, 4, 4, 76, 1,
         {{"Il file di blocco della cartella degli archivi (\".ripristino-blocco\") non è "
           "utilizzabile: l'operazione \"registrazione dati\" sull'archivio \"progressivi\" non "
           "è stata effettuata.\rDeve essere un file ordinario a sé stante, non un collegamento "
           "ad altri file né un archivio dei dati, che possa leggere e scrivere chi scrive nella "
           "cartella: se è un archivio spostato per errore, ridargli il suo nome, altrimenti "
           "rimuoverlo o correggerne i permessi; poi riprovare.",
           "ATTENZIONE", Icon::Exclamation}},
         "Errore:  22 Operazione: registrazione dati Archivio: progressivi Posizione:  76"},
        {"a restore that died unrecovered", 23, 4, 8, 283, 1,
         {{"Un ripristino degli archivi è stato interrotto e non è stato possibile completarlo "
           "né annullarlo: l'operazione \"registrazione dati\" sull'archivio \"mov. contabili\" "
           "non è stata effettuata.\rVerificare che la cartella degli archivi e i suoi file "
           "siano scrivibili, poi riavviare il programma: il ripristino interrotto sarà "
           "completato o annullato.",
           "ATTENZIONE", Icon::Exclamation}},
         "Errore:  23 Operazione: registrazione dati Archivio: mov. contabili Posizione:  283"},
        {"a file a restore replaced", 24, 4, 1, 421, 1,
         {{"L'archivio \"piano conti\" è stato sostituito da un ripristino degli archivi: "
           "l'operazione \"registrazione dati\" non è stata effettuata.\rChiudere la finestra e "
           "ripetere l'operazione.",
           "ATTENZIONE", Icon::Exclamation}},
         "Errore:  24 Operazione: registrazione dati Archivio: piano conti Posizione:  421"},
    };
}

} // namespace

TEST(ReportFileError, ShowsBoxesBeepsAndLogsByStatus)
{
    // Each case gets its own folder, so boxes, beeps and log lines from one case never reach the
    // next.
    for (const ReportCase &c : reportCases()) {
        SCOPED_TRACE(c.name);
        TestProgramFolder folder;
        // Choosing a company and year sends the log to that company's file instead of the
        // folder-wide one.
        folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
        folder.session.lastIsamStatus = c.status;

        ReportFileError(folder.session, c.operation, c.fileNumber, c.position);

        EXPECT_EQ(folder.dialogs->beeps(), c.beeps);
        const QList<ShownBox> &shown = folder.dialogs->boxes();
        // ASSERT rather than EXPECT, so the loop below never indexes past either list.
        ASSERT_EQ(shown.size(), c.boxes.size());
        for (int i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].kind, ShownBox::Kind::Message);
            EXPECT_EQ(shown[i].text, c.boxes[i].text);
            EXPECT_EQ(shown[i].title, c.boxes[i].title);
            EXPECT_EQ(shown[i].icon, c.boxes[i].icon);
            // Every box, including the second of a pair, must be preceded by exactly one beep.
            EXPECT_EQ(shown[i].beepsBefore, 1);
        }
        // One entry is dashes, timestamp, text and dashes, each ended by CRLF, so splitting gives
        // five elements with an empty last one; the text is element 2.
        const QStringList log = readLog(folder).split(QStringLiteral("\r\n"));
        if (c.logLine.isEmpty()) {
            // An empty logLine means not even the log file may be created.
            EXPECT_FALSE(QFile::exists(ActivityLogFileName(folder.session)));
        } else {
            ASSERT_EQ(log.size(), 5);
            EXPECT_EQ(log[2], c.logLine);
        }
    }
}

// A bookkeeper reads which file failed: every data file is named in words,
// never by its code.
TEST(ReportFileError, NamesEveryDataFileInWords)
{
    // Entries with a zero keyLength are skipped. Every other entry must have a non-empty report
    // name that differs from its code, ignoring case.
    for (const DataFileInfo &info : DataFileCatalogue()) {
        if (info.keyLength == 0)
            continue;
        const QString name = FileErrorFileText(info.reportNumber);
        EXPECT_FALSE(name.isEmpty()) << info.code.toStdString();
        EXPECT_NE(name.compare(info.code, Qt::CaseInsensitive), 0) << info.code.toStdString();
    }
    // File 52 is the number the disk-error row above prints as "descrizioni".
    EXPECT_EQ(FileErrorFileText(51), QStringLiteral("dati proposti"));
    EXPECT_EQ(FileErrorFileText(52), QStringLiteral("descrizioni"));
}

TEST(ActivityLog, AppendsFourLineEntries)
{
    TestProgramFolder folder;
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2007"));
    // For company AB and year 2007, the log sits in the program folder as "2007AB--.isx".
    EXPECT_EQ(ActivityLogFileName(folder.session), folder.filePath(QStringLiteral("2007AB--.isx")));

    WriteActivityLog(folder.session, QStringLiteral("Effettuato backup prova.zip"));
    LogExitWithoutBackup(folder.session);

    const QString dashes(15, QLatin1Char('-'));
    const QStringList lines = readLog(folder).split(QStringLiteral("\r\n"));
    // Two four-line entries plus the empty element after the final CRLF give 9 elements.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[8].isEmpty());
    // The timestamp line is the session's today text followed by hh:mm:ss; the date is escaped so
    // its characters match literally.
    const QRegularExpression when(QRegularExpression::escape(folder.session.today)
                                  + QStringLiteral(" \\d\\d:\\d\\d:\\d\\d"));
    for (int entry = 0; entry < 2; ++entry) {
        EXPECT_EQ(lines[entry * 4], dashes);
        EXPECT_TRUE(when.match(lines[entry * 4 + 1]).hasMatch()) << qPrintable(lines[entry * 4 + 1]);
        EXPECT_EQ(lines[entry * 4 + 3], dashes);
    }
    EXPECT_EQ(lines[2], QStringLiteral("Effettuato backup prova.zip"));
    EXPECT_EQ(lines[6], QStringLiteral("Uscita dal programma senza fare backup"));
}

TEST(ActivityLog, BeforeTheCompanyChoiceGoesToTheFolderLog)
{
    // No company has been chosen, so the report goes to "--.isx", and file number 3 is named
    // "azienda".
    TestProgramFolder folder;
    folder.session.lastIsamStatus = 13;
    ReportFileError(folder.session, 2, 3, 1);

    EXPECT_EQ(ActivityLogFileName(folder.session), folder.filePath(QStringLiteral("--.isx")));
    EXPECT_TRUE(readLog(folder).contains(QStringLiteral("Archivio: azienda")));
}

TEST(ActivityLog, UnwritableLogIsIgnored)
{
    TestProgramFolder folder;
    // The log's folder does not exist, so the log cannot be opened. Status 4 still beeps, and the
    // failed write adds no box and creates no file.
    folder.session.programFolder = folder.filePath(QStringLiteral("missing/"));
    folder.session.lastIsamStatus = 4;

    ReportFileError(folder.session, 5, 8, 1);

    EXPECT_EQ(folder.dialogs->beeps(), 1);
    EXPECT_TRUE(folder.dialogs->boxes().isEmpty());
    EXPECT_FALSE(QFile::exists(ActivityLogFileName(folder.session)));
}

namespace {

// Both the Owner and the User flags are included. Taking AllBits leaves a path with no permission
// bits at all.
const QFile::Permissions WriteBits =
    QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
const QFile::Permissions AllBits = WriteBits | QFile::ReadOwner | QFile::ReadUser
    | QFile::ReadGroup | QFile::ReadOther | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup
    | QFile::ExeOther;

// Takes `taken` of the permission bits from `path` for a while; the superuser
// meets the words all the same, as they follow the bits.
class TakenRights {
public:
    // Saves the current permissions before clearing the taken bits, so the destructor can put back
    // exactly what was there.
    TakenRights(QString path, QFile::Permissions taken)
        : m_path(std::move(path)), m_before(QFile::permissions(m_path))
    {
        QFile::setPermissions(m_path, m_before & ~taken);
    }
    // Restores the saved bits when the object dies; in the loop below that happens at the end of
    // each case.
    ~TakenRights() { QFile::setPermissions(m_path, m_before); }

private:
    QString m_path;
    QFile::Permissions m_before;
};

} // namespace

// A disk error on a file that cannot be read or written, and a registration
// that cannot tell up to when the journal is printed because of one, say
// plainly which of the file and the folder is unreadable or read-only and
// what to check; a file that may be read and written keeps the report as it
// is, and the refusal says the counter could not be read.
TEST(ReportFileError, AFileOrFolderThatCannotBeWrittenIsSaidPlainly)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
    folder.chooseCompany(QStringLiteral("AB"), QStringLiteral("2024"));
    // The counters file is the "pr" data file with the ".ISD" extension; the causes below quote
    // this exact path.
    const QString counters = DataFileName(folder.session, QStringLiteral("pr")) + ".ISD";
    // Cleaned so the folder cause quotes the path without a trailing separator.
    const QString dir = QDir::cleanPath(folder.path());
    // The detail box for status 14, operation 4, file 4 and position 225, before any cause is
    // appended.
    const QString report =
        "Errore:  14\rOperazione: registrazione dati\rArchivio: progressivi\rPosizione:  225";
    const QString fileCause = "il file \"" + counters
        + "\" è di sola lettura e non può essere scritto.\rVerificare che l'utente abbia il "
          "permesso di scrittura sul file e sulla cartella degli archivi.";
    const QString unreadableCause = "il file \"" + counters
        + "\" non può essere letto.\rVerificare che l'utente abbia il permesso di lettura e di "
          "scrittura sul file e sulla cartella degli archivi.";
    const QString folderCause = "la cartella degli archivi \"" + dir
        + "\" è di sola lettura e nessun dato può esservi scritto.\rVerificare che l'utente "
          "abbia il permesso di scrittura sulla cartella e sui suoi file.";
    // In the refusal a cause follows ": " in lower case, but after the report's blank line it
    // starts a sentence, so its first letter is raised.
    const auto capitalised = [](QString text) {
        text[0] = text[0].toUpper();
        return text;
    };
    const struct {
        const char *name;
        QString path;  // empty: nothing loses its rights
        QFile::Permissions taken;
        QString detail;
        QString refusal;
    } cases[] = {
        {"everything writable", QString(), {}, report,
         "La registrazione non è stata effettuata: non è stato possibile leggere fino a quale "
         "data il giornale di contabilità è stato stampato in definitivo."},
        {"the counters file read-only", counters, WriteBits,
         report + "\r\r" + capitalised(fileCause),
         "La registrazione non è stata effettuata: " + fileCause},
        {"the counters file unreadable", counters, AllBits,
         report + "\r\r" + capitalised(unreadableCause),
         "La registrazione non è stata effettuata: " + unreadableCause},
        {"the folder read-only", folder.path(), WriteBits,
         report + "\r\r" + capitalised(folderCause),
         "La registrazione non è stata effettuata: " + folderCause},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Held in an optional so the rights are taken only when a path is given, and given back
        // before the next case starts.
        std::optional<TakenRights> taken;
        if (!c.path.isEmpty())
            taken.emplace(c.path, c.taken);
        // Clears boxes from the previous case, so only this call's two are counted.
        folder.dialogs->clear();
        // This overload takes the status as an argument instead of reading lastIsamStatus.
        ReportFileError(folder.session, Isam::StatusDiskError, 4, 4, 225);
        // The short "ERRORE DISCO" box first, then the detail; with rights taken, the cause
        // follows the report after "\r\r".
        ASSERT_EQ(folder.dialogs->boxes().size(), 2);
        EXPECT_EQ(folder.dialogs->boxes()[0].text, "ERRORE DISCO");
        EXPECT_EQ(folder.dialogs->boxes()[1].text, c.detail);

        // The counters file was never opened: it cannot be read.
        const CheckResult refusal = JournalPrintedRefusal(folder.session, QDate(2024, 3, 1),
                                                          JournalChange::Register);
        // A refusal is expected in every case. Only its wording changes with which rights were
        // taken.
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->text, c.refusal);
    }
}

// A data file the user may not read: its open is refused with one report
// that says so and what to check, and the close after it adds nothing. The
// superuser reads past the rights, so his run has the file opened by
// "nobody".
TEST(ReportFileError, AFileThatCannotBeReadIsToldOnceInPlainWords)
{
    TestProgramFolder folder;
    ASSERT_TRUE(folder.setUpData(QStringLiteral("2024")));
    const QString data = folder.filePath(QStringLiteral("2024ABiv.ISD"));
    // The folder gets every right, so only the data file's missing rights decide the outcome.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), AllBits));
    // Clears every permission bit on the VAT sales data file.
    ASSERT_TRUE(QFile::setPermissions(data, {}));

    QStringList arguments{QStringLiteral("open"), folder.session.programFolder,
                          QStringLiteral("AB"), QStringLiteral("2024"), QStringLiteral("iv")};
    if (::geteuid() == 0)
        arguments << QStringLiteral("65534");
    QProcess child;
    child.start(QStringLiteral(CORE_CHILD_PATH), arguments);
    // Waits up to 30 seconds. On a non-zero exit, the child's stderr is shown with the failure.
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    // The expected output has one line per box, with '|' wherever the box text has a line break,
    // then "end". The trailing newline leaves an empty last element. Only one report appears, so
    // the close adds nothing.
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines,
              (QStringList{"ERRORE DISCO",
                           "Errore:  14|Operazione: apertura file|Archivio: iva vendite|"
                           "Posizione:  25||Il file \""
                               + QDir::toNativeSeparators(data)
                               + "\" non può essere letto.|Verificare che l'utente abbia il "
                                 "permesso di lettura e di scrittura sul file e sulla cartella "
                                 "degli archivi.",
                           "end", ""}));
}
