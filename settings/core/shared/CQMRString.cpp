// CQMRString: construction, assignment, comparison, editing and formatting of owned wide text.
#include "CQMRString.h"

#include <new>

namespace {

// Largest buffer in characters whose byte size still fits the 32-bit size field.
const int64_t kMaxChars = INT32_MAX / static_cast<int64_t>(sizeof(WCHAR));
// Characters that TrimLeft/TrimRight always remove.
const WCHAR kWhiteSpace[] = L"\t\n\r ";
// Read through the conversion operator when not even an empty buffer could be allocated.
const WCHAR kEmptyText[] = L"";

// A zeroed buffer of nChars characters, or null when it is too large or cannot be had.
WCHAR* NewChars(int64_t nChars) {
    // The limit is checked on the 64-bit count, before the cast to size_t, so a sum such as length
    // + 1 computed by a caller cannot wrap. Zero and negative counts give null as well.
    if (nChars <= 0 || nChars > kMaxChars)
        return nullptr;
    WCHAR* p = new (std::nothrow) WCHAR[static_cast<size_t>(nChars)];
    // Callers rely on this zeroing: AssignChars and AppendChars copy only the text and leave the
    // last character of the buffer as its terminator. The caller owns the result and must hand it
    // to TakeBuffer or free it with delete[].
    if (p != nullptr)
        wmemset(p, 0, static_cast<size_t>(nChars));
    return p;
}

int TextLength(LPCWSTR psz) {
    // A null pointer counts as an empty text. The bound on wcsnlen keeps the result within int, so
    // the cast cannot lose anything.
    return psz == nullptr ? 0 : static_cast<int>(wcsnlen(psz, kMaxChars));
}

// Requires a non-null pointer; EstimateLength tests for null before it calls this.
int ByteLength(LPCSTR psz) {
    int n = 0;
    while (n < kMaxChars && psz[n] != 0)
        ++n;
    return n;
}

// White space, the target character or a member of the set; a zero inside the text is never trimmed.
bool IsTrimmed(WCHAR ch, WCHAR chTarget, LPCWSTR pszTargets) {
    // wcschr also matches the terminator of the set it searches, so without this test a zero would
    // count as a member of every set.
    if (ch == 0)
        return false;
    if (wcschr(kWhiteSpace, ch) != nullptr || ch == chTarget)
        return true;
    return pszTargets != nullptr && wcschr(pszTargets, ch) != nullptr;
}

// Reads an unsigned decimal number, saturating far beyond any sensible width or precision.
int ReadNumber(const WCHAR*& p) {
    int64_t n = 0;
    while (*p >= L'0' && *p <= L'9') {
        // Once the limit is reached further digits are still stepped over but no longer added, so
        // p ends behind the whole number and n cannot overflow.
        if (n < kMaxChars)
            n = n * 10 + (*p - L'0');
        ++p;
    }
    return static_cast<int>(n < kMaxChars ? n : kMaxChars);
}

int Saturate(int64_t n) {
    return static_cast<int>(n < kMaxChars ? n : kMaxChars);
}

// Upper bound of the characters a format produces; walks the arguments as the conversions consume them.
int64_t EstimateLength(LPCWSTR pszFormat, va_list args) {
    // Each conversion must take exactly the arguments the formatter will take, with the same
    // types; one misread argument would shift all that follow. Literal characters count one each,
    // and a conversion adds its own bound n. For "ab%-8s" with "xyz" the total is 2 for the
    // literals plus 8, as the width exceeds the 3 characters of the text.
    int64_t nTotal = 0;
    for (const WCHAR* p = pszFormat; *p != 0; ++p) {
        // The right-hand test also steps p past the percent sign, so below this block p stands on
        // the first character of the conversion.
        if (*p != L'%' || *++p == L'%') {
            // A literal character, or a doubled percent sign that prints one.
            ++nTotal;
            continue;
        }
        if (*p == 0)
            break;
        int nWidth = 0;
        bool bStarWidth = false;
        for (; *p != 0; ++p) {
            // Room for a prefix such as 0x, which the # flag asks for.
            if (*p == L'#')
                nTotal += 2;
            else if (*p == L'*') {
                // A negative width means left-justified in that many characters.
                int64_t n = va_arg(args, int);
                // The negation is done in 64 bits, because the negative of the smallest int does
                // not fit an int.
                nWidth = Saturate(n < 0 ? -n : n);
                bStarWidth = true;
            } else if (*p != L'-' && *p != L'+' && *p != L'0' && *p != L' ')
                break;
        }
        // A width given by * was already taken from the arguments; only a width written in the
        // format is read here.
        if (!bStarWidth)
            nWidth = ReadNumber(p);
        int nPrecision = 0;
        if (*p == L'.') {
            ++p;
            if (*p == L'*') {
                // A negative precision counts as none.
                int n = va_arg(args, int);
                nPrecision = n < 0 ? 0 : n;
                ++p;
            } else
                nPrecision = ReadNumber(p);
        }
        bool b64 = false, bNarrow = false, bWide = false;
        for (bool bPrefix = true; bPrefix;) {
            if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
                b64 = true;
                p += 3;
            } else if (p[0] == L'I' && p[1] == L'3' && p[2] == L'2')
                p += 3;
            else if (p[0] == L'I' || (p[0] == L'l' && p[1] == L'l')) {
                // Pointer-sized and long long integers are 64-bit here.
                b64 = true;
                p += p[0] == L'I' ? 1 : 2;
            } else if (*p == L'h') {
                bNarrow = true;
                ++p;
            } else if (*p == L'l' || *p == L'w') {
                bWide = true;
                ++p;
            } else if (*p == L'N' || *p == L'F' || *p == L'L')
                ++p;
            else
                bPrefix = false;
        }
        int64_t n = 0;
        switch (*p) {
        // The format ends inside a conversion: no argument is taken for it and the total so far
        // stands.
        case 0:
            return nTotal;
        case L'c':
        case L'C':
            va_arg(args, int);
            n = 2;
            if (nPrecision != 0 && n > nPrecision)
                n = nPrecision;
            if (n < nWidth)
                n = nWidth;
            break;
        case L's':
        case L'S': {
            // Upper and lower case differ here: %s is wide unless h precedes it, while %S is
            // narrow unless l or w precedes it. The choice decides whether the argument is
            // measured as wide characters or as bytes.
            bool bWideText = bWide || (*p == L's' && !bNarrow);
            if (bWideText) {
                LPCWSTR psz = va_arg(args, LPCWSTR);
                // Six is the length of "(null)", the text the C runtime prints for a null string
                // pointer.
                n = psz == nullptr ? 6 : TextLength(psz);
            } else {
                LPCSTR psz = va_arg(args, LPCSTR);
                n = psz == nullptr ? 6 : ByteLength(psz);
            }
            if (n < 1)
                n = 1;
            if (nPrecision != 0 && n > nPrecision)
                n = nPrecision;
            if (n < nWidth)
                n = nWidth;
            break;
        }
        case L'd':
        case L'i':
        case L'o':
        case L'u':
        case L'x':
        case L'X':
            // The prefix decides how large an argument is taken, so that the next conversion
            // starts at the right one.
            if (b64)
                va_arg(args, int64_t);
            else
                va_arg(args, int);
            // Width and precision are added rather than compared, with 32 as the floor: %5.2d
            // gives 7 and is raised to 32, %40d gives 40.
            n = static_cast<int64_t>(nWidth) + nPrecision;
            if (n < 32)
                n = 32;
            break;
        case L'e':
        case L'E':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            va_arg(args, double);
            n = static_cast<int64_t>(nWidth) + nPrecision;
            if (n < 128)
                n = 128;
            break;
        case L'f': {
            double d = va_arg(args, double);
            // Formatted for real with six more digits than asked, as the length of 'f' has no short bound.
            int64_t nScratch = static_cast<int64_t>(nPrecision) + 318;
            if (nScratch < nWidth)
                nScratch = nWidth;
            WCHAR* pScratch = NewChars(nScratch + 1);
            // Reporting the maximum makes FormatV ask for one character more than NewChars grants,
            // so the formatting fails there as an allocation failure.
            if (pScratch == nullptr)
                return kMaxChars;
            // The added six digits also cover a format without a precision, for which nPrecision
            // is 0 but the formatter prints six. For %.2f with 3.5 the scratch text is
            // "3.50000000", so n is 10 where the real output needs 4. The buffer has one zeroed
            // character beyond the count passed, so the text is terminated even when it fills the
            // count.
            _snwprintf(pScratch, static_cast<size_t>(nScratch), L"%*.*f", nWidth, Saturate(nPrecision + 6LL),
                       d);
            n = TextLength(pScratch);
            delete[] pScratch;
            break;
        }
        case L'p':
            va_arg(args, void*);
            n = static_cast<int64_t>(nWidth) + nPrecision;
            if (n < 32)
                n = 32;
            break;
        case L'n':
            va_arg(args, void*);
            break;
        default:
            break;
        }
        nTotal += n;
        // Stops as soon as the limit is reached, since no buffer of that size plus a terminator
        // can be had anyway.
        if (nTotal >= kMaxChars)
            return kMaxChars;
    }
    return nTotal;
}

} // namespace

