// The run-time library's string helpers: "C"-locale case rules, clamped conversions and bounded copies.
#include "crtwide.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace {

// Implements string comparison, case mapping, number conversion and bounded copying as thin public
// functions over shared helpers. Templates serve both character widths where both are needed, and
// case mapping touches ASCII letters alone. Number parsing clamps to the range its caller passes,
// and number printing works on an unsigned magnitude plus a sign flag. The bounded string
// functions meet in one copy routine, which appending calls on the free tail of the destination.
// Most failures set errno, and several also empty the destination.
template <class CharT> unsigned Lower(CharT c) {
    auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<CharT>>(c));
    return (u >= 'A' && u <= 'Z') ? u + ('a' - 'A') : u;
}

template <class CharT> unsigned Upper(CharT c) {
    auto u = static_cast<unsigned>(static_cast<std::make_unsigned_t<CharT>>(c));
    return (u >= 'a' && u <= 'z') ? u - ('a' - 'A') : u;
}

// Compares the lowercased values as unsigned numbers, so bytes from 0x80 up sort after ASCII.
// Lowercasing also decides the order around the letters: "_" (0x5F) sorts before "A", which is
// compared as 0x61. A zero count compares equal.
template <class CharT> int CompareNoCase(const CharT* a, const CharT* b, size_t count) {
    if (a == nullptr || b == nullptr) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned x = Lower(a[i]);
        unsigned y = Lower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        // Both characters are equal here, so a zero means both strings ended together; going on
        // would read past their terminators.
        if (x == 0)
            break;
    }
    return 0;
}

// The copy comes from malloc, so the caller owns it and must release it with free. Null is
// returned for null input as well as for failed allocation.
template <class CharT> CharT* Duplicate(const CharT* text) {
    if (text == nullptr)
        return nullptr;
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    auto* copy = static_cast<CharT*>(std::malloc((n + 1) * sizeof(CharT)));
    if (copy != nullptr)
        std::memcpy(copy, text, (n + 1) * sizeof(CharT));
    return copy;
}

