#include "archives/keptfiles.h"

#include "core/datafiles.h"
#include "core/session.h"

namespace Archives {

KeptFilesClosed::KeptFilesClosed(Session &session, const KeptFilePositions &positions)
    : m_session(session), m_positions(positions)
{
    CloseDataFile(session, session.companyFile, QStringLiteral("dataz"), positions.closeCompany);
    CloseDataFile(session, session.vatCodeFile, QStringLiteral("civa"), positions.closeVatCodes);
    CloseDataFile(session, session.yearControlFile, QStringLiteral("ct"), positions.closeYearControl);
    CloseDataFile(session, session.accountFile, QStringLiteral("pc"), positions.closeAccounts);
    if (positions.counters)
        CloseDataFile(session, session.counterFile, QStringLiteral("pr"), positions.closeCounters);
}

KeptFilesClosed::~KeptFilesClosed()
{
    Session &s = m_session;
    OpenDataFile(s, s.vatCodeFile, QStringLiteral("civa"), m_positions.openVatCodes);
    OpenDataFile(s, s.companyFile, QStringLiteral("dataz"), m_positions.openCompany);
    OpenDataFile(s, s.yearControlFile, QStringLiteral("ct"), m_positions.openYearControl);
    OpenDataFile(s, s.accountFile, QStringLiteral("pc"), m_positions.openAccounts);
    if (m_positions.counters)
        OpenDataFile(s, s.counterFile, QStringLiteral("pr"), m_positions.openCounters);
    // What the work replaced is taken up as after a restore elsewhere: the
    // other kept files, the copies of the company and the parameters, and
    // what shows them.
    FollowKeptFiles(s);
}

} // namespace Archives
