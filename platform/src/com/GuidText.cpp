// GUIDs as registry text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#include "GuidText.h"
#include "objbase.h"

#include <cstring>

namespace {

// Converts GUIDs to and from the braced registry text. Formatting goes through FormatGuid, either
// into the caller's buffer or into task memory; parsing goes through ParseGuid, which works by
// fixed character positions. The public parsing functions add argument checks and set the output
// to GUID_NULL when the text is bad. CLSIDFromString also takes a program id, which it hands to
// CLSIDFromProgID. The count here leaves out the terminator.
constexpr int kGuidChars = 38;

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos].
bool ReadHex(LPCOLESTR text, int pos, int digits, uint32_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        int d = HexValue(text[pos + i]);
        if (d < 0)
            return false;
        // For "1F" this goes 0, 1, then 1 * 16 + 15 = 31; eight digits just fill the 32 bits.
        out = out * 16 + static_cast<uint32_t>(d);
    }
    return true;
}

// Strict braced form only; the text must end right after the closing brace.
bool ParseGuid(LPCOLESTR text, GUID& guid) {
    // Going through the characters in order stops at an early terminator, so the fixed positions
    // read further down lie inside the text.
    for (int i = 0; i < kGuidChars; ++i)
        if (text[i] == L'\0')
            return false;
    if (text[kGuidChars] != L'\0' || text[0] != L'{' || text[37] != L'}' || text[9] != L'-' ||
        text[14] != L'-' || text[19] != L'-' || text[24] != L'-')
        return false;
    uint32_t v;
    if (!ReadHex(text, 1, 8, v))
        return false;
    guid.Data1 = v;
    if (!ReadHex(text, 10, 4, v))
        return false;
    guid.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(text, 15, 4, v))
        return false;
    guid.Data3 = static_cast<uint16_t>(v);
    // Data4 spans two groups: its first two bytes start at 20 and 22, the hyphen is at 24, and the
    // other six run from 25 to 36.
    static const int kBytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, kBytePos[i], 2, v))
            return false;
        guid.Data4[i] = static_cast<uint8_t>(v);
    }
    return true;
}

// Advances the caller's pointer by `digits` and keeps leading zeros: 0x2A in 4 digits becomes
// 002A.
void PutHex(WCHAR*& out, uint32_t value, int digits) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        *out++ = kDigits[(value >> (4 * i)) & 0xF];
}

// Writes 39 WCHARs with the terminator and does no bounds check, so callers must bring the room.
void FormatGuid(REFGUID g, WCHAR* out) {
    *out++ = L'{';
    PutHex(out, g.Data1, 8);
    *out++ = L'-';
    PutHex(out, g.Data2, 4);
    *out++ = L'-';
    PutHex(out, g.Data3, 4);
    *out++ = L'-';
    PutHex(out, g.Data4[0], 2);
    PutHex(out, g.Data4[1], 2);
    *out++ = L'-';
    for (int i = 2; i < 8; ++i)
        PutHex(out, g.Data4[i], 2);
    *out++ = L'}';
    *out = L'\0';
}

// On success the caller owns the text and frees it with CoTaskMemFree.
HRESULT NewGuidText(REFGUID g, LPOLESTR* out) {
    if (out == nullptr)
        return E_INVALIDARG;
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc((kGuidChars + 1) * sizeof(WCHAR)));
    if (*out == nullptr)
        return E_OUTOFMEMORY;
    FormatGuid(g, *out);
    return S_OK;
}

} // namespace

// Returns the length with the terminator, 39, or 0 with the buffer left alone when it is too
// small.
extern "C" int STDAPICALLTYPE StringFromGUID2(REFGUID rguid, LPOLESTR lpsz, int cchMax) {
    if (lpsz == nullptr || cchMax < kGuidChars + 1)
        return 0;
    FormatGuid(rguid, lpsz);
    return kGuidChars + 1;
}

extern "C" HRESULT STDAPICALLTYPE StringFromCLSID(REFCLSID rclsid, LPOLESTR* lplpsz) {
    return NewGuidText(rclsid, lplpsz);
}

extern "C" HRESULT STDAPICALLTYPE StringFromIID(REFIID riid, LPOLESTR* lplpsz) {
    return NewGuidText(riid, lplpsz);
}

extern "C" HRESULT STDAPICALLTYPE IIDFromString(LPCOLESTR lpsz, LPIID lpiid) {
    if (lpsz == nullptr || lpiid == nullptr)
        return E_INVALIDARG;
    GUID guid;
    if (!ParseGuid(lpsz, guid)) {
        *lpiid = GUID_NULL;
        return E_INVALIDARG;
    }
    *lpiid = guid;
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE CLSIDFromString(LPCOLESTR lpsz, LPCLSID pclsid) {
    if (lpsz == nullptr || pclsid == nullptr)
        return E_INVALIDARG;
    GUID guid;
    // The opening brace decides the reading: such text is not retried as a program id.
    if (lpsz[0] == L'{') {
        if (!ParseGuid(lpsz, guid)) {
            *pclsid = GUID_NULL;
            return CO_E_CLASSSTRING;
        }
        *pclsid = guid;
        return S_OK;
    }
    HRESULT hr = CLSIDFromProgID(lpsz, pclsid);
    if (FAILED(hr))
        *pclsid = GUID_NULL;
    return hr;
}

namespace qmr::com {
bool ParseGuidText(LPCOLESTR text, GUID& guid) {
    return text != nullptr && ParseGuid(text, guid);
}
} // namespace qmr::com
