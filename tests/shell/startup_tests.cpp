/*
 * Drives RunStartup against the test program folder and checks its result, the message boxes it
 * shows, which session files it leaves open, and the order of its late steps. The environment's
 * callbacks record when the printer's fonts are read, and whether the window was visible then, and
 * when the company is chosen. Each start takes a fresh instance lock on a temporary folder. The
 * cases cover a missing company registry, a second instance, a restore held by another
 * workstation, a lock name that is no ordinary file, no printer, no company chosen, print-font
 * fallback and stored parameters.
 */
#include "shellfixture.h"

#include "forms/windowroutines.h"
#include "platform/isam/folderlock.h"
#include "platform/print/ANTEP.h"
#include "platform/print/printengine.h"
#include "shell/desktopservices.h"
#include "shell/startup.h"
#include "support/filestate.h"
#include "support/workstation.h"

#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Shell;

namespace {

class StartupTest : public ShellTest {
protected:
    void SetUp() override { window = makeMainWindow(); }

    // An environment that records the order of the late steps.
    StartupEnvironment environment(std::optional<QStringList> fonts = QStringList{"Courier New"})
    {
        StartupEnvironment env;
        env.programFolder = folder.path();
        // Records whether the window was already visible when the fonts were asked for.
        // std::nullopt stands for no printer, as the no-printer test shows.
        env.printerFonts = [this, fonts] {
            steps << (window->isVisible() ? "fonts after show" : "fonts before show");
            return fonts;
        };
        // Returns the fixture's flag, so a test can simulate the company window being closed
        // without a choice.
        env.chooseCompany = [this](MDIForm1 &, Session &) {
            steps << "company";
            return chooseCompany;
        };
        return env;
    }

    StartupResult start(const StartupEnvironment &env)
    {
        // The lock is local, so it is released when start returns and a second start in the same
        // test is not refused as a running instance.
        InstanceLock lock(lockDir.path());
        return RunStartup(*window, session(), lock, env);
    }

    QStringList texts()
    {
        // Texts of every box shown so far, in the order they were shown.
        QStringList out;
        for (const ShownBox &box : folder.dialogs->boxes())
            out << box.text;
        return out;
    }

    bool anySessionFileOpen()
    {
        Session &s = session();
        return s.companyFile.isOpen() || s.vatCodeFile.isOpen() || s.yearControlFile.isOpen()
            || s.accountFile.isOpen() || s.counterFile.isOpen();
    }

