/*
 * Builds blank entry grids and decides which grid rows name an account.
 */
#include "journal/genericentry.h"

namespace Journal {

EntryGrid EmptyEntryGrid(const QString &text)
{
    return EntryGrid(EntryGridSize, EntryGridRow{text, text, 0, 0});
}

bool IsPresentRow(const EntryGridRow &row)
{
    return !row.accountText.isEmpty() && row.accountText != QLatin1String(" ");
}

} // namespace Journal
