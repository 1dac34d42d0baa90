#include "platform/os/fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace Os {

namespace {

struct Substitute {
    const char *windowsName;
    const char *liberationName;
};

// Liberation Mono, Sans and Serif share the widths of these fonts, so a line
// laid out for one fills the same room in the other.
constexpr Substitute substitutes[] = {
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
};

} // namespace

void registerWindowsFontSubstitutes()
{
    // Asking fontconfig costs more than laying out a short print: the fonts
    // installed do not change while the program runs, so once is enough.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (const Substitute &s : substitutes) {
        const QString windowsName = QString::fromLatin1(s.windowsName);
        const QString liberationName = QString::fromLatin1(s.liberationName);
        if (QFontDatabase::hasFamily(windowsName) || !QFontDatabase::hasFamily(liberationName))
            continue;
        if (!QFont::substitutes(windowsName).contains(liberationName))
            QFont::insertSubstitution(windowsName, liberationName);
    }
}

QStringList printerFontFamilies()
{
    QStringList families = QFontDatabase::families();
    for (const Substitute &s : substitutes) {
        const QString windowsName = QString::fromLatin1(s.windowsName);
        if (QFontDatabase::hasFamily(QString::fromLatin1(s.liberationName))
            && !families.contains(windowsName, Qt::CaseInsensitive))
            families.append(windowsName);
    }
    return families;
}

bool printerOffersFont(const QString &family)
{
    return printerFontFamilies().contains(family.trimmed(), Qt::CaseInsensitive);
}

} // namespace Os
