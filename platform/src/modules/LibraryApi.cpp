// LoadLibraryW and friends: unit library names map to ELF files in the device, loaded with dlopen.
#include "ProcessObject.h"

#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "qmr/debuglog.h"
#include "qmr/device.h"
#include "qmr/modules.h"
#include "qmr/text.h"

#include <cstring>
#include <cwctype>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

struct Module {
    void* dl = nullptr;
    std::wstring unitPath;
    dev_t device = 0;
    ino_t inode = 0;
    unsigned references = 0;
    uint64_t sequence = 0; // load order: the newest of two libraries with one name wins a lookup
};

struct State {
    std::recursive_mutex mutex; // a library's constructors may load others
    std::wstring hostPath = L"\\Windows\\Shell.exe";
    std::map<uintptr_t, Module> modules; // by HMODULE
    void* self = nullptr;                // dlopen(NULL), for the host program's exports
    uint64_t loads = 0;
};

State& TheState() {
    static State* state = new State; // never destroyed: libraries may be freed during exit
    return *state;
}

// The host program's handle; no library gets this address.
char g_hostModuleTag;
HMODULE HostModule() {
    return reinterpret_cast<HMODULE>(&g_hostModuleTag);
}

std::wstring Lower(std::wstring s) {
    for (auto& c : s)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

std::wstring FolderOf(const std::wstring& unitPath) {
    size_t slash = unitPath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"\\" : unitPath.substr(0, slash + 1);
}

std::wstring FileNameOf(const std::wstring& unitPath) {
    size_t slash = unitPath.find_last_of(L"\\/");
    return slash == std::wstring::npos ? unitPath : unitPath.substr(slash + 1);
}

// A name without an extension gets ".dll"; a trailing '.' stands for "no extension".
std::wstring WithExtension(std::wstring name) {
    std::wstring file = FileNameOf(name);
    if (!file.empty() && file.back() == L'.') {
        name.pop_back();
        return name;
    }
    if (file.find(L'.') == std::wstring::npos)
        name += L".dll";
    return name;
}

// The unit path of a host file below fs/, with the letter case it has on disk.
std::wstring UnitPathOf(const std::string& hostPath) {
    std::string root = qmr::DeviceFsRoot();
    std::string rel = hostPath.compare(0, root.size(), root) == 0 ? hostPath.substr(root.size()) : hostPath;
    std::wstring unit = qmr::WideFromUtf8(rel);
    for (auto& c : unit)
        if (c == L'/')
            c = L'\\';
    if (unit.empty() || unit[0] != L'\\')
        unit.insert(unit.begin(), L'\\');
    return unit;
}

bool IsBareName(const std::wstring& name) {
    return name.find_first_of(L"\\/") == std::wstring::npos;
}

// Finds the library's file; sets the error to report when there is none.
bool FindLibrary(const std::wstring& name, const std::wstring& hostPath, std::string& found, DWORD& error) {
    std::vector<std::wstring> candidates;
    if (IsBareName(name)) {
        std::wstring beside = FolderOf(hostPath);
        candidates.push_back(beside + name);
        if (Lower(beside) != L"\\windows\\")
            candidates.push_back(L"\\Windows\\" + name);
    } else {
        candidates.push_back(name);
    }
    error = ERROR_MOD_NOT_FOUND;
    for (const auto& candidate : candidates) {
        DWORD why = 0;
        if (qmr::ResolveUnitPath(candidate.c_str(), qmr::PathUse::Existing, found, why)) {
            struct stat st;
            if (stat(found.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                return true;
            continue;
        }
        if (why == ERROR_ACCESS_DENIED || why == ERROR_INVALID_NAME)
            error = why; // a refused path is not searched further
        if (error != ERROR_MOD_NOT_FOUND)
            return false;
    }
    return false;
}

// The error the unit gives for what stopped the loader: a missing dependency, a missing import, or a file
// that is no library.
DWORD LoadError(const char* why) {
    if (why == nullptr)
        return ERROR_BAD_FORMAT;
    if (std::strstr(why, "cannot open shared object file") != nullptr)
        return ERROR_MOD_NOT_FOUND;
    if (std::strstr(why, "undefined symbol") != nullptr)
        return ERROR_PROC_NOT_FOUND;
    return ERROR_BAD_FORMAT;
}

Module* FindModule(State& s, HMODULE h) {
    auto it = s.modules.find(reinterpret_cast<uintptr_t>(h));
    return it == s.modules.end() ? nullptr : &it->second;
}

} // namespace

namespace qmr {

void SetHostProgramPath(const std::wstring& unitPath) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    s.hostPath = unitPath;
}

std::wstring HostProgramPath() {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.hostPath;
}

} // namespace qmr

extern "C" HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName) {
    if (lpLibFileName == nullptr || *lpLibFileName == L'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::wstring name = WithExtension(lpLibFileName);
    std::string file;
    DWORD error = 0;
    if (!FindLibrary(name, s.hostPath, file, error)) {
        SetLastError(error);
        return nullptr;
    }
    struct stat st;
    if (stat(file.c_str(), &st) != 0) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (auto& [handle, m] : s.modules) {
        if (m.device == st.st_dev && m.inode == st.st_ino) {
            ++m.references;
            return reinterpret_cast<HMODULE>(handle);
        }
    }
#ifdef QMR_KEEP_LIBRARIES_MAPPED
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
#else
    void* dl = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
    if (dl == nullptr) {
        const char* why = dlerror();
        qmr::debuglog::Write(L"LoadLibraryW: " + std::wstring(lpLibFileName) + L" cannot be loaded: " +
                             qmr::WideFromUtf8(why != nullptr ? why : "unknown error") + L"\n");
        SetLastError(LoadError(why));
        return nullptr;
    }
    auto handle = reinterpret_cast<uintptr_t>(dl);
    auto existing = s.modules.find(handle);
    if (existing != s.modules.end()) { // the same file reached under another name
        dlclose(dl);
        ++existing->second.references;
        return reinterpret_cast<HMODULE>(handle);
    }
    s.modules[handle] = Module{dl, UnitPathOf(file), st.st_dev, st.st_ino, 1, ++s.loads};
    return reinterpret_cast<HMODULE>(handle);
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    Module* m = FindModule(s, hLibModule);
    if (m == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--m->references == 0) {
        void* dl = m->dl;
        s.modules.erase(reinterpret_cast<uintptr_t>(hLibModule));
        dlclose(dl);
    }
    return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    void* dl = nullptr;
    if (hModule == HostModule()) {
        if (s.self == nullptr)
            s.self = dlopen(nullptr, RTLD_NOW);
        dl = s.self;
    } else if (Module* m = FindModule(s, hModule)) {
        dl = m->dl;
    } else {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Exports are found by name only; an ordinal (a value below 0x10000) names nothing here.
    if (lpProcName == nullptr || reinterpret_cast<uintptr_t>(lpProcName) < 0x10000 || dl == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(dl, lpProcName);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    // dlsym hands out function addresses as object pointers; POSIX guarantees the two have one form.
    FARPROC function;
    static_assert(sizeof function == sizeof symbol);
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

extern "C" FARPROC WINAPI GetProcAddressW(HMODULE hModule, LPCWSTR lpProcName) {
    if (lpProcName == nullptr || reinterpret_cast<uintptr_t>(lpProcName) < 0x10000)
        return GetProcAddress(hModule, reinterpret_cast<LPCSTR>(lpProcName));
    std::string name = qmr::Utf8FromWide(lpProcName);
    return GetProcAddress(hModule, name.c_str());
}

extern "C" DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
    State& s = TheState();
    std::wstring path;
    // A process handle stands for that process's program; looked up before the module lock is taken.
    const bool process =
        hModule != nullptr && qmr::HandleTable::LookupAs<qmr::ProcessObject>(hModule) != nullptr;
    {
        std::lock_guard lock(s.mutex);
        if (hModule == nullptr || hModule == HostModule() || process) {
            path = s.hostPath;
        } else if (Module* m = FindModule(s, hModule)) {
            path = m->unitPath;
        } else {
            SetLastError(ERROR_MOD_NOT_FOUND);
            return 0;
        }
    }
    if (lpFilename == nullptr || nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= nSize) { // cut to fit, terminated, as newer systems do
        path.copy(lpFilename, nSize - 1);
        lpFilename[nSize - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    path.copy(lpFilename, path.size());
    lpFilename[path.size()] = L'\0';
    return static_cast<DWORD>(path.size());
}

extern "C" HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName) {
    if (lpModuleName == nullptr)
        return HostModule();
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    std::wstring wanted = Lower(WithExtension(lpModuleName));
    bool bare = IsBareName(wanted);
    const Module* best = nullptr;
    uintptr_t bestHandle = 0;
    for (auto& [handle, m] : s.modules) {
        std::wstring have = Lower(bare ? FileNameOf(m.unitPath) : m.unitPath);
        if (have == wanted && (best == nullptr || m.sequence > best->sequence)) {
            best = &m;
            bestHandle = handle;
        }
    }
    if (best == nullptr) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(bestHandle);
}
