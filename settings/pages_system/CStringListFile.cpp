// CStringListFile: writing a list of texts to its file and reading it back.
#include "CStringListFile.h"

#include "FileReplace.h"
#include "IniText.h"

#include <string>

namespace {

const WCHAR kSeparator[] = L"$|$";
const WCHAR kLineEnd[] = L"\r\n";
const int kSeparatorLength = 3;

// A list is written whole to "<file>.new" first, then takes the file's place, so that a write cut short
// anywhere leaves the old list or the new one.
CQMRString NewPath(const CQMRString& path) {
    return CQMRString(static_cast<const WCHAR*>(NewFilePath(path)));
}

// The file to read: the list itself, or the new one a cut-short replacement left in its place.
CQMRString PathToRead(const CQMRString& path) {
    return CQMRString(static_cast<const WCHAR*>(FileToRead(path)));
}

} // namespace

CStringListFile::CStringListFile(const CQMRString& strPath)
    : m_strPath(strPath), m_hFile(0), m_strSeparator(kSeparator) {}

CStringListFile::~CStringListFile() {
    Close();
}

void CStringListFile::Close() {
    if (m_hFile != 0) {
        CloseHandle(m_hFile);
        m_hFile = 0;
    }
}

CQMRString CStringListFile::Wrap(const CQMRString& strText) const {
    CQMRString wrapped(m_strSeparator);
    wrapped += strText;
    wrapped += m_strSeparator;
    return wrapped;
}

// An item reads back whole only when the closing separator is the first one after the opening one, and
// when it holds no NUL (the reader's text ends there).
bool CStringListFile::Storable(const CQMRString& strItem) const {
    for (int i = 0; i < strItem.GetLength(); ++i) {
        if (strItem.GetAt(i) == 0)
            return false;
    }
    CQMRString probe(strItem);
    probe += m_strSeparator;
    return probe.Find(m_strSeparator) == strItem.GetLength();
}

// Free bytes on the path's top folder ("\QMRFlash" for "\QMRFlash\Logo.cfg").
bool CStringListFile::FreeBytes(ULONGLONG& free) const {
    const int end = m_strPath.Find(L'\\', 1);
    const CQMRString folder = end > 0 ? m_strPath.Left(end) : CQMRString(L"\\");
    ULARGE_INTEGER available;
    available.QuadPart = 0;
    if (!GetDiskFreeSpaceExW(folder, &available, NULL, NULL))
        return false;
    free = available.QuadPart;
    return true;
}

bool CStringListFile::WritePending(const CQMRString& strPending) {
    if (strPending.IsEmpty())
        return true;
    const std::string bytes = ini::BytesFromUnits(ini::UnitsFromWide(strPending));
    DWORD written = 0;
    return WriteFile(m_hFile, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL) &&
           written == bytes.size();
}

int CStringListFile::Write(std::vector<CQMRString> list) {
    if (m_strPath.IsEmpty())
        return 0;
    const size_t count = list.size() < static_cast<size_t>(kMaxItems) ? list.size() : kMaxItems;

    if (count > 0) {
        // Everything that could stop the list short is decided before the old file is truncated.
        ULONGLONG free = 0;
        if (!FreeBytes(free) || free <= kMinFreeBytes)
            return 0;
        ULONGLONG written = 0;
        ULONGLONG fileBytes = 0;
        for (size_t i = 0; i < count; ++i) {
            const CQMRString& item = list[i];
            if (!Storable(item))
                return 0;
            fileBytes += ini::UnitsFromWide(Wrap(item)).size() * 2 + 4;
            const ULONGLONG len = static_cast<ULONGLONG>(item.GetLength());
            // The space rule of the write pass: an item that finds too little room left is the last one.
            const ULONGLONG remaining = free > written ? free - written : 0;
            if (remaining <= len * 200 && i + 1 < count)
                return 0;
            written += len * 2;
        }
        if (fileBytes > kMaxFileBytes)
            return 0;
    }

    // A replacement cut short before its new file took the list's place is finished first.
    if (!FinishCutShortReplace(m_strPath))
        return 0;
    HANDLE file = CreateFileW(NewPath(m_strPath), GENERIC_READ | GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    m_hFile = file;
    if (count == 0) {
        Close();
        ReplaceWithNewFile(m_strPath);
        return 0;
    }

    bool ok = true;
    CQMRString pending;
    for (size_t i = 0; i < count && ok; ++i) {
        const DWORD t0 = GetTickCount();
        pending += Wrap(list[i]);
        pending += kLineEnd;
        // Lines normally reach the file in one write; a slow item flushes what has gathered.
        if (GetTickCount() - t0 > 5) {
            ok = WritePending(pending);
            pending.Empty();
        }
    }
    if (ok)
        ok = WritePending(pending) && FlushFileBuffers(m_hFile);
    Close();
    // A list not written whole never replaces the old one.
    ok = ok && ReplaceWithNewFile(m_strPath);
    if (!ok)
        DeleteFileW(NewPath(m_strPath));
    return ok ? 1 : 0;
}

int CStringListFile::Read(std::vector<CQMRString>& list) {
    HANDLE file =
        CreateFileW(PathToRead(m_strPath), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    m_hFile = file;
    DWORD sizeHigh = 0;
    const DWORD size = GetFileSize(m_hFile, &sizeHigh);
    if (size == INVALID_FILE_SIZE || size == 0 || sizeHigh != 0 || size > kMaxFileBytes) {
        Close();
        return 0;
    }

    // One pass, never more than the size found: the read stops at the end, an error or a short read.
    std::string bytes(size, '\0');
    DWORD total = 0;
    while (total < size) {
        DWORD got = 0;
        if (!ReadFile(m_hFile, &bytes[total], size - total, &got, NULL)) {
            Close();
            return 0;
        }
        if (got == 0)
            break;
        total += got;
    }
    Close();
    return Parse(reinterpret_cast<const BYTE*>(bytes.data()), total, list);
}

int CStringListFile::Parse(const BYTE* bytes, DWORD size, std::vector<CQMRString>& list) const {
    const ini::Units units = ini::UnitsFromBytes(bytes, size);
    if (units.empty())
        return 0;
    const std::wstring wide = ini::WideFromUnits(units.data(), units.size());
    return Split(CQMRString(wide.c_str(), static_cast<int>(wide.size())), list);
}

int CStringListFile::Split(const CQMRString& strText, std::vector<CQMRString>& list) const {
    int p = 0;
    for (;;) {
        const int open = strText.Find(m_strSeparator, p);
        if (open < 0)
            break;
        p = open + kSeparatorLength;
        const int close = strText.Find(m_strSeparator, p);
        if (close < 0)
            break;
        list.push_back(strText.Mid(p, close - p));
        p = close + kSeparatorLength;
    }
    return static_cast<int>(list.size());
}
