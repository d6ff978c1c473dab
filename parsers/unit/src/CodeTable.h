// The codes each server answers: one table entry per request, key, send or get code.
#pragma once

#include "qmr/unit/UnitTypes.h"
#include "UnitState.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <parsers/QMRWifiInfo.h>

namespace qmr::unit {

// A bluetooth call the unit simulates; not kept across a restart.
struct CallState {
    bool active = false;
    std::wstring name, number, state;
    uint64_t startMs = 0;
    int64_t lastReportedSeconds = -1;
};

// The Wi-Fi networks the unit sees. Records handed to pages are never freed while the process lives.
struct WifiState {
    bool loaded = false;
    bool pageShown = false;
    uint64_t nextScanMs = 0;
    std::vector<std::unique_ptr<LISTWIFIITEMINFO>> networks;
    std::vector<std::unique_ptr<LISTWIFIITEMINFO>> retired; // from before a reload; pages may hold them
    int connected = -1;                                     // index of the connected network
    int connecting = -1;                                    // index whose connection completes at dueMs
    int disconnecting = -1;
    uint64_t dueMs = 0;
};

// What the unit holds only in memory.
struct LiveState {
    CallState call;
    WifiState wifi;
};

// What a code handler may do: read and change the unit's state, answer the caller, tell every listener.
class UnitContext {
public:
    UnitContext(UnitState& state, LiveState& live, uint64_t nowMs)
        : m_state(state), m_live(live), m_now(nowMs) {}

    UnitState& State() { return m_state; }
    CallState& Call() { return m_live.call; }
    WifiState& Wifi() { return m_live.wifi; }
    uint64_t NowMs() const { return m_now; }
    // To the object that made the call only (a request's answer).
    void Answer(Report report) { m_answers.push_back(std::move(report)); }
    // To every object of the server (a change of the unit's state).
    void Broadcast(Report report) { m_broadcasts.push_back(std::move(report)); }
    // To every object of another server (a key on one parser that changes what another reports).
    void BroadcastTo(Server server, Report report) { m_elsewhere.emplace_back(server, std::move(report)); }
    // A menu key the host turns into a sub-page switch.
    void MenuKey(UINT key, UINT subPage) { m_menuKeys.push_back({key, subPage}); }

    std::vector<Report>& Answers() { return m_answers; }
    std::vector<Report>& Broadcasts() { return m_broadcasts; }
    std::vector<std::pair<Server, Report>>& Elsewhere() { return m_elsewhere; }
    std::vector<std::pair<UINT, UINT>>& MenuKeys() { return m_menuKeys; }

private:
    UnitState& m_state;
    LiveState& m_live;
    uint64_t m_now;
    std::vector<Report> m_answers;
    std::vector<Report> m_broadcasts;
    std::vector<std::pair<Server, Report>> m_elsewhere;
    std::vector<std::pair<UINT, UINT>> m_menuKeys;
};

using RequestFn = std::function<void(UnitContext&, UINT code, LPARAM argument)>;
using KeyFn = std::function<void(UnitContext&, KeyAction, UINT key)>;
// record holds the bytes lParam pointed to when the entry names a record size, else it is empty.
using SendFn = std::function<void(UnitContext&, WPARAM, LPARAM, const std::vector<BYTE>& record)>;
using GetFn = std::function<std::vector<BYTE>(UnitContext&)>;
// Runs at each SimUnit::Pump; what it broadcasts reaches every object of the server.
using PumpFn = std::function<void(UnitContext&)>;

struct SendEntry {
    size_t recordSize = 0; // > 0: lParam points to a record of this many bytes
    SendFn fn;
};

struct ServerCodes {
    std::map<UINT, RequestFn> requests; // RequestInfo
    std::map<UINT, KeyFn> keys;         // KeyDown, KeyHold, KeyUp
    std::map<UINT, SendEntry> sends;    // SendSetting, SendCommand, SetAudioValue (item as kind)
    std::map<UINT, GetFn> gets;         // GetSetting
    std::vector<PumpFn> pumps;          // the server's own reports
};

using CodeTables = std::array<ServerCodes, kServerCount>;

// Each file adds its server's codes; a new code is one more entry there.
void AddSettingCodes(ServerCodes& codes);
void AddCommCodes(ServerCodes& codes);
void AddAudioCodes(ServerCodes& codes);
void AddBluetoothCodes(ServerCodes& codes);
void AddRadioCodes(ServerCodes& codes);
void AddDvdCodes(ServerCodes& codes);
void AddDvdVirtCodes(ServerCodes& codes);
void AddSatRadioCodes(ServerCodes& codes);
void AddIpodCodes(ServerCodes& codes);
void AddCdcCodes(ServerCodes& codes);
void AddWifiCodes(ServerCodes& codes);
void AddFSettingCodes(ServerCodes& codes);
void AddFactoryModeKey(ServerCodes& settingCodes);

// Byte count of the records that reports carry, by (message, wParam); 0 when the report has none known.
size_t KnownRecordSize(UINT message, WPARAM wParam);

} // namespace qmr::unit