    std::unique_ptr<MDIForm1> window;
    QTemporaryDir lockDir;
    QStringList steps;
    bool chooseCompany = true;
};

TEST_F(StartupTest, ReachesTheCompanyChoiceAfterShowingTheWindowAndCheckingThePrinter)
{
    createProgramFiles();
    ASSERT_EQ(start(environment()), StartupResult::Ready);
    // The fonts are read only once the window is visible, and the company is chosen after that.
    EXPECT_EQ(steps, QStringList({"fonts after show", "company"}));
    EXPECT_TRUE(session().companyFile.isOpen());
    EXPECT_TRUE(session().vatCodeFile.isOpen());
    EXPECT_TRUE(QDir(folder.filePath("Temp")).exists());
    EXPECT_EQ(session().today, QDate::currentDate().toString("dd/MM/yyyy"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join('|').toStdString();
    // With the default parameters the status panel is shown; AppliesTheStoredParameters shows that
    // a zero showStatusBar hides it.
    EXPECT_TRUE(window->XPPanel3->isVisible());
}

TEST_F(StartupTest, WithoutTheCompanyRegistryEndsAfterTheReport)
{
    // No program files exist, so the company registry cannot be opened.
    ASSERT_EQ(start(environment()), StartupResult::CompanyFileNotOpened);
    ASSERT_GE(texts().size(), 2);
    // The box before the final message is the report of the failed open.
    EXPECT_TRUE(texts().at(texts().size() - 2).contains("Posizione:  113"));
    EXPECT_EQ(texts().last(), "Non è possibile proseguire con il programma. Non è stato aperto il "
                             "file dati aziendali.");
    // Neither callback runs: start-up stops before the printer check.
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(anySessionFileOpen());
}

TEST_F(StartupTest, ASecondInstanceIsRefusedBeforeAnyFileOpens)
{
    createProgramFiles();
    // The lock is taken here first, so the lock start() builds on the same folder cannot be taken.
    InstanceLock running(lockDir.path());
    ASSERT_TRUE(running.tryLock());
    ASSERT_EQ(start(environment()), StartupResult::AlreadyRunning);
    EXPECT_EQ(texts(), QStringList{"Programma già in esecuzione"});
    EXPECT_EQ(folder.dialogs->boxes().at(0).icon, Ui::Icon::Critical);
    EXPECT_FALSE(anySessionFileOpen());
}

// Another workstation's restore holds the folder: the start-up is refused, told
// why, and leaves the restore's swap record and staging as they are.
TEST_F(StartupTest, WhileAnotherWorkstationRestoresItIsRefusedAndTouchesNothing)
{
    createProgramFiles();
    const QString swapRecord = folder.filePath(".ripristino-in-corso");
    const QString staging = folder.filePath(".ripristino-abc123");
    ASSERT_TRUE(QDir().mkpath(staging + "/new"));
    QFile record(swapRecord);
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("LEDRANO RIPRISTINO 1\nstaging=.ripristino-abc123\nstate=swap\n");
    record.close();
    // Holds the folder lock the way another workstation would, and answers "held" once it does.
    FolderHeldElsewhere restore(folder.path());
    ASSERT_EQ(restore.answer(), "held");

    ASSERT_EQ(start(environment()), StartupResult::FolderRefused);
    EXPECT_EQ(texts(), QStringList{"È in corso un ripristino degli archivi da un'altra postazione ("
                                       + Isam::FolderLock::holderOf(folder.path())
                                       + "): il programma non può essere avviato.\rRiprovare al "
                                         "termine del ripristino."});
    // The holder's name shown in the message is the one the lock file records.
    EXPECT_TRUE(Isam::FolderLock::holderOf(folder.path()).startsWith("utente "));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(anySessionFileOpen());
    EXPECT_TRUE(QFile::exists(swapRecord));
    EXPECT_TRUE(QDir(staging + "/new").exists());

    // Once the restore is gone, the next start-up tidies what it left.
    restore.release();
    folder.dialogs->clear();
    ASSERT_EQ(start(environment()), StartupResult::Ready);
    EXPECT_FALSE(QFile::exists(swapRecord));
    EXPECT_FALSE(QDir(staging).exists());
}

// What is no lock file at the lock file's name: a pipe would hold every
// start-up up, a second name of a data file would be emptied by a restore's
// note, and without the lock no restore elsewhere would be seen. The start-up
// is refused at once, told what to mend, and what stands there stays as it was.
TEST_F(StartupTest, WhatIsNoLockFileAtTheLocksNameRefusesItAtOnce)
{
    createProgramFiles();
    // Raw encoded paths, because the POSIX calls below take bytes.
    const QByteArray lock = QFile::encodeName(folder.filePath(Isam::FolderLock::fileName()));
    const QByteArray registry = QFile::encodeName(folder.filePath("dataz.ISD"));
    // Rights the lock file would not have: a change of them shows.
    ASSERT_EQ(::chmod(registry.constData(), 0644), 0);
    // A snapshot of the registry, so any change a refused start-up makes through a hard link
    // shows.
    const QByteArray registryBefore = FileState(QFile::decodeName(registry));
    const struct {
        const char *label;
        std::function<bool()> put;
    } obstacles[] = {
        {"a pipe", [&] { return ::mkfifo(lock.constData(), 0666) == 0; }},
        {"a second name of the company registry",
         [&] { return ::link(registry.constData(), lock.constData()) == 0; }},
        // As `mv` leaves it: one name, the registry's bytes and rights.
        {"a copy of the company registry moved there",
         [&] {
             return QFile::copy(QFile::decodeName(registry), QFile::decodeName(lock))
                 && ::chmod(lock.constData(), 0644) == 0;
         }},
    };
    for (const auto &obstacle : obstacles) {
        SCOPED_TRACE(obstacle.label);
        ::unlink(lock.constData());
        ASSERT_TRUE(obstacle.put());
        // A regular file there is read, never a pipe (the read would wait).
        struct stat atName = {};
        // lstat looks at the name itself. A pipe is not regular and is never read, while a hard
        // link or a copy is regular and gets its contents snapshotted.
        const bool regular = ::lstat(lock.constData(), &atName) == 0 && S_ISREG(atName.st_mode);
        const QByteArray lockBefore = regular ? FileState(QFile::decodeName(lock)) : QByteArray();
        folder.dialogs->clear();
        ASSERT_EQ(start(environment()), StartupResult::FolderRefused);
        EXPECT_EQ(texts(),
                  QStringList{"Il file di blocco della cartella degli archivi "
                              "(\".ripristino-blocco\") non è utilizzabile: il programma non "
                              "può essere avviato.\rDeve essere un file ordinario a sé stante, "
                              "non un collegamento ad altri file né un archivio dei dati, che "
                              "possa leggere e scrivere chi scrive nella cartella: se è un "
                              "archivio spostato per errore, ridargli il suo nome, altrimenti "
                              "rimuoverlo o correggerne i permessi; poi riprovare."});
        EXPECT_FALSE(anySessionFileOpen());
        // The registry must be unchanged in every case, including when the lock name is a second
        // link to it.
        EXPECT_EQ(FileState(QFile::decodeName(registry)), registryBefore);
        if (regular)
            EXPECT_EQ(FileState(QFile::decodeName(lock)), lockBefore);
    }

    // Only the copy from the last case remains, and once it is removed start-up succeeds again.
    ASSERT_EQ(::unlink(lock.constData()), 0);
    folder.dialogs->clear();
    EXPECT_EQ(start(environment()), StartupResult::Ready);
}

TEST_F(StartupTest, WithoutAPrinterEndsAndClosesWhatItOpened)
{
    createProgramFiles();
    // std::nullopt from the font callback is how no printer is reported.
    ASSERT_EQ(start(environment(std::nullopt)), StartupResult::NoPrinter);
    EXPECT_EQ(texts(), QStringList{"Stampante non collegata. Il programma richiede che una "
                                   "stampante sia collegata (anche solo virtualmente). Il "
                                   "programma sarà chiuso."});
    EXPECT_FALSE(steps.contains("company"));
    EXPECT_FALSE(anySessionFileOpen());
}

TEST_F(StartupTest, ClosingTheCompanyWindowEndsWithTheFilesClosed)
{
    createProgramFiles();
    // The company callback returns false, as when its window is closed without a choice.
    chooseCompany = false;
    EXPECT_EQ(start(environment()), StartupResult::NoCompanyChosen);
    EXPECT_FALSE(anySessionFileOpen());
}

// One print-font case: the font stored in the parameters, the printer's fonts, the font the
// session must end up with, and whether the warning to choose a print font appears.
struct FontCase {
    const char *stored;
    QStringList printerFonts;
    const char *expectedFont;
    bool warns;
};

// gtest uses this to name each parameter in its output, e.g. "Arial on Courier New".
void PrintTo(const FontCase &c, std::ostream *os)
{
    *os << c.stored << " on " << c.printerFonts.join(QLatin1Char('+')).toStdString();
}

class PrintFontTest : public StartupTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(PrintFontTest, FallsBackToCourierNewOnlyWhenThePrinterHasIt)
{
    const FontCase &c = GetParam();
    // Must precede createProgramFiles, which writes this font into the parameters record.
    parametersFont = c.stored;
    createProgramFiles();
    ASSERT_EQ(start(environment(c.printerFonts)), StartupResult::Ready);
    EXPECT_EQ(session().print.fontName, c.expectedFont);
    EXPECT_EQ(texts().contains("Prima di effettuare una stampa selezionare il carattere di stampa"),
              c.warns);
}

// Cases in order: a stored font the printer has is kept. A case mismatch is no match, so the
// fallback is used. A missing font falls back when the printer has the fallback. With no fonts at
// all the stored font stays and the warning appears.
INSTANTIATE_TEST_SUITE_P(
    Fonts, PrintFontTest,
    ::testing::Values(
        FontCase{"Liberation Mono", {"Liberation Mono", "Courier New"}, "Liberation Mono", false},
        FontCase{"courier new", {"Courier New"}, "Courier New", false},  // letter case counts
        FontCase{"Arial", {"Courier New"}, "Courier New", false},
        FontCase{"Arial", {}, "Arial", true}));

TEST_F(StartupTest, WithoutParametersTakesTheSettingsOfAFreshInstallation)
{
    // No parameters file is created, so the defaults apply.
    createProgramFiles(false);
    ASSERT_EQ(start(environment()), StartupResult::Ready);
    EXPECT_EQ(session().print.fontSize, DefaultParameters().printFontSize);
    EXPECT_EQ(session().print.linesPerPage, 65);
    EXPECT_EQ(session().parameters.searchListSize, 30);
    // Only the reports of the missing file and of the read that needed it.
    ASSERT_FALSE(texts().isEmpty());
    for (const QString &text : texts())
        EXPECT_TRUE(text == "ERRORE DOS" || text.contains("Posizione:  109")
                    || text.contains("Posizione:  110"))
            << text.toStdString();
}

TEST_F(StartupTest, AppliesTheStoredParameters)
{
    createProgramFiles();
    Isam::File param;
    ASSERT_EQ(param.open(folder.filePath("param")), Isam::StatusOk);
    ParametersRecord record = DefaultParameters();
    // Zero search-list size is replaced by 30, searchListBefore 1 becomes 0, a 12 mm margin is
    // stored as the text "12mm", and a zero showStatusBar hides the status panel.
    record.searchListSize = 0;
    record.searchListBefore = 1;
    record.leftMarginMm = 12;
    record.showStatusBar = 0;
    WriteRecord(param, QString(ParametersKey), record, Isam::PutMode::Write);
    param.close();

    ASSERT_EQ(start(environment()), StartupResult::Ready);
    EXPECT_EQ(session().parameters.searchListSize, 30);
    EXPECT_EQ(session().parameters.searchListBefore, 0);
    EXPECT_EQ(session().print.leftMargin, "12mm");
    EXPECT_FALSE(window->XPPanel3->isVisible());
}

TEST_F(StartupTest, ThePrintPreviewTakesTheCommonBackground)
{
    // Connected with a no-op callback, which the preview needs to take the common background.
    ConnectShellCommands(*window, session(), [] {});
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    Forms::SetFormBackgroundPicture(picture);

    // A background style of 0 leaves the preview unfilled; any style above 0, such as 2, fills it.
    for (const double style : {0.0, 2.0}) {
        session().parameters.backgroundStyle = style;
        Print::ANTEP preview(Print::engine());
        EXPECT_EQ(preview.autoFillBackground(), style > 0) << style;
    }
    // Both are reset so later tests do not inherit the decorator or the picture.
    Print::setFormDecorator({});
    Forms::SetFormBackgroundPicture(QPixmap());
}

} // namespace
