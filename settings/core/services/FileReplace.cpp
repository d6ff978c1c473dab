// Replacing a file by a new one written beside it: the new file, the old one set aside, then the swap.
#include "FileReplace.h"

namespace {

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
    if (Exists(path) || !Exists(NewFilePath(path)) || !Exists(OldFilePath(path)))
        return true;
    if (!MoveFileW(NewFilePath(path), path))
        return false;
    DeleteFileW(OldFilePath(path));
    return true;
}

bool ReplaceWithNewFile(const WCHAR* path) {
    const CString newPath = NewFilePath(path);
    const CString oldPath = OldFilePath(path);
    DeleteFileW(oldPath);
    const bool hadOld = Exists(path);
    if (hadOld && !MoveFileW(path, oldPath))
        return false;
    if (!MoveFileW(newPath, path)) {
        if (hadOld)
            MoveFileW(oldPath, path);
        return false;
    }
    DeleteFileW(oldPath);
    return true;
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
        // A new file that could not take its place is kept only when it is the one readers find.
        if (!replaced && FileToRead(path) != NewFilePath(path))
            DeleteFileW(NewFilePath(path));
    }
    return replaced;
}
