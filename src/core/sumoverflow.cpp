#include "core/sumoverflow.h"

#include "platform/ui/messages.h"

QString SumOverflowNotice::text(Shown shown)
{
    return QStringLiteral("Un totale supera l'importo più alto che il programma gestisce: "
                          "al suo posto sono ")
        + (shown == Shown::Printed ? QStringLiteral("stampati") : QStringLiteral("mostrati"))
        + QStringLiteral(" asterischi.");
}

void SumOverflowNotice::note(std::initializer_list<CurrencyTotal> sums)
{
    for (const CurrencyTotal &sum : sums)
        note(sum);
}

void SumOverflowNotice::tell(const QString &consequence, Shown shown)
{
    if (!m_overflowed || m_told)
        return;
    m_told = true;
    Ui::messages().beep();
    Ui::messages().message(text(shown) + QLatin1Char('\r') + consequence, QStringLiteral("Errore"),
                           Ui::Icon::Exclamation);
}
