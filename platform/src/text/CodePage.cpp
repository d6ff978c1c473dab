// MultiByteToWideChar and WideCharToMultiByte for UTF-8, which is the ANSI code page of this build.
#include "winnls.h"
#include "errhandlingapi.h"
#include "Utf8Codec.h"

#include <cstdint>
#include <cstring>
#include <cwchar>

using qmr::text::Decoded;
using qmr::text::DecodeUtf8;
using qmr::text::EncodeUtf8;
using qmr::text::kReplacement;

namespace {

// Converts between UTF-8 bytes and wide characters; the ANSI, OEM and thread code pages use the
// same conversion but accept other flags. Both converters check arguments, flags and buffer
// overlap first, then handle one character per pass. They count output even without a buffer, so a
// call with size 0 returns the size needed. Failures go through Fail(), which sets the last error
// and returns 0.
enum class Page { Ansi, Utf8, Unknown };

Page Classify(UINT codePage) {
    if (codePage == CP_UTF8)
        return Page::Utf8;
    if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP)
        return Page::Ansi;
    return Page::Unknown;
}

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

bool Overlap(const void* a, size_t aBytes, const void* b, size_t bBytes) {
    auto x = reinterpret_cast<uintptr_t>(a);
    auto y = reinterpret_cast<uintptr_t>(b);
    // The ranges exclude their ends, so neighbours do not overlap: 10 bytes at 100 and a buffer at
    // 110 fail the second test, 110 < 110.
    return x < y + bBytes && y < x + aBytes;
}

} // namespace

extern "C" UINT WINAPI GetACP(void) {
    return CP_UTF8;
}
extern "C" UINT WINAPI GetOEMCP(void) {
    return CP_UTF8;
}

extern "C" int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                                          LPWSTR wide, int wideCount) {
    Page page = Classify(codePage);
    // -1 is the one negative count accepted, and a null output buffer is valid only with size 0.
    if (page == Page::Unknown || multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
        wideCount < 0 || (wide == nullptr && wideCount != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    const DWORD allowed = page == Page::Utf8
                              ? MB_ERR_INVALID_CHARS
                              : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    if ((flags & ~allowed) != 0)
        return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminator is converted and counted like any character; with an explicit count
    // none is added.
    size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteCount);
    if (wide != nullptr && Overlap(multiByte, length, wide, static_cast<size_t>(wideCount) * sizeof(WCHAR)))
        return Fail(ERROR_INVALID_PARAMETER);

    auto p = reinterpret_cast<const unsigned char*>(multiByte);
    size_t produced = 0;
    for (size_t i = 0; i < length;) {
        Decoded d = DecodeUtf8(p + i, length - i);
        if (!d.valid && (flags & MB_ERR_INVALID_CHARS) != 0)
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
        if (wideCount != 0) {
            // Units written before space ran out stay in the buffer, though the call returns 0.
            if (produced >= static_cast<size_t>(wideCount))
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            wide[produced] = static_cast<WCHAR>(d.value);
        }
        ++produced;
        // Advances by the bytes the decoder used, so one pass can consume several.
        i += d.bytes;
    }
    if (produced > INT32_MAX)
        return Fail(ERROR_INVALID_PARAMETER);
    return static_cast<int>(produced);
}

extern "C" int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount,
                                          LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                                          LPBOOL usedDefaultChar) {
    Page page = Classify(codePage);
    if (page == Page::Unknown || wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
        (multiByte == nullptr && multiByteCount != 0))
        return Fail(ERROR_INVALID_PARAMETER);
    // CP_UTF8 refuses both default-character arguments; the ANSI pages accept them.
    if (page == Page::Utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr))
        return Fail(ERROR_INVALID_PARAMETER);
    const DWORD allowed = page == Page::Utf8
                              ? WC_ERR_INVALID_CHARS
                              : WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                    WC_ERR_INVALID_CHARS | WC_NO_BEST_FIT_CHARS;
    if ((flags & ~allowed) != 0)
        return Fail(ERROR_INVALID_FLAGS);
    size_t length = wideCount == -1 ? std::wcslen(wide) + 1 : static_cast<size_t>(wideCount);
    if (multiByte != nullptr &&
        Overlap(wide, length * sizeof(WCHAR), multiByte, static_cast<size_t>(multiByteCount)))
        return Fail(ERROR_INVALID_PARAMETER);

    bool usedDefault = false;
    size_t produced = 0;
    for (size_t i = 0; i < length; ++i) {
        auto c = static_cast<char32_t>(static_cast<uint32_t>(wide[i]));
        // A UTF-16 pair kept in two WCHARs is one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
            auto next = static_cast<char32_t>(static_cast<uint32_t>(wide[i + 1]));
            if (next >= 0xDC00 && next <= 0xDFFF) {
                // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The extra step of i skips the second half.
                c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
                ++i;
            }
        }
        unsigned char bytes[4];
        size_t n;
        // Surrogates that reach this point are unpaired and have no UTF-8 form.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            if ((flags & WC_ERR_INVALID_CHARS) != 0)
                return Fail(ERROR_NO_UNICODE_TRANSLATION);
            usedDefault = true;
            // Only the first byte of defaultChar is used; a null or empty one selects the
            // replacement character.
            if (defaultChar != nullptr && defaultChar[0] != '\0') {
                n = 1;
                bytes[0] = static_cast<unsigned char>(defaultChar[0]);
            } else {
                n = EncodeUtf8(kReplacement, bytes);
            }
        } else {
            n = EncodeUtf8(c, bytes);
        }
        if (multiByteCount != 0) {
            // Testing the whole length first means a character is never written in part.
            if (produced + n > static_cast<size_t>(multiByteCount))
                return Fail(ERROR_INSUFFICIENT_BUFFER);
            std::memcpy(multiByte + produced, bytes, n);
        }
        produced += n;
    }
    if (produced > INT32_MAX)
        return Fail(ERROR_INVALID_PARAMETER);
    // Set only on success; the failure returns above leave the caller's variable alone.
    if (usedDefaultChar != nullptr)
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return static_cast<int>(produced);
}
