#pragma once

// The company every side-by-side benchmark works in, and the dialogs that
// keep it quiet.
#include "core/catalogue.h"
#include "core/datafiles.h"
#include "core/parameters.h"
#include "core/session.h"
#include "core/setup.h"
#include "platform/ui/dialogs.h"

#include <QTemporaryDir>

#include <cstdio>

namespace Bench {

// A benchmark must never wait on a modal box: questions take their default,
// boxes go to the error stream, and the printer's file question is answered
// with pdfPath. `shown` counts the boxes.
class QuietDialogs final : public Ui::Dialogs {
public:
    QString pdfPath;
    int shown = 0;
    void message(const QString &text, const QString &, Ui::Icon) override
    {
        ++shown;
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
    }
    Ui::Answer ask(const QString &, const QString &, Ui::Buttons, Ui::Answer answer, Ui::Icon) override
    {
        return answer;
    }
    void beep() override {}
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return pdfPath; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    QColor chooseColor(const QColor &) override { return {}; }
    int execModal(QDialog &) override { return 0; }
};

// Company "AB", working year 2024, of a program folder set up by OpenCompany()
// (in a child process of a benchmark), with its chart and counters open.
inline void OpenExistingCompany(Session &session, const QString &folder)
{
    session.programFolder = folder;
    session.companyCode = QStringLiteral("AB");
    session.workingYear = QStringLiteral("2024");
    session.accountFile.open(DataFileName(session, QStringLiteral("pc")));
    session.counterFile.open(DataFileName(session, QStringLiteral("pr")));
}

// Company "AB", working year 2024, in a fresh program folder inside `dir`,
// with its chart ("pc") and counters ("pr") open.
inline void OpenCompany(Session &session, const QTemporaryDir &dir)
{
    SetUpProgramFolder(dir.path() + QLatin1Char('/'), 2024);
    OpenExistingCompany(session, dir.path() + QLatin1Char('/'));
}

// What a print needs besides: the settings a fresh installation stores and
// the company heading.
inline void PrepareForPrinting(Session &session)
{
    ReadParameters(session);
    ApplyParametersAtStartup(session);
    session.company.name = QStringLiteral("Azienda di prova S.r.l.");
    session.company.address = QStringLiteral("Via Roma 1");
    session.company.city = QStringLiteral("37100 Verona");
    session.company.vatNumber = QStringLiteral("01234567897");
}

} // namespace Bench
