// The codes each server answers: one table entry per request, key, send or get code.
#pragma once

#include "qmr/unit/UnitTypes.h"
#include "UnitState.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace qmr::unit {

// What a code handler may do: read and change the unit's state, answer the caller, tell every listener.
// A bluetooth call the unit simulates; not kept across a restart.
struct CallState {
    bool active = false;
    std::wstring name, number, state;
    uint64_t startMs = 0;
    int64_t lastReportedSeconds = -1;
};

class UnitContext {
public:
    UnitContext(UnitState& state, CallState& call, uint64_t nowMs)
        : m_state(state), m_call(call), m_now(nowMs) {}

    UnitState& State() { return m_state; }
    CallState& Call() { return m_call; }
    uint64_t NowMs() const { return m_now; }
    // To the object that made the call only (a request's answer).
    void Answer(Report report) { m_answers.push_back(std::move(report)); }
    // To every object of the server (a change of the unit's state).
    void Broadcast(Report report) { m_broadcasts.push_back(std::move(report)); }
    // A menu key the host turns into a sub-page switch.
    void MenuKey(UINT key, UINT subPage) { m_menuKeys.push_back({key, subPage}); }

    std::vector<Report>& Answers() { return m_answers; }
    std::vector<Report>& Broadcasts() { return m_broadcasts; }
    std::vector<std::pair<UINT, UINT>>& MenuKeys() { return m_menuKeys; }

private:
    UnitState& m_state;
    CallState& m_call;
    uint64_t m_now;
    std::vector<Report> m_answers;
    std::vector<Report> m_broadcasts;
    std::vector<std::pair<UINT, UINT>> m_menuKeys;
};

using RequestFn = std::function<void(UnitContext&, UINT code, LPARAM argument)>;
using KeyFn = std::function<void(UnitContext&, KeyAction, UINT key)>;
// record holds the bytes lParam pointed to when the entry names a record size, else it is empty.
using SendFn = std::function<void(UnitContext&, WPARAM, LPARAM, const std::vector<BYTE>& record)>;
using GetFn = std::function<std::vector<BYTE>(UnitContext&)>;

struct SendEntry {
    size_t recordSize = 0; // > 0: lParam points to a record of this many bytes
    SendFn fn;
};

struct ServerCodes {
    std::map<UINT, RequestFn> requests; // RequestInfo
    std::map<UINT, KeyFn> keys;         // KeyDown, KeyHold, KeyUp
    std::map<UINT, SendEntry> sends;    // SendSetting, SendCommand, SetAudioValue (item as kind)
    std::map<UINT, GetFn> gets;         // GetSetting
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

// Byte count of the records that reports carry, by (message, wParam); 0 when the report has none known.
size_t KnownRecordSize(UINT message, WPARAM wParam);

} // namespace qmr::unit
