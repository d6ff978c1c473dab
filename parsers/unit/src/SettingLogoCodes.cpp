// Start-up logo page: report 14 is the enable map, 108 int32 (1 when logo id j is offered).
#include "SettingKinds.h"

#include <algorithm>

namespace qmr::unit {
namespace {

std::vector<BYTE> LogoEnableMap(UnitState& s) {
    std::vector<int32_t> map(kLogoIds, 1);
    int64_t count = std::clamp<int64_t>(s.Int("logo.disabled_count"), 0, kLogoIds);
    if (count > 0)
        for (BYTE id : s.Bytes("logo.disabled", static_cast<size_t>(count)))
            if (id < kLogoIds)
                map[id] = 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(map.data());
    return std::vector<BYTE>(p, p + map.size() * sizeof(int32_t));
}

} // namespace

void AddLogoCodes(ServerCodes& codes) {
    codes.requests[kReportLogoEnable] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_SETTING_INFO, kReportLogoEnable, LogoEnableMap(c.State())));
    };
}

} // namespace qmr::unit
