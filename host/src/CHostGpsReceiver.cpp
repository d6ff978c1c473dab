// CHostGpsReceiver: fix, satellites and the search after a reset.
#include "CHostGpsReceiver.h"

#include <afx.h>

namespace qmr::host {

CHostGpsReceiver::CHostGpsReceiver(int satellites, DWORD acquireMs)
    : m_satellites(satellites < 0 ? 0 : satellites), m_acquireMs(acquireMs) {}

bool CHostGpsReceiver::HasFix() const {
    if (m_satellites == 0)
        return false;
    // Unsigned difference: right across the 32-bit tick wrap.
    return !m_searching || GetTickCount() - m_resetAt >= m_acquireMs;
}

int CHostGpsReceiver::Satellites() const {
    return HasFix() ? m_satellites : 0;
}

void CHostGpsReceiver::Reset() {
    m_searching = true;
    m_resetAt = GetTickCount();
    ++m_resets;
    NKDbgPrintfW(L"[host] GPS receiver reset: searching, no fix (reset %d)\r\n", m_resets);
}

} // namespace qmr::host
