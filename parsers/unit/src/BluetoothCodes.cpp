// What the bluetooth parser answers: the call tip's texts and time, the version, tip and assistant states.
#include "CodeTable.h"

#include <parsers/QMRBluetoothParser.h>

namespace qmr::unit {
namespace {

// The call's texts in the order the call tip's one line should end on: the state, then the number, then
// the name (an empty text is left out, so a caller without a name ends on the number).
void ReportCallTexts(UnitContext& c) {
    const CallState& call = c.Call();
    c.Broadcast(Report::Text(WM_BT_INFO, WPARAM_BT_CALLSTATE, call.state));
    if (!call.number.empty())
        c.Broadcast(Report::Text(WM_BT_INFO, WPARAM_BT_CALLNUMBER, call.number));
    if (!call.name.empty())
        c.Broadcast(Report::Text(WM_BT_INFO, WPARAM_BT_CALLNAME, call.name));
}

} // namespace

bool CallComesIn(UnitContext& c, const std::wstring& name, const std::wstring& number) {
    CallState& call = c.Call();
    if (call.active || call.ringing)
        return false;
    call = CallState{};
    call.ringing = true;
    call.name = name;
    call.number = number;
    call.state = kCallIncoming;
    ReportCallTexts(c);
    c.Broadcast(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, 0));
    return true;
}

bool CallAnswered(UnitContext& c) {
    CallState& call = c.Call();
    if (!call.ringing)
        return false;
    call.ringing = false;
    call.active = true;
    call.state = kCallTalking;
    call.startMs = c.NowMs();
    call.lastReportedSeconds = 0;
    ReportCallTexts(c);
    c.Broadcast(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, 0));
    return true;
}

bool CallEnded(UnitContext& c) {
    CallState& call = c.Call();
    if (!call.active && !call.ringing)
        return false;
    call = CallState{};
    call.state = kCallEnded;
    c.Broadcast(Report::Text(WM_BT_INFO, WPARAM_BT_CALLSTATE, call.state));
    c.Broadcast(Report::Value(WM_BT_INFO, WPARAM_BT_CALLTIME, 0));
    return true;
}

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
    // The call tip's buttons, on release: 1 answers a ringing call, 4 hangs up; 3 (the keypad) is accepted.
    codes.keys[1] = [](UnitContext& c, KeyAction action, UINT) {
        if (action == KeyAction::Up)
            CallAnswered(c);
    };
    codes.keys[3] = [](UnitContext&, KeyAction, UINT) {};
    codes.keys[4] = [](UnitContext& c, KeyAction action, UINT) {
        if (action == KeyAction::Up)
            CallEnded(c);
    };
}

} // namespace qmr::unit
