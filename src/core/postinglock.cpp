#include "core/postinglock.h"

#include "core/records/counterrecord.h"

PostingLock::PostingLock(Session &session)
    : CounterLock(session, QString(CounterName::JournalLines))
{
}

Refusal PostingLockRefusal(const QString &outcome)
{
    return Refusal{
        QStringLiteral("Non è stato possibile riservare il contatore della prima nota: ") + outcome,
        QStringLiteral("ATTENZIONE"), {}};
}

Refusal PeriodChangedRefusal(const QString &period, const QString &outcome)
{
    return Refusal{QStringLiteral("Durante la stampa sono state effettuate, variate o annullate "
                                  "registrazioni ")
                       + period + QStringLiteral(": ") + outcome
                       + QStringLiteral("\rRipetere la stampa definitiva."),
                   QStringLiteral("ATTENZIONE"), {}};
}