// m_nAllocBytes stays 0 although there is a one-character buffer. The in-place branches of both
// Insert overloads therefore fail their size test, and the first insertion allocates.
CQMRString::CQMRString()
    : m_pBuffer(NewChars(1)), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {}

CQMRString::CQMRString(WCHAR ch, int nRepeat)
    : m_pBuffer(nullptr), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {
    // AllocBuffer leaves the length at 0, so the length is set only after the characters are
    // filled in. A zero character, a count below 1 or a failed allocation all end as an empty
    // string.
    if (nRepeat <= 0 || ch == 0 || !AllocBuffer(nRepeat)) {
        AllocBuffer(1);
        return;
    }
    wmemset(m_pBuffer, ch, static_cast<size_t>(nRepeat));
    m_nLength = nRepeat;
}

CQMRString::CQMRString(const CQMRString& src)
    : m_pBuffer(nullptr), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {
    if (src.m_nLength == 0 || src.m_pBuffer == nullptr)
        AllocBuffer(0);
    else
        AssignChars(src.m_pBuffer, src.m_nLength);
}

CQMRString::CQMRString(LPCSTR psz)
    : m_pBuffer(nullptr), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {
    // With -1 as the source length the count includes the terminator: "abc" gives 4,
    // AllocBuffer(3) provides 4 characters, and the final length is 3. A count of 0 means that the
    // conversion failed or there was nothing to convert.
    int nChars = psz == nullptr || *psz == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (nChars > 1 && AllocBuffer(nChars - 1)) {
        int nDone = MultiByteToWideChar(CP_ACP, 0, psz, -1, m_pBuffer, nChars);
        if (nDone > 0) {
            m_pBuffer[nChars - 1] = 0;
            m_nLength = TextLength(m_pBuffer);
            return;
        }
    }
    AllocBuffer(1);
}

