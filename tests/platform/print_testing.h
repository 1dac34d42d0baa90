#pragma once

#include <QApplication>
#include <QProcess>
#include <QStringList>

// Fonts, painters and the preview window want a QApplication; gtest_main makes none.
inline bool ensureWidgetApplication()
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// The text of each page of a PDF, as pdftotext lays it out.
inline QStringList pdfPages(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A page's non-blank lines, trailing blanks dropped.
inline QStringList textLines(const QString &page)
{
    QStringList lines;
    for (QString line : page.split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}
