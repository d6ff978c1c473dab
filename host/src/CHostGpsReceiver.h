// CHostGpsReceiver: the unit's simulated GPS receiver, as the system processor reports and resets it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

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

    // Where the fix is: degrees north / east (negative south / west) and km/h.
    void SetPosition(double latitude, double longitude, double speed);
    double Latitude() const { return m_latitude; }
    double Longitude() const { return m_longitude; }
    double Speed() const { return m_speed; }
    // The six texts of the monitor report: the monitor's text, the time, then the values shown after the
    // satellite, latitude, longitude and speed labels.
    std::vector<std::wstring> MonitorTexts() const;

private:
    int m_satellites;
    DWORD m_acquireMs;
    bool m_searching = false;
    DWORD m_resetAt = 0;
    int m_resets = 0;
    double m_latitude = 22.5431;
    double m_longitude = 114.0579;
    double m_speed = 0.0;
};

} // namespace qmr::host
