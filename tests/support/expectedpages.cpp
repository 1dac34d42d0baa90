/*
 * Implements the whole-page checks. PagesAsText turns pages into one text with "<page>" lines
 * between them. PagesMatchFile compares that text with the expected file under the tests' source
 * folder, and on any failure writes the printed text to a ".actual.txt" file and reports the first
 * line that differs. PdfShowsLinesWhole reads a PDF back with pdftotext and matches its non-blank
 * lines, with blanks collapsed, against the pages in order.
 */
#include "support/expectedpages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

// A "<page>" line goes before every page but the first, so one page has none and an empty list
// gives an empty text. Every line ends with a newline, which keeps its trailing blanks.
QString PagesAsText(const QList<QStringList> &pages)
{
    QString text;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += QStringLiteral("<page>\n");
        for (const QString &line : pages.at(i))
            text += line + QLatin1Char('\n');
    }
    return text;
}

::testing::AssertionResult PagesMatchFile(const QList<QStringList> &pages, const QString &folder,
                                          const QString &name)
{
    const QString actual = PagesAsText(pages);
    const QString path = QStringLiteral(LEDRANO_TESTS_SOURCE_DIR "/") + folder
        + QStringLiteral("/pages/") + name + QStringLiteral(".txt");
    QFile file(path);
    QString expected;
    // A missing or unreadable file leaves expected empty. file.isOpen() below tells that case
    // apart from an expected file that is really empty.
    if (file.open(QIODevice::ReadOnly))
        expected = QString::fromUtf8(file.readAll());
    if (file.isOpen() && expected == actual)
        return ::testing::AssertionSuccess();

    // When the application folder is empty, the actual file is written to the current folder
    // instead.
    const QString actualPath = QDir(QCoreApplication::applicationDirPath().isEmpty()
                                        ? QDir::currentPath()
                                        : QCoreApplication::applicationDirPath())
                                   .filePath(name + QStringLiteral(".actual.txt"));
    QFile out(actualPath);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(actual.toUtf8());
    if (!file.isOpen())
        return ::testing::AssertionFailure() << "no expected pages " << path.toStdString()
                                             << "; printed pages in " << actualPath.toStdString();
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList got = actual.split(QLatin1Char('\n'));
    int line = 0;
    while (line < want.size() && line < got.size() && want.at(line) == got.at(line))
        ++line;
    return ::testing::AssertionFailure()
        << "pages differ from " << path.toStdString() << " at line " << line + 1
        << "\n  expected: \"" << want.value(line).toStdString() << "\""
        << "\n  printed:  \"" << got.value(line).toStdString() << "\""
        << "\n(all printed pages in " << actualPath.toStdString() << ")";
}

::testing::AssertionResult PdfShowsLinesWhole(const QString &pdfPath,
                                              const QList<QStringList> &pages)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    // A process that does not start, runs past 60 seconds or exits with a nonzero code is reported
    // the same way.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return ::testing::AssertionFailure() << "pdftotext could not read " << pdfPath.toStdString();
    QStringList shown;
    for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // The form feeds that pdftotext puts between pages are removed. simplified() collapses
        // runs of blanks, so "A   B" matches "A B", and lines left empty are dropped.
        const QString text = QString(line).remove(QLatin1Char('\f')).simplified();
        if (!text.isEmpty())
            shown.append(text);
    }
    QStringList printed;
    for (const QStringList &page : pages) {
        for (const QString &line : page) {
            if (!line.simplified().isEmpty())
                printed.append(line.simplified());
        }
    }
    // value(i) yields an empty string when the PDF shows fewer lines, so a shortfall is reported
    // at the first missing line. Extra PDF lines are caught by the size check after the loop.
    for (int i = 0; i < printed.size(); ++i) {
        if (shown.value(i) != printed.at(i)) {
            return ::testing::AssertionFailure()
                << "line " << i + 1 << " of the PDF\n  printed: \"" << printed.at(i).toStdString()
                << "\"\n  shown:   \"" << shown.value(i).toStdString() << "\"";
        }
    }
    if (shown.size() != printed.size())
        return ::testing::AssertionFailure() << "the PDF shows " << shown.size() << " lines, not "
                                             << printed.size();
    return ::testing::AssertionSuccess();
}
