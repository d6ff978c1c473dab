// What the setting parser answers; each settings page adds its kinds here (get, report and send kinds
// differ).
#include "CodeTable.h"

#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRMediaParsers.h>
#include <parsers/QMRSettingParser.h>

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

} // namespace

void AddSettingCodes(ServerCodes& codes) {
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
