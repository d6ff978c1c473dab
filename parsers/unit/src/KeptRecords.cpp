// KeptRecords: Wi-Fi records the unit handed out, freed once no answer, queued report or registration that
// could have been given them is left.
#include "KeptRecords.h"

namespace qmr::unit {

LPARAM KeptRecords::Keep(std::unique_ptr<LISTWIFIITEMINFO> record, Server server, uint64_t lastRegistration) {
    const LPARAM address = reinterpret_cast<LPARAM>(record.get());
    Kept& kept = m_records[address];
    kept.record = std::move(record);
    kept.server = server;
    kept.reachedUpTo = lastRegistration;
    return address;
}

void KeptRecords::Hold(LPARAM address) {
    auto it = m_records.find(address);
    if (it != m_records.end())
        ++it->second.holders;
}

void KeptRecords::Release(LPARAM address, uint64_t lastRegistration) {
    auto it = m_records.find(address);
    if (it == m_records.end() || it->second.holders == 0)
        return;
    --it->second.holders;
    it->second.reachedUpTo = std::max(it->second.reachedUpTo, lastRegistration);
}

size_t KeptRecords::Sweep(const std::function<uint64_t(Server)>& lowestLive) {
    size_t freed = 0;
    for (auto it = m_records.begin(); it != m_records.end();) {
        const Kept& kept = it->second;
        if (kept.holders == 0 && lowestLive(kept.server) > kept.reachedUpTo) {
            it = m_records.erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

} // namespace qmr::unit
