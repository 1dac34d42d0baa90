#pragma once

#include <QDate>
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

// Why a change is refused: the text to show (the warning of the entry windows,
// then the reason) and its title.
struct JournalChangeRefusal {
    QString text;
    QString title;
};

// Every posting kind calls this before it writes, revises or cancels a
// registration dated `registrationDate`: nullopt when the change may go on.
// A "giornale" that cannot be read (other than missing: a book never printed)
// refuses too, as the date printed up to is then unknown.
std::optional<JournalChangeRefusal> JournalPrintedRefusal(Session &session,
                                                          const QDate &registrationDate,
                                                          JournalChange change);

// The same, telling the user (a beep and the box) when refused; true when the
// change may go on.
bool CheckJournalNotPrinted(Session &session, const QDate &registrationDate, JournalChange change);
