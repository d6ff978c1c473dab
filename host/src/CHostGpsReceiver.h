// CHostGpsReceiver: the unit's simulated GPS receiver, as the system processor reports and resets it.
#pragma once

#include <windows.h>

namespace qmr::host {

// Has a fix with the device's satellite count until reset; a reset searches (no fix, no satellites)
// for the acquire time, on the platform clock, then the fix is back.
class CHostGpsReceiver {
public:
    // satellites 0: the receiver never gets a fix.
    CHostGpsReceiver(int satellites, DWORD acquireMs);

    bool HasFix() const;
    int Satellites() const;
    void Reset();
    int Resets() const { return m_resets; }

private:
    int m_satellites;
    DWORD m_acquireMs;
    bool m_searching = false;
    DWORD m_resetAt = 0;
    int m_resets = 0;
};

} // namespace qmr::host
