// CString: MFC's wide string members over one owned buffer.
#include "afxstr.h"
#include "qmr/text.h"

#include <cwchar>

namespace {

// Stores text in one std::wstring, m_text, and converts 8-bit input from UTF-8 before it gets
// there. Positions and counts outside the text are clamped, ignored or answered with -1 or an
// empty result. Mid() does the cutting for Left(), Right(), the Span functions and Tokenize(), the
// comparison operators rest on Compare(), and formatting ends in AppendFormatV(). A caller that
// writes through GetBuffer() has to call ReleaseBuffer() afterwards to set the real length.
size_t SafeLength(LPCWSTR text) {
    return text != nullptr ? std::wcslen(text) : 0;
}

bool IsWhite(wchar_t c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// Only A to Z change; accented and other letters pass through as they are.
wchar_t LowerAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}
wchar_t UpperAscii(wchar_t c) {
    return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - (L'a' - L'A')) : c;
}

// Needs low <= high; callers pass 0 and a length that is not negative.
int Clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

} // namespace

CString::CString(LPCWSTR text) : m_text(text != nullptr ? text : L"") {}

CString::CString(LPCWSTR text, int length) {
    if (text != nullptr && length > 0)
        m_text.assign(text, wcsnlen(text, static_cast<size_t>(length))); // never past a terminator
}

CString::CString(LPCSTR text) : m_text(qmr::WideFromUtf8(text != nullptr ? text : "")) {}

CString::CString(LPCSTR text, int length) {
    // The length counts UTF-8 bytes, not characters: the two bytes of "é" become one wide
    // character.
    if (text != nullptr && length > 0)
        m_text = qmr::WideFromUtf8(std::string_view(text, static_cast<size_t>(length)));
}

