// Unit file lookup beside the host program, bounded whole-file reads and UTF-16LE decoding.
#include "qmr/frame/UnitFiles.h"

#include "qmr/device.h"

#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <unordered_map>

namespace qmr::frame {

namespace {
// The folder of the host program, with its trailing backslash.
std::wstring ProgramFolder() {
    WCHAR path[MAX_PATH]; // only the n units written are read: every text and control asks
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, n < MAX_PATH ? n : 0);
    size_t cut = folder.find_last_of(L'\\');
    if (cut == std::wstring::npos)
        return L"\\";
    return folder.substr(0, cut + 1);
}
// The host paths unit paths resolved to lately, for the device selected when they were found.
class ResolvedPaths {
public:
    // The host path the unit path resolved to, and the length of the device's fs/ folder at its start.
    bool Find(const std::wstring& unitPath, std::string& hostPath, size_t& rootLength) {
        std::lock_guard lock(m_mutex);
        Follow();
        auto it = m_paths.find(unitPath);
        if (it == m_paths.end())
            return false;
        hostPath = it->second;
        rootLength = m_rootLength;
        return true;
    }
    void Keep(const std::wstring& unitPath, const std::string& hostPath) {
        std::lock_guard lock(m_mutex);
        Follow();
        if (m_paths.size() >= kMaxPaths)
            m_paths.clear(); // pictures of storage cards pass through too
        m_paths[unitPath] = hostPath;
    }

private:
    static constexpr size_t kMaxPaths = 1024;
    void Follow() {
        if (m_generation != qmr::DeviceGeneration()) {
            m_paths.clear();
            m_generation = qmr::DeviceGeneration();
            m_rootLength = qmr::DeviceFsRoot().size();
        }
    }
    std::mutex m_mutex;
    unsigned m_generation = 0;
    size_t m_rootLength = 0;
    std::unordered_map<std::wstring, std::string> m_paths;
};

ResolvedPaths& Resolved() {
    static ResolvedPaths* paths = new ResolvedPaths; // never destroyed: pages may read files during exit
    return *paths;
}

// The stamp of a host file that is no link (a link could point out of the device).
bool StampOf(const std::string& hostPath, FileStamp& stamp) {
    struct stat st = {};
    if (::lstat(hostPath.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    stamp.hostPath = hostPath;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}
// Whether every folder of a remembered host path below fs/ is still a folder and no link, as a new
// resolution would demand (a folder replaced by a link could lead out of the device).
bool FoldersStillThere(std::string hostPath, size_t rootLength) {
    for (size_t slash = hostPath.find('/', rootLength + 1); slash != std::string::npos;
         slash = hostPath.find('/', slash + 1)) {
        hostPath[slash] = '\0';
        struct stat st = {};
        if (::lstat(hostPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        hostPath[slash] = '/';
    }
    return true;
}
} // namespace

bool StampUnitFile(const std::wstring& unitPath, FileStamp& stamp) {
    std::string hostPath;
    size_t rootLength = 0;
    if (Resolved().Find(unitPath, hostPath, rootLength) && FoldersStillThere(hostPath, rootLength) &&
        StampOf(hostPath, stamp))
        return true;
    DWORD error = 0;
    if (!qmr::ResolveUnitPath(unitPath.c_str(), qmr::PathUse::Existing, hostPath, error) ||
        !StampOf(hostPath, stamp))
        return false;
    Resolved().Keep(unitPath, hostPath);
    return true;
}

// A name that starts with a backslash counts as a full path and is returned unchanged; null or
// empty gives an empty path.
std::wstring BesideProgram(const WCHAR* name) {
    if (!name || !*name)
        return std::wstring();
    if (name[0] == L'\\')
        return name;
    return ProgramFolder() + name;
}

// On failure bytes is empty and error holds the reason. The size is compared with maxBytes before
// any buffer is allocated.
bool ReadUnitFile(const std::wstring& unitPath, std::string& bytes, DWORD& error, size_t maxBytes) {
    bytes.clear();
    std::string host;
    if (!qmr::ResolveUnitPath(unitPath.c_str(), qmr::PathUse::Existing, host, error))
        return false;
    // Opening at the end lets tellg give the file size, which is why seekg(0) must come before the
    // read.
    std::ifstream in(host, std::ios::binary | std::ios::ate);
    if (!in) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) {
        error = ERROR_NOT_ENOUGH_MEMORY;
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and succeeds with empty bytes.
    if (size > 0 && !in.read(bytes.data(), size)) {
        bytes.clear();
        error = ERROR_INVALID_DATA;
        return false;
    }
    error = ERROR_SUCCESS;
    return true;
}

// Never fails: a broken surrogate or an odd last byte becomes U+FFFD. A leading FF FE mark is
// skipped.
std::wstring WideFromUtf16Le(const std::string& bytes) {
    std::wstring out;
    size_t i = 0;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        i = 2;
    auto unit = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) |
               static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    out.reserve(bytes.size() / 2);
    for (; i + 1 < bytes.size(); i += 2) {
        unsigned u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 3 < bytes.size()) {
                unsigned low = unit(i + 2);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. One wchar_t takes the
                    // whole code point, which needs a 32-bit wchar_t.
                    out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                    i += 2;
                    continue;
                }
            }
            // Only the high surrogate is consumed; the unit after it is decoded by itself in the
            // next pass.
            out.push_back(L'\uFFFD');
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            out.push_back(L'\uFFFD');
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    if (bytes.size() > i) // an odd trailing byte
        out.push_back(L'\uFFFD');
    return out;
}

} // namespace qmr::frame
