/*
 * Lists the companies offered, remembers the last one in the file "www", and applies a chosen
 * company and year to the session. ApplyCompanyChoice first probes the year's "ct" file, then
 * switches the session's code and year and opens three year files, undoing the switch when any of
 * them fails. After a success it bumps the choice counter through CountCompanyChoice, and
 * IsInformationCount tests the value that was written.
 */
#include "shell/companychoice.h"

#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/errorreport.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "core/textfiles.h"


namespace Shell {

namespace {

constexpr int CompanyNameIndex = 1;

bool isOfferedCode(const QString &code)
{
    return code == QLatin1String("YY") || code == QLatin1String("AB");
}

} // namespace

QStringList ListCompanies(Session &session)
{
    QStringList names;
    Isam::File &registry = session.companyFile;
    // A failed positioning gives an empty list.
    if (registry.beforeFirst(CompanyNameIndex) != Isam::StatusOk)
        return names;
    CompanyRecord record;
    QString code;
    // Reading stops at the first status other than OK, whether that is the end of the index or an
    // error.
    while (ReadRecord(registry, CompanyNameIndex, Isam::GetOperation::Next, QString(), record, &code)
           == Isam::StatusOk) {
        if (isOfferedCode(code))
            names.append(record.name);
    }
    return names;
}

QString LastCompanyFileName(const QString &programFolder)
{
    // No separator is added, so programFolder must end with one: "dati/" gives "dati/www".
    return programFolder + QStringLiteral("www");
}

std::optional<QString> ReadLastCompany(const QString &programFolder)
{
    return ReadOneLineFile(LastCompanyFileName(programFolder));
}

bool WriteLastCompany(const QString &programFolder, const QString &companyName)
{
    return WriteOneLineFile(LastCompanyFileName(programFolder), companyName);
}

ChoiceOutcome ApplyCompanyChoice(Session &session, const QString &companyName,
                                 const QString &year)
{
    ChoiceOutcome outcome;
    if (companyName.isEmpty() || year.isEmpty())
        return outcome;

    // Every early return from here on reports ArchivesNotOpened.
    outcome.result = ChoiceResult::ArchivesNotOpened;
    const auto company = FindCompanyByName(session, companyName, 0);
    if (!company)
        return outcome;
    const QString &code = company->first;
    {
        // The probe opens and closes a local handle before the session changes, so a year without
        // files is rejected while the session is untouched.
        Isam::File control;
        if (control.open(DataFileName(session.programFolder, year, code, QStringLiteral("ct")))
            != Isam::StatusOk)
            return outcome;
        control.close();
    }

    const QString previousCode = session.companyCode;
    const QString previousYear = session.workingYear;
    // The new pair is set before the opens, which receive only the session and a file code.
    session.companyCode = code;
    session.workingYear = year;
    // The && chain stops at the first failure, and the files after it are not tried.
    const bool opened =
        OpenDataFile(session, session.counterFile, QStringLiteral("pr"), 1302) == Isam::StatusOk
        && OpenDataFile(session, session.yearControlFile, QStringLiteral("ct"), 1304)
               == Isam::StatusOk
        && OpenDataFile(session, session.accountFile, QStringLiteral("pc"), 1305)
               == Isam::StatusOk;
    if (!opened) {
        // Working on a year with half its files open would lose postings: go
        // back to no year at all and let the user choose again.
        for (Isam::File *file : {&session.counterFile, &session.yearControlFile, &session.accountFile}) {
            if (file->isOpen())
                file->close();
        }
        session.companyCode = previousCode;
        session.workingYear = previousYear;
        return outcome;
    }

    // For the year text Y these become "__/__/Y" and "01/01/Y".
    session.dateFieldTemplate = QStringLiteral("__/__/") + year;
    session.yearFirstDay = QStringLiteral("01/01/") + year;
    outcome.result = ChoiceResult::Chosen;
    outcome.company = company->second;
    session.companyReadFrom = session.companyFile.identity();
    outcome.choiceCount = CountCompanyChoice(session);
    return outcome;
}

std::optional<qint32> CountCompanyChoice(Session &session)
{
    const QString versionText = CounterVersionText;
    CounterRecord version;
    version.text = versionText;
    session.lastIsamStatus = WriteRecord(session.counterFile, QString(CounterName::Version),
                                         version, Isam::PutMode::Write);

    CounterRecord choices;
    session.lastIsamStatus = ReadRecord(session.counterFile, Isam::PrimaryKey,
                                        Isam::GetOperation::Equal,
                                        QString(CounterName::CompanyChoices), choices);
    qint32 count = 0;
    // A stored value of 149 becomes 150, which is an information count. A missing record starts
    // the count at 0, and any other read status returns nullopt without writing.
    if (session.lastIsamStatus == Isam::StatusOk)
        count = choices.value + 1;
    else if (session.lastIsamStatus != Isam::StatusNotFound)
        return std::nullopt;
    choices.value = count;
    choices.text = versionText;
    session.lastIsamStatus = WriteRecord(session.counterFile, QString(CounterName::CompanyChoices),
                                         choices, Isam::PutMode::Write);
    // A failed write also gives nullopt, so no information message is shown for that choice.
    if (session.lastIsamStatus != Isam::StatusOk)
        return std::nullopt;
    return count;
}

bool IsInformationCount(qint32 count)
{
    return count == 150 || count == 300 || count == 400;
}

void CloseCompanyYearFiles(Session &session)
{
    // Closes the chart, then the counters, then the year control, each with its own position
    // value, and finally the registration files.
    CloseDataFile(session, session.accountFile, QStringLiteral("pc"), 106);
    CloseDataFile(session, session.counterFile, QStringLiteral("pr"), 107);
    CloseDataFile(session, session.yearControlFile, QStringLiteral("ct"), 108);
    session.registrationFiles.close();
}

} // namespace Shell