CString::CString(wchar_t ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

CString::CString(char ch, int repeat) {
    if (repeat <= 0)
        return;
    // The byte is converted once on its own, and the result is then repeated.
    std::wstring one = qmr::WideFromUtf8(std::string_view(&ch, 1));
    for (int i = 0; i < repeat; ++i)
        m_text += one;
}

CString& CString::operator=(LPCWSTR text) {
    if (text == nullptr)
        m_text.clear();
    else
        m_text.assign(text); // safe when text points into this string
    return *this;
}

CString& CString::operator=(LPCSTR text) {
    m_text = qmr::WideFromUtf8(text != nullptr ? text : "");
    return *this;
}

CString& CString::operator=(wchar_t ch) {
    m_text.assign(1, ch);
    return *this;
}

CString& CString::operator=(char ch) {
    return *this = CString(ch);
}

// An index outside the text gives L'\0', including the index equal to the length.
wchar_t CString::GetAt(int index) const {
    return index >= 0 && index < GetLength() ? m_text[static_cast<size_t>(index)] : L'\0';
}

void CString::SetAt(int index, wchar_t ch) {
    if (index >= 0 && index < GetLength())
        m_text[static_cast<size_t>(index)] = ch;
}

LPWSTR CString::GetBuffer(int minLength) {
    // Only grows the text. The added zeros let ReleaseBuffer() find the end of what the caller
    // wrote: "abc" after GetBuffer(10) has length 10 until it is released. The pointer holds until
    // the text is next changed.
    if (minLength > GetLength())
        m_text.resize(static_cast<size_t>(minLength), L'\0');
    return m_text.data();
}

LPWSTR CString::GetBufferSetLength(int length) {
    // Unlike GetBuffer(), this also shortens: the text gets exactly this length, and a negative
    // length empties it.
    m_text.resize(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    return m_text.data();
}

// A negative length means "up to the first terminator". Any other length can only shorten: after
// GetBuffer(10) on a short text, ReleaseBuffer(4) leaves 4 characters and ReleaseBuffer(20) leaves
// 10.
void CString::ReleaseBuffer(int newLength) {
    // The buffer always ends in a terminator at size(), so the scan never leaves it.
    size_t length =
        newLength < 0 ? std::wcslen(m_text.c_str()) : static_cast<size_t>(Clamp(newLength, 0, GetLength()));
    m_text.resize(length);
}

CString& CString::operator+=(const CString& text) {
    m_text += text.m_text;
    return *this;
}

CString& CString::operator+=(LPCWSTR text) {
    if (text != nullptr)
        m_text.append(text);
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    if (text != nullptr)
        m_text += qmr::WideFromUtf8(text);
    return *this;
}

CString& CString::operator+=(wchar_t ch) {
    m_text.push_back(ch);
    return *this;
}

CString& CString::operator+=(char ch) {
    return *this += CString(ch);
}

void CString::Append(LPCWSTR text, int length) {
    if (text == nullptr || length <= 0)
        return;
    size_t n = 0;
    // The length is tested before the character is read, so text needs no terminator within its
    // first length characters.
    while (n < static_cast<size_t>(length) && text[n] != L'\0')
        ++n;
    m_text.append(text, n);
}

// Comparison ends at the first terminator, so characters behind an embedded L'\0' do not count. A
// null text compares as an empty one.
int CString::Compare(LPCWSTR text) const {
    return std::wcscmp(m_text.c_str(), text != nullptr ? text : L"");
}

int CString::CompareNoCase(LPCWSTR text) const {
    return _wcsicmp(m_text.c_str(), text != nullptr ? text : L"");
}

int CString::Find(wchar_t ch, int start) const {
    if (start < 0)
        start = 0;
    if (start >= GetLength())
        return -1;
    size_t at = m_text.find(ch, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCWSTR text, int start) const {
    if (text == nullptr)
        return -1;
    if (start < 0)
        start = 0;
    // A start equal to the length is allowed here, unlike in the character search, because an
    // empty text is found at the end: searching "abc" for L"" from 3 gives 3.
    if (start > GetLength())
        return -1;
    size_t at = m_text.find(text, static_cast<size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(wchar_t ch) const {
    size_t at = m_text.rfind(ch);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(LPCWSTR charSet) const {
    if (charSet == nullptr)
        return -1;
    size_t at = m_text.find_first_of(charSet);
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CString CString::Mid(int first) const {
    // The full length is at least as much as remains after first, and the other overload cuts it
    // down.
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // first is clamped before count, so the upper limit for count cannot be negative. For "hello",
    // Mid(3, 10) keeps first at 3, reduces count to 2 and returns "lo".
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    CString part;
    part.m_text = m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return part;
}

CString CString::Left(int count) const {
    return Mid(0, Clamp(count, 0, GetLength()));
}

CString CString::Right(int count) const {
    count = Clamp(count, 0, GetLength());
    // Right(2) of "hello" becomes Mid(3, 2), which is "lo".
    return Mid(GetLength() - count, count);
}

CString CString::SpanIncluding(LPCWSTR charSet) const {
    if (charSet == nullptr)
        return CString();
    // The index of the first character outside the set is also the length of the leading run:
    // "12ab" with the set "0123456789" gives 2, so the result is "12".
    size_t n = m_text.find_first_not_of(charSet);
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(LPCWSTR charSet) const {
    // A null set excludes nothing, so the whole text is returned.
    if (charSet == nullptr)
        return *this;
    size_t n = m_text.find_first_of(charSet);
    return Left(n == std::wstring::npos ? GetLength() : static_cast<int>(n));
}

// The caller passes start back unchanged from call to call, and -1 marks the end of the walk. Runs
// of delimiters are skipped, so no empty token comes out of them: "a,,b" split at "," gives "a"
// with start 2, then "b" with start 4, then an empty string with start -1.
CString CString::Tokenize(LPCWSTR delimiters, int& start) const {
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    if (delimiters == nullptr || *delimiters == L'\0') {
        // No delimiters: the rest is one token (and the next call ends the walk).
        CString token = Mid(start);
        start = GetLength();
        return token;
    }
    size_t from = m_text.find_first_not_of(delimiters, static_cast<size_t>(start));
    // Only delimiters are left, so the walk ends here instead of returning an empty token.
    if (from == std::wstring::npos) {
        start = -1;
        return CString();
    }
    size_t to = m_text.find_first_of(delimiters, from);
    if (to == std::wstring::npos)
        to = m_text.size();
    // Steps over the delimiter that ended the token. At the end of the text start stays at the
    // length, so the last token still comes back with a start that is not -1.
    start = static_cast<int>(to < m_text.size() ? to + 1 : to);
    return Mid(static_cast<int>(from), static_cast<int>(to - from));
}

CString& CString::MakeLower() {
    for (wchar_t& c : m_text)
        c = LowerAscii(c);
    return *this;
}

CString& CString::MakeUpper() {
    for (wchar_t& c : m_text)
        c = UpperAscii(c);
    return *this;
}

CString& CString::MakeReverse() {
    m_text.assign(m_text.rbegin(), m_text.rend());
    return *this;
}

bool CString::IsTrimmed(wchar_t c, LPCWSTR targets) const {
    // wcschr() also matches the terminator of targets, so L'\0' has to be ruled out first. targets
    // must not be null; the callers test that.
    return c != L'\0' && std::wcschr(targets, c) != nullptr;
}

CString& CString::Trim() {
    // With the right end trimmed first, the erase at the left moves only characters that stay.
    return TrimRight().TrimLeft();
}
CString& CString::Trim(wchar_t target) {
    return TrimRight(target).TrimLeft(target);
}
CString& CString::Trim(LPCWSTR targets) {
    return TrimRight(targets).TrimLeft(targets);
}

CString& CString::TrimLeft() {
    size_t n = 0;
    while (n < m_text.size() && IsWhite(m_text[n]))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(wchar_t target) {
    // Makes a one-character set for the overload below. A target of L'\0' gives an empty set, and
    // nothing is trimmed.
    wchar_t set[2] = {target, L'\0'};
    return TrimLeft(static_cast<LPCWSTR>(set));
}

CString& CString::TrimLeft(LPCWSTR targets) {
    if (targets == nullptr)
        return *this;
    size_t n = 0;
    while (n < m_text.size() && IsTrimmed(m_text[n], targets))
        ++n;
    m_text.erase(0, n);
    return *this;
}

CString& CString::TrimRight() {
    while (!m_text.empty() && IsWhite(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(wchar_t target) {
    wchar_t set[2] = {target, L'\0'};
    return TrimRight(static_cast<LPCWSTR>(set));
}

CString& CString::TrimRight(LPCWSTR targets) {
    if (targets == nullptr)
        return *this;
    while (!m_text.empty() && IsTrimmed(m_text.back(), targets))
        m_text.pop_back();
    return *this;
}

int CString::Replace(wchar_t oldChar, wchar_t newChar) {
    int count = 0;
    for (wchar_t& c : m_text)
        if (c == oldChar) {
            c = newChar;
            ++count;
        }
    return count;
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
    size_t oldLength = SafeLength(oldText);
    // An empty search text would match at every position without moving on, so it replaces
    // nothing.
    if (oldLength == 0)
        return 0;
    // Copies first: either text may point into this string.
    std::wstring from(oldText);
    std::wstring to(newText != nullptr ? newText : L"");
    std::wstring result;
    int count = 0;
    size_t pos = 0;
    // The search continues behind the match in the old text and never looks at inserted text, so
    // newText may contain oldText. Replacing "aa" by "a" in "aaa" matches once at 0, goes on at 2
    // and gives "aa" with a count of 1.
    for (size_t at; (at = m_text.find(from, pos)) != std::wstring::npos; pos = at + oldLength) {
        result.append(m_text, pos, at - pos);
        result += to;
        ++count;
    }
    if (count != 0) {
        // Adds the tail behind the last match; without a match m_text is left untouched.
        result.append(m_text, pos, std::wstring::npos);
        m_text.swap(result);
    }
    return count;
}

int CString::Remove(wchar_t ch) {
    size_t before = m_text.size();
    std::wstring kept;
    kept.reserve(before);
    for (wchar_t c : m_text)
        if (c != ch)
            kept.push_back(c);
    m_text.swap(kept);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, wchar_t ch) {
    // A negative index inserts at the front and one past the end appends.
    m_text.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
    if (text != nullptr) {
        // text may point into m_text, whose buffer the insertion can move, so it is copied first.
        std::wstring copy(text);
        m_text.insert(static_cast<size_t>(Clamp(index, 0, GetLength())), copy);
    }
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index < 0)
        index = 0;
    // The count is limited to what follows index: Delete(3, 10) on "hello" removes 2 characters
    // and returns 3.
    if (count > 0 && index < GetLength())
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(Clamp(count, 0, GetLength() - index)));
    return GetLength();
}

// Works in two passes, one to measure and one to write, each on its own copy of args because
// reading a va_list uses it up. A format that cannot be measured leaves the text unchanged.
void CString::AppendFormatV(LPCWSTR format, va_list args) {
    if (format == nullptr)
        return;
    va_list count;
    va_copy(count, args);
    int n = _vscwprintf(format, count);
    va_end(count);
    if (n < 0)
        return;
    size_t old = m_text.size();
    m_text.resize(old + static_cast<size_t>(n));
    va_list copy;
    va_copy(copy, args);
    // The string's own terminator slot gives the formatter room for its terminator.
    _vsnwprintf(m_text.data() + old, static_cast<size_t>(n) + 1, format, copy);
    va_end(copy);
}

void CString::FormatV(LPCWSTR format, va_list args) {
    // Arguments may point into this string, so format into a fresh one.
    CString result;
    // If formatting fails, result stays empty and so this string ends up empty, whereas
    // AppendFormatV() alone would keep the old text.
    result.AppendFormatV(format, args);
    m_text.swap(result.m_text);
}

void CString::FormatText(LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::AppendFormatText(LPCWSTR format, ...) {
    va_list args;
    va_start(args, format);
    // Arguments may point into m_text, which growing could move, so the new part is built
    // separately and appended when complete.
    CString tail;
    tail.AppendFormatV(format, args);
    va_end(args);
    m_text += tail.m_text;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, LPCWSTR b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(LPCWSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, wchar_t b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(wchar_t a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const CString& b) {
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, LPCWSTR b) {
    return a.Compare(b) == 0;
}
bool operator==(LPCWSTR a, const CString& b) {
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) {
    return a.Compare(b) != 0;
}
bool operator!=(const CString& a, LPCWSTR b) {
    return a.Compare(b) != 0;
}
bool operator!=(LPCWSTR a, const CString& b) {
    return b.Compare(a) != 0;
}
bool operator<(const CString& a, const CString& b) {
    return a.Compare(b) < 0;
}
bool operator<(const CString& a, LPCWSTR b) {
    return a.Compare(b) < 0;
}
bool operator<(LPCWSTR a, const CString& b) {
    // The operands are exchanged, so the sign to test is reversed too.
    return b.Compare(a) > 0;
}
bool operator>(const CString& a, const CString& b) {
    return a.Compare(b) > 0;
}
bool operator<=(const CString& a, const CString& b) {
    return a.Compare(b) <= 0;
}
bool operator>=(const CString& a, const CString& b) {
    return a.Compare(b) >= 0;
}
