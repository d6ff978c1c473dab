// What the Wi-Fi parser answers: the card, the networks the unit sees, connecting and disconnecting.
#include "CodeTable.h"

#include <parsers/QMRWifiInfo.h>

#include "qmr/text.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace qmr::unit {
namespace {

// Simulates the unit's Wi-Fi by keeping a list of network records whose addresses serve as their
// handles in reports and commands. Requests are answered from the current state, while connect and
// disconnect commands only note a target index and a due time, which the pump completes later. The
// connected, connecting and disconnecting fields are indexes into the list, with -1 for none, so
// each removal must adjust them. The card's presence is read from the settings each time and gates
// what is reported, not what the list holds.
constexpr uint64_t kConnectMs = 1500; // a connection or disconnection completes after this
constexpr uint64_t kScanMs = 5000;    // scan results while the page is shown

// NetKey(0, "name") gives "wifi.0.name"; numbering in unit.ini starts at 0.
std::string NetKey(size_t n, const char* field) {
    return "wifi." + std::to_string(n) + "." + field;
}

void CopyText(WCHAR (&to)[WIFI_TEXT_CHARS], const std::wstring& from) {
    // One place is kept for the terminator, so longer text is cut to WIFI_TEXT_CHARS - 1
    // characters.
    size_t n = std::min(from.size(), size_t(WIFI_TEXT_CHARS - 1));
    std::wmemcpy(to, from.data(), n);
    to[n] = 0;
}

std::unique_ptr<LISTWIFIITEMINFO> MakeNetwork(int32_t row, const std::wstring& name, int auth, int encryption,
                                              int signal) {
    // Each record has its own allocation because its address is handed out as an LPARAM. Growing
    // or erasing from the vector moves only the owning pointers, so the addresses stay valid.
    auto record = std::make_unique<LISTWIFIITEMINFO>();
    *record = LISTWIFIITEMINFO{};
    record->nRow = row;
    CopyText(record->tchName, name);
    record->nAuthMode = auth;
    record->nEncryptStatus = encryption;
    record->nSignal = signal;
    return record;
}

// The networks of unit.ini, made once per load; rows follow their order.
WifiState& Networks(UnitContext& c) {
    WifiState& w = c.Wifi();
    if (w.loaded)
        return w;
    w.loaded = true;
    // A negative count means no networks, and a count that is too large stops at the limit
    // WifiAddNetwork also keeps.
    int64_t count = std::clamp<int64_t>(c.State().Int("wifi.count"), 0, WIFI_MAX_NETWORKS);
    // nextRow only goes up and also numbers networks added later, so a row number is not reused
    // after a removal.
    for (size_t n = 0; n < static_cast<size_t>(count); ++n)
        w.networks.push_back(MakeNetwork(w.nextRow++, c.State().Text(NetKey(n, "name")),
                                         static_cast<int>(c.State().Int(NetKey(n, "auth"))),
                                         static_cast<int>(c.State().Int(NetKey(n, "encryption"))),
                                         static_cast<int>(c.State().Int(NetKey(n, "signal")))));
    return w;
}

bool CardPresent(UnitContext& c) {
    return c.State().Int("wifi.card") != 0;
}

LPARAM Pointer(const LISTWIFIITEMINFO* record) {
    return reinterpret_cast<LPARAM>(record);
}

// Only records the unit handed out are looked at; any other pointer is refused unread.
int IndexOf(WifiState& w, LPARAM record) {
    // Retired records are no longer in this list, so a page that still holds one gets -1 here.
    for (size_t i = 0; i < w.networks.size(); ++i)
        if (Pointer(w.networks[i].get()) == record)
            return static_cast<int>(i);
    return -1;
}

// WEP needs its key whatever the authentication; other encryption only with an authentication but open.
bool Secured(const LISTWIFIITEMINFO& r) {
    // Encryption 1 never needs a key and 0 always does. With encryption 2, authentication 0 needs
    // none but authentication 1 does.
    return r.nEncryptStatus == 0 || (r.nEncryptStatus != 1 && r.nAuthMode != 0);
}

int IndexOfName(WifiState& w, const std::wstring& name) {
    for (size_t i = 0; i < w.networks.size(); ++i) {
        const WCHAR* text = w.networks[i]->tchName;
        // The length is bounded by the array, so a name without a terminator is not read past its
        // end.
        if (std::wstring(text, wcsnlen(text, WIFI_TEXT_CHARS)) == name)
            return static_cast<int>(i);
    }
    return -1;
}

// Indexes kept after network `gone` left the list.
int AfterRemoval(int kept, int gone) {
    // With network 1 gone, 3 becomes 2, 1 becomes -1 and 0 stays 0. An index of -1 stays -1, since
    // gone is never negative.
    return kept == gone ? -1 : kept > gone ? kept - 1 : kept;
}

// Connections end without a disconnect request (card out, network gone); the pages hear it.
void DropConnection(UnitContext& c, WifiState& w) {
    // Pending operations are cancelled even when nothing is connected, so the pump cannot complete
    // them afterwards. In that case no report is sent.
    w.connecting = w.disconnecting = -1;
    if (w.connected < 0)
        return;
    w.networks[w.connected]->bConnected = 0;
    w.connected = -1;
    c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 1));
    c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, 0));
}

