#pragma once

class Session;

namespace Archives {

// Where the closing and reopening of the five files kept open are reported.
struct KeptFilePositions {
    short closeCompany, closeVatCodes, closeYearControl, closeAccounts, closeCounters;
    short openVatCodes, openCompany, openYearControl, openAccounts, openCounters;
    bool counters = true;  // the chart rebuild leaves "pr" open
};

// The backup and the restore.
inline constexpr KeptFilePositions ArchiveRunPositions{85, 86, 87, 88, 89, 112, 113, 1304, 1305, 1302};
// The chart rebuild.
inline constexpr KeptFilePositions ChartRebuildPositions{3701, 3702, 3703, 3704, 0,
                                                         3707, 3708, 3709, 3710, 0, false};

// The files the program keeps open ("dataz", "civa", "ct", "pc" and "pr"),
// closed for the lifetime of this object while their disk files are copied or
// replaced, and reopened under the names of the company and year in use
// however the work ended. Each close and open is reported. Once reopened, all
// that a restore elsewhere would have this workstation read again is read
// again, by the same road (FollowKeptFiles): the other files kept open, the
// company in use and the parameters, applied to what shows them.
class KeptFilesClosed {
public:
    KeptFilesClosed(Session &session, const KeptFilePositions &positions);
    ~KeptFilesClosed();
    KeptFilesClosed(const KeptFilesClosed &) = delete;
    KeptFilesClosed &operator=(const KeptFilesClosed &) = delete;

private:
    Session &m_session;
    KeptFilePositions m_positions;
};

} // namespace Archives
