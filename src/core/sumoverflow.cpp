/*
 * Collects, across one print run or one filling of a window, whether any sum could not be shown to
 * the cent, and warns about it once. note() ORs each CurrencyTotal's two overflow flags into
 * sticky members. tell() then puts the text of each cause met and the caller's consequence into a
 * single error box. m_told makes every later tell() on the same object silent.
 */
#include "core/sumoverflow.h"

#include "platform/ui/messages.h"

#include <QStringList>

#include <limits>

namespace {

// Limits quoted in the notice are formatted with the amount mask, like the figures they refer to.
QString figureText(Currency figure)
{
    return FormatNumber(figure, QString::fromLatin1(NumberMask::Amount));
}

} // namespace

QString SumOverflowNotice::text(Cause cause, Shown shown)
{
    const QString asterisks = shown == Shown::Printed
        ? QStringLiteral("al suo posto sono stampati asterischi.")
        : QStringLiteral("al suo posto sono mostrati asterischi.");
    // BeyondRecord quotes MaxAmountHeldToTheCent as its limit. Any other cause gets the BeyondType
    // text, which quotes the largest qint64 count of units.
    if (cause == Cause::BeyondRecord)
        return QStringLiteral("Un totale progressivo del piano dei conti supera %1, oltre il quale "
                              "il piano dei conti non lo conserva al centesimo: %2 Le stampe fatte "
                              "dal giornale ne mostrano la cifra esatta. Ricostruire i progressivi "
                              "(\"Ricostruzione progressivi\"): se un totale resta oltre questo "
                              "importo, la ricostruzione indica il conto da correggere.")
            .arg(figureText(Currency::fromDouble(MaxAmountHeldToTheCent)), asterisks);
    return QStringLiteral("Un totale supera %1, l'importo più alto che il programma gestisce: %2 "
                          "Stampare un periodo più breve o controllare gli importi registrati.")
        .arg(figureText(Currency::fromUnits(std::numeric_limits<qint64>::max())), asterisks);
}

void SumOverflowNotice::note(const CurrencyTotal &sum)
{
    // The OR keeps a cause once it is seen, so a later sum that is known never clears it.
    m_beyondType = m_beyondType || sum.beyondType();
    m_beyondRecord = m_beyondRecord || sum.beyondRecord();
}

void SumOverflowNotice::note(std::initializer_list<CurrencyTotal> sums)
{
    for (const CurrencyTotal &sum : sums)
        note(sum);
}

void SumOverflowNotice::tell(const QString &consequence, Shown shown)
{
    // Nothing happens when no cause was noted. m_told is set before the box is shown, so a second
    // call stays silent even with a different consequence.
    if (!overflowed() || m_told)
        return;
    m_told = true;
    QStringList lines;
    // The type cause comes first, then the record cause, and the consequence always comes last;
    // the lines are joined with '\r'.
    if (m_beyondType)
        lines << text(Cause::BeyondType, shown);
    if (m_beyondRecord)
        lines << text(Cause::BeyondRecord, shown);
    lines << consequence;
    Ui::messages().beep();
    Ui::messages().message(lines.join(QLatin1Char('\r')), QStringLiteral("Errore"),
                           Ui::Icon::Exclamation);
}
