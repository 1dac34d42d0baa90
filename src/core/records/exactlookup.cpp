/*
 * Cuts text to the index length, then drops trailing blanks.
 */
#include "core/records/exactlookup.h"

QString IndexKeyText(const QString &text, int indexLength)
{
    QString key = text.left(indexLength);
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