void Debug(const wchar_t* line) {
    OutputDebugStringW(line);
}

// Without the card the unit sees no network.
void ReportAll(UnitContext& c, bool toAll) {
    if (!CardPresent(c))
        return;
    for (auto& record : Networks(c).networks) {
        Report r = Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(record.get()));
        toAll ? c.Broadcast(std::move(r)) : c.Answer(std::move(r));
    }
}

} // namespace

// Adds to the list in memory only; unit.ini is not changed. On failure refusal says why, and on
// success it is empty.
bool WifiAddNetwork(UnitContext& c, const std::wstring& name, int auth, int encryption, int signal,
                    std::string& refusal) {
    WifiState& w = Networks(c);
    if (w.networks.size() >= WIFI_MAX_NETWORKS)
        refusal = "it sees " + std::to_string(WIFI_MAX_NETWORKS) + " networks already";
    else if (name.empty())
        refusal = "the name is empty";
    else if (name.size() >= WIFI_TEXT_CHARS)
        refusal = "the name is longer than " + std::to_string(WIFI_TEXT_CHARS - 1) + " characters";
    else if (IndexOfName(w, name) >= 0)
        refusal = "it sees a network of that name already";
    else
        refusal.clear();
    // The chain above clears refusal when no test fails, so text left from an earlier call cannot
    // cause a refusal here.
    if (!refusal.empty())
        return false;
    w.networks.push_back(MakeNetwork(w.nextRow++, name, auth, encryption, signal));
    // Without the card the network is still kept, and it is reported when WifiSetCard puts the
    // card in.
    if (CardPresent(c))
        c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(w.networks.back().get())));
    return true;
}

// The record is retired, not freed: pages may still hold it.
bool WifiRemoveNetwork(UnitContext& c, const std::wstring& name) {
    WifiState& w = Networks(c);
    int i = IndexOfName(w, name);
    if (i < 0)
        return false;
    // This must come before the erase: DropConnection uses the connected index to reach the
    // record.
    if (i == w.connected || i == w.connecting || i == w.disconnecting)
        DropConnection(c, w);
    w.connected = AfterRemoval(w.connected, i);
    w.connecting = AfterRemoval(w.connecting, i);
    w.disconnecting = AfterRemoval(w.disconnecting, i);
    // The address is taken before the move, which leaves the slot null; the removal report below
    // needs it.
    LISTWIFIITEMINFO* record = w.networks[static_cast<size_t>(i)].get();
    w.retired.push_back(std::move(w.networks[static_cast<size_t>(i)]));
    w.networks.erase(w.networks.begin() + i);
    c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DELLIST, Pointer(record)));
    return true;
}

void WifiSetCard(UnitContext& c, bool present) {
    WifiState& w = Networks(c);
    // Stored before the reports, because ReportAll reads the setting again and would send nothing
    // while it still says the card is out.
    c.State().SetInt("wifi.card", present ? 1 : 0);
    if (!present)
        DropConnection(c, w);
    c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CARDSTATE, present ? 1 : 0));
    if (present)
        ReportAll(c, true);
}

