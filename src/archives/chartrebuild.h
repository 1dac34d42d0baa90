#pragma once

#include <QStringList>

class Session;

// Rebuilding the chart-of-accounts file "pc" of the company-year in use when its
// indexes are damaged: every record is copied into a fresh file "temppc", which
// then takes the chart's place, and the predefined entries are put back.
namespace Archives {

// The ten lines the rebuild window lists before it starts.
QStringList RebuildProgressLines(const Session &session);

// Copies the chart into a new "temppc" (opening balance and balance rounded to
// four decimals) and, only when every record was read and written, puts the
// copy in the chart's place. The chart must be closed. Returns what went wrong,
// each as a line for the user; empty when the chart was rebuilt.
QStringList RewriteChartFile(Session &session);

// Inserts each predefined entry the chart lacks, with zero totals; entries the
// chart has are left as they are. session.accountFile must be open.
void RestorePredefinedAccounts(Session &session);

} // namespace Archives
