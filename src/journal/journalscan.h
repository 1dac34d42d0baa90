#pragma once

#include "core/records/journalrecords.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

class Session;

// The journal as the browser and the revision list read it: the lines of a
// date range in journal order, optionally of one entry kind only.
namespace Journal {

// The kind filter that lets every line through.
inline constexpr QLatin1StringView AllKinds("tt");
// The most lines one fill lists; the scan stops there without a word.
inline constexpr int JournalScanLimit = 10000;

// Lines whose registration date lies from `fromYmd` to `toYmd` ("yyyymmdd"),
// in the order of the journal order index, whose kind is `kindFilter` (any
// kind for AllKinds; "ca" takes its "nc" lines too); at most `limit` of them.
QList<JournalLineRecord> ScanJournal(Session &session, const QString &fromYmd,
                                     const QString &toYmd, const QString &kindFilter,
                                     int limit = JournalScanLimit);

// The browser's eight columns of one line; `accountDescription` is that of
// the line's account ("" when the account is missing).
QStringList JournalBrowserRow(const JournalLineRecord &line, const QString &accountDescription);

// The browser's list: one empty row (eight empty cells) before each
// registration, then a row per line. A missing account is reported
// (position 364) and leaves its cell empty.
QList<QStringList> JournalBrowserRows(Session &session, const QString &fromYmd,
                                      const QString &toYmd, const QString &kindFilter);

// An amount column of the revision list: a blank, then room for the widest
// total (WidestTotalText) with its thousands points.
inline constexpr int RevisionAmountWidth = 24;
// The characters before the registration number in a revision list row: the
// date, document, description and account columns, the two amounts, blanks.
inline constexpr int RevisionRowNumberOffset = 81 + 2 * RevisionAmountWidth + 13;

// The fixed-width text of one line in the revision list, ending with its
// registration number after exactly RevisionRowNumberOffset characters.
QString RevisionListRow(const JournalLineRecord &line, const QString &accountDescription);

// The revision list: a separator " " before each registration, then a row per line.
QStringList RevisionListRows(Session &session, const QString &fromYmd, const QString &toYmd,
                             const QString &kindFilter);

// The registration number a revision list row ends with; "" for a separator
// or any row too short to be a line's.
QString RegistrationNumberOfRow(const QString &rowText);

} // namespace Journal
