/*
 * TestProgramFolder gives each test a fresh temporary program folder and a session pointing at it,
 * dated today. chooseCompany must set the company, the year and their date fields before
 * createCompanyYearFiles or openCompanyFiles, which read them from the session. setUpData fills
 * the folder either by copying a set-up template or, failing that, by running the program's own
 * set-up.
 */
#include "support/programfolder.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/setup.h"
#include "support/testfolders.h"

#include <QDate>
#include <QDir>

namespace {

// The RAM disk is used only when it is asked for, when LEDRANO_TEST_FOLDERS is not "disc" and when
// a RAM disk exists. Otherwise the folder goes on the real disc.
QString folderPattern(TestProgramFolder::Place place)
{
    QString base = TestFolders::RealDisc();
    if (place == TestProgramFolder::OnRamDiskWhenAny
        && qEnvironmentVariable("LEDRANO_TEST_FOLDERS") != QLatin1String("disc")
        && !TestFolders::RamDisk().isEmpty())
        base = TestFolders::RamDisk();
    return base + QStringLiteral("/ledrano-test-XXXXXX");
}

// A copy of the set-up template into `folder` when it is empty; false when
// there is none to copy, and the folder is then as it was.
bool copySetUp(const QString &folder, int year)
{
    // The template is copied only into an empty folder, so files already there are never mixed
    // with the copy. In that case setUpData falls through to SetUpProgramFolder.
    if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return false;
    const QString root = TestFolders::TemplateRoot();
    if (root.isEmpty())
        return false;
    const QString made = TestFolders::SetUpTemplate(root, year);
    return !made.isEmpty() && TestFolders::CopySetUp(made, folder);
}

} // namespace

TestProgramFolder::TestProgramFolder(Place place)
    : m_dir(folderPattern(place))
{
    Q_ASSERT(m_dir.isValid());
    session.programFolder = m_dir.path() + QLatin1Char('/');
    session.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

void TestProgramFolder::chooseCompany(const QString &company, const QString &year)
{
    session.companyCode = company;
    session.workingYear = year;
    session.dateFieldTemplate = QStringLiteral("__/__/") + year;
    session.yearFirstDay = QStringLiteral("01/01/") + year;
}

bool TestProgramFolder::createCompanyYearFiles()
{
    return CreateCompanyYearFiles(session, session.workingYear, session.companyCode);
}

bool TestProgramFolder::setUpData(const QString &year)
{
    // The template copy is tried first. On any failure the full set-up runs, and it counts as
    // success only when its outcome is Created.
    return copySetUp(path(), year.toInt())
        || SetUpProgramFolder(path(), year.toInt()).outcome == SetupOutcome::Created;
}

bool TestProgramFolder::openCompanyFiles()
{
    const auto open = [this](Isam::File &file, const char *code) {
        return file.open(DataFileName(session, QString::fromLatin1(code))) == Isam::StatusOk;
    };
    // Each file is opened in its own statement rather than chained with &&, so all three are tried
    // even when an earlier one fails.
    const bool control = open(session.yearControlFile, "ct");
    const bool chart = open(session.accountFile, "pc");
    const bool counters = open(session.counterFile, "pr");
    return control && chart && counters;
}

QString TestProgramFolder::currentYear()
{
    return QString::number(QDate::currentDate().year());
}
