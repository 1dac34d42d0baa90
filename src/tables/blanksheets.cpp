/*
 * Checks and prints runs of numbered sheets. CheckBlankSheetRun is meant to pass before
 * PrintBlankSheets, which asks BlankSheetLines for each number's page. Missing headings read as
 * empty strings, so every page has four heading lines whatever the number of headings typed.
 */
#include "tables/blanksheets.h"

#include "core/parameters.h"
#include "core/session.h"
#include "platform/print/pagedreport.h"

namespace Tables {

namespace {
// A line beyond the typed headings gives an empty string, so a run with no headings still prints.
QString heading(const BlankSheetRun &run, int line)
{
    return line < run.headings.size() ? run.headings.at(line) : QString();
}
} // namespace

CheckResult CheckBlankSheetRun(const BlankSheetRun &run)
{
    // Every refusal here has an empty title and no focus field.
    const auto refused = [](const QString &text) { return Refusal{text, QString(), {}}; };
    if (run.firstNumber == 0)
        return refused(QStringLiteral("Non è stato inserito il numero iniziale"));
    if (run.lastNumber == 0)
        return refused(QStringLiteral("Non è stato inserito il numero finale"));
    if (run.firstNumber > run.lastNumber)
        return refused(QStringLiteral("Il numero finale è minore del numero iniziale"));
    if (run.column == 0)
        return refused(QStringLiteral("Non è stato inserito il numero della colonna di stampa "
                                      "della numerazione "));
    // The column is compared with the trimmed first heading. With "Libro giornale" (14
    // characters), column 10 is refused and 14 accepted.
    if (run.column < heading(run, 0).trimmed().size())
        return refused(QStringLiteral("il numero della colonna di stampa della numerazione è "
                                      "errato. Deve essere maggiore della lunghezza della prima "
                                      "riga."));
    return std::nullopt;
}

QString BlankSheetFirstLine(const BlankSheetRun &run, const QString &workingYear, qint64 number)
{
    const QString first = heading(run, 0);
    // Counted on the trimmed length but appended after the untrimmed text. For "Libro " and column
    // 8 the pad is 3, so the line is 9 characters before the number; the pad never goes below 0.
    const int pad = qMax(0, run.column - int(first.trimmed().size()));
    QString line = first + QString(pad, QLatin1Char(' '));
    if (run.withYear)
        line += workingYear + QLatin1Char('/');
    return line + QString::number(number);
}

QStringList BlankSheetLines(const BlankSheetRun &run, const QString &workingYear, qint64 number)
{
    QStringList lines;
    // Each sheet is blankLines empty lines, the numbered line, then headings 1 to 3: blankLines +
    // 4 lines in all.
    for (int i = 0; i < run.blankLines; ++i)
        lines.append(QString());
    lines.append(BlankSheetFirstLine(run, workingYear, number));
    for (int line = 1; line < 4; ++line)
        lines.append(heading(run, line));
    return lines;
}

bool PrintBlankSheets(Session &session, const BlankSheetRun &run)
{
    Print::PagedReport report(StartPrint(session, QStringLiteral("Numerazione fogli")), false);
    // Inclusive of lastNumber: a run from 5 to 7 prints three pages.
    for (qint64 number = run.firstNumber; number <= run.lastNumber; ++number) {
        report.startPage();
        report.lines(BlankSheetLines(run, session.workingYear, number));
    }
    return report.finish();
}

} // namespace Tables
