// What the Wi-Fi parser answers: the card, the networks the unit sees, connecting and disconnecting.
#include "CodeTable.h"

#include <parsers/QMRWifiInfo.h>

#include "qmr/text.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace qmr::unit {
namespace {

constexpr uint64_t kConnectMs = 1500; // a connection or disconnection completes after this
constexpr uint64_t kScanMs = 5000;    // scan results while the page is shown

std::string NetKey(size_t n, const char* field) {
    return "wifi." + std::to_string(n) + "." + field;
}

// Longer text is cut to leave room for the terminator. Characters after it are not touched, so the
// record should be zeroed beforehand.
void CopyText(WCHAR (&to)[WIFI_TEXT_CHARS], const std::wstring& from) {
    size_t n = std::min(from.size(), size_t(WIFI_TEXT_CHARS - 1));
    std::wmemcpy(to, from.data(), n);
    to[n] = 0;
}

// The networks of unit.ini, made once per load; rows follow their order.
WifiState& Networks(UnitContext& c) {
    WifiState& w = c.Wifi();
    if (w.loaded)
        return w;
    w.loaded = true;
    // Limits a wrong count to the three networks that have defaults: 7 gives 3, and -1 gives 0, an
    // empty list.
    int64_t count = std::clamp<int64_t>(c.State().Int("wifi.count"), 0, 3);
    for (size_t n = 0; n < static_cast<size_t>(count); ++n) {
        // Each record has its own allocation because its address goes out in reports and comes
        // back in commands; growing the list must not move it.
        auto record = std::make_unique<LISTWIFIITEMINFO>();
        *record = LISTWIFIITEMINFO{};
        record->nRow = static_cast<int32_t>(n);
        CopyText(record->tchName, c.State().Text(NetKey(n, "name")));
        record->nAuthMode = static_cast<int32_t>(c.State().Int(NetKey(n, "auth")));
        record->nEncryptStatus = static_cast<int32_t>(c.State().Int(NetKey(n, "encryption")));
        record->nSignal = static_cast<int32_t>(c.State().Int(NetKey(n, "signal")));
        w.networks.push_back(std::move(record));
    }
    return w;
}

// The listener gets the address of the unit's own record, not a copy, so records must stay alive
// and in place after being reported.
LPARAM Pointer(const LISTWIFIITEMINFO* record) {
    return reinterpret_cast<LPARAM>(record);
}

// Only records the unit handed out are looked at; any other pointer is refused unread.
int IndexOf(WifiState& w, LPARAM record) {
    for (size_t i = 0; i < w.networks.size(); ++i)
        if (Pointer(w.networks[i].get()) == record)
            return static_cast<int>(i);
    return -1;
}

// Either sign of an open network is enough. With the default values, auth 7 and encryption 6 need
// a key, while auth 0 and encryption 1 do not.
bool Secured(const LISTWIFIITEMINFO& r) {
    return r.nEncryptStatus != 1 && r.nAuthMode != 0;
}

void Debug(const wchar_t* line) {
    OutputDebugStringW(line);
}

// Sends one report per network in row order, to all listeners or just to the caller. With no
// networks nothing is sent, not even an empty answer.
void ReportAll(UnitContext& c, bool toAll) {
    for (auto& record : Networks(c).networks) {
        Report r = Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(record.get()));
        toAll ? c.Broadcast(std::move(r)) : c.Answer(std::move(r));
    }
}

} // namespace

