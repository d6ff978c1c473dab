// What the setting parser answers; each settings page adds its kinds here (get, report and send kinds
// differ).
#include "CodeTable.h"

#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRSettingParser.h>

#include <algorithm>
#include <cstring>

namespace qmr::unit {
namespace {

// Button illumination: three levels 0-100 and the chosen colour cell.
constexpr UINT kGetLightLevels = 6, kGetLightCell = 7;
constexpr UINT kReportLightLevels = 3, kReportLightCell = 10;
constexpr UINT kSendLightCell = 5;

std::vector<BYTE> Words(std::initializer_list<int32_t> words) {
    std::vector<BYTE> bytes(words.size() * sizeof(int32_t));
    std::memcpy(bytes.data(), std::data(words), bytes.size());
    return bytes;
}

std::vector<BYTE> LightLevels(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.level1")), static_cast<int32_t>(s.Int("light.level2")),
                  static_cast<int32_t>(s.Int("light.level3"))});
}

std::vector<BYTE> LightCell(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.column")), static_cast<int32_t>(s.Int("light.row"))});
}

// Video picture: three levels 0-100 and the picture mode.
constexpr UINT kReportVideoLevels = 2, kReportVideoMode = 7;

std::vector<BYTE> VideoLevels(UnitState& s) {
    return Words({0, static_cast<int32_t>(s.Int("video.level1")), static_cast<int32_t>(s.Int("video.level2")),
                  static_cast<int32_t>(s.Int("video.level3"))});
}

// System options: 17 switch-state words (report 1 carries the first ten) and the 17-word item mask.
constexpr UINT kGetSystemStates = 0, kReportSystemStates = 1, kReportSystemMask = 32;

std::vector<BYTE> SystemWords(UnitState& s, const char* prefix, size_t count) {
    std::vector<BYTE> bytes(count * sizeof(int32_t));
    for (size_t n = 0; n < count; ++n) {
        int32_t w = static_cast<int32_t>(s.Int(std::string(prefix) + std::to_string(n)));
        std::memcpy(bytes.data() + n * sizeof w, &w, sizeof w);
    }
    return bytes;
}

// Switch key codes and the state word each one flips.
struct SystemSwitch {
    UINT key;
    int word;
};
constexpr SystemSwitch kSystemSwitches[] = {{2, 1}, {1, 0}, {5, 3}, {3, 2}, {4, 4}, {49, 9}};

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
constexpr UINT kReportTimeFourOptions = 16, kSendMcuTime = 4, kSendTimeZone = 6;

Report TimeOptionReport(UnitState& s, const TimeOption& o) {
    int32_t value = static_cast<int32_t>(s.Int(o.setting));
    if (o.report == 15)
        return Report::Value(WM_SETTING_INFO, o.report, value);
    return Report::Record(WM_SETTING_INFO, o.report, Words({value}));
}

// FXP keys: keys 24-33 flip the marks (word key - 24), 45 the check, 22 and 23 step the mode 0 -> 1 -> 2 ->
// 0.
constexpr UINT kGetFxpMarks = 5, kGetFxpMode = 8, kReportFxpMarks = 4, kReportFxpMode = 5,
               kReportFxpState = 239;

std::vector<BYTE> FxpMarks(UnitState& s) {
    stFXPBtnsStatus r{};
    for (int k = 0; k < 10; ++k)
        r.nMarks[k] = static_cast<int32_t>(s.Int("fxp.mark" + std::to_string(k)));
    r.nCheck = static_cast<int32_t>(s.Int("fxp.check"));
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    return std::vector<BYTE>(p, p + sizeof r);
}

std::vector<BYTE> FxpMode(UnitState& s) {
    stFXPModeInfo r{};
    r.nMode = static_cast<int32_t>(s.Int("fxp.mode"));
    const BYTE* p = reinterpret_cast<const BYTE*>(&r);
    return std::vector<BYTE>(p, p + sizeof r);
}

void FlipSetting(UnitState& s, const std::string& key) {
    s.SetInt(key, s.Int(key) ? 0 : 1);
}

} // namespace

