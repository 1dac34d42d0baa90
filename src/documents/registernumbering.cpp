#include "documents/registernumbering.h"

#include "core/counters.h"
#include "core/numbers.h"
#include "core/records/counterrecord.h"
#include "core/session.h"
#include "platform/ui/dialogs.h"

namespace Documents {

CounterProposal ProposeNumber(Session &session, const QString &counterKey, qint16 readPosition)
{
    CounterProposal proposal;
    proposal.counterKey = counterKey;
    const std::optional<CounterRecord> counter = ReadCounter(session, counterKey, readPosition);
    proposal.counterValue = counter ? counter->value : 0;
    proposal.inUse = proposal.counterValue + 1;
    return proposal;
}

std::optional<qint32> NextFreeNumber(Session &session, const RegisterNumbering &numbering,
                                     const QString &registerNumber, qint32 typed)
{
    for (qint32 candidate = typed + 1; candidate <= numbering.highest; ++candidate) {
        if (!numbering.taken(session, registerNumber, QString::number(candidate)))
            return candidate;
    }
    return std::nullopt;
}

bool StartWithFreeNumber(Session &session, const RegisterNumbering &numbering,
                         const QString &registerNumber, QString &number,
                         const Registration::Sites &sites,
                         std::unique_ptr<Registration> &registration)
{
    const QString counterKey = numbering.counterKey(registerNumber);
    for (;;) {
        registration = std::make_unique<Registration>(session, QStringList{counterKey}, sites);
        if (!registration->isStarted())
            return false;
        if (!numbering.taken(session, registerNumber, number))
            return true;
        registration.reset();
        Ui::dialogs().beep();
        if (Ui::dialogs().ask(numbering.takenMeanwhileQuestion, QString(), Ui::Buttons::YesNo,
                              Ui::Answer::Yes, Ui::Icon::Question)
            != Ui::Answer::Yes)
            return false;
        const std::optional<qint32> next =
            NextFreeNumber(session, numbering, registerNumber, qint32(Val(number)));
        if (!next) {
            ShowRefusal({numbering.noneFreeText, QStringLiteral("Errore"), {numbering.field}});
            return false;
        }
        number = QString::number(*next);
    }
}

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
