/*
 * Keeps a print's text as pages of lines, strips characters that must not reach the paper, and
 * splits pages into sheets for a given number of lines per sheet. begin resets everything; lines
 * and page breaks then accumulate until end marks the document closed.
 */
#include "platform/print/printdocument.h"

#include <algorithm>

namespace Print {

void PrintDocument::begin(const Settings &settings, bool preview)
{
    m_settings = normalized(settings);
    m_preview = preview;
    m_pages = {QStringList()};
    m_open = true;
}

namespace {
bool isUnprintable(QChar c)
{
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
}
} // namespace

QString PrintableText(QString text)
{
    // Most lines hold none: they are kept without a copy.
    if (std::any_of(text.cbegin(), text.cend(), isUnprintable))
        text.removeIf(isUnprintable);
    return text;
}

void PrintDocument::addLine(const QString &text)
{
    // Lines that arrive without a begun document still land somewhere
    // instead of being lost.
    if (m_pages.isEmpty())
        m_pages.append(QStringList());
    m_pages.last().append(PrintableText(text));
}

void PrintDocument::newPage()
{
    if (m_pages.isEmpty())
        m_pages.append(QStringList());
    m_pages.append(QStringList());
}

void PrintDocument::end()
{
    m_open = false;
}

int PrintDocument::lineCount() const
{
    int count = 0;
    for (const QStringList &page : m_pages)
        count += int(page.size());
    return count;
}

QList<Sheet> PrintDocument::sheets(int linesPerSheet) const
{
    linesPerSheet = std::max(1, linesPerSheet);
    QList<Sheet> result;
    for (int p = 0; p < m_pages.size(); ++p) {
        const int lines = int(m_pages.at(p).size());
        int first = 0;
        do {
            const int count = std::min(linesPerSheet, lines - first);
            result.append({p, first, count});
            first += count;
        } while (first < lines);
    }
    return result;
}

} // namespace Print
