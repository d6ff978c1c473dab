// The MFC wide string class CString.
#pragma once

#include "windows.h"

#include <string>
#include <type_traits>

// A wide string with MFC's members and results. Copies never share text. 8-bit text converts through the
// ANSI code page (UTF-8 here). Case rules are the run-time's "C" locale ones (ASCII letters only), and
// white space for the trims is tab, line feed, vertical tab, form feed, carriage return and blank.
// Out-of-range positions and counts are clamped (MFC asserts on some of them); nothing reads or writes
// outside the text.
class CString {
public:
    CString() = default;
    CString(const CString& other) = default;
    CString(CString&& other) noexcept = default;
    CString(LPCWSTR text);
    // At most length characters; stops early at a terminator.
    CString(LPCWSTR text, int length);
    CString(LPCSTR text);
    CString(LPCSTR text, int length);
    CString(wchar_t ch, int repeat = 1);
    CString(char ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString& other) = default;
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(LPCWSTR text);
    CString& operator=(LPCSTR text);
    CString& operator=(wchar_t ch);
    CString& operator=(char ch);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    operator LPCWSTR() const { return m_text.c_str(); }

    // Position outside the text: GetAt gives 0, SetAt changes nothing.
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }

    // A writable buffer of at least minLength characters plus a terminator, holding the text.
    // ReleaseBuffer(-1) takes the length up to the first zero; a given length is clamped to the buffer.
    LPWSTR GetBuffer(int minLength = 0);
    LPWSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& text);
    CString& operator+=(LPCWSTR text);
    CString& operator+=(LPCSTR text);
    CString& operator+=(wchar_t ch);
    CString& operator+=(char ch);
    void Append(LPCWSTR text, int length);
    void AppendChar(wchar_t ch) { m_text.push_back(ch); }

    int Compare(LPCWSTR text) const;
    int CompareNoCase(LPCWSTR text) const;

    // -1 when not found or when start lies past the end; an empty text is found at start.
    int Find(wchar_t ch, int start = 0) const;
    int Find(LPCWSTR text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(LPCWSTR charSet) const;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCWSTR charSet) const;
    CString SpanExcluding(LPCWSTR charSet) const;
    // The next token after start, skipping leading delimiters; start becomes -1 after the last one.
    CString Tokenize(LPCWSTR delimiters, int& start) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();

    CString& Trim();
    CString& Trim(wchar_t target);
    CString& Trim(LPCWSTR targets);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t target);
    CString& TrimLeft(LPCWSTR targets);
    CString& TrimRight();
    CString& TrimRight(wchar_t target);
    CString& TrimRight(LPCWSTR targets);

    // Number of replacements; an empty or null old text replaces nothing.
    int Replace(wchar_t oldChar, wchar_t newChar);
    int Replace(LPCWSTR oldText, LPCWSTR newText);
    int Remove(wchar_t ch);
    // The new length. Insert clamps the position into the text; Delete past the end changes nothing.
    int Insert(int index, wchar_t ch);
    int Insert(int index, LPCWSTR text);
    int Delete(int index, int count = 1);

    // Formatting with the target's rules (%s wide, %S 8-bit). CString arguments are passed as their text,
    // so Format(L"%s", other) works as in MFC. A format the formatter refuses leaves the string empty.
    template <class... Args> void Format(LPCWSTR format, const Args&... args) {
        FormatText(format, Pass(args)...);
    }
    template <class... Args> void AppendFormat(LPCWSTR format, const Args&... args) {
        AppendFormatText(format, Pass(args)...);
    }
    void FormatV(LPCWSTR format, va_list args);
    void AppendFormatV(LPCWSTR format, va_list args);

private:
    static LPCWSTR Pass(const CString& s) { return s.GetString(); }
    template <class T> static const T& Pass(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>, "only plain values can be formatted");
        return value;
    }
    void FormatText(LPCWSTR format, ...);
    void AppendFormatText(LPCWSTR format, ...);
    bool IsTrimmed(wchar_t c, LPCWSTR targets) const;

    std::wstring m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, wchar_t b);
CString operator+(wchar_t a, const CString& b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCWSTR b);
bool operator<(LPCWSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

typedef CString CStringW;
