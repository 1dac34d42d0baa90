#pragma once

#include "core/numbers.h"
#include "core/records/journalrecords.h"
#include "journal/journalscan.h"
#include "platform/print/pagedreport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Session;

// The two journal prints: the journal of a date range ("Stampa Prima Nota")
// and the official journal book ("Giornale contabilità"), whose numbering of
// lines and pages runs on from one definitive print to the next.
namespace Journal {

// A rule of 99 dashes: heading, separator between registrations, foot of page.
QString RuleLine();

// Line 1 of a journal line without its number (34 characters when the texts
// fit): registration date, document number and date, protocol.
QString JournalLineFirstText(const JournalLineRecord &line);
// Line 1 of the book: the line number in seven digits, a blank, then the above.
QString BookLineFirstText(qint32 lineNumber, const JournalLineRecord &line);
// Line 2: description, account name and the two amounts (blank when 0), 99
// characters. A description is cut to 36 characters and a name to 30, so a
// blank always parts the columns and the amounts stay in theirs; amounts are
// never cut, and one wider than its column pushes the line longer.
QString JournalLineSecondText(const JournalLineRecord &line, const QString &accountName);

// The column headers both prints share.
QString AmountsColumnHeader();

// The printed-up-to state of the official journal book, kept in the counters
// "giornale" (last line printed for good and the date printed up to) and
// "paggiorn" (last page printed for good with page numbering).
struct JournalBookState {
    qint32 lastLine = 0;
    QString printedUpTo;  // "yyyymmdd"; empty before the first definitive print
    qint32 lastPage = 0;
    bool lastPageKnown = false;  // false when "paggiorn" could not be read
};

// Reads the state; the read of "giornale" is reported (operation 5, file 4,
// position 775), that of "paggiorn" is not. A missing "giornale" counts as a
// book never printed.
JournalBookState ReadJournalBookState(Session &session);

// The proposals of the book window: the date printed up to as "dd/mm/yyyy"
// ("00/00/0000" before the first definitive print), the next line and the next page.
QString PrintedUpToText(const JournalBookState &state);

// How the page numbers of the book are printed, ending the company line:
// none, " 12" or "2024/12".
using PageNumbering = Print::PageNumbering;

struct JournalBookOptions {
    QString startYmd;           // first registration date printed, "yyyymmdd"
    QString endYmd;             // last one, "yyyymmdd"
    qint32 firstLineNumber = 1; // number of the first line printed
    qint32 firstPageNumber = 1; // number of the first page, when numbered
    bool companyHeading = true; // name, address, city and VAT number on every page
    PageNumbering pageNumbering = PageNumbering::None; // only with the company heading
    bool preview = false;
    bool definitive = false;    // store how far the book has been printed
};

struct JournalBookOutcome {
    qint32 lastLineNumber = 0;  // the last line printed; firstLineNumber - 1 when none
    qint32 lastPageNumber = 0;  // the last page printed, as numbered
    int linesPrinted = 0;
    bool printed = false;       // the document reached a printer
    bool stateStored = false;   // definitive and printed: the new state is in the counters
};

// The company line of the heading (line 3): the name, and the page number at
// the right when numbering is on.
QString BookCompanyLine(const QString &companyName, PageNumbering numbering,
                        const QString &workingYear, qint32 pageNumber);
// The nine heading lines of a book page.
QStringList JournalBookHeading(const Session &session, const JournalBookOptions &options,
                               qint32 pageNumber);

// Prints the book through the print protocol, to the printer or to the
// preview, and shows the preview when asked. A definitive print stores the
// new state only when the document was printed, from the preview or directly:
// a cancelled preview or printer leaves the book where it was.
// A definitive print starting on or before the date the book is already
// printed up to is refused: it would print its lines a second time and move
// that date back. A definitive print that could not read the whole journal,
// or whose period changed before it stores (see PostingLock), stores nothing
// and says so.
JournalBookOutcome PrintJournalBook(Session &session, const JournalBookOptions &options);

// Stores the state a definitive print reached, both counters under their
// locks in one transaction: "giornale" with the last line and the end date
// (written at 774), and with page numbering "paggiorn" with the last page and
// an empty text (at 775). True when stored; otherwise neither is, since lines
// stored as printed without their pages would number those pages again.
bool StoreJournalBookState(Session &session, qint32 lastLineNumber, const QString &endYmd,
                           bool pageNumbered, qint32 lastPageNumber);


struct JournalPrintOptions {
    QString startYmd;
    QString endYmd;
    QString kindFilter = QString(AllKinds);  // an EntryKind code, or AllKinds
    bool preview = false;
    QString printDate;  // "dd/mm/yyyy" on every page; "" takes the current date
};

struct JournalPrintOutcome {
    int linesPrinted = 0;
    int pages = 0;
    bool printed = false;
};

// Whether a line of `kind` belongs to the registrations the filter selects.
// The non-deductible VAT lines of a supplier credit note go with the note.
bool KindPassesFilter(const QString &kind, const QString &kindFilter);

// The six heading lines of a page of the journal print.
QStringList JournalPrintHeading(const Session &session, const QString &printDate, int pageNumber);
// The totals block: period totals, and under AllKinds the progressive ones too.
// Each total from its exact value, or asterisks when it could not be held.
QStringList JournalPrintTotals(const QString &kindFilter, const CurrencyTotal &periodDebit,
                               const CurrencyTotal &periodCredit,
                               const CurrencyTotal &progressiveDebit,
                               const CurrencyTotal &progressiveCredit);

// Prints the journal of a date range through the print protocol and shows the
// preview when asked. Writes nothing.
JournalPrintOutcome PrintJournal(Session &session, const JournalPrintOptions &options);

// Scans the journal on `keyNumber` from the first line whose key is not below
// `fromKey`, handing each line to `visit` until it answers false or the file
// ends. Returns what ended it: StatusOk when `visit` did, StatusNotFound at the
// end of the file, any other status on a read error.
Isam::Status ScanJournalFrom(Isam::File &journal, int keyNumber, const QString &fromKey,
                 const std::function<bool(const JournalLineRecord &line, const QString &lineKey)> &visit);

} // namespace Journal
