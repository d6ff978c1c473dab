// GetFileExtension and IsWallpaperImage: the extension and whole-picture checks of card pictures.
#include "WallpaperPictureRules.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kHeight = 480;

constexpr DWORD kBmpFileHeader = 14;
constexpr DWORD kBmpInfoHeader = 40;
constexpr DWORD kBmpLargestInfoHeader = 124;
constexpr DWORD kBmpMasks = 12; // red, green and blue masks of a 16-bit picture with bit fields
constexpr DWORD kBmpHead = kBmpFileHeader + kBmpInfoHeader + kBmpMasks;
constexpr DWORD kBmpLargestColourTable = 256 * 4;
constexpr DWORD kBmpLargestOffset =
    kBmpFileHeader + kBmpLargestInfoHeader + kBmpMasks + kBmpLargestColourTable;
constexpr DWORD kBmpRgb = 0;
constexpr DWORD kBmpBitFields = 3;
// The largest 800 x 480 BMP the rules take: 24 bits a pixel after the largest headers and colour table.
constexpr DWORD kMaxBmpBytes = kBmpLargestOffset + kWidth * 3 * kHeight;
// The largest 800 x 480 PNG: 16-bit RGBA rows (a filter byte each) in stored deflate blocks is about
// 3.07 MB; the rest leaves room for small chunks and text.
constexpr DWORD kMaxPngBytes = 4u << 20;

const BYTE kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr DWORD kPngHead = 24; // signature, IHDR length and type, width, height

