// The setting parser's kind numbers (get, report and send kinds are separate spaces) and shared helpers.
#pragma once

#include "CodeTable.h"

#include <parsers/QMRSettingParser.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace qmr::unit {

// Button illumination.
constexpr UINT kGetLightLevels = 6, kGetLightCell = 7;
constexpr UINT kReportLightLevels = 3, kReportLightCell = 10;
constexpr UINT kSendLightCell = 5;
// Video picture.
constexpr UINT kReportVideoLevels = 2, kReportVideoMode = 7;
constexpr UINT kKeyVideoMode1 = 90; // 90-94: modes 1-5
// System options.
constexpr UINT kGetSystemStates = 0, kReportSystemStates = 1, kReportSystemMask = 32;
// Date and time (option reports 8, 9, 11 by pointer, 15 as the value; gets 9, 4, 3).
constexpr UINT kReportTimeFourOptions = 16, kSendMcuTime = 4, kSendTimeZone = 6;
// FXP keys.
constexpr UINT kGetFxpMarks = 5, kGetFxpMode = 8, kReportFxpMarks = 4, kReportFxpMode = 5,
               kReportFxpState = 239;
// Start-up logos.
constexpr UINT kReportLogoEnable = 14;
constexpr int kLogoIds = 108;

// int32 words as record bytes.
inline std::vector<BYTE> Words(std::initializer_list<int32_t> words) {
    std::vector<BYTE> bytes(words.size() * sizeof(int32_t));
    std::memcpy(bytes.data(), std::data(words), bytes.size());
    return bytes;
}

inline void FlipSetting(UnitState& s, const std::string& key) {
    s.SetInt(key, s.Int(key) ? 0 : 1);
}

// One file per settings page.
void AddLightCodes(ServerCodes& codes);
void AddVideoCodes(ServerCodes& codes);
void AddSystemOptionCodes(ServerCodes& codes);
void AddTimeCodes(ServerCodes& codes);
void AddFxpCodes(ServerCodes& codes);
void AddLogoCodes(ServerCodes& codes);

} // namespace qmr::unit
