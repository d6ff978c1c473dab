// CQMRString: the wide-character string value class both plug-ins build in.
#pragma once

#include <windows.h>
#include <stdarg.h>

// Here a character is a WCHAR (4 bytes), byte sizes count sizeof(WCHAR) each, and CP_ACP is UTF-8.
class CQMRString {
public:
    CQMRString();
    CQMRString(WCHAR ch, int nRepeat);
    CQMRString(const CQMRString& src);
    CQMRString(LPCSTR psz);
    CQMRString(LPCWSTR psz);
    CQMRString(LPCWSTR psz, int nLength);
    ~CQMRString();

    CQMRString& operator=(const CQMRString& src);
    CQMRString& operator=(WCHAR ch);
    CQMRString& operator=(char ch);
    CQMRString& operator=(LPCSTR psz);
    CQMRString& operator=(LPCWSTR psz);

    CQMRString& operator+=(const CQMRString& src);
    CQMRString& operator+=(WCHAR ch);
    CQMRString& operator+=(LPCWSTR psz);

    int GetLength() const { return m_nLength; }
    BOOL IsEmpty() const { return m_pBuffer == nullptr || m_nLength == 0; }
    BOOL Empty();
    WCHAR GetAt(int nIndex) const;
    WCHAR operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, WCHAR ch);
    // Null only when not even an empty buffer could be allocated; the conversion never gives null.
    LPWSTR GetBuffer() const { return m_pBuffer; }
    operator LPCWSTR() const { return Text(); }
    int GetAllocLength() const { return m_nAllocBytes; }

    // A null text compares as the empty text.
    int Compare(LPCWSTR psz) const;
    int CompareNoCase(LPCWSTR psz) const;
    int CompareN(LPCWSTR psz, int nCount) const;
    int CompareNoCaseN(LPCWSTR psz, int nCount) const;

    CQMRString Mid(int nFirst, int nCount) const;
    CQMRString Mid(int nFirst) const;
    CQMRString Left(int nCount) const;
    CQMRString Right(int nCount) const;

    int Find(WCHAR ch) const;
    int Find(WCHAR ch, int nStart) const;
    int ReverseFind(WCHAR ch) const;
    int FindOneOf(LPCWSTR pszCharSet) const;
    int Find(LPCWSTR pszSub) const;
    int Find(LPCWSTR pszSub, int nStart) const;

    int Replace(WCHAR chOld, WCHAR chNew);
    int Replace(LPCWSTR pszOld, LPCWSTR pszNew);
    int Remove(WCHAR ch);
    int Insert(int nIndex, WCHAR ch);
    int Insert(int nIndex, LPCWSTR psz);
    int Delete(int nIndex, int nCount);
    void MakeReverse();
    void TrimRight();
    void TrimRight(WCHAR chTarget);
    void TrimRight(LPCWSTR pszTargets);
    void TrimLeft();
    void TrimLeft(WCHAR chTarget);
    void TrimLeft(LPCWSTR pszTargets);

    void Format(LPCWSTR pszFormat, ...);
    void FormatV(LPCWSTR pszFormat, va_list args);

private:
    BOOL AllocBuffer(int nLength);
    void FreeBuffer();
    // Installs a buffer of nChars characters holding nLength of text; a null one leaves the string empty.
    void TakeBuffer(WCHAR* pNew, int64_t nChars, int nLength);
    // Replaces the text by nLength characters read from pch (which may point into this string).
    void AssignChars(const WCHAR* pch, int nLength);
    // Builds a buffer of exactly the old text followed by nCount characters from pch.
    void AppendChars(const WCHAR* pch, int nCount);
    void TrimRightWhere(WCHAR chTarget, LPCWSTR pszTargets);
    void TrimLeftWhere(WCHAR chTarget, LPCWSTR pszTargets);
    BOOL OwnsPointer(const WCHAR* pch) const;
    LPCWSTR Text() const;

    WCHAR* m_pBuffer;
    int32_t m_nLength;
    int32_t m_nAllocBytes;
    // Zero in every string and never read: kept for the record layout.
    [[maybe_unused]] uint32_t m_nReserved1;
    [[maybe_unused]] uint32_t m_nReserved2;
};

bool operator==(const CQMRString& s1, const CQMRString& s2);
bool operator==(const CQMRString& s1, LPCWSTR s2);
bool operator==(LPCWSTR s1, const CQMRString& s2);
bool operator!=(const CQMRString& s1, const CQMRString& s2);
bool operator!=(const CQMRString& s1, LPCWSTR s2);
bool operator!=(LPCWSTR s1, const CQMRString& s2);
bool operator<(const CQMRString& s1, const CQMRString& s2);
bool operator<(const CQMRString& s1, LPCWSTR s2);
bool operator<(LPCWSTR s1, const CQMRString& s2);
bool operator>(const CQMRString& s1, const CQMRString& s2);
bool operator>(const CQMRString& s1, LPCWSTR s2);
bool operator>(LPCWSTR s1, const CQMRString& s2);
bool operator<=(const CQMRString& s1, const CQMRString& s2);
bool operator<=(const CQMRString& s1, LPCWSTR s2);
bool operator<=(LPCWSTR s1, const CQMRString& s2);
bool operator>=(const CQMRString& s1, const CQMRString& s2);
bool operator>=(const CQMRString& s1, LPCWSTR s2);
bool operator>=(LPCWSTR s1, const CQMRString& s2);
