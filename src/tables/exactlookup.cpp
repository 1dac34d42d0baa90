/*
 * Cuts the text to the index length, then strips trailing blanks to form the key.
 */
#include "tables/exactlookup.h"

namespace Tables {

QString IndexKeyText(const QString &text, int indexLength)
{
    QString key = text.left(indexLength);
    while (key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    return key;
}

} // namespace Tables
