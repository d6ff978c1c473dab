// What the common parser answers: the date and time, the feature block, status, media source, UUID, volume
// range, version texts; menu keys.
#include "CodeTable.h"
#include "UnitClock.h"

#include <parsers/QMRCommParser.h>
#include <parsers/QMRAudioParser.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace qmr::unit {
namespace {

void AnswerValue(ServerCodes& codes, UINT code, const char* key) {
    codes.requests[code] = [key](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_COMM_INFO, w, static_cast<LPARAM>(c.State().Int(key))));
    };
}

void AnswerText(ServerCodes& codes, UINT code, const char* key) {
    codes.requests[code] = [key](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Text(WM_COMM_INFO, w, c.State().Text(key)));
    };
}

// The device ID (244) and, when the unit has one, the second ID (3905).
std::vector<Report> DeviceIds(UnitState& s) {
    std::vector<Report> ids = {Report::Text(WM_COMM_INFO, WPARAM_COMM_UUID, s.Text("comm.uuid"))};
    const std::wstring second = s.Text("comm.uuidex");
    if (!second.empty())
        ids.push_back(Report::Text(WM_COMM_INFO, WPARAM_COMM_UUIDEX, second));
    return ids;
}

// Main-menu key codes and the sub-page each one opens.
struct MenuKey {
    UINT key;
    UINT subPage;
};
constexpr MenuKey kMenuKeys[] = {
    {69, 1},   {66, 15},  {67, 4},  {70, 3},  {73, 6}, {74, 7},  {79, 8},   {76, 9},
    {110, 18}, {116, 20}, {96, 14}, {77, 10}, {72, 5}, {91, 12}, {172, 17},
};

} // namespace

