/*
 * Builds fixed-pitch text reports on the print engine. Small helpers shape column and page-number
 * text, and PagedReport feeds lines to the engine while counting them against the page length. A
 * report opens the engine's document in its constructor and needs startPage before its first line.
 * It ends with finish, or the destructor closes it unprinted.
 */
#include "platform/print/pagedreport.h"

#include "platform/print/printengine.h"

namespace Print {

QString PageNumberText(PageNumbering numbering, const QString &year, qint64 number)
{
    switch (numbering) {
    case PageNumbering::None:
        return QString();
    case PageNumbering::Plain:
        // Only a non-negative number gets the leading blank: 12 gives " 12", -3 gives "-3".
        return (number >= 0 ? QStringLiteral(" ") : QString()) + QString::number(number);
    case PageNumbering::YearAndPage:
        return year + QLatin1Char('/') + formatHashes(double(number));
    }
    return QString();
}

QString TextColumn(const QString &text, int width, Overflow overflow)
{
    return PrintableText(text).leftJustified(width, QLatin1Char(' '), overflow == Overflow::Cut);
}

QString LineEndingWith(const QString &text, int column, const QString &suffix)
{
    return TextColumn(text, column) + suffix;
}

void AppendRightAligned(QString &line, const QString &text, int width)
{
    // Example: line "Total", text "12345", width 5. The text fills the width and the line ends in
    // "l", so a blank goes in, giving "Total 12345"; with text "12" the result is "Total   12".
    const bool touches = text.size() >= width && !text.isEmpty() && !line.isEmpty()
        && !line.back().isSpace();
    if (touches)
        line += QLatin1Char(' ');
    line += text.rightJustified(width, QLatin1Char(' '));
}

PagedReport::PagedReport(const Settings &settings, bool preview)
    : PagedReport(engine(), settings, preview)
{
}

PagedReport::PagedReport(PrintEngine &engine, const Settings &settings, bool preview)
    : m_engine(engine)
    , m_linesPerPage(normalized(settings).linesPerPage)
    , m_preview(preview)
{
    m_engine.beginDocument(settings, preview);
}

PagedReport::~PagedReport()
{
    if (!m_finished)
        m_engine.closeDocument();
}

void PagedReport::setHeading(Heading heading)
{
    m_heading = std::move(heading);
}

void PagedReport::setFooter(const QString &footer)
{
    m_footer = footer;
}

void PagedReport::setFirstPageNumber(int number)
{
    m_firstPageNumber = number;
}

void PagedReport::startPage()
{
    // A begun document already holds one empty page, so only later pages ask the engine for a new
    // one.
    if (m_pageIndex >= 0)
        m_engine.newPage();
    ++m_pageIndex;
    m_lineCount = 0;
    // The heading goes through lines(), so its lines count. pageNumber() already sees the new
    // index, so the first page gets the first page number.
    if (m_heading)
        lines(m_heading(pageNumber()));
}

void PagedReport::line(const QString &text)
{
    m_engine.printLine(text);
    ++m_lineCount;
}

void PagedReport::lines(const QStringList &texts)
{
    for (const QString &text : texts)
        line(text);
}

void PagedReport::uncountedLine(const QString &text)
{
    m_engine.printLine(text);
}

void PagedReport::uncountedLines(const QStringList &texts)
{
    for (const QString &text : texts)
        uncountedLine(text);
}

bool PagedReport::breakPageIfFull()
{
    if (!isFull())
        return false;
    if (!m_footer.isEmpty())
        uncountedLine(m_footer);
    startPage();
    return true;
}

bool PagedReport::finish()
{
    if (m_finished)
        return false;
    m_finished = true;
    // With preview on, endDocument sends nothing and returns false; the answer then comes from the
    // preview window.
    const bool printedDirectly = m_engine.endDocument();
    if (!m_preview)
        return printedDirectly;
    return m_engine.showPreview();
}

} // namespace Print
