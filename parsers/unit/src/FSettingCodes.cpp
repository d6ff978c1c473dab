// What the factory-settings parser answers: its items and their values; factory mode from the settings key.
#include "CodeTable.h"

#include <parsers/QMRFSettingParser.h>
#include <parsers/QMRSettingParser.h>

#include <algorithm>
#include <cstring>

namespace qmr::unit {
namespace {

std::string ItemKey(int n, const char* field) {
    return "factory." + std::to_string(n) + "." + field;
}

// Item n's toggle sends key 200 + n.
UINT ItemKeyCode(int n) {
    return static_cast<UINT>(200 + n);
}

int ItemCount(UnitContext& c) {
    return static_cast<int>(std::clamp<int64_t>(c.State().Int("factory.count"), 0, FSET_MAX_ITEMS));
}

std::vector<BYTE> Values(UnitContext& c) {
    int32_t values[FSET_MAX_ITEMS] = {};
    for (int n = 0; n < ItemCount(c); ++n)
        values[n] = c.State().Int(ItemKey(n, "value")) != 0;
    const BYTE* p = reinterpret_cast<const BYTE*>(values);
    return std::vector<BYTE>(p, p + sizeof values);
}

// The items as the page reads them; rebuilt from unit.ini on each read, kept for the process's life.
const FSetItemVector* Items(UnitContext& c) {
    static FSetItemVector items;
    items.clear();
    for (int n = 0; n < ItemCount(c); ++n) {
        uint32_t rgb = static_cast<uint32_t>(c.State().Int(ItemKey(n, "colour")));
        items.push_back({n, ItemKeyCode(n), int32_t(rgb >> 16 & 0xFF), int32_t(rgb >> 8 & 0xFF),
                         int32_t(rgb & 0xFF), c.State().Text(ItemKey(n, "name"))});
    }
    return &items;
}

} // namespace

void AddFSettingCodes(ServerCodes& codes) {
    codes.gets[FSET_GET_VALUES] = [](UnitContext& c) { return Values(c); };
    codes.gets[FSET_GET_COUNT] = [](UnitContext& c) {
        int32_t count = ItemCount(c);
        const BYTE* p = reinterpret_cast<const BYTE*>(&count);
        return std::vector<BYTE>(p, p + sizeof count);
    };
    codes.gets[FSET_GET_ITEMS] = [](UnitContext& c) {
        const FSetItemVector* items = Items(c);
        const BYTE* p = reinterpret_cast<const BYTE*>(&items);
        return std::vector<BYTE>(p, p + sizeof items);
    };
    codes.addressGets.insert(FSET_GET_ITEMS);
    // Each item's key flips its value on release; every factory page hears the new values.
    for (int n = 0; n < FSET_MAX_ITEMS; ++n) {
        codes.keys[ItemKeyCode(n)] = [n](UnitContext& c, KeyAction action, UINT) {
            if (action != KeyAction::Up || n >= ItemCount(c))
                return;
            std::string k = ItemKey(n, "value");
            c.State().SetInt(k, c.State().Int(k) ? 0 : 1);
            c.Broadcast(Report::Record(WM_FSETTING_INFO, WPARAM_FSET_VALUES, Values(c)));
        };
    }
}

// The settings page's notice button: the unit enters factory mode and tells the factory parsers.
void AddFactoryModeKey(ServerCodes& settingCodes) {
    settingCodes.keys[KEYID_FACTORY_MODE] = [](UnitContext& c, KeyAction action, UINT) {
        if (action == KeyAction::Up)
            c.BroadcastTo(Server::FSetting, Report::Value(WM_FSETTING_INFO, WPARAM_FSET_MODE, 1));
    };
}

} // namespace qmr::unit
