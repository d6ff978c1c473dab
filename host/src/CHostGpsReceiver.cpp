// CHostGpsReceiver: fix, satellites and the search after a reset.
#include "CHostGpsReceiver.h"

#include <afx.h>

#include <qmr/text.h>

#include <cmath>
#include <cstdio>

namespace qmr::host {

// Models the receiver without a timer: Reset notes the tick count, and HasFix works out at each
// call whether the acquire time has passed. Satellites and MonitorTexts ask HasFix, so a search
// hides the count and the position without erasing them. A negative satellite count is stored as
// 0.
CHostGpsReceiver::CHostGpsReceiver(int satellites, DWORD acquireMs)
    : m_satellites(satellites < 0 ? 0 : satellites), m_acquireMs(acquireMs) {}

bool CHostGpsReceiver::HasFix() const {
    // Before the first reset the fix is there at once. With a reset at tick 0xFFFFFF00 and a call
    // at tick 0x100, the difference below is 512 ms.
    if (m_satellites == 0)
        return false;
    // Unsigned difference: right across the 32-bit tick wrap.
    return !m_searching || GetTickCount() - m_resetAt >= m_acquireMs;
}

int CHostGpsReceiver::Satellites() const {
    return HasFix() ? m_satellites : 0;
}

void CHostGpsReceiver::Reset() {
    // A reset during a search starts the acquire time over.
    m_searching = true;
    m_resetAt = GetTickCount();
    ++m_resets;
    NKDbgPrintfW(L"[host] GPS receiver reset: searching, no fix (reset %d)\r\n", m_resets);
}

void CHostGpsReceiver::SetPosition(double latitude, double longitude, double speed) {
    m_latitude = latitude;
    m_longitude = longitude;
    m_speed = speed < 0 ? 0 : speed;
}

namespace {

// Formats without %c get b as well, which snprintf ignores.
std::wstring Printed(const char* format, double a, char b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return qmr::WideFromUtf8(text);
}

} // namespace

std::vector<std::wstring> CHostGpsReceiver::MonitorTexts() const {
    // While searching the receiver knows no position: the values read "--".
    const bool fix = HasFix();
    const std::wstring satellites = std::to_wstring(Satellites());
    // The letter carries the sign: -33.8688 reads "33.8688 S".
    const std::wstring latitude =
        fix ? Printed("%.4f %c", std::fabs(m_latitude), m_latitude < 0 ? 'S' : 'N') : L"--";
    const std::wstring longitude =
        fix ? Printed("%.4f %c", std::fabs(m_longitude), m_longitude < 0 ? 'W' : 'E') : L"--";
    const std::wstring speed = fix ? Printed("%.1f km/h", m_speed) : L"--";
    // This clock is the tick count, not the time of day: 3661 seconds read "01:01:01", and it
    // starts over after 24 hours.
    const DWORD seconds = GetTickCount() / 1000;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600 % 24),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    const std::wstring time = qmr::WideFromUtf8(clock);
    std::wstring monitor = std::wstring(fix ? L"Fix: 3D" : L"Fix: none") + L"\r\nSatellites: " + satellites +
                           L"\r\nLat: " + latitude + L"\r\nLon: " + longitude + L"\r\nSpeed: " + speed;
    return {monitor, time, L": " + satellites, L": " + latitude, L": " + longitude, L": " + speed};
}

} // namespace qmr::host