bool IsSpace(wchar_t c) {
    // The range runs from tab (9) to carriage return (13), which takes in line feed, vertical tab
    // and form feed.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Decimal text to a value clamped to [min, max].
int64_t ParseDecimal(const wchar_t* text, int64_t min, int64_t max) {
    if (text == nullptr) {
        errno = EINVAL;
        return 0;
    }
    while (IsSpace(*text))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-')
        negative = *text++ == L'-';
    // Accumulate the magnitude as unsigned so that the most negative value is reachable.
    uint64_t limit = negative ? static_cast<uint64_t>(-(min + 1)) + 1 : static_cast<uint64_t>(max);
    uint64_t value = 0;
    bool overflow = false;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        auto digit = static_cast<uint64_t>(*text - L'0');
        // Tests before multiplying, so value never passes the limit. With a maximum of 2147483647
        // and value 214748364, digit 7 gives (2147483647 - 7) / 10 = 214748364 and is accepted;
        // digit 8 gives 214748363 and overflows.
        if (!overflow && value > (limit - digit) / 10)
            overflow = true;
        if (!overflow)
            value = value * 10 + digit;
    }
    if (overflow) {
        errno = ERANGE;
        return negative ? min : max;
    }
    // The magnitude of the minimum has no positive counterpart in the signed type for 64 bits, so
    // that case returns min directly instead of negating. Text without digits arrives here with
    // value 0 and leaves errno alone.
    if (negative)
        return value == static_cast<uint64_t>(-(min + 1)) + 1 ? min : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

// The buffer's size is unknown here, so the caller must allow for the longest result: 64 digits
// and a terminator for a 64-bit value in radix 2. A bad radix yields an empty string, not null.
wchar_t* ToText(uint64_t magnitude, bool negative, wchar_t* buffer, int radix) {
    if (buffer == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    if (radix < 2 || radix > 36) {
        errno = EINVAL;
        buffer[0] = L'\0';
        return buffer;
    }
    wchar_t digits[66];
    size_t n = 0;
    // Digits come out lowest first, so 26 in radix 16 is collected as "a1" and reversed below to
    // "1a". Testing at the end of the loop makes zero print as "0".
    do {
        unsigned d = static_cast<unsigned>(magnitude % static_cast<unsigned>(radix));
        digits[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + (d - 10));
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude != 0);
    size_t k = 0;
    if (negative)
        buffer[k++] = L'-';
    while (n > 0)
        buffer[k++] = digits[--n];
    buffer[k] = L'\0';
    return buffer;
}

uint64_t Magnitude(int64_t value) {
    // Negating in unsigned arithmetic avoids signed overflow for INT64_MIN, whose magnitude is
    // 2^63.
    return value < 0 ? ~static_cast<uint64_t>(value) + 1 : static_cast<uint64_t>(value);
}

template <class CharT> size_t Length(const CharT* s) {
    size_t n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// Copies up to count characters plus a terminator. If they do not fit, the _TRUNCATE count keeps
// what fits, while another count empties the destination: for size 4 and "hello", the results are
// "hel" with STRUNCATE, or "" with ERANGE. Source and destination must not overlap, because memcpy
// does the copying.
template <class CharT> errno_t CopyBounded(CharT* dest, size_t size, const CharT* src, size_t count) {
    if (dest == nullptr || size == 0)
        return errno = EINVAL;
    if (src == nullptr) {
        dest[0] = 0;
        return errno = EINVAL;
    }
    size_t n = 0;
    while (n < count && src[n] != 0)
        ++n;
    if (n >= size) {
        if (count == _TRUNCATE) {
            std::memcpy(dest, src, (size - 1) * sizeof(CharT));
            dest[size - 1] = 0;
            return STRUNCATE;
        }
        dest[0] = 0;
        return errno = ERANGE;
    }
    std::memcpy(dest, src, n * sizeof(CharT));
    dest[n] = 0;
    return 0;
}

errno_t AppendBounded(wchar_t* dest, size_t size, const wchar_t* src, size_t count) {
    if (dest == nullptr || size == 0)
        return errno = EINVAL;
    if (src == nullptr) {
        dest[0] = 0;
        return errno = EINVAL;
    }
    // The scan stops at size, so a destination lacking a terminator is not read past its end.
    size_t used = 0;
    while (used < size && dest[used] != 0)
        ++used;
    if (used == size) { // not terminated inside its buffer
        dest[0] = 0;
        return errno = EINVAL;
    }
    // The tail starts at the old terminator, which gets overwritten: with size 8 and "abc"
    // present, 5 units remain, enough for 4 characters and a new terminator.
    errno_t r = CopyBounded(dest + used, size - used, src, count);
    // The failed copy cleared just the tail, so the original text would survive without this.
    // STRUNCATE is excluded because its shortened result is meant to be kept.
    if (r == EINVAL || r == ERANGE)
        dest[0] = 0;
    return r;
}

} // namespace

extern "C" {

int _wcsicmp(const wchar_t* a, const wchar_t* b) {
    return CompareNoCase(a, b, SIZE_MAX);
}
int _wcsnicmp(const wchar_t* a, const wchar_t* b, size_t count) {
    return CompareNoCase(a, b, count);
}
int _stricmp(const char* a, const char* b) {
    return CompareNoCase(a, b, SIZE_MAX);
}
int _strnicmp(const char* a, const char* b, size_t count) {
    return CompareNoCase(a, b, count);
}
wchar_t* _wcsdup(const wchar_t* text) {
    return Duplicate(text);
}
char* _strdup(const char* text) {
    return Duplicate(text);
}

wchar_t* _wcslwr(wchar_t* text) {
    if (text == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    for (wchar_t* p = text; *p != 0; ++p)
        *p = static_cast<wchar_t>(Lower(*p));
    return text;
}

wchar_t* _wcsupr(wchar_t* text) {
    if (text == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    for (wchar_t* p = text; *p != 0; ++p)
        *p = static_cast<wchar_t>(Upper(*p));
    return text;
}

int _wtoi(const wchar_t* text) {
    return static_cast<int>(ParseDecimal(text, INT_MIN, INT_MAX));
}
LONG _wtol(const wchar_t* text) {
    // The 32-bit limits are spelled out so that clamping does not depend on the width of the
    // host's long.
    return static_cast<LONG>(ParseDecimal(text, INT32_MIN, INT32_MAX));
}
__int64 _wtoi64(const wchar_t* text) {
    return ParseDecimal(text, INT64_MIN, INT64_MAX);
}

double _wtof(const wchar_t* text) {
    if (text == nullptr) {
        errno = EINVAL;
        return 0.0;
    }
    // The decimal point follows the C locale in force, unlike the fixed case rules above.
    return std::wcstod(text, nullptr);
}

wchar_t* _itow(int value, wchar_t* buffer, int radix) {
    // Only radix 10 shows a minus sign; others print the bit pattern. The cast to unsigned keeps
    // it at 32 bits, so -1 in radix 16 is "ffffffff" rather than sixteen digits.
    return radix == 10 ? ToText(Magnitude(value), value < 0, buffer, radix)
                       : ToText(static_cast<unsigned>(value), false, buffer, radix);
}
wchar_t* _ltow(LONG value, wchar_t* buffer, int radix) {
    return _itow(value, buffer, radix);
}
wchar_t* _ultow(ULONG value, wchar_t* buffer, int radix) {
    return ToText(value, false, buffer, radix);
}
wchar_t* _i64tow(__int64 value, wchar_t* buffer, int radix) {
    return radix == 10 ? ToText(Magnitude(value), value < 0, buffer, radix)
                       : ToText(static_cast<uint64_t>(value), false, buffer, radix);
}
wchar_t* _ui64tow(ULONGLONG value, wchar_t* buffer, int radix) {
    return ToText(value, false, buffer, radix);
}

errno_t _itow_s(int value, wchar_t* buffer, size_t sizeInWords, int radix) {
    if (buffer == nullptr || sizeInWords == 0)
        return errno = EINVAL;
    if (radix < 2 || radix > 36) {
        buffer[0] = L'\0';
        return errno = EINVAL;
    }
    // Room for the longest case, 32 binary digits and a terminator, so the unbounded _itow can run
    // before the real size is checked.
    wchar_t scratch[34];
    _itow(value, scratch, radix);
    if (Length(scratch) >= sizeInWords) {
        buffer[0] = L'\0';
        return errno = ERANGE;
    }
    std::wmemcpy(buffer, scratch, Length(scratch) + 1);
    return 0;
}

errno_t wcscpy_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src) {
    // SIZE_MAX - 1 is effectively no limit, yet differs from _TRUNCATE, so an oversized source
    // fails with ERANGE instead of being cut.
    return CopyBounded(dest, sizeInWords, src, SIZE_MAX - 1);
}
errno_t wcsncpy_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src, size_t count) {
    return CopyBounded(dest, sizeInWords, src, count);
}
errno_t wcscat_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src) {
    return AppendBounded(dest, sizeInWords, src, SIZE_MAX - 1);
}
errno_t wcsncat_s(wchar_t* dest, size_t sizeInWords, const wchar_t* src, size_t count) {
    return AppendBounded(dest, sizeInWords, src, count);
}
errno_t strcpy_s(char* dest, size_t sizeInBytes, const char* src) {
    return CopyBounded(dest, sizeInBytes, src, SIZE_MAX - 1);
}

errno_t memcpy_s(void* dest, size_t destSize, const void* src, size_t count) {
    // A zero count succeeds before the pointers are looked at, so null is accepted then.
    if (count == 0)
        return 0;
    if (dest == nullptr)
        return errno = EINVAL;
    if (src == nullptr || destSize < count) {
        // On failure the whole destination is zeroed, so stale data is not mistaken for a copy;
        // memmove_s below leaves it untouched instead.
        std::memset(dest, 0, destSize);
        return errno = src == nullptr ? EINVAL : ERANGE;
    }
    std::memcpy(dest, src, count);
    return 0;
}

errno_t memmove_s(void* dest, size_t destSize, const void* src, size_t count) {
    if (count == 0)
        return 0;
    if (dest == nullptr || src == nullptr)
        return errno = EINVAL;
    if (destSize < count)
        return errno = ERANGE;
    // The ranges may overlap here, which memcpy_s does not allow.
    std::memmove(dest, src, count);
    return 0;
}

} // extern "C"
