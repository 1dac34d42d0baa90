#pragma once

#include "core/records/exactlookup.h"
#include "core/registration.h"
#include "documents/documentchecks.h"

#include <QString>

#include <memory>
#include <optional>

class Session;

// Numbers that a document takes in its register (a purchase protocol, a
// receipts number): the counter that proposes the next one, the test of a
// number the register already holds, and the registration that must start
// with a number still free.
namespace Documents {

// The counter of a register digit ("1".."9"): `name` of that digit, or of 1
// for anything else.
QString RegisterCounterKey(QString (*name)(int vatRegister), const QString &registerNumber);

// True when the VAT register file that `open` and `close` open holds a record
// whose index field equals `key` (trailing blanks and prefixes do not count).
template <class R>
bool RegisterHolds(Session &session, Isam::Status (*open)(Session &, Isam::File &),
                   Isam::Status (*close)(Session &, Isam::File &), int index, QString R::*field,
                   const QString &key)
{
    Isam::File file;
    open(session, file);
    R record;
    const bool held = ReadExactByIndex(file, index, field, key, record) == Isam::StatusOk;
    close(session, file);
    return held;
}

struct RegisterNumbering {
    // The counter of a register ("prot1", "co1", ...).
    QString (*counterKey)(const QString &registerNumber);
    // Whether the register holds the number already.
    bool (*taken)(Session &session, const QString &registerNumber, const QString &number);
    qint32 highest;                 // the largest number the field takes
    QString takenMeanwhileQuestion; // asked when another workstation took the number
    QString noneFreeText;           // said when no number after it is free
    DocumentField field;            // where that refusal puts the focus
};

// A register's numbering whose question and refusal name its number:
// `numberWord` is "protocollo" or "documento".
RegisterNumbering NumberingNamed(QString (*counterKey)(const QString &),
                                 bool (*taken)(Session &, const QString &, const QString &),
                                 qint32 highest, const QString &numberWord, DocumentField field);

// Leaving the number field: `text` ("Protocollo già registrato"), focus on
// the field, when the register holds the number.
CheckResult CheckNumberFree(Session &session, const RegisterNumbering &numbering,
                            const QString &registerNumber, const QString &number,
                            const QString &text);

// The number proposed from a counter: its value read (0 when missing), and
// the next one, proposed for use.
struct CounterProposal {
    QString counterKey;
    qint32 counterValue = 0;
    qint32 inUse = 0;
};
CounterProposal ProposeNumber(Session &session, const QString &counterKey, qint16 readPosition);

// The first number after `typed` the register does not hold; nullopt when
// none is left up to the highest.
std::optional<qint32> NextFreeNumber(Session &session, const RegisterNumbering &numbering,
                                     const QString &registerNumber, qint32 typed);

// Starts the registration holding the register's counter lock, then the
// journal's, with `number` free in the register. When another workstation
// took it meanwhile, both locks are let go while `confirm` asks the user, so
// nobody waits on an open question, and taken again with the next free number
// (written into `number`), which is tested again. What to tell the user when
// the user declined, no number is left, or nothing could be locked (then the
// user was told already); the focus goes to the number's field.
CheckResult StartWithFreeNumber(Session &session, const RegisterNumbering &numbering,
                                const QString &registerNumber, QString &number,
                                const Registration::Sites &sites, const Confirm &confirm,
                                std::unique_ptr<Registration> &registration);

// A register's counter never goes down: it is read again under its lock,
// held by the registration, and raised only to a higher number used.
void RaiseCounter(Registration &registration, const QString &counterKey, qint32 used,
                  qint16 writePosition);

} // namespace Documents