CQMRString::CQMRString(LPCWSTR psz)
    : m_pBuffer(nullptr), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {
    int nLength = TextLength(psz);
    if (nLength == 0)
        AllocBuffer(1);
    else
        AssignChars(psz, nLength);
}

CQMRString::CQMRString(LPCWSTR psz, int nLength)
    : m_pBuffer(nullptr), m_nLength(0), m_nAllocBytes(0), m_nReserved1(0), m_nReserved2(0) {
    // A text shorter than asked for gives an empty string; only its first nLength characters are read.
    if (psz == nullptr || nLength <= 0 ||
        wcsnlen(psz, static_cast<size_t>(nLength)) < static_cast<size_t>(nLength))
        AllocBuffer(1);
    else
        AssignChars(psz, nLength);
}

CQMRString::~CQMRString() {
    FreeBuffer();
}

// Discards the current text in every case, also on failure, and leaves a zeroed buffer for nLength
// characters plus a terminator with the length still 0. The caller fills in the characters and
// sets m_nLength. FALSE means that the string is now empty.
BOOL CQMRString::AllocBuffer(int nLength) {
    WCHAR* pNew = nLength < 0 ? nullptr : NewChars(static_cast<int64_t>(nLength) + 1);
    TakeBuffer(pNew, static_cast<int64_t>(nLength) + 1, 0);
    return pNew != nullptr;
}

void CQMRString::FreeBuffer() {
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
    m_nLength = 0;
    m_nAllocBytes = 0;
}

// Takes ownership of pNew and frees the old buffer first, so whatever is still needed from the old
// text must be copied before this call. nChars counts the terminator; nLength does not and is
// ignored when pNew is null. A positive m_nLength therefore implies a buffer with at least one
// character more than that.
void CQMRString::TakeBuffer(WCHAR* pNew, int64_t nChars, int nLength) {
    FreeBuffer();
    if (pNew == nullptr) {
        // Failed: an empty text in a one-character buffer, counted as none like a new string's.
        m_pBuffer = NewChars(1);
        return;
    }
    m_pBuffer = pNew;
    m_nAllocBytes = static_cast<int32_t>(nChars * static_cast<int64_t>(sizeof(WCHAR)));
    m_nLength = nLength;
}