uint32_t LittleEndian32(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint32_t BigEndian32(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | static_cast<uint32_t>(p[3]);
}

bool IsBmp(const CString& extension) {
    return extension.CompareNoCase(L"bmp") == 0;
}

bool IsPng(const CString& extension) {
    return extension.CompareNoCase(L"png") == 0;
}

// The 16-bit layouts the unit draws: 5-5-5 without bit fields, or bit fields of 5-6-5 or 5-5-5.
bool IsDrawnBitFields(const BYTE* masks) {
    const uint32_t red = LittleEndian32(masks), green = LittleEndian32(masks + 4),
                   blue = LittleEndian32(masks + 8);
    return blue == 0x001F && ((red == 0xF800 && green == 0x07E0) || (red == 0x7C00 && green == 0x03E0));
}

// head: the file's first bytes (all of them when fewer than kBmpHead); fileSize: the whole file's size.
// A negative height is a picture stored top-down, which the unit's wallpaper reader does not take.
bool IsWholeBmp(const BYTE* head, size_t headSize, uint64_t fileSize) {
    if (headSize < kBmpFileHeader + kBmpInfoHeader || head[0] != 0x42 || head[1] != 0x4D ||
        fileSize > kMaxBmpBytes)
        return false;
    const BYTE* info = head + kBmpFileHeader;
    const uint32_t infoSize = LittleEndian32(info);
    const int bits = info[14] | info[15] << 8;
    const uint32_t compression = LittleEndian32(info + 16);
    if (infoSize < kBmpInfoHeader || infoSize > kBmpLargestInfoHeader ||
        static_cast<int32_t>(LittleEndian32(info + 4)) != kWidth ||
        static_cast<int32_t>(LittleEndian32(info + 8)) != kHeight)
        return false;
    uint32_t firstPixel = kBmpFileHeader + infoSize;
    if (bits == 16 && compression == kBmpBitFields) {
        // The masks follow a 40-byte header and lie inside a longer one: at the same place either way.
        if (headSize < kBmpHead || !IsDrawnBitFields(head + kBmpFileHeader + kBmpInfoHeader))
            return false;
        if (infoSize == kBmpInfoHeader)
            firstPixel += kBmpMasks;
    } else if (!((bits == 16 || bits == 24) && compression == kBmpRgb)) {
        return false;
    }
    const uint32_t offset = LittleEndian32(head + 10);
    const uint64_t rowBytes = (static_cast<uint64_t>(kWidth) * bits + 31) / 32 * 4;
    return offset >= firstPixel && offset <= kBmpLargestOffset && offset + rowBytes * kHeight <= fileSize;
}

uint32_t Crc32(const BYTE* data, size_t size) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool IsValidPngHeader(const BYTE* h) {
    const BYTE depth = h[8], colour = h[9];
    bool depthFits = false;
    switch (colour) {
    case 0:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        depthFits = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    return depthFits && BigEndian32(h) == static_cast<uint32_t>(kWidth) &&
           BigEndian32(h + 4) == static_cast<uint32_t>(kHeight) && h[10] == 0 && h[11] == 0 && h[12] <= 1;
}

// Every chunk from the header to the end chunk present with its checksum: the signature, IHDR first (800
// x 480 in a form the format has), the image data in one run, a palette for a palette picture, then IEND.
bool IsWholePng(const BYTE* p, size_t size) {
    if (size < sizeof kPngSignature || size > kMaxPngBytes ||
        memcmp(p, kPngSignature, sizeof kPngSignature) != 0)
        return false;
    size_t at = sizeof kPngSignature;
    bool first = true, palette = false, data = false, dataEnded = false, needsPalette = false;
    for (;;) {
        if (size - at < 12)
            return false;
        const uint32_t length = BigEndian32(p + at);
        if (length > size - at - 12)
            return false;
        const BYTE* type = p + at + 4;
        if (Crc32(type, length + 4) != BigEndian32(type + 4 + length))
            return false;
        const bool isHeader = memcmp(type, "IHDR", 4) == 0;
        if (first != isHeader || (isHeader && (length != 13 || !IsValidPngHeader(type + 4))))
            return false;
        if (isHeader)
            needsPalette = type[4 + 9] == 3;
        first = false;
        if (memcmp(type, "IDAT", 4) == 0) {
            if (dataEnded)
                return false;
            data = true;
        } else if (data) {
            dataEnded = true;
        }
        if (memcmp(type, "PLTE", 4) == 0)
            palette = true;
        if (memcmp(type, "IEND", 4) == 0)
            return length == 0 && data && (palette || !needsPalette);
        at += 12 + length;
    }
}

// Reads exactly count bytes; a short file fails.
bool ReadExactly(HANDLE file, BYTE* buffer, DWORD count) {
    DWORD read = 0;
    return ReadFile(file, buffer, count, &read, nullptr) && read == count;
}

bool IsWallpaperFile(HANDLE file, const WCHAR* path, const CString& extension) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0)
        return false;
    const DWORD largest = MaxWallpaperFileSize(extension);
    if (static_cast<uint64_t>(size.QuadPart) > largest) {
        NKDbgPrintfW(L"picture too large: %s (%I64d bytes, an 800x480 one is at most %u)\r\n", path,
                     size.QuadPart, largest);
        return false;
    }
    const auto bytes = static_cast<DWORD>(size.QuadPart);
    if (IsBmp(extension)) {
        BYTE head[kBmpHead] = {};
        const DWORD headSize = bytes < kBmpHead ? bytes : kBmpHead;
        return ReadExactly(file, head, headSize) && IsWholeBmp(head, headSize, bytes);
    }
    NKDbgPrintfW(L"png  %s\r\n", path);
    std::vector<BYTE> all(bytes);
    if (!ReadExactly(file, all.data(), bytes))
        return false;
    if (bytes >= kPngHead)
        NKDbgPrintfW(L"png  %d %d\r\n", static_cast<int>(BigEndian32(all.data() + 16)),
                     static_cast<int>(BigEndian32(all.data() + 20)));
    return IsWholePng(all.data(), all.size());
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

DWORD MaxWallpaperFileSize(const WCHAR* extension) {
    const CString format(extension != nullptr ? extension : L"");
    return IsBmp(format) ? kMaxBmpBytes : IsPng(format) ? kMaxPngBytes : 0;
}

bool IsWallpaperPicture(const BYTE* data, DWORD size, const WCHAR* extension) {
    const CString format(extension != nullptr ? extension : L"");
    if (data == nullptr)
        return false;
    if (IsBmp(format))
        return IsWholeBmp(data, size, size);
    return IsPng(format) && IsWholePng(data, size);
}

bool IsWallpaperImage(const WCHAR* path) {
    if (path == nullptr)
        return false;
    const CString extension = GetFileExtension(path);
    if (!IsBmp(extension) && !IsPng(extension))
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool passes = IsWallpaperFile(file, path, extension);
    CloseHandle(file);
    return passes;
}

bool PictureDrawsWhole(IQMRImageLoader* loader, const WCHAR* path, int width, int height) {
    if (loader == nullptr || path == nullptr)
        return false;
    IQMRImage* image = nullptr;
    if (FAILED(loader->LoadQSkinImage(path, 0, &image)) || image == nullptr)
        return false;
    IQMRImage* bitmap = nullptr;
    RECT size = {};
    const bool drawn = SUCCEEDED(loader->CreateBitmap(&bitmap, width, height, 16, 0, 0xFF00FF, 0, 32, 0)) &&
                       bitmap != nullptr && SUCCEEDED(image->GetImageSize(&size)) &&
                       SUCCEEDED(image->DrawImage(0, 0, width, height, bitmap, 0, 0, size.right - size.left,
                                                  size.bottom - size.top, SRCCOPY, 0, 0));
    if (bitmap != nullptr)
        bitmap->Release();
    image->Release();
    return drawn;
}
