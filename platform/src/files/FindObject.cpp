// Folder listings for FindFirstFileW / FindNextFileW.
#include "FindObject.h"
#include "AttributeStore.h"
#include "FileErrors.h"
#include "qmr/device.h"

#include <algorithm>
#include <cwctype>
#include <dirent.h>
#include <sys/stat.h>

namespace qmr {
namespace {

// Takes a sorted snapshot of one host folder in the constructor and hands it out record by record
// through Next, without reading the folder again. Each name is converted to the unit's form,
// tested by Matches and stored with its attributes, times and size. Matches runs Glob and, for
// names without a dot, may run it again with the end of the pattern cut off. Glob and the sort
// both compare through Fold, which is what makes them ignore letter case.
wchar_t Fold(wchar_t c) {
    return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Matching "a*bc" against "abbc", the star first takes nothing: b fits, then c fails against the
// second b. The star then takes one b and the rest fits. An earlier star gains nothing by taking
// more, so remembering the last is enough.
bool Glob(const wchar_t* p, const wchar_t* n) {
    // Iterative match with one back-track point for the last '*'.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*n != L'\0') {
        if (*p == L'*') {
            star = p++;
            resume = n;
        } else if (*p == L'?' || (*p != L'\0' && Fold(*p) == Fold(*n))) {
            ++p;
            ++n;
        } else if (star != nullptr) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (*p == L'*')
        ++p;
    return *p == L'\0';
}

bool LessIgnoringCase(const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    const wchar_t* x = a.cFileName;
    const wchar_t* y = b.cFileName;
    for (; *x != L'\0' && *y != L'\0'; ++x, ++y)
        if (Fold(*x) != Fold(*y))
            return Fold(*x) < Fold(*y);
    if (*x != *y)
        return *x == L'\0';
    // Names that differ only in case still get a fixed order, so the result does not vary with the
    // host's listing.
    return std::wcscmp(a.cFileName, b.cFileName) < 0;
}

} // namespace

bool FindObject::Matches(const std::wstring& pattern, const std::wstring& name) {
    if (Glob(pattern.c_str(), name.c_str()))
        return true;
    // For "*.*" and "readme" the first Glob fails for want of a dot; cut to "*", the pattern fits.
    bool hasDot = name.find(L'.') != std::wstring::npos;
    // "x*.*" also takes names without a dot, as "*.*" takes every name.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, L".*") == 0 && !hasDot)
        return Glob(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    // "x*." takes names without an extension.
    if (!pattern.empty() && pattern.back() == L'.' && !hasDot)
        return Glob(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
    return false;
}

FindObject::FindObject(const std::string& hostFolder, const std::wstring& pattern) {
    DIR* d = opendir(hostFolder.c_str());
    // A folder that cannot be opened leaves the list empty, which a caller sees through empty().
    if (d == nullptr)
        return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue; // the unit's file systems list neither
        std::wstring wide = UnitNameFromHost(name);
        // MAX_PATH includes the terminator, so MAX_PATH - 1 characters is the longest name that
        // fits cFileName.
        if (wide.size() >= MAX_PATH || !Matches(pattern, wide))
            continue;
        std::string path = hostFolder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue; // links could lead out of the device
        WIN32_FIND_DATAW data{};
        data.dwFileAttributes = AttributeStore::Effective(path, st);
        data.ftCreationTime = FileTimeFromTimespec(st.st_ctim);
        data.ftLastAccessTime = FileTimeFromTimespec(st.st_atim);
        data.ftLastWriteTime = FileTimeFromTimespec(st.st_mtim);
        if (!S_ISDIR(st.st_mode)) {
            data.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
            data.nFileSizeLow = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
        }
        std::copy(wide.begin(), wide.end(), data.cFileName);
        data.cFileName[wide.size()] = L'\0';
        m_entries.push_back(data);
    }
    closedir(d);
    std::sort(m_entries.begin(), m_entries.end(), LessIgnoringCase);
}

bool FindObject::Next(WIN32_FIND_DATAW& data) {
    if (m_next >= m_entries.size())
        return false;
    data = m_entries[m_next++];
    return true;
}

} // namespace qmr
