// The picture rules: a file's extension and the header checks of card BMP and PNG pictures.
#include "WallpaperPictureRules.h"

#include <dbgapi.h>

namespace {

constexpr LONG kWidth = 800, kHeight = 480;

// Reads exactly count bytes from the file's current position.
bool ReadExactly(HANDLE file, BYTE* buffer, DWORD count) {
    DWORD got = 0;
    return ReadFile(file, buffer, count, &got, nullptr) && got == count;
}

int32_t Little32(const BYTE* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Big32(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

bool IsWallpaperBmp(HANDLE file) {
    BYTE fileHeader[14] = {};
    BYTE infoHeader[40] = {};
    if (!ReadExactly(file, fileHeader, sizeof fileHeader) || fileHeader[0] != 0x42 || fileHeader[1] != 0x4D)
        return false;
    if (!ReadExactly(file, infoHeader, sizeof infoHeader))
        return false;
    const int bits = infoHeader[14] | infoHeader[15] << 8;
    // A negative height is a top-down bitmap, which is not offered.
    return (bits == 24 || bits == 16) && Little32(infoHeader + 4) == kWidth &&
           Little32(infoHeader + 8) == kHeight;
}

bool IsWallpaperPng(HANDLE file, const WCHAR* path) {
    static const BYTE kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    NKDbgPrintfW(L"png  %s", path);
    BYTE header[24] = {};
    if (!ReadExactly(file, header, sizeof header))
        return false;
    for (int i = 0; i < 8; ++i)
        if (header[i] != kSignature[i])
            return false;
    const uint32_t width = Big32(header + 16), height = Big32(header + 20);
    NKDbgPrintfW(L"png  %d %d", static_cast<int>(width), static_cast<int>(height));
    return width == static_cast<uint32_t>(kWidth) && height == static_cast<uint32_t>(kHeight);
}

} // namespace

CString GetFileExtension(const WCHAR* path) {
    if (path == nullptr)
        return CString();
    const CString text(path);
    const int dot = text.ReverseFind(L'.');
    return dot < 0 ? CString() : text.Mid(dot + 1);
}

bool IsWallpaperImage(const WCHAR* path) {
    if (path == nullptr)
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const CString extension = GetFileExtension(path);
    bool accepted = false;
    if (extension.CompareNoCase(L"bmp") == 0)
        accepted = IsWallpaperBmp(file);
    else if (extension.CompareNoCase(L"png") == 0)
        accepted = IsWallpaperPng(file, path);
    CloseHandle(file);
    return accepted;
}
