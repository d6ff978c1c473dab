// What the audio parser answers: capability records and item values; keys and slider values step items.
#include "CodeTable.h"

#include <parsers/QMRAudioParser.h>

#include <algorithm>

namespace qmr::unit {
namespace {

// Fills the audio server's table so that requests, sends and keys all work on one stored integer
// per item, named by this key. A request answers with the stored value, while a send or a key step
// ends in SetItem, which clamps, stores and broadcasts. The capability records and the clamping
// read the same maxima from the unit state, so the limits a page is told are the ones applied to
// its values.
std::string ItemKey(UINT item) {
    return "audio.item" + std::to_string(item);
}

STAUDIOATBU Capabilities(UnitState& s) {
    STAUDIOATBU r{};
    // Three maxima share one word: tone in bits 0-7, level in 8-15, volume in 16-23. Maxima of 14,
    // 10 and 40 give 0x280A0E. Each mask keeps a value above 255 from spilling into its
    // neighbour's byte.
    r.dwMaxima =
        static_cast<DWORD>((s.Int("audio.max_tone") & 0xFF) | (s.Int("audio.max_level") & 0xFF) << 8 |
                           (s.Int("audio.max_volume") & 0xFF) << 16);
    r.dwSeat = static_cast<DWORD>((s.Int("audio.seat_grid") & 0xFF) | (s.Int("audio.max_item3") & 0xFF) << 8);
    r.bFun0 = static_cast<DWORD>(s.Int("audio.present0"));
    r.bFun1 = static_cast<DWORD>(s.Int("audio.present1"));
    r.bFun2 = static_cast<DWORD>(s.Int("audio.present2"));
    r.bFun3 = static_cast<DWORD>(s.Int("audio.present3"));
    r.bFun4 = static_cast<DWORD>(s.Int("audio.present4"));
    r.bFun17 = static_cast<DWORD>(s.Int("audio.present17"));
    r.bFun5 = static_cast<DWORD>(s.Int("audio.present5"));
    r.bFun6 = static_cast<DWORD>(s.Int("audio.present6"));
    r.bFun7 = static_cast<DWORD>(s.Int("audio.present7"));
    r.bModeZuoyi = static_cast<DWORD>(s.Int("audio.seat_mode"));
    r.bSecondTab = static_cast<DWORD>(s.Int("audio.second_tab"));
    return r;
}

STAUDIOATBUEX CapabilitiesEx(UnitState& s) {
    STAUDIOATBUEX r{};
    r.bExToggle = static_cast<DWORD>(s.Int("audio.ex_toggle"));
    r.bExToggleOn = static_cast<DWORD>(s.Int("audio.ex_toggle_on"));
    return r;
}

// Range of an item: levels by their maxima, toggles 0-1, preset 0-5, seat cells 0-N.
int64_t ItemMax(UnitState& s, UINT item) {
    if (item <= 2)
        return s.Int("audio.max_level");
    if (item == 3)
        return s.Int("audio.max_item3");
    if (item == 4 || item == 17)
        return 1;
    if (item == AUDIO_ITEM_PRESET)
        return 5;
    if (item >= 6 && item <= 11)
        return s.Int("audio.max_tone");
    if (item == AUDIO_ITEM_SEATROW || item == AUDIO_ITEM_SEATCOLUMN)
        return s.Int("audio.seat_grid");
    // Whatever no test above has matched gets the volume maximum, so a new item with another range
    // needs its own test before this line.
    return s.Int("audio.max_volume"); // 14-16
}

void ReportItem(UnitContext& c, UINT item, bool toAll) {
    Report r = Report::Value(WM_AUDIO_INFO, item, static_cast<LPARAM>(c.State().Int(ItemKey(item))));
    toAll ? c.Broadcast(std::move(r)) : c.Answer(std::move(r));
}

void SetItem(UnitContext& c, UINT item, int64_t value) {
    value = std::clamp<int64_t>(value, 0, ItemMax(c.State(), item));
    c.State().SetInt(ItemKey(item), value);
    // Reported even when clamping left the value as it was, so a page that asked for too much is
    // told the value really kept.
    ReportItem(c, item, true);
}

// Key steps an item by delta; toggles flip; the preset wraps round.
void AddStepKey(ServerCodes& codes, UINT key, UINT item, int delta) {
    codes.keys[key] = [item, delta](UnitContext& c, KeyAction action, UINT) {
        // Down and Hold both act, so a held key goes on stepping; ignoring Up makes a short press
        // count once.
        if (action == KeyAction::Up)
            return;
        int64_t v = c.State().Int(ItemKey(item));
        if (item == 4 || item == 17)
            v = v ? 0 : 1;
        else if (item == AUDIO_ITEM_PRESET)
            v = (v + delta + 6) % 6;
        else
            v += delta;
        SetItem(c, item, v);
    };
}

} // namespace

void AddAudioCodes(ServerCodes& codes) {
    for (UINT item = WPARAM_AUDIO_ITEM_FIRST; item <= WPARAM_AUDIO_ITEM_LAST; ++item) {
        codes.requests[item] = [](UnitContext& c, UINT code, LPARAM) { ReportItem(c, code, false); };
        // A send handler is not passed its kind, so the item has to be captured; the request
        // handler above gets it as its code. Record size 0 means lParam is the value itself.
        codes.sends[item] = {0, [item](UnitContext& c, WPARAM, LPARAM value, const std::vector<BYTE>&) {
                                 SetItem(c, item, static_cast<int64_t>(value));
                             }};
    }
    codes.requests[WPARAM_AUDIO_ATBU] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, Capabilities(c.State())));
    };
    codes.requests[WPARAM_AUDIO_ATBUEX] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, CapabilitiesEx(c.State())));
    };
    // One request gives many answers: both capability records first, then the items in ascending
    // order.
    codes.requests[AUDIO_REQUEST_ALL] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBU, Capabilities(c.State())));
        c.Answer(Report::RecordOf(WM_AUDIO_INFO, WPARAM_AUDIO_ATBUEX, CapabilitiesEx(c.State())));
        for (UINT item = WPARAM_AUDIO_ITEM_FIRST; item <= WPARAM_AUDIO_ITEM_LAST; ++item)
            ReportItem(c, item, false);
    };

    // Level columns: items 0-3 keys 2n+1 (up) and 2n+2 (down); items 6-11 and 14-16 keys 2n+3, 2n+4.
    for (UINT n = 0; n <= 3; ++n) {
        // Item 2, for example, gets keys 5 and 6. This loop fills keys 1-8 and the next one 15-26
        // and 31-36, which leaves 27-30 free for the seat keys below.
        AddStepKey(codes, 2 * n + 1, n, +1);
        AddStepKey(codes, 2 * n + 2, n, -1);
    }
    for (UINT n : {6u, 7u, 8u, 9u, 10u, 11u, 14u, 15u, 16u}) {
        AddStepKey(codes, 2 * n + 3, n, +1);
        AddStepKey(codes, 2 * n + 4, n, -1);
    }
    // The delta is 0 because a toggle ignores it.
    AddStepKey(codes, 9, 4, 0);                       // on/off toggle of item 4
    AddStepKey(codes, 10, 17, 0);                     // on/off toggle of item 17
    AddStepKey(codes, 12, AUDIO_ITEM_PRESET, +1);     // next preset
    AddStepKey(codes, 13, AUDIO_ITEM_PRESET, -1);     // previous preset
    // Moving up lowers the row; at row 0 SetItem's clamp holds it there, with no wrap as for the
    // preset.
    AddStepKey(codes, 28, AUDIO_ITEM_SEATROW, -1);    // seat up
    AddStepKey(codes, 27, AUDIO_ITEM_SEATROW, +1);    // seat down
    AddStepKey(codes, 30, AUDIO_ITEM_SEATCOLUMN, -1); // seat left
    AddStepKey(codes, 29, AUDIO_ITEM_SEATCOLUMN, +1); // seat right
}

} // namespace qmr::unit