void AddWifiCodes(ServerCodes& codes) {
    codes.requests[WPARAM_WIFI_ADDLIST] = [](UnitContext& c, UINT, LPARAM) { ReportAll(c, false); };
    codes.requests[WPARAM_WIFI_CARDSTATE] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_WIFI_INFO, w, static_cast<LPARAM>(c.State().Int("wifi.card") != 0)));
    };
    // With no connection this still answers, with a null record, unlike the row request below,
    // which then sends no answer at all.
    codes.requests[WPARAM_WIFI_CONNECTITEM] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        c.Answer(
            Report::Value(WM_WIFI_INFO, w, n.connected >= 0 ? Pointer(n.networks[n.connected].get()) : 0));
    };
    codes.requests[WPARAM_WIFI_SELROW] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        if (n.connected >= 0)
            c.Answer(Report::Value(WM_WIFI_INFO, w, n.networks[n.connected]->nRow));
    };

    // Connecting starts at once and completes on a later pump; the key is checked, never logged or kept.
    codes.sends[WIFICMD_CONNECT] = {
        0, [](UnitContext& c, WPARAM, LPARAM record, const std::vector<BYTE>&) {
            WifiState& n = Networks(c);
            int i = IndexOf(n, record);
            // The index is checked before the record is read, as the pointer comes from the
            // caller. With the card off, even a known network is refused with state 0.
            if (i < 0 || c.State().Int("wifi.card") == 0) {
                Debug(L"[unit] wifi connect: not one of the unit's networks\r\n");
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 0));
                return;
            }
            LISTWIFIITEMINFO& r = *n.networks[i];
            // The caller leaves the key in the unit's own record. A key counts only if it is not
            // empty and has a terminator inside the buffer; one that fills all WIFI_TEXT_CHARS
            // places is treated as not given.
            bool keyGiven = r.tchKey[0] != 0 && std::wmemchr(r.tchKey, 0, WIFI_TEXT_CHARS) != nullptr;
            // The wipe comes after the test and before the branch, so the refusal below and a
            // started connection both leave the key field blank.
            std::wmemset(r.tchKey, 0, WIFI_TEXT_CHARS);
            if (Secured(r) && !keyGiven) {
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 0));
                return;
            }
            n.connecting = i;
            // Nothing is connected yet: the pump finishes the job. A request at 10000 ms completes
            // on the first pump at 11500 ms or later.
            n.dueMs = c.NowMs() + kConnectMs;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 2));
        }};
    codes.sends[WIFICMD_DISCONNECT] = {
        0, [](UnitContext& c, WPARAM, LPARAM record, const std::vector<BYTE>&) {
            WifiState& n = Networks(c);
            int i = IndexOf(n, record);
            // A network that is not the connected one needs no waiting, so the finished state 1
            // goes out at once and nothing changes.
            if (i < 0 || i != n.connected) {
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 1));
                return;
            }
            n.disconnecting = i;
            n.dueMs = c.NowMs() + kConnectMs;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 2));
        }};
    // Sends the list immediately, whether or not the page is shown, and leaves the timed scan's
    // schedule alone.
    codes.sends[WIFICMD_SCAN] = {
        0, [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>&) { ReportAll(c, true); }};
    codes.sends[WIFICMD_PAGESTATE] = {0, [](UnitContext& c, WPARAM, LPARAM shown, const std::vector<BYTE>&) {
                                          WifiState& n = Networks(c);
                                          // Showing the page sends no list by itself; the first
                                          // timed one follows kScanMs later. Hiding it stops them,
                                          // because the pump tests pageShown.
                                          n.pageShown = shown != 0;
                                          n.nextScanMs = c.NowMs() + kScanMs;
                                      }};

    codes.pumps.push_back([](UnitContext& c) {
        WifiState& n = Networks(c);
        uint64_t now = c.NowMs();
        if (n.connecting >= 0 && now >= n.dueMs) {
            // Just one network is connected at a time, so the former one loses its flag first.
            // Reconnecting to the same network also works: its flag is cleared, then set again
            // below.
            if (n.connected >= 0)
                n.networks[n.connected]->bConnected = 0;
            // Taking the index and resetting it to -1 in one step keeps the next pump from
            // completing the same connection again.
            n.connected = std::exchange(n.connecting, -1);
            LISTWIFIITEMINFO* r = n.networks[n.connected].get();
            r->bConnected = 1;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 1));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, Pointer(r)));
            // The row is sent again after bConnected is set, so listeners reading the record
            // through the pointer see the new state.
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(r)));
        }
        if (n.disconnecting >= 0 && now >= n.dueMs) {
            LISTWIFIITEMINFO* r = n.networks[std::exchange(n.disconnecting, -1)].get();
            r->bConnected = 0;
            n.connected = -1;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 1));
            // A null record tells listeners that no network is connected, the same value the
            // request for the connected item gives in that case.
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, 0));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(r)));
        }
        if (n.pageShown && now >= n.nextScanMs) {
            // Counted from now rather than from the missed time, so a late pump sends one list,
            // not a burst: due at 5000 ms but run at 17000, the next is due at 22000.
            n.nextScanMs = now + kScanMs;
            ReportAll(c, true);
        }
    });
}

} // namespace qmr::unit
