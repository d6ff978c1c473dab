// Date and time page: the option keys, the unit's clock and zone.
#include "SettingKinds.h"
#include "UnitClock.h"

#include <cstring>
#include <limits>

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
    // The page's date and time (six int32: year - 2000, month, day, hour, minute, -1) sets the unit's
    // clock; a time out of range leaves it.
    codes.sends[kSendMcuTime] = {
        6 * sizeof(int32_t), [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>& record) {
            int32_t t[6];
            std::memcpy(t, record.data(), sizeof t);
            const bool yearFits = t[0] <= std::numeric_limits<int32_t>::max() - 2000;
            if (!yearFits || !SetUnitLocalTime(c.State(), t[0] + 2000, t[1], t[2], t[3], t[4]))
                OutputDebugStringW(
                    L"[unit] setting SendSetting 4: no such date or time, the clock runs on\r\n");
        }};
    // The time zone (6, index, index): the unit's local time moves by the zones' difference.
    codes.sends[kSendTimeZone] = {0, [](UnitContext& c, WPARAM index, LPARAM, const std::vector<BYTE>&) {
                                      int minutes = 0;
                                      if (ZoneIndexOffset(static_cast<int64_t>(index), &minutes))
                                          c.State().SetInt("time.zone", static_cast<int64_t>(index));
                                      else
                                          OutputDebugStringW(
                                              L"[unit] setting SendSetting 6: no such zone\r\n");
                                  }};
}

} // namespace qmr::unit
