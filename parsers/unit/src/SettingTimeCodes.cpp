// Date and time page: the option keys, the page's date and time and the zone.
#include "SettingKinds.h"

namespace qmr::unit {
namespace {

// Date and time options: each option key flips its setting, which its report kind carries (by pointer
// for kinds 8, 9, 11, as the value for 15) and its get kind reads.
struct TimeOption {
    UINT key;
    const char* setting;
    UINT report;
    UINT get; // 0: none
};
constexpr TimeOption kTimeOptions[] = {
    {15, "time.hour24", 11, 9},
    {14, "time.option2", 8, 4},
    {13, "time.option3", 9, 3},
    {74, "time.option4", 15, 0},
};

Report TimeOptionReport(UnitState& s, const TimeOption& o) {
    int32_t value = static_cast<int32_t>(s.Int(o.setting));
    if (o.report == 15)
        return Report::Value(WM_SETTING_INFO, o.report, value);
    return Report::Record(WM_SETTING_INFO, o.report, Words({value}));
}

} // namespace

void AddTimeCodes(ServerCodes& codes) {
    for (const TimeOption& o : kTimeOptions) {
        codes.requests[o.report] = [o](UnitContext& c, UINT, LPARAM) {
            c.Answer(TimeOptionReport(c.State(), o));
        };
        if (o.get != 0)
            codes.gets[o.get] = [o](UnitContext& c) {
                return Words({static_cast<int32_t>(c.State().Int(o.setting))});
            };
        codes.keys[o.key] = [o](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up)
                return;
            c.State().SetInt(o.setting, c.State().Int(o.setting) ? 0 : 1);
            c.Broadcast(TimeOptionReport(c.State(), o));
        };
    }
    codes.requests[kReportTimeFourOptions] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(
            Report::Value(WM_SETTING_INFO, kReportTimeFourOptions, c.State().Int("time.four_options") != 0));
    };
    // The page's date and time (six int32: year - 2000, month, day, hour, minute, -1): the unit's clock.
    codes.sends[kSendMcuTime] = {24, [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>& record) {
                                     c.State().SetBytes("time.mcu_time", record);
                                 }};
    // The time zone (6, index, index).
    codes.sends[kSendTimeZone] = {0, [](UnitContext& c, WPARAM index, LPARAM, const std::vector<BYTE>&) {
                                      c.State().SetInt("time.zone", static_cast<int64_t>(index));
                                  }};
}

} // namespace qmr::unit
