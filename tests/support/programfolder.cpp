#include "support/programfolder.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/setup.h"

#include <QDate>

TestProgramFolder::TestProgramFolder()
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
    return SetUpProgramFolder(path(), year.toInt()).outcome == SetupOutcome::Created;
}

bool TestProgramFolder::openCompanyFiles()
{
    const auto open = [this](Isam::File &file, const char *code) {
        return file.open(DataFileName(session, QString::fromLatin1(code))) == Isam::StatusOk;
    };
    const bool control = open(session.yearControlFile, "ct");
    const bool chart = open(session.accountFile, "pc");
    const bool counters = open(session.counterFile, "pr");
    return control && chart && counters;
}

QString TestProgramFolder::currentYear()
{
    return QString::number(QDate::currentDate().year());
}
