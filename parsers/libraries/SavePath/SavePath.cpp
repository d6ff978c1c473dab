// SavePath.dll: where the unit keeps the wallpaper values (kind 0) and the start-up logo (kind 1).
#include <windows.h>

namespace {

// The current user's key of the wallpaper values, and the folder below which the logo folder lies.
const WCHAR* const kPaths[] = {
    L"HXPSoftware",
    L"\\QMRFlash\\$QMR$",
};

} // namespace

// Fills a buffer of MAX_PATH characters; an unknown kind or a null buffer leaves it as it is (FALSE).
extern "C" DLLEXPORT BOOL GetPath(WCHAR* buffer, int kind) {
    if (buffer == nullptr || kind < 0 || kind >= static_cast<int>(_countof(kPaths)))
        return FALSE;
    const WCHAR* path = kPaths[kind];
    size_t length = wcslen(path);
    if (length >= MAX_PATH)
        return FALSE;
    wmemcpy(buffer, path, length + 1);
    return TRUE;
}
