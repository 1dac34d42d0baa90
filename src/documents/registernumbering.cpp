/*
 * Builds the numbering rules of a VAT register and applies them: a counter key chosen from the
 * register digit, the question and refusal texts for a taken number, a test that the register
 * already holds a number, and a proposal read from the counter. StartWithFreeNumber opens a
 * Registration and, when the number turns out taken, asks the user and retries with the number
 * NextFreeNumber finds. RaiseCounter then writes the counter through that registration's session,
 * only upward.
 */
#include "documents/registernumbering.h"

#include "core/counters.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/session.h"

namespace Documents {

// Only a single digit from 1 to 9 keeps its own counter: "3" gives name(3), while "", "0", "12" or
// "a" all fall back to name(1).
QString RegisterCounterKey(QString (*name)(int vatRegister), const QString &registerNumber)
{
    const int digit = registerNumber.toInt();
    return name(registerNumber.size() == 1 && digit >= 1 && digit <= 9 ? digit : 1);
}

RegisterNumbering NumberingNamed(QString (*counterKey)(const QString &),
                                 bool (*taken)(Session &, const QString &, const QString &),
                                 qint32 highest, const QString &numberWord, DocumentField field)
{
    // Both texts are built once here with `numberWord` in them, so the checks later only pick the
    // stored text.
    return {counterKey, taken, highest,
            QStringLiteral("Un'altra registrazione è stata nel frattempo effettuata con il "
                           "numero di %1 inserito. Si vuole effettuare la registrazione con il "
                           "primo numero successivo disponibile ?")
                .arg(numberWord),
            QStringLiteral("Non ci sono numeri di %1 liberi dopo quello inserito.").arg(numberWord),
            field};
}

CheckResult CheckNumberFree(Session &session, const RegisterNumbering &numbering,
                            const QString &registerNumber, const QString &number,
                            const QString &text)
{
    // A free number gives no refusal (nullopt); a taken one gives `text` under the caption
    // "Errore", with the focus on the numbering's field.
    if (!numbering.taken(session, registerNumber, number))
        return std::nullopt;
    return Refusal{text, QStringLiteral("Errore"), {numbering.field}};
}

CounterProposal ProposeNumber(Session &session, const QString &counterKey, qint16 readPosition)
{
    CounterProposal proposal;
    proposal.counterKey = counterKey;
    const std::optional<CounterRecord> counter = ReadCounter(session, counterKey, readPosition);
    // A missing counter record counts as 0, so the first number proposed is 1; a counter at 41
    // proposes 42.
    proposal.counterValue = counter ? counter->value : 0;
    proposal.inUse = proposal.counterValue + 1;
    return proposal;
}

std::optional<qint32> NextFreeNumber(Session &session, const RegisterNumbering &numbering,
                                     const QString &registerNumber, qint32 typed)
{
    // The search starts one past the typed number and stops at `highest`: with 41 typed and 42
    // taken, 43 comes back if free; a typed number already at `highest` gives nullopt at once.
    for (qint32 candidate = typed + 1; candidate <= numbering.highest; ++candidate) {
        if (!numbering.taken(session, registerNumber, QString::number(candidate)))
            return candidate;
    }
    return std::nullopt;
}

CheckResult StartWithFreeNumber(Session &session, const RegisterNumbering &numbering,
                                const QString &registerNumber, QString &number,
                                const Registration::Sites &sites, const Confirm &confirm,
                                std::unique_ptr<Registration> &registration)
{
    const QString counterKey = numbering.counterKey(registerNumber);
    for (;;) {
        registration = std::make_unique<Registration>(session, QStringList{counterKey}, sites);
        // If the registration could not start, the user has been told already, so only the focus
        // is returned.
        if (!registration->isStarted())
            return Refusal::alreadyTold({numbering.field});
        // The number is tested while the new registration is held, so a number found free here
        // needs no further pass.
        if (!numbering.taken(session, registerNumber, number))
            return std::nullopt;
        // Because the registration is dropped before the question, the next pass must start a new
        // one, and the new number is tested again there.
        registration.reset();
        if (!confirm({numbering.takenMeanwhileQuestion, true}))
            return Refusal::alreadyTold({numbering.field});
        // The search continues after the number just refused; when nothing is left up to
        // `highest`, the refusal carries the numbering's noneFreeText.
        const std::optional<qint32> next =
            NextFreeNumber(session, numbering, registerNumber, qint32(Val(number)));
        if (!next)
            return Refusal{numbering.noneFreeText, QStringLiteral("Errore"), {numbering.field}};
        number = QString::number(*next);
    }
}

// The record is read again by its key and written only when `used` is higher: a counter at 45 with
// 43 used stays 45, with 46 used it becomes 46.
void RaiseCounter(Registration &registration, const QString &counterKey, qint32 used,
                  qint16 writePosition)
{
    CounterRecord counter;
    ReadRecord(registration.session().counterFile, Isam::PrimaryKey, Isam::GetOperation::Equal,
               counterKey, counter);
    if (counter.value < used)
        registration.setCounter(counterKey, used, writePosition);
}

} // namespace Documents
