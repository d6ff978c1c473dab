// The per-device attribute table: loaded once per device, rewritten atomically on each change.
#include "AttributeStore.h"
#include "fileapi.h"
#include "qmr/device.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <unistd.h>

namespace qmr {
namespace {

// Keeps one in-memory attribute table for the current device and mirrors it to a text file. An
// operation turns a host path into a key, takes the mutex, lets Refresh reload the map if the
// device has changed, and then reads or edits it. Edits go to disk through Save while the mutex is
// still held. Effective fills in defaults for paths with no entry, which is why Set stores only
// bits that differ from the default.
struct Table {
    std::mutex mutex;
    unsigned generation = 0;
    std::map<std::string, DWORD> bits; // key: path below fs/, '/'-separated; "" is fs/ itself
};

Table& TheTable() {
    static Table* t = new Table;
    return *t;
}

std::string TablePath() {
    return DeviceRoot() + "/attributes";
}

// Loads the current device's table when the device changed. Caller holds the mutex.
void Refresh(Table& t) {
    unsigned gen = DeviceGeneration();
    if (t.generation == gen)
        return;
    t.generation = gen;
    t.bits.clear();
    std::ifstream in(TablePath());
    std::string line;
    while (std::getline(in, line)) {
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0 || line.find('\0') != std::string::npos)
            continue; // not a line of ours (no path holds a NUL; saved, it would name another)
        char* end = nullptr;
        unsigned long v = std::strtoul(line.c_str(), &end, 16);
        if (end != line.c_str() + tab)
            continue;
        t.bits[line.substr(tab + 1)] = static_cast<DWORD>(v) & AttributeStore::kKeptBits;
    }
}

bool Save(const Table& t) {
    std::string path = TablePath();
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (f == nullptr)
        return false;
    bool ok = true;
    for (const auto& [key, v] : t.bits)
        ok = ok && std::fprintf(f, "%08X\t%s\n", static_cast<unsigned>(v), key.c_str()) > 0;
    // ok stands last in these tests so that flush, sync and close run even after a failure. The
    // sync comes before the rename, so the final name does not end up on data still unwritten.
    ok = std::fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

// The table key of a host path inside fs/, or false for a path outside it.
bool KeyOf(const std::string& hostPath, std::string& key) {
    std::string root = DeviceFsRoot();
    if (hostPath == root) {
        key.clear();
        return true;
    }
    // With root /d/fs, the path /d/fs/a gives a, while /d/fsx/a fails the slash test and /d/fs/ is
    // too short.
    if (hostPath.size() <= root.size() + 1 || hostPath.compare(0, root.size(), root) != 0 ||
        hostPath[root.size()] != '/')
        return false;
    key = hostPath.substr(root.size() + 1);
    return true;
}

bool IsAtOrBelow(const std::string& key, const std::string& top) {
    if (top.empty())
        return true;
    // For top a/b this accepts a/b and a/b/c but not a/bc.
    return key.compare(0, top.size(), top) == 0 && (key.size() == top.size() || key[top.size()] == '/');
}

bool Lookup(const std::string& hostPath, DWORD& bits) {
    std::string key;
    if (!KeyOf(hostPath, key))
        return false;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Refresh(t);
    auto it = t.bits.find(key);
    if (it == t.bits.end())
        return false;
    bits = it->second;
    return true;
}

} // namespace

DWORD AttributeStore::Effective(const std::string& hostPath, const struct stat& st) {
    bool dir = S_ISDIR(st.st_mode);
    DWORD bits = 0;
    if (!Lookup(hostPath, bits)) {
        bits = dir ? 0 : FILE_ATTRIBUTE_ARCHIVE;
        if (!dir && (st.st_mode & S_IWUSR) == 0)
            bits |= FILE_ATTRIBUTE_READONLY;
    }
    if (dir)
        bits |= FILE_ATTRIBUTE_DIRECTORY;
    // A file can have an entry of 0, which shows as NORMAL, where a writable file with no entry
    // shows as archive.
    return bits == 0 ? FILE_ATTRIBUTE_NORMAL : bits;
}

bool AttributeStore::IsReadOnly(const std::string& hostPath, const struct stat& st) {
    return (Effective(hostPath, st) & FILE_ATTRIBUTE_READONLY) != 0;
}

bool AttributeStore::Set(const std::string& hostPath, DWORD bits, bool isDirectory) {
    std::string key;
    if (!KeyOf(hostPath, key))
        return false;
    bits &= kKeptBits;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Refresh(t);
    auto old = t.bits.find(key);
    bool had = old != t.bits.end();
    DWORD before = had ? old->second : 0;
    if (bits == (isDirectory ? 0 : FILE_ATTRIBUTE_ARCHIVE)) {
        if (!had)
            return true;
        t.bits.erase(old);
        if (Save(t))
            return true;
        t.bits[key] = before;
        return false;
    }
    t.bits[key] = bits;
    if (Save(t))
        return true;
    if (had) // keep memory and disk in step
        t.bits[key] = before;
    else
        t.bits.erase(key);
    return false;
}

void AttributeStore::Forget(const std::string& hostPath) {
    std::string top;
    // The fs/ folder itself is refused, since the empty key would match every entry.
    if (!KeyOf(hostPath, top) || top.empty())
        return;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Refresh(t);
    bool changed = false;
    // The whole map is scanned because entries below a folder need not follow it directly: a.txt
    // sorts between a and a/b.
    for (auto it = t.bits.begin(); it != t.bits.end();) {
        if (IsAtOrBelow(it->first, top)) {
            it = t.bits.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        Save(t);
}

void AttributeStore::Move(const std::string& fromHostPath, const std::string& toHostPath) {
    std::string from, to;
    if (!KeyOf(fromHostPath, from) || !KeyOf(toHostPath, to) || from.empty() || to.empty())
        return;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    Refresh(t);
    // Moved entries wait in a second map so the loop does not meet them again under their new
    // keys.
    std::map<std::string, DWORD> moved;
    for (auto it = t.bits.begin(); it != t.bits.end();) {
        // The source is tested first, so entries survive when both paths are equal or the source
        // lies below the target. Moving a to b turns a/x into b plus /x.
        if (IsAtOrBelow(it->first, from)) {
            moved[to + it->first.substr(from.size())] = it->second;
            it = t.bits.erase(it);
        } else if (IsAtOrBelow(it->first, to)) {
            it = t.bits.erase(it); // stale entries of whatever the target replaced
        } else {
            ++it;
        }
    }
    t.bits.merge(moved);
    Save(t);
}

} // namespace qmr
