// System options page: 17 switch-state words (report 1 carries the first ten) and the 17-word item mask.
#include "SettingKinds.h"

namespace qmr::unit {
namespace {

// Packs the settings named prefix0, prefix1 and so on into consecutive int32 words. A count of 10
// gives the 40 bytes of the state report, and 17 gives the 68 bytes of the mask.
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
// The key code does not follow from the word number, hence the table: key 5 flips word 3, key 49
// flips word 9.
constexpr SystemSwitch kSystemSwitches[] = {{2, 1}, {1, 0}, {5, 3}, {3, 2}, {4, 4}, {49, 9}};

} // namespace

void AddSystemOptionCodes(ServerCodes& codes) {
    // The get returns all 17 words, so the caller's buffer must hold at least 68 bytes or
    // SimUnit::GetSetting returns FALSE.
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
        // Captured by value, since the handler outlives this loop's local variable.
        int word = sw.word;
        codes.keys[sw.key] = [word](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up)
                return;
            std::string key = "system.state" + std::to_string(word);
            c.State().SetInt(key, c.State().Int(key) ? 0 : 1);
            // The words flipped by these keys are all below 10, so the ten-word report shows each
            // change. A switch on word 10 or above would not appear in it.
            c.Broadcast(Report::Record(WM_SETTING_INFO, kReportSystemStates,
                                       SystemWords(c.State(), "system.state", 10)));
        };
    }
}

} // namespace qmr::unit