void CQMRString::AssignChars(const WCHAR* pch, int nLength) {
    // Built beside the old buffer, as pch may point into it.
    WCHAR* pNew = NewChars(static_cast<int64_t>(nLength) + 1);
    if (pNew != nullptr && nLength > 0)
        wmemcpy(pNew, pch, static_cast<size_t>(nLength));
    TakeBuffer(pNew, static_cast<int64_t>(nLength) + 1, nLength);
}

// The joined text is built in a new buffer, so pch may point into this string and s += s works.
// Every append allocates exactly what it needs. If that fails the previous text is lost too, as
// TakeBuffer then leaves an empty string.
void CQMRString::AppendChars(const WCHAR* pch, int nCount) {
    int64_t nLength = static_cast<int64_t>(m_nLength) + nCount;
    WCHAR* pNew = NewChars(nLength + 1);
    if (pNew != nullptr) {
        if (m_nLength > 0)
            wmemcpy(pNew, m_pBuffer, static_cast<size_t>(m_nLength));
        if (nCount > 0)
            wmemcpy(pNew + m_nLength, pch, static_cast<size_t>(nCount));
    }
    TakeBuffer(pNew, nLength + 1, static_cast<int>(nLength));
}

BOOL CQMRString::OwnsPointer(const WCHAR* pch) const {
    // Compared as integers, because ordering pointers that belong to different arrays is not
    // defined by the language. An allocation size of 0 still stands for the one-character buffer,
    // hence the fallback to one character.
    auto p = reinterpret_cast<uintptr_t>(pch);
    auto pBegin = reinterpret_cast<uintptr_t>(m_pBuffer);
    return m_pBuffer != nullptr && p >= pBegin &&
           p < pBegin + static_cast<uintptr_t>(m_nAllocBytes > 0 ? m_nAllocBytes : sizeof(WCHAR));
}

CQMRString& CQMRString::operator=(const CQMRString& src) {
    if (this == &src)
        return *this;
    if (src.m_nLength == 0 || src.m_pBuffer == nullptr)
        AllocBuffer(0);
    else
        AssignChars(src.m_pBuffer, src.m_nLength);
    return *this;
}

CQMRString& CQMRString::operator=(WCHAR ch) {
    if (AllocBuffer(1)) {
        m_pBuffer[0] = ch;
        m_nLength = 1;
    }
    return *this;
}

// For example, the byte 0xE9 becomes -23 and then the character 0xFFE9.
CQMRString& CQMRString::operator=(char ch) {
    // The byte is taken as a signed value widened to a 16-bit character, without code-page conversion.
    return *this =
               static_cast<WCHAR>(static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(ch))));
}

// A null pointer or a failed conversion leaves the current text as it is, whereas an empty text
// clears it. The wide overload differs: there null clears the string.
CQMRString& CQMRString::operator=(LPCSTR psz) {
    if (psz == nullptr)
        return *this;
    if (*psz == 0)
        return *this = L"";
    CQMRString strWide(psz);
    // The conversion failed when a non-empty text gave nothing.
    if (strWide.m_nLength == 0)
        return *this;
    return *this = static_cast<LPCWSTR>(strWide.m_pBuffer);
}

CQMRString& CQMRString::operator=(LPCWSTR psz) {
    int nLength = TextLength(psz);
    // Reuse is decided by the current text length, not by the allocated size. Assigning a pointer
    // to the third character of "abcdef" moves "cdef" to the front, ends it at index 4 and keeps
    // the buffer.
    if (nLength == 0) {
        AllocBuffer(1);
    } else if (nLength > m_nLength || m_pBuffer == nullptr) {
        AssignChars(psz, nLength);
    } else {
        // The text fits the current buffer, which stays in use (psz may point into it).
        wmemmove(m_pBuffer, psz, static_cast<size_t>(nLength));
        m_pBuffer[nLength] = 0;
        m_nLength = nLength;
    }
    return *this;
}

