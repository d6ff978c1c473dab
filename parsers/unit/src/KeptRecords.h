// KeptRecords: the Wi-Fi records the unit handed out that it no longer lists (injected copies, networks
// removed or left behind by a reload), each freed once nothing can reach it any more.
#pragma once

#include "qmr/unit/UnitTypes.h"

#include <parsers/QMRWifiInfo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace qmr::unit {

// A page keeps a record by pointer from the report that brought it until it is told the network went, or
// until it is gone itself, when its registration is gone too. So a record is freed once no answer or queued
// report holds it and every registration alive while it could still be delivered has gone. Not locked: the
// unit calls it under its own lock. Registration ids only grow.
class KeptRecords {
public:
    // Takes a record handed to the registrations of server, up to lastRegistration; its address.
    LPARAM Keep(std::unique_ptr<LISTWIFIITEMINFO> record, Server server, uint64_t lastRegistration);
    bool Holds(LPARAM address) const { return m_records.count(address) != 0; }
    // An answer or a queued report (or a delivery under way) holds the record.
    void Hold(LPARAM address);
    // One of those let it go; it may have reached the registrations up to lastRegistration.
    void Release(LPARAM address, uint64_t lastRegistration);
    // Frees what nothing can reach: lowestLive gives the lowest id of the server's live registrations
    // (UINT64_MAX for none). Returns how many were freed.
    size_t Sweep(const std::function<uint64_t(Server)>& lowestLive);
    size_t Size() const { return m_records.size(); }

private:
    struct Kept {
        std::unique_ptr<LISTWIFIITEMINFO> record;
        Server server = Server::Wifi;
        size_t holders = 0;
        uint64_t reachedUpTo = 0; // registrations up to this id may have been given it
    };
    std::map<LPARAM, Kept> m_records;
};

} // namespace qmr::unit