void AddCommCodes(ServerCodes& codes) {
    codes.requests[WPARAM_COMM_FUNCFLAGS] = [](UnitContext& c, UINT, LPARAM) {
        stMcuFuncFlags flags{};
        std::vector<BYTE> bits = c.State().Bytes("comm.funcflags", sizeof flags.byFlags);
        std::copy(bits.begin(), bits.end(), flags.byFlags);
        flags.byValid = static_cast<BYTE>(c.State().Int("comm.funcflags_valid") != 0);
        c.Answer(Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_FUNCFLAGS, flags));
    };
    codes.requests[WPARAM_COMM_STATUS] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_COMM_INFO, WPARAM_COMM_STATUS, c.State().Bytes("comm.status", 16)));
    };
    codes.requests[WPARAM_COMM_VOLUMERANGE] = [](UnitContext& c, UINT, LPARAM) {
        stCommVolumeRange range{};
        range.byData[3] = static_cast<BYTE>(c.State().Int("audio.max_volume"));
        c.Answer(Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_VOLUMERANGE, range));
    };
    // The unit's date and time (five int32: year, month, day, hour, minute): its clock's local time.
    codes.requests[WPARAM_COMM_DATETIME] = [](UnitContext& c, UINT, LPARAM) {
        SYSTEMTIME st = {};
        SystemTimeFromMs(UnitLocalMs(c.State()), &st);
        const int32_t now[5] = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute};
        c.Answer(Report::RecordOf(WM_COMM_INFO, WPARAM_COMM_DATETIME, now));
    };
    AnswerValue(codes, WPARAM_COMM_TIPSTART, "comm.tipstart");
    AnswerValue(codes, WPARAM_COMM_SOURCE, "comm.source");
    AnswerValue(codes, WPARAM_COMM_SOURCELABEL, "comm.source");
    AnswerValue(codes, WPARAM_COMM_SKINCOLOR, "comm.skin_color");
    AnswerValue(codes, WPARAM_COMM_SKINHUE, "comm.skin_color");
    // The skin colour (16, hue, hue), hue 0-360: kept and reported as the hue and as a skin change.
    codes.sends[COMM_CMD_SKINCOLOR] = {
        0, [](UnitContext& c, WPARAM hue, LPARAM, const std::vector<BYTE>&) {
            int64_t value = std::clamp<int64_t>(static_cast<int64_t>(hue), 0, 360);
            c.State().SetInt("comm.skin_color", value);
            c.Broadcast(Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINHUE, value));
            c.Broadcast(Report::Value(WM_COMM_INFO, WPARAM_COMM_SKINCOLOR, value));
        }};
    AnswerText(codes, WPARAM_COMM_KEYBOARDTEXT, "comm.keyboard_text");
    AnswerValue(codes, WPARAM_COMM_LANGUAGE, "comm.language");
    // The language's position in the country-name file (3, i, i): kept and reported to every common parser.
    codes.sends[COMM_CMD_LANGUAGE] = {
        0, [](UnitContext& c, WPARAM index, LPARAM, const std::vector<BYTE>&) {
            c.State().SetInt("comm.language", static_cast<int64_t>(index));
            c.Broadcast(Report::Value(WM_COMM_INFO, WPARAM_COMM_LANGUAGE, static_cast<LPARAM>(index)));
        }};
    // The shortcut bar: the page sends its whole table (13, &table, 0); the unit keeps it and reports it.
    codes.requests[WPARAM_COMM_SHOTCUPKEYS] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Record(WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS,
                                c.State().Bytes("comm.shortcut_keys", sizeof(stShotCupKeys))));
    };
    SendEntry shortcuts{
        sizeof(stShotCupKeys), [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>& record) {
            std::vector<BYTE> table = record;
            if (table[0] > 30) {
                OutputDebugStringW(L"[unit] comm shortcut table: count above 30, kept as 30\r\n");
                table[0] = 30;
            }
            c.State().SetBytes("comm.shortcut_keys", table);
            c.Broadcast(Report::Record(WM_COMM_INFO, WPARAM_COMM_SHOTCUPKEYS, table));
        }};
    shortcuts.recordInWParam = true;
    // The start-up logo chosen on the logo page (14, v, v): kept by the unit.
    codes.sends[COMM_CMD_LOGO] = {0, [](UnitContext& c, WPARAM v, LPARAM, const std::vector<BYTE>&) {
                                      c.State().SetInt("logo.chosen", static_cast<int64_t>(v));
                                  }};
    codes.sends[COMM_CMD_SHOTCUPKEYS] = shortcuts;
    // The 3G page asks for its state with (WM_COMM_INFO, 257, 0) and the answer is a value.
    AnswerValue(codes, WPARAM_COMM_3GSTATE, "comm.3g_state");
    codes.sends[COMM_CMD_ASKINFO] = {
        0, [](UnitContext& c, WPARAM code, LPARAM, const std::vector<BYTE>&) {
            if (code == WPARAM_COMM_3GSTATE)
                c.Answer(Report::Value(WM_COMM_INFO, WPARAM_COMM_3GSTATE,
                                       static_cast<LPARAM>(c.State().Int("comm.3g_state"))));
            else
                OutputDebugStringW(
                    (L"[unit] comm SendCommand 0xA717 " + std::to_wstring(code) + L": unknown code\r\n")
                        .c_str());
        }};
    // The device ID; asked for it, the unit tells its second ID as well (when it has one).
    codes.requests[WPARAM_COMM_UUID] = [](UnitContext& c, UINT, LPARAM) {
        for (Report& r : DeviceIds(c.State()))
            c.Answer(std::move(r));
    };
    // The unit's identity and part versions (the navigation page's version view).
    AnswerText(codes, WPARAM_COMM_MCUVER, "comm.mcu_version");
    AnswerText(codes, WPARAM_COMM_SERIALNO, "comm.serial_no");
    AnswerText(codes, WPARAM_COMM_TCONVER, "comm.tcon_version");
    AnswerText(codes, WPARAM_COMM_MEDIAVER, "comm.media_version");
    AnswerText(codes, WPARAM_COMM_UUIDEX, "comm.uuidex");

    // The UUID tip's buttons: (244, v, v) selects what the unit shows; both IDs are reported again.
    codes.sends[COMM_CMD_UUID] = {0, [](UnitContext& c, WPARAM w, LPARAM, const std::vector<BYTE>&) {
                                      c.State().SetInt("comm.uuid_mode", static_cast<int64_t>(w));
                                      for (Report& r : DeviceIds(c.State()))
                                          c.Broadcast(std::move(r));
                                  }};

    for (const MenuKey& m : kMenuKeys) {
        UINT subPage = m.subPage;
        codes.keys[m.key] = [subPage](UnitContext& c, KeyAction action, UINT key) {
            if (action == KeyAction::Up)
                c.MenuKey(key, subPage);
        };
    }
    // A touch on a page's own touch area, and the call tip's button: passed to the unit, no answer.
    codes.keys[KEYID_TOUCH] = [](UnitContext&, KeyAction, UINT) {};
    codes.keys[160] = [](UnitContext&, KeyAction, UINT) {};
    // The touch calibration prompt's OK: the unit starts its own calibration, nothing is reported.
    codes.keys[22] = [](UnitContext&, KeyAction, UINT) {};
}

} // namespace qmr::unit
