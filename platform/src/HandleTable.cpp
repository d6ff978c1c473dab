// The handle table, the shared wait lock and CloseHandle.
#include "HandleTable.h"
#include "errhandlingapi.h"
#include "handleapi.h"
#include "winerror.h"

#include <unordered_map>

namespace qmr {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 0x100; // handle values are multiples of 4, as on the unit
};

Table& TheTable() {
    static Table* table = new Table; // outlives static destructors that may still close handles
    return *table;
}

} // namespace

KernelObject::~KernelObject() = default;

std::mutex& KernelWaitMutex() {
    static std::mutex* m = new std::mutex;
    return *m;
}

std::condition_variable& KernelWaitCondition() {
    static std::condition_variable* c = new std::condition_variable;
    return *c;
}

void NotifyKernelWaiters() {
    KernelWaitCondition().notify_all();
}

HANDLE HandleTable::Insert(std::shared_ptr<KernelObject> object) {
    if (!object)
        return nullptr;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> HandleTable::Lookup(HANDLE handle) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool HandleTable::Remove(HANDLE handle) {
    std::shared_ptr<KernelObject> object; // released outside the table lock: destructors may close handles
    {
        Table& t = TheTable();
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == t.objects.end())
            return false;
        object = std::move(it->second);
        t.objects.erase(it);
    }
    return true;
}

} // namespace qmr

extern "C" BOOL WINAPI CloseHandle(HANDLE object) {
    if (!qmr::HandleTable::Remove(object)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
