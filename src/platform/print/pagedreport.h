#pragma once

#include "platform/print/printdocument.h"
#include "platform/print/printsettings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Print {

class PrintEngine;

// How a report prints its page (or sheet) numbers where its heading puts them.
enum class PageNumbering {
    None,         // no number
    Plain,        // the number as the standard decimal text: a blank, then the digits (" 12")
    YearAndPage,  // the working year, "/" and the number without filling ("2024/12")
};

// The text of page number `number` in the form `numbering`; "" for None.
// With YearAndPage a number 0 prints no digits ("2024/"), as the "###" mask does.
QString PageNumberText(PageNumbering numbering, const QString &year, qint64 number);

// What becomes of a text longer than its column.
enum class Overflow {
    Kept,  // kept whole: the rest of the line moves right
    Cut,   // cut to the column
};

// A stored text in a column of `width` characters, filled with blanks on the
// right. The one place a print puts a text in a column: the text is made
// printable (PrintableText) before it is measured, so the control characters
// a restore or another program left in it never move the columns after it.
QString TextColumn(const QString &text, int width, Overflow overflow = Overflow::Kept);

// `text` in a column of `column` characters (TextColumn), then `suffix`: a
// heading line that ends in a page number at a fixed column. A longer text
// is kept whole and the suffix follows it.
QString LineEndingWith(const QString &text, int column, const QString &suffix);

// Appends `text` to `line` right-aligned in the next `width` columns. A text
// that fills the column, or is wider, is kept whole; when it would touch what
// ends the line so far it keeps one blank from it, and the rest of the line
// moves right: two figures never run together.
void AppendRightAligned(QString &line, const QString &text, int width);

// The one paged-report writer: every print of the program builds its pages
// through it, into the print engine's document.
//
// A report is a stream of fixed-pitch text lines cut into pages by the report
// itself, as the bookkeeping prints require: each page opens with a heading
// block, the report counts the lines it puts on the page against
// Settings::linesPerPage, and when a page is full it closes it with a footer
// line and opens the next one with its heading. The physical sheets of paper
// are the engine's business: a page never loses a line (a page longer than a
// sheet goes on over the next sheet, and a line wider than the paper makes
// the engine reduce the document's font).
//
// Typical use:
//
//     Print::PagedReport report(settings, preview);
//     report.setFooter(rule);                       // closes every full page
//     report.setHeading([&](int page) { return QStringList{rule, title + " Pag. " + ...}; });
//     report.startPage();                           // page 1 with its heading
//     for (const Item &item : items) {
//         report.line(textOf(item));                // counted
//         report.breakPageIfFull();                 // the report decides where to test
//     }
//     report.uncountedLine(totals);                 // closing lines never break a page
//     const bool printed = report.finish();         // printer or preview
//
// Line counting: the heading lines count (the count restarts with them on
// every page), line() counts, uncountedLine() does not. A page is full when
// its count exceeds the page length; a report tests for it where its layout
// allows a break (after an entry, after a two-line journal line, ...), so a
// page may run a line or two past its length, as the printed books expect.
//
// Page numbers run from the first page number, one per page started, whether
// or not the heading prints them; a report with sheet numbers of its own
// derives them from pageIndex().
class PagedReport {
public:
    // The heading block of the page numbered `pageNumber`.
    using Heading = std::function<QStringList(int pageNumber)>;

    // Starts a new document of the engine (the previous one is dropped); with
    // preview off it goes to the current printer when the report finishes.
    PagedReport(const Settings &settings, bool preview);
    PagedReport(PrintEngine &engine, const Settings &settings, bool preview);
    ~PagedReport();
    PagedReport(const PagedReport &) = delete;
    PagedReport &operator=(const PagedReport &) = delete;

    // The heading of every page started from now on; a report that changes
    // heading (a new section) sets it before starting the section's page.
    void setHeading(Heading heading);
    // The line that closes a page broken because it was full; "" for none.
    void setFooter(const QString &footer);
    // The number of the first page; 1 unless the report continues a numbered book.
    void setFirstPageNumber(int number);

    // Starts the next page (the first one on an empty document) and prints
    // its heading; the line count restarts at the heading's size. No footer:
    // a page closed by choice, such as the end of a section, closes as it stands.
    void startPage();
    // Adds a counted line to the current page ("" or " " for an empty line).
    void line(const QString &text);
    void lines(const QStringList &texts);
    // Adds a line that does not count towards the page's length.
    void uncountedLine(const QString &text);
    void uncountedLines(const QStringList &texts);

    // Whether the lines counted on this page exceed the page length.
    bool isFull() const { return m_lineCount > m_linesPerPage; }
    // When the page is full: the footer, then the next page with its heading.
    // True when it broke the page.
    bool breakPageIfFull();

    // Ends the document: prints it, or shows it in the preview window (modally)
    // when the report was begun with preview on. True when it reached a
    // printer, directly or from the preview. Called once; the destructor ends
    // a report that was not finished without printing it.
    bool finish();

    int pageNumber() const { return m_firstPageNumber + m_pageIndex; }
    // The current page counted from 0; -1 before the first page is started.
    int pageIndex() const { return m_pageIndex; }
    int lineCount() const { return m_lineCount; }
    int linesPerPage() const { return m_linesPerPage; }
    bool preview() const { return m_preview; }

private:
    PrintEngine &m_engine;
    Heading m_heading;
    QString m_footer;
    int m_linesPerPage;
    int m_firstPageNumber = 1;
    int m_pageIndex = -1;
    int m_lineCount = 0;
    bool m_preview;
    bool m_finished = false;
};

} // namespace Print
