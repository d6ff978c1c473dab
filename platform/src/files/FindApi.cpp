// FindFirstFileW, FindNextFileW and FindClose.
#include "FindObject.h"
#include "errhandlingapi.h"
#include "qmr/device.h"

using qmr::FindObject;

// Lists folders through a FindObject that collects its matches when it is built. FindFirstFileW
// splits the path into folder and pattern, hands out the first entry and registers the object;
// FindNextFileW takes further entries from it until none are left, and FindClose removes the
// handle.
extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    if (fileName == nullptr || *fileName == L'\0' || findData == nullptr) {
        SetLastError(fileName == nullptr || *fileName == L'\0' ? ERROR_PATH_NOT_FOUND
                                                               : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::wstring full = fileName;
    // "\\Docs\\*.txt" splits into "\\Docs\\" and "*.txt"; a name with no separator is looked up in
    // the root.
    size_t cut = full.find_last_of(L"\\/");
    std::wstring folder = cut == std::wstring::npos ? L"\\" : full.substr(0, cut + 1);
    std::wstring pattern = cut == std::wstring::npos ? full : full.substr(cut + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND); // "\\folder\\" names no entry
        return INVALID_HANDLE_VALUE;
    }
    std::string host;
    DWORD error = 0;
    if (!qmr::ResolveUnitPath(folder.c_str(), qmr::PathUse::Existing, host, error)) {
        // What is missing here is the folder, not the entry searched for, so the code is changed
        // to say so.
        SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
        return INVALID_HANDLE_VALUE;
    }
    auto find = std::make_shared<FindObject>(host, pattern);
    // The first entry is taken before Insert, so a search without matches leaves no handle to
    // close.
    if (!find->Next(*findData)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    return qmr::HandleTable::Insert(find);
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findData) {
    auto find = qmr::HandleTable::LookupAs<FindObject>(findFile);
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (findData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!find->Next(*findData)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE findFile) {
    // The type is checked first, so a handle of another kind is refused and stays open.
    if (!qmr::HandleTable::LookupAs<FindObject>(findFile) || !qmr::HandleTable::Remove(findFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
