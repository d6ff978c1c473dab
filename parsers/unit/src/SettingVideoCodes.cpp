// Video picture page: three levels 0-100 and the picture mode.
#include "SettingKinds.h"

#include <algorithm>

namespace qmr::unit {
namespace {

std::vector<BYTE> VideoLevels(UnitState& s) {
    return Words({0, static_cast<int32_t>(s.Int("video.level1")), static_cast<int32_t>(s.Int("video.level2")),
                  static_cast<int32_t>(s.Int("video.level3"))});
}

} // namespace

void AddVideoCodes(ServerCodes& codes) {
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
    // The page's five mode buttons (keys 90-94, on release): picture mode 1-5, reported back.
    for (UINT mode = 1; mode <= 5; ++mode)
        codes.keys[kKeyVideoMode1 + mode - 1] = [mode](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up)
                return;
            c.State().SetInt("video.mode", mode);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportVideoMode,
                                       Words({static_cast<int32_t>(c.State().Int("video.mode"))})));
        };
}

} // namespace qmr::unit
