// The codes each server answers: one table entry per request, key, send or get code.
#pragma once

#include "UnitContext.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qmr::unit {

using RequestFn = std::function<void(UnitContext&, UINT code, LPARAM argument)>;
using KeyFn = std::function<void(UnitContext&, KeyAction, UINT key)>;
// record holds the bytes lParam pointed to when the entry names a record size, else it is empty.
using SendFn = std::function<void(UnitContext&, WPARAM, LPARAM, const std::vector<BYTE>& record)>;
using GetFn = std::function<std::vector<BYTE>(UnitContext&)>;
// Runs at each SimUnit::Pump; what it broadcasts reaches every object of the server.
using PumpFn = std::function<void(UnitContext&)>;

struct SendEntry {
    size_t recordSize = 0; // > 0: lParam (or wParam) points to a record of this many bytes
    SendFn fn;
    bool recordInWParam = false;
};

struct ServerCodes {
    std::map<UINT, RequestFn> requests; // RequestInfo
    std::map<UINT, KeyFn> keys;         // KeyDown, KeyHold, KeyUp
    std::map<UINT, SendEntry> sends;    // SendSetting, SendCommand, SetAudioValue (item as kind)
    std::map<UINT, GetFn> gets;         // GetSetting
    std::set<UINT> addressGets;         // GetSetting kinds whose record is a pointer into the unit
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

// The Wi-Fi networks and card, changed by tests and the host (WifiCodes.cpp); reports are broadcast.
// A refused network (false) gets the reason in refusal.
bool WifiAddNetwork(UnitContext& c, const std::wstring& name, int auth, int encryption, int signal,
                    std::string& refusal);
bool WifiRemoveNetwork(UnitContext& c, const std::wstring& name);
void WifiSetCard(UnitContext& c, bool present);

// The simulated bluetooth call, changed by tests, the host and the call tip's keys (BluetoothCodes.cpp);
// reports are broadcast. False when there is no call to change so (or one already, for a new one).
bool CallComesIn(UnitContext& c, const std::wstring& name, const std::wstring& number);
bool CallAnswered(UnitContext& c);
bool CallEnded(UnitContext& c);

// Byte count of the records that reports carry, by (message, wParam); 0 when the report has none known.
size_t KnownRecordSize(UINT message, WPARAM wParam);
// Reports whose lParam is a number only: a record or text in its place would be read as a number.
bool IsValueReport(UINT message, WPARAM wParam);

} // namespace qmr::unit
