#pragma once

#include <QString>

#include <optional>

class Session;

// The official journal book is printed for good up to a day (counter
// "giornale"); its pages and progressive totals are final up to that day, so
// nothing dated on or before it may enter, change or leave the journal.

// What is about to be done to a registration.
enum class JournalChange { Register, Revise, Cancel };

// The second half of a refusal's text: what is not done ("La registrazione
// non è stata effettuata", ...); every official book's check says it.
QString JournalChangeReason(JournalChange change);

// The day ("yyyymmdd") the book is printed for good up to, empty when it was
// never printed; nullopt when "giornale" cannot be read (reported at
// `readPosition`), as the day is then unknown.
std::optional<QString> ReadJournalPrintedUpTo(Session &session, qint16 readPosition);

// Why that day is unknown, for a refusal to go on with: the counters file
// cannot be read or written (which kept it from being opened, or from taking
// part in the work), in words that say so and what to check, or it could not
// be read.
QString PrintedDayUnknownText(const Session &session);

// The check itself is in core/bookchecks.h.
