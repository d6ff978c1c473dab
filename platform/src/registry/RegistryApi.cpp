// The Reg* functions over the process's one hive; every change is written to registry.reg before returning.
#include "RegistryHive.h"
#include "qmr/registry.h"
#include "winreg.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace qmr::registry {
namespace {

// Callers hold numeric handles that map to a shared key node and the rights granted at open time.
// Apart from closing a predefined key, a call takes the one state mutex. Calls that work on a key
// then turn the handle into a node through Lookup, and those given a path split it and walk down
// child by child. Value changes and new keys go through Commit, which saves the hive at once or
// leaves that to the thread's outermost Batch. Arguments are mostly checked before the lock, and a
// failed check returns its error code directly.
constexpr size_t kMaxKeyNameLength = 255;
// Both limits count characters without the terminator and are inclusive: a key name of 255 passes
// and one of 256 is refused. The key limit applies to each part of a path, not to the path as a
// whole.
constexpr size_t kMaxValueNameLength = 16383;

// The shared pointer keeps a key's node alive after the key is removed from its parent, so a
// handle still open on it can be told that the key was deleted.
struct OpenKey {
    std::shared_ptr<RegistryKey> key;
    REGSAM access = 0;
};

// The mutex guards all the other members, and the helpers that take a State& expect it to be held
// already. It is not recursive, so code holding it must not call a Reg* function or end an
// outermost Batch.
struct State {
    std::mutex mutex;
    RegistryHive hive;
    std::unordered_map<uintptr_t, OpenKey> handles;
    uintptr_t nextHandle = 0x1000;
};

State& TheState() {
    static State* state = new State; // never destroyed: keys may be closed during exit
    return *state;
}

// The result is used as the index for the hive's root(), so the numbers 0 to 3 must stay in step
// with the order of the roots there. -1 marks an ordinary handle, or one that names nothing.
int PredefinedIndex(HKEY key) {
    if (key == HKEY_CLASSES_ROOT)
        return 0;
    if (key == HKEY_CURRENT_USER)
        return 1;
    if (key == HKEY_LOCAL_MACHINE)
        return 2;
    if (key == HKEY_USERS)
        return 3;
    return -1;
}

// Looks up a handle; predefined keys carry every right. Fails with the code to return.
LONG Lookup(State& s, HKEY hKey, REGSAM needed, OpenKey& out) {
    // Refreshing comes before the root or handle is resolved, so the caller works on the hive as
    // it stands after the refresh.
    s.hive.refresh();
    int index = PredefinedIndex(hKey);
    if (index >= 0) {
        out = OpenKey{s.hive.root(static_cast<size_t>(index)), KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    auto it = s.handles.find(reinterpret_cast<uintptr_t>(hKey));
    if (it == s.handles.end())
        return ERROR_INVALID_HANDLE;
    // Tested before the rights, so a handle to a removed key reports the deletion whatever access
    // it was opened with.
    if (it->second.key->deleted())
        return ERROR_KEY_DELETED;
    // One shared bit is enough to pass, and callers in this file ask for a single right at a time.
    // Zero skips the test, for callers that check rights themselves or need none.
    if (needed != 0 && (it->second.access & needed) == 0)
        return ERROR_ACCESS_DENIED;
    out = it->second;
    return ERROR_SUCCESS;
}

// Splits a sub-key path; a leading backslash or an empty or over-long part is refused.
LONG SplitSubKey(LPCWSTR subKey, std::vector<std::wstring>& parts) {
    parts.clear();
    // No path is a success with no parts, which callers read as the key behind the handle itself.
    if (subKey == nullptr || *subKey == L'\0')
        return ERROR_SUCCESS;
    std::wstring path(subKey);
    if (path[0] == L'\\')
        return ERROR_BAD_PATHNAME;
    // A single trailing backslash is tolerated: "A\B\" gives A and B, while "A\\" still ends in an
    // empty part and is refused. The path cannot become empty here, because a lone backslash was
    // turned away above.
    if (path.back() == L'\\')
        path.pop_back();
    size_t start = 0;
    while (true) {
        // For "Soft\App" the first pass finds the backslash at 4, stores "Soft" and moves start to
        // 5; the second finds none, stores "App" and returns. On an error, parts may already hold
        // the earlier pieces, so it is of use only after success.
        size_t slash = path.find(L'\\', start);
        std::wstring part =
            path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        if (part.empty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > kMaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
        for (wchar_t c : part)
            if (c < 0x20)
                return ERROR_INVALID_PARAMETER; // would break the file's [key] lines
        parts.push_back(part);
        if (slash == std::wstring::npos)
            return ERROR_SUCCESS;
        start = slash + 1;
    }
}

// A request for no rights gets the caller's default: KEY_READ when opening, KEY_ALL_ACCESS when
// creating. MAXIMUM_ALLOWED gives full access even when combined with other bits; anything else is
// granted as asked.
REGSAM Granted(REGSAM desired, REGSAM whenZero) {
    if (desired == 0)
        return whenZero;
    if (desired & MAXIMUM_ALLOWED)
        return KEY_ALL_ACCESS;
    return desired;
}

// Ids rise by 4 from 0x1000 (0x1000, 0x1004, and so on) and are not handed out again after a
// close, so a stale handle fails the lookup instead of reaching some newer key.
HKEY NewHandle(State& s, std::shared_ptr<RegistryKey> key, REGSAM access) {
    uintptr_t id = s.nextHandle;
    s.nextHandle += 4;
    s.handles[id] = OpenKey{std::move(key), access};
    return reinterpret_cast<HKEY>(id);
}

// Any one of the three rights is enough; deleting a sub-key is the operation that relies on this.
bool HasWriteRight(REGSAM access) {
    return (access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY | DELETE)) != 0;
}

// Counted per thread, so a batch on one thread does not hold back the saves of another. The dirty
// flag belongs to the shared hive, though, so a save made elsewhere can clear it before the batch
// ends.
thread_local int t_batchDepth = 0; // open qmr::registry::Batch objects on this thread

// Saves after a change (at the end of this thread's batch inside one); the change stays in memory (and the
// hive dirty) when the file cannot be written.
void Commit(State& s, const RegistryKey& key) {
    // Changes to a volatile key neither mark the hive dirty nor cause a save.
    if (key.isVolatile())
        return;
    s.hive.markDirty();
    if (t_batchDepth == 0)
        s.hive.save();
}

// Copies the terminator too, so the caller must first make sure that out has room for size() + 1
// characters.
void CopyName(const std::wstring& name, LPWSTR out) {
    std::memcpy(out, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
}

} // namespace

// Batches nest: each one raises the depth, and Commit puts off saving while it is above zero. A
// batch must end on the thread that began it, since the counter is thread-local.
Batch::Batch() {
    ++t_batchDepth;
}

// Only the outermost batch saves: with two open, the inner one takes the depth from 2 to 1 and
// returns. The lock is taken here, so the batch must not end while this thread already holds it.
Batch::~Batch() {
    if (--t_batchDepth != 0)
        return;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    if (s.hive.dirty())
        s.hive.save();
}

} // namespace qmr::registry

using namespace qmr::registry;

extern "C" LONG WINAPI RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                     PHKEY phkResult) {
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey parent;
    // No right is needed on the parent handle, and the new handle's rights come from samDesired
    // alone. With an empty path the caller gets a second, independent handle to the same key.
    if (LONG error = Lookup(s, hKey, 0, parent))
        return error;
    std::vector<std::wstring> parts;
    if (LONG error = SplitSubKey(lpSubKey, parts))
        return error;
    std::shared_ptr<RegistryKey> key = parent.key;
    for (const auto& part : parts) {
        key = key->child(part);
        if (!key)
            return ERROR_FILE_NOT_FOUND;
    }
    *phkResult = NewHandle(s, key, Granted(samDesired, KEY_READ));
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                       DWORD dwOptions, REGSAM samDesired,
                                       struct _SECURITY_ATTRIBUTES* lpSecurityAttributes, PHKEY phkResult,
                                       LPDWORD lpdwDisposition) {
    if (phkResult == nullptr || lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // REG_OPTION_VOLATILE is the only option bit accepted; any other fails the call before the
    // hive is touched.
    if ((dwOptions & ~static_cast<DWORD>(REG_OPTION_VOLATILE)) != 0)
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey parent;
    if (LONG error = Lookup(s, hKey, 0, parent))
        return error;
    std::vector<std::wstring> parts;
    if (LONG error = SplitSubKey(lpSubKey, parts))
        return error;
    std::shared_ptr<RegistryKey> key = parent.key;
    size_t existing = 0;
    // Walks down as far as keys exist. For "A\B\C" with only A present it stops with existing at 1
    // and key at A, leaving B and C to be added.
    while (existing < parts.size()) {
        auto next = key->child(parts[existing]);
        if (!next)
            break;
        key = next;
        ++existing;
    }
    bool created = existing < parts.size();
    if (created) {
        // The right to create is needed only when something is missing, and it is taken from the
        // handle passed in, not from the deepest key found. Opening an existing path works without
        // it.
        if ((parent.access & KEY_CREATE_SUB_KEY) == 0)
            return ERROR_ACCESS_DENIED;
        // Keys below a volatile key become volatile even when the option is not given. Every key
        // added by this call therefore has the same flag, and committing the last one stands for
        // all of them with a single save.
        bool isVolatile = key->isVolatile() || (dwOptions & REG_OPTION_VOLATILE) != 0;
        for (size_t i = existing; i < parts.size(); ++i) {
            key = key->addChild(parts[i]);
            if (isVolatile)
                key->setVolatile();
        }
        Commit(s, *key);
    }
    if (lpdwDisposition != nullptr)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *phkResult = NewHandle(s, key, Granted(samDesired, KEY_ALL_ACCESS));
    return ERROR_SUCCESS;
}

// Does not go through Lookup, so a handle whose key has been deleted can still be closed. Closing
// a predefined key succeeds and changes nothing.
extern "C" LONG WINAPI RegCloseKey(HKEY hKey) {
    if (PredefinedIndex(hKey) >= 0)
        return ERROR_SUCCESS;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.handles.erase(reinterpret_cast<uintptr_t>(hKey)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

extern "C" LONG WINAPI RegFlushKey(HKEY hKey) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, 0, open))
        return error;
    // Hands the result of the save to the caller, unlike Commit, which drops it. It does not look
    // at the batch depth, so a flush inside a batch writes at once.
    return s.hive.dirty() ? s.hive.save() : ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                        LPBYTE lpData, LPDWORD lpcbData) {
    if (lpData != nullptr && lpcbData == nullptr)
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_QUERY_VALUE, open))
        return error;
    RegistryValue* v = open.key->value(lpValueName != nullptr ? lpValueName : L"");
    if (v == nullptr)
        return ERROR_FILE_NOT_FOUND;
    // The type is stored before the size check, so a caller whose buffer is too small still learns
    // it.
    if (lpType != nullptr)
        *lpType = v->type;
    if (lpcbData == nullptr)
        return ERROR_SUCCESS;
    auto size = static_cast<DWORD>(v->data.size());
    // For a 10-byte value, a 4-byte buffer gets ERROR_MORE_DATA with the count set to 10 and no
    // data copied. A null lpData passes this test and gets the same 10 with ERROR_SUCCESS, which
    // is how a caller asks for the size.
    if (lpData != nullptr && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (lpData != nullptr && size != 0)
        std::memcpy(lpData, v->data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                      const BYTE* lpData, DWORD cbData) {
    if (lpData == nullptr && cbData != 0)
        return ERROR_INVALID_PARAMETER;
    // A null name means the unnamed value, stored under the empty string; querying and deleting
    // treat it the same way.
    std::wstring name = lpValueName != nullptr ? lpValueName : L"";
    if (name.size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    for (wchar_t c : name)
        if (c < 0x20)
            return ERROR_INVALID_PARAMETER; // would break the file's value lines
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_SET_VALUE, open))
        return error;
    // A null lpData gets this far only with a count of zero, which gives an empty vector.
    std::vector<BYTE> data(lpData, lpData + cbData);
    // A value set to what it holds is already on disk, unless an earlier write failed: servers register
    // themselves again on every load.
    const RegistryValue* held = open.key->value(name);
    // The dirty test matters: after a failed save, setting the same value again must go on to
    // Commit so that the write is retried.
    if (held != nullptr && held->type == dwType && held->data == data && !s.hive.dirty())
        return ERROR_SUCCESS;
    open.key->setValue(name, dwType, std::move(data));
    Commit(s, *open.key);
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_SET_VALUE, open))
        return error;
    if (!open.key->removeValue(lpValueName != nullptr ? lpValueName : L""))
        return ERROR_FILE_NOT_FOUND;
    Commit(s, *open.key);
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
    if (lpSubKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, 0, open))
        return error;
    // Lookup was asked for no particular right, so the rights of the handle are judged here.
    if (!HasWriteRight(open.access))
        return ERROR_ACCESS_DENIED;
    std::vector<std::wstring> parts;
    if (LONG error = SplitSubKey(lpSubKey, parts))
        return error;
    if (parts.empty())
        return ERROR_INVALID_PARAMETER; // a key cannot delete itself through its own handle
    std::shared_ptr<RegistryKey> parent = open.key;
    // Stops one part short of the end: for "A\B\C" parent ends at B and C is the key to delete.
    // With a single part the loop does not run and the parent is the handle's own key.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = parent->child(parts[i]);
        if (!parent)
            return ERROR_FILE_NOT_FOUND;
    }
    auto victim = parent->child(parts.back());
    if (!victim)
        return ERROR_FILE_NOT_FOUND;
    // Read before the removal, while the key is still in place. Removing a volatile key leaves the
    // hive's dirty flag as it was.
    bool wasVolatile = victim->isVolatile();
    parent->removeChild(parts.back());
    if (!wasVolatile) {
        s.hive.markDirty();
        s.hive.save();
    }
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                     LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                     PFILETIME lpftLastWriteTime) {
    if (lpName == nullptr || lpcchName == nullptr)
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_ENUMERATE_SUB_KEYS, open))
        return error;
    const auto& children = open.key->children();
    // The index is a position among the children as they are now, so removing keys between calls
    // can shift the rest and make a rising index skip some.
    if (dwIndex >= children.size())
        return ERROR_NO_MORE_ITEMS;
    auto it = children.begin();
    std::advance(it, dwIndex);
    const std::wstring& name = it->second->name();
    // The count passed in must include room for the terminator, while the count handed back leaves
    // it out: a 5-character name needs 6 and returns 5. On failure the count is left unchanged.
    if (*lpcchName <= name.size())
        return ERROR_MORE_DATA;
    CopyName(name, lpName);
    *lpcchName = static_cast<DWORD>(name.size());
    // No class is kept for a key, so the caller gets an empty string; the last write time is
    // likewise reported as zero.
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0) {
        lpClass[0] = L'\0';
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime != nullptr)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                     LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    if (lpValueName == nullptr || lpcchValueName == nullptr || (lpData != nullptr && lpcbData == nullptr))
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_QUERY_VALUE, open))
        return error;
    const auto& values = open.key->values();
    if (dwIndex >= values.size())
        return ERROR_NO_MORE_ITEMS;
    const RegistryValue& v = values[dwIndex];
    // Both size checks come before the name, type or data is written, so a call that fails with
    // ERROR_MORE_DATA leaves those buffers untouched. Only a data buffer that is too small gets
    // the needed size reported.
    if (*lpcchValueName <= v.name.size())
        return ERROR_MORE_DATA;
    auto size = static_cast<DWORD>(v.data.size());
    if (lpData != nullptr && *lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    CopyName(v.name, lpValueName);
    *lpcchValueName = static_cast<DWORD>(v.name.size());
    if (lpType != nullptr)
        *lpType = v.type;
    if (lpData != nullptr && size != 0)
        std::memcpy(lpData, v.data.data(), size);
    // Also reached with a null lpData, which lets a caller get the name and the data size without
    // the data.
    if (lpcbData != nullptr)
        *lpcbData = size;
    return ERROR_SUCCESS;
}

