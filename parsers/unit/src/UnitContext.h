// What a code handler works with: the unit's state, its memory, the time, and where its reports go.
#pragma once

#include "LiveState.h"
#include "UnitState.h"
#include "qmr/unit/UnitTypes.h"

#include <utility>
#include <vector>

namespace qmr::unit {

// What a code handler may do: read and change the unit's state, answer the caller, tell every listener.
class UnitContext {
public:
    UnitContext(UnitState& state, LiveState& live, uint64_t nowMs)
        : m_state(state), m_live(live), m_now(nowMs) {}

    UnitState& State() { return m_state; }
    CallState& Call() { return m_live.call; }
    WifiState& Wifi() { return m_live.wifi; }
    uint64_t NowMs() const { return m_now; }
    // To the object that made the call only (a request's answer).
    void Answer(Report report) { m_answers.push_back(std::move(report)); }
    // To every object of the server (a change of the unit's state).
    void Broadcast(Report report) { m_broadcasts.push_back(std::move(report)); }
    // To every object of another server (a key on one parser that changes what another reports).
    void BroadcastTo(Server server, Report report) { m_elsewhere.emplace_back(server, std::move(report)); }
    // A menu key the host turns into a sub-page switch.
    void MenuKey(UINT key, UINT subPage) { m_menuKeys.push_back({key, subPage}); }

    std::vector<Report>& Answers() { return m_answers; }
    std::vector<Report>& Broadcasts() { return m_broadcasts; }
    std::vector<std::pair<Server, Report>>& Elsewhere() { return m_elsewhere; }
    std::vector<std::pair<UINT, UINT>>& MenuKeys() { return m_menuKeys; }

private:
    UnitState& m_state;
    LiveState& m_live;
    uint64_t m_now;
    std::vector<Report> m_answers;
    std::vector<Report> m_broadcasts;
    std::vector<std::pair<Server, Report>> m_elsewhere;
    std::vector<std::pair<UINT, UINT>> m_menuKeys;
};

} // namespace qmr::unit
