// What the unit holds only in memory: the simulated call and the Wi-Fi networks handed to pages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <parsers/QMRWifiInfo.h>

namespace qmr::unit {

// The call states the bluetooth parser reports as texts.
inline constexpr const wchar_t* kCallIncoming = L"Incoming call";
inline constexpr const wchar_t* kCallTalking = L"Talking";
inline constexpr const wchar_t* kCallEnded = L"Call ended";

// A bluetooth call the unit simulates; not kept across a restart.
struct CallState {
    bool active = false;  // talking: the seconds run
    bool ringing = false; // incoming, not answered yet
    std::wstring name, number, state;
    uint64_t startMs = 0;
    int64_t lastReportedSeconds = -1;
};

// The Wi-Fi networks the unit sees. A network's record lives while it is listed; then (retired) the unit
// keeps it while a page may still hold it (KeptRecords).
struct WifiState {
    bool loaded = false;
    bool pageShown = false;
    uint64_t nextScanMs = 0;
    std::vector<std::unique_ptr<LISTWIFIITEMINFO>> networks;
    std::vector<std::unique_ptr<LISTWIFIITEMINFO>> retired; // no longer listed; handed to the kept records
    int connected = -1;                                     // index of the connected network
    int connecting = -1;                                    // index whose connection completes at dueMs
    int disconnecting = -1;
    int32_t nextRow = 0; // row number of the next network to appear; rows are never given twice
    uint64_t dueMs = 0;
};

// What the unit holds only in memory.
struct LiveState {
    CallState call;
    WifiState wifi;
};

} // namespace qmr::unit