CQMRString& CQMRString::operator+=(const CQMRString& src) {
    AppendChars(src.m_pBuffer, src.m_pBuffer == nullptr ? 0 : src.m_nLength);
    return *this;
}

CQMRString& CQMRString::operator+=(WCHAR ch) {
    AppendChars(&ch, 1);
    return *this;
}

CQMRString& CQMRString::operator+=(LPCWSTR psz) {
    if (psz != nullptr)
        AppendChars(psz, TextLength(psz));
    return *this;
}

// Replaces the buffer, so pointers obtained from the string earlier are no longer valid.
BOOL CQMRString::Empty() {
    return AllocBuffer(1);
}

WCHAR CQMRString::GetAt(int nIndex) const {
    if (m_pBuffer == nullptr || nIndex < 0 || nIndex >= m_nLength)
        return 0;
    return m_pBuffer[nIndex];
}

void CQMRString::SetAt(int nIndex, WCHAR ch) {
    if (m_pBuffer != nullptr && nIndex >= 0 && nIndex < m_nLength)
        m_pBuffer[nIndex] = ch;
}

// Gives a non-null pointer even when no buffer could be allocated, which lets the comparisons and
// Replace pass the result on untested.
LPCWSTR CQMRString::Text() const {
    return m_pBuffer != nullptr ? m_pBuffer : kEmptyText;
}

// Stops at the first zero character, so text behind an embedded zero takes no part. Null compares
// like an empty text.
int CQMRString::Compare(LPCWSTR psz) const {
    return wcscmp(Text(), psz != nullptr ? psz : kEmptyText);
}

int CQMRString::CompareNoCase(LPCWSTR psz) const {
    if (psz == nullptr)
        psz = kEmptyText;
    LPCWSTR pszThis = Text();
    int nMin = m_pBuffer == nullptr ? 0 : m_nLength;
    int nOther = TextLength(psz);
    if (nOther < nMin)
        nMin = nOther;
    // Up to and including the shorter text's terminator; only ASCII letters fold.
    for (int i = 0; i <= nMin; ++i) {
        auto a = static_cast<uint32_t>(pszThis[i]);
        auto b = static_cast<uint32_t>(psz[i]);
        if (a > b) {
            // The characters are equal only if the larger one is a lower-case letter exactly 32
            // above the other: 'a' (97) matches 'A' (65), but '{' (123) does not match '[' (91).
            if (a < L'a' || a > L'z' || a - b != 32)
                return 1;
        } else if (a < b) {
            if (b < L'a' || b > L'z' || b - a != 32)
                return -1;
        }
    }
    return 0;
}

int CQMRString::CompareN(LPCWSTR psz, int nCount) const {
    if (nCount <= 0)
        return 0;
    return wcsncmp(Text(), psz != nullptr ? psz : kEmptyText, static_cast<size_t>(nCount));
}

// Case folding is left to _wcsnicmp here, so it need not agree with the ASCII-only folding of
// CompareNoCase.
int CQMRString::CompareNoCaseN(LPCWSTR psz, int nCount) const {
    if (nCount <= 0)
        return 0;
    return _wcsnicmp(Text(), psz != nullptr ? psz : kEmptyText, static_cast<size_t>(nCount));
}

CQMRString CQMRString::Mid(int nFirst, int nCount) const {
    CQMRString str;
    // A range that reaches past the end gives an empty string and is not clipped: on "abcde",
    // Mid(3, 2) is "de" but Mid(3, 3) is empty. The sum is formed in 64 bits so that large
    // arguments cannot wrap into range.
    if (nFirst >= 0 && nCount >= 0 && static_cast<int64_t>(nFirst) + nCount <= m_nLength && nCount > 0)
        str.AssignChars(m_pBuffer + nFirst, nCount);
    else
        str.AllocBuffer(1);
    return str;
}

CQMRString CQMRString::Mid(int nFirst) const {
    // Mid(0, -1) fails the range test of the other overload and so serves as the common way to
    // return an empty string, also in Left and Right.
    if (nFirst < 0 || nFirst >= m_nLength)
        return Mid(0, -1);
    return Mid(nFirst, m_nLength - nFirst);
}

CQMRString CQMRString::Left(int nCount) const {
    if (nCount < 0 || nCount > m_nLength)
        return Mid(0, -1);
    return Mid(0, nCount);
}