void AddWifiCodes(ServerCodes& codes) {
    codes.requests[WPARAM_WIFI_ADDLIST] = [](UnitContext& c, UINT, LPARAM) { ReportAll(c, false); };
    codes.requests[WPARAM_WIFI_CARDSTATE] = [](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::Value(WM_WIFI_INFO, w, static_cast<LPARAM>(c.State().Int("wifi.card") != 0)));
    };
    codes.requests[WPARAM_WIFI_CONNECTITEM] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        c.Answer(
            Report::Value(WM_WIFI_INFO, w, n.connected >= 0 ? Pointer(n.networks[n.connected].get()) : 0));
    };
    codes.requests[WPARAM_WIFI_SIGNAL] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        c.Answer(Report::Value(WM_WIFI_INFO, w, n.connected >= 0 ? n.networks[n.connected]->nSignal : 0));
    };
    // The list survives the card's removal, so the count is forced to 0 to match what ReportAll
    // shows.
    codes.requests[WPARAM_WIFI_COUNT] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        c.Answer(Report::Value(WM_WIFI_INFO, w, CardPresent(c) ? static_cast<LPARAM>(n.networks.size()) : 0));
    };
    codes.requests[WPARAM_WIFI_SELROW] = [](UnitContext& c, UINT w, LPARAM) {
        WifiState& n = Networks(c);
        // Unlike the two requests for the connected network above, this one sends no answer when
        // nothing is connected.
        if (n.connected >= 0)
            c.Answer(Report::Value(WM_WIFI_INFO, w, n.networks[n.connected]->nRow));
    };

    // Connecting starts at once and completes on a later pump; the key is checked, never logged or kept.
    codes.sends[WIFICMD_CONNECT] = {
        0, [](UnitContext& c, WPARAM, LPARAM record, const std::vector<BYTE>&) {
            WifiState& n = Networks(c);
            int i = IndexOf(n, record);
            if (i < 0 || !CardPresent(c)) {
                Debug(L"[unit] wifi connect: not one of the unit's networks\r\n");
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 0));
                return;
            }
            LISTWIFIITEMINFO& r = *n.networks[i];
            // A key counts only if it is not empty and ends inside its array. This has to be
            // worked out before the next line wipes it.
            bool keyGiven = r.tchKey[0] != 0 && std::wmemchr(r.tchKey, 0, WIFI_TEXT_CHARS) != nullptr;
            // The wipe comes before the check for a missing key, so the key is cleared from the
            // shared record whether or not the attempt goes on.
            std::wmemset(r.tchKey, 0, WIFI_TEXT_CHARS);
            if (Secured(r) && !keyGiven) {
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 0));
                return;
            }
            n.connecting = i;
            // Sent at 10000 ms, the request completes on the first pump at or after 11500. Until
            // then the state reported is 2; the pump reports 1, and a refusal reports 0.
            n.dueMs = c.NowMs() + kConnectMs;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 2));
        }};
    codes.sends[WIFICMD_DISCONNECT] = {
        0, [](UnitContext& c, WPARAM, LPARAM record, const std::vector<BYTE>&) {
            WifiState& n = Networks(c);
            int i = IndexOf(n, record);
            if (i < 0 || i != n.connected) {
                // The network is not the connected one, so the finished state is reported at once
                // and nothing is scheduled.
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 1));
                return;
            }
            n.disconnecting = i;
            n.dueMs = c.NowMs() + kConnectMs;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 2));
        }};
    codes.sends[WIFICMD_SCAN] = {
        0, [](UnitContext& c, WPARAM, LPARAM, const std::vector<BYTE>&) { ReportAll(c, true); }};
    codes.sends[WIFICMD_PAGESTATE] = {0, [](UnitContext& c, WPARAM, LPARAM shown, const std::vector<BYTE>&) {
                                          WifiState& n = Networks(c);
                                          n.pageShown = shown != 0;
                                          // The first periodic scan comes a full kScanMs after the
                                          // page is shown; WIFICMD_SCAN gives results at once.
                                          n.nextScanMs = c.NowMs() + kScanMs;
                                      }};

    codes.pumps.push_back([](UnitContext& c) {
        WifiState& n = Networks(c);
        uint64_t now = c.NowMs();
        if (n.connecting >= 0 && now >= n.dueMs) {
            // Joining one network leaves the one joined before; its row loses the mark.
            if (n.connected >= 0 && n.connected != n.connecting) {
                LISTWIFIITEMINFO* left = n.networks[n.connected].get();
                left->bConnected = 0;
                // Sending the same record again lets the pages see its cleared mark.
                c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(left)));
            }
            // Taking the index and resetting it in one step makes the completion run once; later
            // pumps find -1.
            n.connected = std::exchange(n.connecting, -1);
            LISTWIFIITEMINFO* r = n.networks[n.connected].get();
            r->bConnected = 1;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTSTATE, 1));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, Pointer(r)));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(r)));
        }
        if (n.disconnecting >= 0 && now >= n.dueMs) {
            LISTWIFIITEMINFO* r = n.networks[std::exchange(n.disconnecting, -1)].get();
            r->bConnected = 0;
            n.connected = -1;
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_DISCONNSTATE, 1));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_CONNECTITEM, 0));
            c.Broadcast(Report::Value(WM_WIFI_INFO, WPARAM_WIFI_ADDLIST, Pointer(r)));
        }
        if (n.pageShown && now >= n.nextScanMs) { // no results without the card (ReportAll)
            // Counted from now, not from the missed time: due at 5000 but pumped at 12000, it
            // reports once and is next due at 17000.
            n.nextScanMs = now + kScanMs;
            ReportAll(c, true);
        }
    });
}

} // namespace qmr::unit
