// Replacing a file by a new one written beside it: the new file, then one rename over the old one.
#include "FileReplace.h"

namespace {

// Where builds before the one-step rename set the old file aside during a replacement.
CString OldFilePath(const WCHAR* path) {
    return CString(path) + L".old";
}

bool Exists(const WCHAR* path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// Writes data to a new file; it is removed again when the volume lacks room or the write fails.
bool WriteNewFile(const CString& path, const BYTE* data, DWORD size) {
    const CString newPath = NewFilePath(path);
    const int cut = path.ReverseFind(L'\\');
    const CString folder = cut > 0 ? path.Left(cut) : CString(L"\\");
    ULARGE_INTEGER available;
    available.QuadPart = 0;
    if (!GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr) || available.QuadPart < size)
        return false;
    HANDLE file =
        CreateFileW(newPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
    ok = FlushFileBuffers(file) && ok;
    CloseHandle(file);
    if (!ok)
        DeleteFileW(newPath);
    return ok;
}

} // namespace

CString NewFilePath(const WCHAR* path) {
    return CString(path) + L".new";
}

CString FileToRead(const WCHAR* path) {
    if (!Exists(path) && Exists(NewFilePath(path)) && Exists(OldFilePath(path)))
        return NewFilePath(path);
    return CString(path);
}

bool FinishCutShortReplace(const WCHAR* path) {
    const CString oldPath = OldFilePath(path);
    if (!Exists(oldPath))
        return true;
    if (!Exists(path) && Exists(NewFilePath(path)) &&
        !MoveFileExW(NewFilePath(path), path, MOVEFILE_REPLACE_EXISTING))
        return false;
    // No reader takes the old file; left beside a new file cut short, it would make readers take that.
    return DeleteFileW(oldPath) || !Exists(oldPath);
}

bool ReplaceWithNewFile(const WCHAR* path) {
    return MoveFileExW(NewFilePath(path), path, MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool ReplaceFilesWith(const std::vector<CString>& paths, const BYTE* data, DWORD size) {
    for (const CString& path : paths)
        if (!FinishCutShortReplace(path))
            return false;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (!WriteNewFile(paths[i], data, size)) {
            for (size_t j = 0; j < i; ++j)
                DeleteFileW(NewFilePath(paths[j]));
            return false;
        }
    }
    bool replaced = true;
    for (const CString& path : paths) {
        replaced = replaced && ReplaceWithNewFile(path);
        // A new file that could not take its place is never read: the old file is still whole.
        if (!replaced)
            DeleteFileW(NewFilePath(path));
    }
    return replaced;
}
