// FXP key page: keys 24-33 flip the marks (word key - 24), 45 the check, 22 and 23 step the mode 0, 1, 2.
#include "SettingKinds.h"

namespace qmr::unit {
namespace {

// Builds the record from the state on each call, so the get, the requested report and the
// broadcast after a key all carry the same layout and the current values. The struct starts
// zeroed, and its size is what KnownRecordSize demands for this report.
std::vector<BYTE> FxpMarks(UnitState& s) {
    stFXPBtnsStatus r{};
    // Ten marks, matching the ten keys 24-33 registered below.
    for (int k = 0; k < 10; ++k)
        r.nMarks[k] = static_cast<int32_t>(s.Int("fxp.mark" + std::to_string(k)));
    r.nCheck = static_cast<int32_t>(s.Int("fxp.check"));
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    return std::vector<BYTE>(p, p + sizeof r);
}

// Works as FxpMarks does, for the single mode word.
std::vector<BYTE> FxpMode(UnitState& s) {
    stFXPModeInfo r{};
    r.nMode = static_cast<int32_t>(s.Int("fxp.mode"));
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    return std::vector<BYTE>(p, p + sizeof r);
}

} // namespace

// Get and report numbers differ for the same data: the marks are get 5 but report 4, and the mode
// is get 8 but report 5.
void AddFxpCodes(ServerCodes& codes) {
    codes.gets[kGetFxpMarks] = [](UnitContext& c) { return FxpMarks(c.State()); };
    codes.gets[kGetFxpMode] = [](UnitContext& c) { return FxpMode(c.State()); };
    codes.requests[kReportFxpMarks] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpMarks, FxpMarks(c.State())));
    };
    codes.requests[kReportFxpMode] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpMode, FxpMode(c.State())));
    };
    // This record is one byte, not an int32 word, as the size table expects; the cast keeps only
    // the low eight bits of the setting.
    codes.requests[kReportFxpState] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpState,
                                {static_cast<BYTE>(c.State().Int("fxp.state"))}));
    };
    // One handler serves ten keys because the pressed code arrives as k: key 27 flips fxp.mark3.
    for (UINT key = 24; key <= 33; ++key)
        codes.keys[key] = [](UnitContext& c, KeyAction action, UINT k) {
            // Acting on release alone makes one press flip the mark once, however long the key is
            // held.
            if (action != KeyAction::Up)
                return;
            FlipSetting(c.State(), "fxp.mark" + std::to_string(k - 24));
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportFxpMarks, FxpMarks(c.State())));
        };
    codes.keys[45] = [](UnitContext& c, KeyAction action, UINT) {
        if (action != KeyAction::Up)
            return;
        FlipSetting(c.State(), "fxp.check");
        c.Broadcast(Report::Record(WM_SETTING_INFO, kReportFxpMarks, FxpMarks(c.State())));
    };
    for (UINT key : {22u, 23u})
        codes.keys[key] = [](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up)
                return;
            int64_t mode = c.State().Int("fxp.mode");
            // Both keys step forward: 0 gives 1, 1 gives 2, and 2 gives 3 % 3 = 0. A negative
            // stored mode goes to 1, which keeps the remainder from being negative.
            c.State().SetInt("fxp.mode", mode <= 0 ? 1 : (mode + 1) % 3);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportFxpMode, FxpMode(c.State())));
        };
}

} // namespace qmr::unit