CQMRString CQMRString::Right(int nCount) const {
    if (nCount <= 0 || nCount > m_nLength)
        return Mid(0, -1);
    return Mid(m_nLength - nCount, nCount);
}

int CQMRString::Find(WCHAR ch) const {
    return Find(ch, 0);
}

int CQMRString::Find(WCHAR ch, int nStart) const {
    if (m_pBuffer == nullptr || nStart < 0)
        return -1;
    // Runs by m_nLength and so looks past embedded zeros, unlike the text search, where wcsstr
    // stops at the first one.
    for (int i = nStart; i < m_nLength; ++i)
        if (m_pBuffer[i] == ch)
            return i;
    return -1;
}

int CQMRString::ReverseFind(WCHAR ch) const {
    if (m_pBuffer == nullptr)
        return -1;
    for (int i = m_nLength - 1; i >= 0; --i)
        if (m_pBuffer[i] == ch)
            return i;
    return -1;
}

int CQMRString::FindOneOf(LPCWSTR pszCharSet) const {
    if (m_pBuffer == nullptr || pszCharSet == nullptr || *pszCharSet == 0)
        return -1;
    for (int i = 0; i < m_nLength; ++i)
        if (m_pBuffer[i] != 0 && wcschr(pszCharSet, m_pBuffer[i]) != nullptr)
            return i;
    return -1;
}

int CQMRString::Find(LPCWSTR pszSub) const {
    return Find(pszSub, 0);
}

int CQMRString::Find(LPCWSTR pszSub, int nStart) const {
    if (m_pBuffer == nullptr || pszSub == nullptr || *pszSub == 0 || nStart < 0 || nStart >= m_nLength)
        return -1;
    const WCHAR* pFound = wcsstr(m_pBuffer + nStart, pszSub);
    // The position counts from the start of the string, not from nStart, so Replace can use it
    // directly and resume from it.
    return pFound == nullptr ? -1 : static_cast<int>(pFound - m_pBuffer);
}

int CQMRString::Replace(WCHAR chOld, WCHAR chNew) {
    int nCount = 0;
    for (int i = 0; m_pBuffer != nullptr && i < m_nLength; ++i) {
        if (m_pBuffer[i] == chOld) {
            m_pBuffer[i] = chNew;
            ++nCount;
        }
    }
    // The result is one less than the number of characters replaced, so -1 means that chOld did
    // not occur.
    return nCount - 1;
}

int CQMRString::Replace(LPCWSTR pszOld, LPCWSTR pszNew) {
    if (pszOld == nullptr || *pszOld == 0)
        return 0;
    // Private copies: either text may point into this string, which changes below.
    CQMRString strOld(pszOld);
    CQMRString strNew(pszNew);
    int nOld = strOld.m_nLength;
    int nNew = strNew.m_nLength;
    if (nOld == 0)
        return 0;
    int nPos = 0;
    // Replacing "X" by "XX" in "aXbX" finds 1, continues at 3, finds 4 and continues at 6, the
    // end, where Find gives -1. If an Insert fails for lack of memory the string is empty, and the
    // next Find ends the loop as well.
    for (;;) {
        nPos = Find(strOld.Text(), nPos);
        if (nPos < 0)
            break;
        Delete(nPos, nOld);
        Insert(nPos, strNew.Text());
        // Inserted text is never searched again.
        nPos += nNew;
    }
    return 0;
}

int CQMRString::Remove(WCHAR ch) {
    if (m_pBuffer == nullptr)
        return 0;
    int nKept = 0;
    // Kept characters slide down in the same buffer; nKept never passes i, so nothing unread is
    // overwritten. "a-b-c" without '-' becomes "abc", and the two freed places are zeroed, which
    // also terminates the text.
    for (int i = 0; i < m_nLength; ++i)
        if (m_pBuffer[i] != ch)
            m_pBuffer[nKept++] = m_pBuffer[i];
    for (int i = nKept; i < m_nLength; ++i)
        m_pBuffer[i] = 0;
    m_nLength = nKept;
    return 0;
}

