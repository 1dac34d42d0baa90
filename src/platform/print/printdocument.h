#pragma once

#include "platform/print/printsettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Print {

// `text` as a print shows it: control characters and bidirectional overrides,
// which a data file may hold (a restore, another program), dropped. Every line
// of a document passes through it; a text put in a column passes through it
// before it is measured (TextColumn, pagedreport.h).
QString PrintableText(QString text);

// One physical sheet: a run of lines of one of the caller's pages.
struct Sheet {
    int page = 0;        // the caller's page, from 0
    int firstLine = 0;   // first line of that page on this sheet
    int lineCount = 0;
};

// A document of text lines in one font, broken into pages by its caller.
// Pure data: it knows nothing of printers, fonts or pixels.
class PrintDocument {
public:
    // Starts a new document, dropping whatever an earlier one (even one that
    // was never ended) left behind: one empty page, open for lines.
    void begin(const Settings &settings, bool preview);
    // Adds text as the next line of the current page; "" adds an empty line.
    void addLine(const QString &text);
    // Closes the current page and opens the next.
    void newPage();
    void end();

    bool isOpen() const { return m_open; }
    // Keep the pages for the preview (true) or print them as the document ends.
    bool preview() const { return m_preview; }
    void setPreview(bool on) { m_preview = on; }
    const Settings &settings() const { return m_settings; }

    // The caller's pages; a document that was never begun has none.
    int pageCount() const { return int(m_pages.size()); }
    const QStringList &page(int index) const { return m_pages.at(index); }
    const QList<QStringList> &pages() const { return m_pages; }
    int lineCount() const;

    // The sheets the pages fill when at most linesPerSheet lines fit on one:
    // an over-full page goes on over further sheets, an empty page is one sheet.
    QList<Sheet> sheets(int linesPerSheet) const;

private:
    Settings m_settings;
    QList<QStringList> m_pages;
    bool m_preview = false;
    bool m_open = false;
};

} // namespace Print
