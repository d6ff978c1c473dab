// Counts of live objects and server locks of one server library.
#include "ServerLock.h"

#include <atomic>

namespace qmr::parsers {
namespace {
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
} // namespace

void ServerLock::ObjectMade() {
    ++g_objects;
}
void ServerLock::ObjectGone() {
    --g_objects;
}
void ServerLock::Lock(BOOL lock) {
    lock ? ++g_locks : --g_locks;
}
bool ServerLock::CanUnload() {
    return g_objects == 0 && g_locks == 0;
}

} // namespace qmr::parsers
