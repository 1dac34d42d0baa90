#pragma once

#include <QString>
#include <QStringList>

// The fonts a print may ask for. The prints name Windows fonts ("Courier New");
// here they resolve to the metric-compatible Liberation families.
namespace Os {

// Registers the Windows font names missing on this machine as substitutions of
// their Liberation equivalents, so QFont finds them. Safe to call repeatedly;
// needs a QGuiApplication.
void registerWindowsFontSubstitutes();

// The families a printer offers: every family the font database knows plus the
// Windows names that resolve to an installed substitute.
QStringList printerFontFamilies();

// Whether printerFontFamilies() holds family, letter case ignored as Windows does.
bool printerOffersFont(const QString &family);

} // namespace Os
