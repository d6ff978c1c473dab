// GetFileExtension and IsWallpaperImage: the extension and header checks of card pictures.
#include "WallpaperPictureRules.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kHeight = 480;

constexpr DWORD kBmpFileHeader = 14;
constexpr DWORD kBmpInfoHeader = 40;
constexpr DWORD kPngHead = 24; // signature, IHDR length and type, width, height

const BYTE kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

int32_t LittleEndian32(const BYTE* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint32_t BigEndian32(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

// Reads exactly count bytes; a short file fails.
bool ReadExactly(HANDLE file, BYTE* buffer, DWORD count) {
    DWORD read = 0;
    return ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

bool IsWallpaperBmp(HANDLE file) {
    BYTE head[kBmpFileHeader] = {};
    if (!ReadExactly(file, head, sizeof head) || head[0] != 0x42 || head[1] != 0x4D)
        return false;
    BYTE info[kBmpInfoHeader] = {};
    if (!ReadExactly(file, info, sizeof info))
        return false;
    const int bits = info[14] | info[15] << 8;
    // A negative height is a picture stored top-down, which the unit's wallpaper reader does not take.
    return (bits == 24 || bits == 16) && LittleEndian32(info + 4) == kWidth &&
           LittleEndian32(info + 8) == kHeight;
}

bool IsWallpaperPng(HANDLE file, const WCHAR* path) {
    NKDbgPrintfW(L"png  %s\r\n", path);
    BYTE head[kPngHead] = {};
    if (!ReadExactly(file, head, sizeof head) || memcmp(head, kPngSignature, sizeof kPngSignature) != 0)
        return false;
    const uint32_t width = BigEndian32(head + 16);
    const uint32_t height = BigEndian32(head + 20);
    NKDbgPrintfW(L"png  %d %d\r\n", static_cast<int>(width), static_cast<int>(height));
    return width == static_cast<uint32_t>(kWidth) && height == static_cast<uint32_t>(kHeight);
}

} // namespace

CString GetFileExtension(const WCHAR* path) {
    if (path == nullptr)
        return CString();
    const WCHAR* dot = wcsrchr(path, L'.');
    if (dot == nullptr)
        return CString();
    return CString(dot + 1);
}

bool IsWallpaperImage(const WCHAR* path) {
    if (path == nullptr)
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const CString extension = GetFileExtension(path);
    bool passes = false;
    if (extension.CompareNoCase(L"bmp") == 0)
        passes = IsWallpaperBmp(file);
    else if (extension.CompareNoCase(L"png") == 0)
        passes = IsWallpaperPng(file, path);
    CloseHandle(file);
    return passes;
}
