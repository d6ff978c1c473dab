// Button illumination page: three levels 0-100 and the chosen colour cell.
#include "SettingKinds.h"

namespace qmr::unit {
namespace {

std::vector<BYTE> LightLevels(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.level1")), static_cast<int32_t>(s.Int("light.level2")),
                  static_cast<int32_t>(s.Int("light.level3"))});
}

std::vector<BYTE> LightCell(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.column")), static_cast<int32_t>(s.Int("light.row"))});
}

} // namespace

void AddLightCodes(ServerCodes& codes) {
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

} // namespace qmr::unit
