// The device folder and the mapping of unit paths into its fs/ tree.
#include "qmr/device.h"
#include "winerror.h"

#include <atomic>
#include <cstdlib>
#include <cwctype>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace qmr {
namespace {

// Guards g_root and g_rootChosen; g_generation is atomic and is read without it.
std::mutex g_rootMutex;
std::string g_root;
bool g_rootChosen = false;
// Goes up with each SetDeviceRoot, so a caller that remembers the number can tell that paths it
// resolved earlier may be stale. The default choice in DeviceRoot leaves it alone.
std::atomic<unsigned> g_generation{1};

// Folds one character at a time, so names of different length never match. towlower follows the
// process locale, which decides how letters beyond ASCII compare.
bool SameNameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

// Finds the entry of folder `dir` whose name equals `name` ignoring case; an exact match wins.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
    struct stat st;
    if (lstat((dir + "/" + name).c_str(), &st) == 0) {
        found = name;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return false;
    std::wstring wanted = UnitNameFromHost(name);
    bool ok = false;
    while (dirent* e = readdir(d)) {
        std::string entry = e->d_name;
        if (entry == "." || entry == "..")
            continue;
        if (SameNameIgnoringCase(UnitNameFromHost(entry), wanted)) {
            found = entry;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

bool Fail(DWORD& error, DWORD code) {
    error = code;
    return false;
}

} // namespace

// Trailing slashes are cut, so "/tmp/dev//" becomes "/tmp/dev", while "/" itself stays. The folder
// is not checked here.
void SetDeviceRoot(const std::string& hostFolder) {
    std::lock_guard lock(g_rootMutex);
    g_root = hostFolder;
    while (g_root.size() > 1 && g_root.back() == '/')
        g_root.pop_back();
    g_rootChosen = true;
    g_generation.fetch_add(1);
}

// Without an earlier SetDeviceRoot, the first call reads QMR_DEVICE and keeps the answer, so later
// changes to the variable have no effect. The fallback "device" is relative to the working
// directory.
std::string DeviceRoot() {
    std::lock_guard lock(g_rootMutex);
    if (!g_rootChosen) {
        const char* env = std::getenv("QMR_DEVICE");
        g_root = env != nullptr && *env != '\0' ? env : "device";
        g_rootChosen = true;
    }
    return g_root;
}

std::string DeviceFsRoot() {
    return DeviceRoot() + "/fs";
}

unsigned DeviceGeneration() {
    return g_generation.load();
}

bool ResolveUnitPath(const WCHAR* unitPath, PathUse use, std::string& hostPath, DWORD& error) {
    if (unitPath == nullptr || *unitPath == L'\0')
        return Fail(error, ERROR_PATH_NOT_FOUND);
    std::wstring_view path(unitPath);
    if (path.size() >= 2 && path[1] == L':')
        return Fail(error, ERROR_PATH_NOT_FOUND); // drive letters do not exist on the unit
    if (path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') && (path[1] == L'\\' || path[1] == L'/'))
        return Fail(error, ERROR_PATH_NOT_FOUND); // network names

    std::vector<std::wstring> parts;
    std::wstring part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == L".") {
            part.clear();
            return true;
        }
        if (part == L"..")
            return false;
        parts.push_back(part);
        part.clear();
        return true;
    };
    for (wchar_t c : path) {
        if (c == L'\\' || c == L'/') {
            if (!flush())
                return Fail(error, ERROR_ACCESS_DENIED);
            continue;
        }
        if (c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' ||
            c == L'*')
            return Fail(error, ERROR_INVALID_NAME);
        part += c;
    }
    if (!flush())
        return Fail(error, ERROR_ACCESS_DENIED);

    std::string current = DeviceFsRoot();
    for (size_t i = 0; i < parts.size(); ++i) {
        bool last = i + 1 == parts.size();
        std::string name;
        if (!HostNameFromUnit(parts[i], name))
            return Fail(error, ERROR_INVALID_NAME);
        std::string found;
        if (!FindEntry(current, name, found)) {
            if (last && use == PathUse::Create) {
                current += "/" + name;
                break;
            }
            return Fail(error, last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        }
        current += "/" + found;
        struct stat st;
        if (lstat(current.c_str(), &st) != 0)
            return Fail(error, last ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        if (S_ISLNK(st.st_mode))
            return Fail(error, ERROR_ACCESS_DENIED); // a link could point out of the tree
        if (!last && !S_ISDIR(st.st_mode))
            return Fail(error, ERROR_PATH_NOT_FOUND);
    }
    hostPath = current;
    error = ERROR_SUCCESS;
    return true;
}

} // namespace qmr
