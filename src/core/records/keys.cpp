/*
 * Turns counter values into the two key texts records use.
 */
#include "core/records/keys.h"

QString BlankNumberKey(qint32 number)
{
    return Str(number);
}

QString EightDigitKey(qint32 number)
{
    return FormatNumber(number, QLatin1StringView(NumberMask::LineKey));
}