void AddSettingCodes(ServerCodes& codes) {
    codes.gets[kGetFxpMarks] = [](UnitContext& c) { return FxpMarks(c.State()); };
    codes.gets[kGetFxpMode] = [](UnitContext& c) { return FxpMode(c.State()); };
    codes.requests[kReportFxpMarks] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpMarks, FxpMarks(c.State())));
    };
    codes.requests[kReportFxpMode] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpMode, FxpMode(c.State())));
    };
    codes.requests[kReportFxpState] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportFxpState,
                                {static_cast<BYTE>(c.State().Int("fxp.state"))}));
    };
    for (UINT key = 24; key <= 33; ++key)
        codes.keys[key] = [](UnitContext& c, KeyAction action, UINT k) {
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
            c.State().SetInt("fxp.mode", mode <= 0 ? 1 : (mode + 1) % 3);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportFxpMode, FxpMode(c.State())));
        };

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

    codes.gets[kGetSystemStates] = [](UnitContext& c) { return SystemWords(c.State(), "system.state", 17); };
    codes.requests[kReportSystemStates] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(
            Report::Record(WM_SETTING_INFO, kReportSystemStates, SystemWords(c.State(), "system.state", 10)));
    };
    codes.requests[kReportSystemMask] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(
            Report::Record(WM_SETTING_INFO, kReportSystemMask, SystemWords(c.State(), "system.mask", 17)));
    };
    for (const SystemSwitch& sw : kSystemSwitches) {
        int word = sw.word;
        codes.keys[sw.key] = [word](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up)
                return;
            std::string key = "system.state" + std::to_string(word);
            c.State().SetInt(key, c.State().Int(key) ? 0 : 1);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportSystemStates,
                                       SystemWords(c.State(), "system.state", 10)));
        };
    }

    codes.requests[kReportVideoLevels] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportVideoLevels, VideoLevels(c.State())));
    };
    codes.requests[kReportVideoMode] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportVideoMode,
                                Words({static_cast<int32_t>(c.State().Int("video.mode"))})));
    };
    // A slider move (kind 1-3, 0, value 0-100): kept and reported back with all three levels.
    for (UINT level = 1; level <= 3; ++level)
        codes.sends[level] = {
            0, [level](UnitContext& c, WPARAM, LPARAM value, const std::vector<BYTE>&) {
                c.State().SetInt("video.level" + std::to_string(level), std::clamp<int64_t>(value, 0, 100));
                c.Broadcast(Report::Record(WM_SETTING_INFO, kReportVideoLevels, VideoLevels(c.State())));
            }};

    codes.gets[kGetLightLevels] = [](UnitContext& c) { return LightLevels(c.State()); };
    codes.gets[kGetLightCell] = [](UnitContext& c) { return LightCell(c.State()); };
    codes.requests[kReportLightLevels] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportLightLevels, LightLevels(c.State())));
    };
    codes.requests[kReportLightCell] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportLightCell, LightCell(c.State())));
    };
    codes.sends[kSendLightCell] = {
        8, [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>& record) {
            int32_t cell[2];
            std::memcpy(cell, record.data(), sizeof cell);
            c.State().SetInt("light.column", cell[0]);
            c.State().SetInt("light.row", cell[1]);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportLightCell, LightCell(c.State())));
        }};
}

size_t KnownRecordSize(UINT message, WPARAM wParam) {
    struct Known {
        UINT message;
        WPARAM wParam;
        size_t size;
    };
    static const Known known[] = {
        {0xA717, 160, 9},
        {0xA717, 4, 16},
        {0xA717, 255, 4},
        {0xAAFB, 224, 56},
        {0xAAFB, 0xE001, 48},
        {WM_SETTING_INFO, kReportLightLevels, 12},
        {WM_SETTING_INFO, kReportLightCell, 8},
    };
    for (const Known& k : known)
        if (k.message == message && k.wParam == wParam)
            return k.size;
    return 0;
}

} // namespace qmr::unit