int CQMRString::Insert(int nIndex, WCHAR ch) {
    if (nIndex < 1)
        nIndex = 0;
    if (nIndex >= m_nLength)
        nIndex = m_nLength;
    // The strict comparison reserves the terminator's place. A 5-character text in a 6-character
    // buffer fails it, as 6 is not less than 6, and moves to a buffer of 5 + 1024 characters; the
    // insertions after that are done in place.
    if (m_pBuffer != nullptr &&
        (static_cast<int64_t>(m_nLength) + 1) * static_cast<int64_t>(sizeof(WCHAR)) < m_nAllocBytes) {
        // Room beside the terminator: the tail and its terminator move up by one.
        wmemmove(m_pBuffer + nIndex + 1, m_pBuffer + nIndex, static_cast<size_t>(m_nLength - nIndex + 1));
        m_pBuffer[nIndex] = ch;
        ++m_nLength;
        return nIndex;
    }
    // Grows by 1024 characters so repeated single-character inserts allocate rarely.
    int64_t nChars = static_cast<int64_t>(m_nLength) + 1024;
    WCHAR* pNew = NewChars(nChars);
    int nLength = m_nLength + 1;
    if (pNew != nullptr) {
        if (nIndex > 0)
            wmemcpy(pNew, m_pBuffer, static_cast<size_t>(nIndex));
        pNew[nIndex] = ch;
        if (m_nLength > nIndex)
            wmemcpy(pNew + nIndex + 1, m_pBuffer + nIndex, static_cast<size_t>(m_nLength - nIndex));
    }
    TakeBuffer(pNew, nChars, nLength);
    return nIndex;
}

// Positions below 1 mean the start and positions past the end mean the end. The clamped position
// is returned even when psz is null and nothing is inserted.
int CQMRString::Insert(int nIndex, LPCWSTR psz) {
    if (nIndex < 1)
        nIndex = 0;
    if (nIndex >= m_nLength)
        nIndex = m_nLength;
    if (psz == nullptr)
        return nIndex;
    if (OwnsPointer(psz)) {
        // The text moves while the tail makes room for it: insert a private copy.
        CQMRString strCopy(psz);
        return Insert(nIndex, strCopy.Text());
    }
    int nText = TextLength(psz);
    int64_t nLength = static_cast<int64_t>(m_nLength) + nText;
    if (m_pBuffer != nullptr && nLength * static_cast<int64_t>(sizeof(WCHAR)) < m_nAllocBytes) {
        wmemmove(m_pBuffer + nIndex + nText, m_pBuffer + nIndex, static_cast<size_t>(m_nLength - nIndex + 1));
        wmemcpy(m_pBuffer + nIndex, psz, static_cast<size_t>(nText));
        m_nLength = static_cast<int>(nLength);
        return nIndex;
    }
    WCHAR* pNew = NewChars(nLength + 1);
    if (pNew != nullptr) {
        if (nIndex > 0)
            wmemcpy(pNew, m_pBuffer, static_cast<size_t>(nIndex));
        wmemcpy(pNew + nIndex, psz, static_cast<size_t>(nText));
        if (m_nLength > nIndex)
            wmemcpy(pNew + nIndex + nText, m_pBuffer + nIndex, static_cast<size_t>(m_nLength - nIndex));
    }
    TakeBuffer(pNew, nLength + 1, static_cast<int>(nLength));
    return nIndex;
}

int CQMRString::Delete(int nIndex, int nCount) {
    // A range not wholly inside the text is ignored rather than clipped, and the result is -1
    // either way. Deleting 2 characters at index 1 of "abcdef" moves 6 - 1 - 2 + 1 = 4 characters,
    // "def" and its terminator. The buffer keeps its size, which leaves room for the Insert that
    // follows in Replace.
    if (m_pBuffer != nullptr && nIndex >= 0 && nCount >= 0 &&
        static_cast<int64_t>(nIndex) + nCount <= m_nLength) {
        // The tail and its terminator move down.
        wmemmove(m_pBuffer + nIndex, m_pBuffer + nIndex + nCount,
                 static_cast<size_t>(m_nLength - nIndex - nCount + 1));
        m_nLength -= nCount;
    }
    return -1;
}

void CQMRString::MakeReverse() {
    for (int i = 0, j = m_nLength - 1; m_pBuffer != nullptr && i < j; ++i, --j) {
        WCHAR ch = m_pBuffer[i];
        m_pBuffer[i] = m_pBuffer[j];
        m_pBuffer[j] = ch;
    }
}