extern "C" LONG WINAPI RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                        LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                        LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                        LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                        PFILETIME lpftLastWriteTime) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    OpenKey open;
    if (LONG error = Lookup(s, hKey, KEY_QUERY_VALUE, open))
        return error;
    const RegistryKey& key = *open.key;
    DWORD maxSubKey = 0, maxName = 0, maxData = 0;
    // Names are measured in characters and data in bytes. Sub-keys "Run" and "Software" give a
    // longest name of 8; a key with no sub-keys or values leaves the maximums at 0.
    for (const auto& [folded, child] : key.children())
        maxSubKey = std::max(maxSubKey, static_cast<DWORD>(child->name().size()));
    for (const auto& v : key.values()) {
        maxName = std::max(maxName, static_cast<DWORD>(v.name.size()));
        maxData = std::max(maxData, static_cast<DWORD>(v.data.size()));
    }
    // Must come before the count is zeroed below, since the count passed in tells whether the
    // buffer has room for a terminator.
    if (lpClass != nullptr && lpcchClass != nullptr && *lpcchClass > 0)
        lpClass[0] = L'\0';
    if (lpcchClass != nullptr)
        *lpcchClass = 0;
    if (lpcSubKeys != nullptr)
        *lpcSubKeys = static_cast<DWORD>(key.children().size());
    if (lpcbMaxSubKeyLen != nullptr)
        *lpcbMaxSubKeyLen = maxSubKey; // in characters, without the terminator, as documented
    if (lpcbMaxClassLen != nullptr)
        *lpcbMaxClassLen = 0;
    if (lpcValues != nullptr)
        *lpcValues = static_cast<DWORD>(key.values().size());
    // Also in characters without the terminator, so a caller sizing a buffer for RegEnumValueW
    // must add one.
    if (lpcbMaxValueNameLen != nullptr)
        *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen != nullptr)
        *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor != nullptr)
        *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime != nullptr)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}
