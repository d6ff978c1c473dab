// What the bluetooth parser answers: the call tip's texts and time, the version, tip and assistant states.
#include "CodeTable.h"

#include <parsers/QMRBluetoothParser.h>

namespace qmr::unit {

void AddBluetoothCodes(ServerCodes& codes) {
    // Call texts and time come from the call the unit simulates (SimUnit::StartCall).
    codes.requests[WPARAM_BT_CALLNAME] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Text(WM_BT_INFO, w, c.Call().name));
    };
    codes.requests[WPARAM_BT_CALLNUMBER] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Text(WM_BT_INFO, w, c.Call().number));
    };
    codes.requests[WPARAM_BT_CALLSTATE] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Text(WM_BT_INFO, w, c.Call().state));
    };
    codes.requests[WPARAM_BT_CALLTIME] = [](UnitContext& c, UINT w, LPARAM) {
        const CallState& call = c.Call();
        int64_t seconds = call.active ? static_cast<int64_t>((c.NowMs() - call.startMs) / 1000) : 0;
        c.Answer(Report::Value(WM_BT_INFO, w, static_cast<LPARAM>(seconds)));
    };
    codes.requests[WPARAM_BT_VERSION] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Text(WM_BT_INFO, w, c.State().Text("bt.version")));
    };
    codes.requests[WPARAM_BT_CALLFLAGS] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_BT_INFO, w, static_cast<LPARAM>(c.State().Int("bt.flags"))));
    };
    codes.requests[WPARAM_BT_ORMATIP] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_BT_INFO, w, static_cast<LPARAM>(c.State().Int("bt.ormatip"))));
    };
    codes.requests[WPARAM_BT_SIRISTATE] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_BT_INFO, w, static_cast<LPARAM>(c.State().Int("bt.siri_state"))));
    };
    // A running call reports its seconds whenever the second changes.
    codes.pumps.push_back([](UnitContext& c) {
        CallState& call = c.Call();
        if (!call.active)
            return;
        int64_t seconds = static_cast<int64_t>((c.NowMs() - call.startMs) / 1000);
        if (seconds == call.lastReportedSeconds)
            return;
        call.lastReportedSeconds = seconds;
        c.Broadcast(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, static_cast<LPARAM>(seconds)));
    });
    // The call tip's three buttons: passed to the unit, answered by the call state.
    for (UINT key : {1u, 3u, 4u})
        codes.keys[key] = [](UnitContext&, KeyAction, UINT) {};
}

} // namespace qmr::unit