void CQMRString::TrimRight() {
    // The space is already in the white-space set, so it adds nothing; it only fills the parameter
    // where no extra character is asked for.
    TrimRightWhere(L' ', nullptr);
}
void CQMRString::TrimRight(WCHAR chTarget) {
    TrimRightWhere(chTarget, nullptr);
}
void CQMRString::TrimRight(LPCWSTR pszTargets) {
    TrimRightWhere(L' ', pszTargets);
}
void CQMRString::TrimLeft() {
    TrimLeftWhere(L' ', nullptr);
}
void CQMRString::TrimLeft(WCHAR chTarget) {
    TrimLeftWhere(chTarget, nullptr);
}
void CQMRString::TrimLeft(LPCWSTR pszTargets) {
    TrimLeftWhere(L' ', pszTargets);
}

void CQMRString::TrimRightWhere(WCHAR chTarget, LPCWSTR pszTargets) {
    while (m_pBuffer != nullptr && m_nLength > 0 && IsTrimmed(m_pBuffer[m_nLength - 1], chTarget, pszTargets))
        m_pBuffer[--m_nLength] = 0;
}

void CQMRString::TrimLeftWhere(WCHAR chTarget, LPCWSTR pszTargets) {
    if (m_pBuffer == nullptr)
        return;
    // Only counts; the remaining text is then built as a new string by Right and assigned. If
    // everything is trimmed, Right(0) gives an empty string. Trimming on the right instead
    // shortens the text in its own buffer.
    int nCount = 0;
    while (nCount < m_nLength && IsTrimmed(m_pBuffer[nCount], chTarget, pszTargets))
        ++nCount;
    *this = Right(m_nLength - nCount);
}

void CQMRString::Format(LPCWSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CQMRString::FormatV(LPCWSTR pszFormat, va_list args) {
    if (pszFormat == nullptr) {
        AllocBuffer(1);
        return;
    }
    va_list argsEstimate;
    // Estimating consumes the argument list, so it works on a copy and the formatter below gets
    // the original from its start.
    va_copy(argsEstimate, args);
    int64_t nEstimate = EstimateLength(pszFormat, argsEstimate);
    va_end(argsEstimate);

    WCHAR* pNew = NewChars(nEstimate + 1);
    if (pNew == nullptr) {
        OutputDebugStringW(L"CQMRString::FormatV: no buffer for the formatted text\n");
        TakeBuffer(nullptr, 0, 0);
        return;
    }
    // Bounded by the estimate: the last character stays the terminator whatever the format produces.
    int nWritten = _vsnwprintf(pNew, static_cast<size_t>(nEstimate), pszFormat, args);
    int nLength = nWritten;
    // The buffer was zeroed, so after a negative result its text length tells how much the
    // formatter left in it.
    if (nWritten < 0 || nWritten > nEstimate) {
        // Either more than the estimate (kept up to it) or a format the formatter refuses (nothing kept).
        nLength = TextLength(pNew);
        OutputDebugStringW(nLength == 0 ? L"CQMRString::FormatV: format refused\n"
                                        : L"CQMRString::FormatV: formatted text cut to its estimate\n");
    }
    // The old buffer is released only now, after formatting, so an argument may point into this
    // string's own text.
    TakeBuffer(pNew, nEstimate + 1, nLength);
}

// These operators all rest on Compare, with a CQMRString argument passed as its wide text. A null
// pointer therefore equals an empty string.
bool operator==(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) == 0;
}
bool operator==(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) == 0;
}
bool operator==(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) == 0;
}
bool operator!=(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) != 0;
}
bool operator!=(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) != 0;
}
bool operator!=(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) != 0;
}
bool operator<(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) < 0;
}
bool operator<(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) < 0;
}
// With the pointer on the left the comparison runs from s2, so the sign is mirrored: L"a" < "b"
// holds because "b" compared with "a" is positive. The other ordering operators with a left-hand
// pointer do the same.
bool operator<(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) > 0;
}
bool operator>(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) > 0;
}
bool operator>(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) > 0;
}
bool operator>(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) < 0;
}
bool operator<=(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) <= 0;
}
bool operator<=(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) <= 0;
}
bool operator<=(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) >= 0;
}
bool operator>=(const CQMRString& s1, const CQMRString& s2) {
    return s1.Compare(s2) >= 0;
}
bool operator>=(const CQMRString& s1, LPCWSTR s2) {
    return s1.Compare(s2) >= 0;
}
bool operator>=(LPCWSTR s1, const CQMRString& s2) {
    return s2.Compare(s1) <= 0;
}
