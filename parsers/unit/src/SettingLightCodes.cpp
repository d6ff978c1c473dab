// Button illumination page: three levels 0-100 with their step keys, and the chosen colour cell.
#include "SettingKinds.h"

namespace qmr::unit {
namespace {

// Three int32 words, 12 bytes, in the order level 1, 2, 3, which is the size listed for this
// report.
std::vector<BYTE> LightLevels(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.level1")), static_cast<int32_t>(s.Int("light.level2")),
                  static_cast<int32_t>(s.Int("light.level3"))});
}

// Column comes first, then row, the same order in which the send handler below reads the page's
// record.
std::vector<BYTE> LightCell(UnitState& s) {
    return Words({static_cast<int32_t>(s.Int("light.column")), static_cast<int32_t>(s.Int("light.row"))});
}

// Indexed by (key - 16) / 2, so the order must follow the key pairs.
const char* const kLevelKeys[3] = {"light.level1", "light.level2", "light.level3"};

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
    // The 8 is the record size. SimUnit::Send copies that many bytes and turns a null pointer away
    // before this handler runs, so the memcpy has its full two words.
    codes.sends[kSendLightCell] = {
        8, [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>& record) {
            int32_t cell[2];
            std::memcpy(cell, record.data(), sizeof cell);
            c.State().SetInt("light.column", cell[0]);
            c.State().SetInt("light.row", cell[1]);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportLightCell, LightCell(c.State())));
        }};
    // Keys 16 + 2i raise level i by one, 17 + 2i lower it, on press and hold; clamped to 0-100.
    for (UINT key = 16; key <= 21; ++key)
        codes.keys[key] = [](UnitContext& c, KeyAction action, UINT k) {
            // Press and each hold step the level; the release is skipped, as it would add one more
            // step.
            if (action == KeyAction::Up)
                return;
            // Key 19 gives (19 - 16) / 2 = 1, so light.level2, and being odd it lowers the level.
            const char* name = kLevelKeys[(k - 16) / 2];
            const int64_t step = (k % 2 == 0) ? 1 : -1;
            int64_t level = c.State().Int(name) + step;
            // At 100, a raise gives 101 and is cut back to 100. The broadcast still goes out, with
            // unchanged levels.
            level = level < 0 ? 0 : (level > 100 ? 100 : level);
            c.State().SetInt(name, level);
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportLightLevels, LightLevels(c.State())));
        };
}

} // namespace qmr::unit
