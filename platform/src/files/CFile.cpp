// CFile over the Win32 file calls; errors become thrown CFileException pointers.
#include "afxfile.h"

// Wraps one Win32 file handle and turns failed calls into thrown CFileException pointers. Open
// differs: it returns FALSE and fills in the caller's error object, and the opening constructor
// turns that into a throw. The file name is remembered so later errors can name it. Close reports
// a failure, while Abort drops the handle silently and serves the destructor and reopening.
// m_hFile equals hFileNull while nothing is open.
const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}

// Takes over an open handle: the destructor will close it.
CFile::CFile(HANDLE file) : m_hFile(file), m_bCloseOnDelete(TRUE) {}

CFile::CFile(LPCTSTR fileName, UINT openFlags) : CFile() {
    // The error object is a local; its fields go into a new exception, which the catcher can still
    // hold after this frame is gone.
    CFileException e;
    if (!Open(fileName, openFlags, &e))
        AfxThrowFileException(e.m_cause, e.m_lOsError, fileName);
}

CFile::~CFile() {
    if (m_hFile != hFileNull && m_bCloseOnDelete)
        Abort(); // a destructor must not throw
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    // A file still open is closed first, so even a failed Open leaves the object without the old
    // one.
    Abort();
    m_strFileName = fileName != nullptr ? fileName : L"";

    DWORD access = 0;
    switch (openFlags & 3) {
    case modeRead:
        access = GENERIC_READ;
        break;
    case modeWrite:
        access = GENERIC_WRITE;
        break;
    case modeReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    // Both access bits set is no valid mode; the last error is set too, for callers that pass no
    // error object.
    default:
        if (error != nullptr) {
            error->m_cause = CFileException::genericException;
            error->m_lOsError = ERROR_INVALID_PARAMETER;
            error->m_strFileName = fileName != nullptr ? fileName : L"";
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD share = 0;
    switch (openFlags & 0x70) {
    case shareDenyWrite:
        share = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        share = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        share = 0;
        break; // shareCompat and shareExclusive
    }
    // modeNoTruncate matters only with modeCreate: together they open an existing file with its
    // content kept, and modeCreate alone empties it.
    DWORD disposition = OPEN_EXISTING;
    if (openFlags & modeCreate)
        disposition = (openFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    if (openFlags & osNoBuffer)
        flags |= FILE_FLAG_NO_BUFFERING;
    if (openFlags & osWriteThrough)
        flags |= FILE_FLAG_WRITE_THROUGH;
    if (openFlags & osRandomAccess)
        flags |= FILE_FLAG_RANDOM_ACCESS;
    if (openFlags & osSequentialScan)
        flags |= FILE_FLAG_SEQUENTIAL_SCAN;

    HANDLE h = CreateFileW(fileName, access, share, nullptr, disposition, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD os = GetLastError();
        if (error != nullptr) {
            error->m_lOsError = static_cast<LONG>(os);
            error->m_cause = CFileException::OsErrorToException(static_cast<LONG>(os));
            error->m_strFileName = fileName != nullptr ? fileName : L"";
        }
        return FALSE;
    }
    m_hFile = h;
    m_bCloseOnDelete = TRUE;
    return TRUE;
}

void CFile::ThrowLastError() const {
    CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (count == 0)
        return 0;
    DWORD done = 0;
    if (!ReadFile(m_hFile, buffer, count, &done, nullptr))
        ThrowLastError();
    // Fewer bytes than asked, or 0 at the end of the file, is a normal result and does not throw.
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return;
    DWORD done = 0;
    if (!WriteFile(m_hFile, buffer, count, &done, nullptr))
        ThrowLastError();
    // A short write without an error code is taken as a full disk; -1 says there is no system
    // code.
    if (done != count)
        AfxThrowFileException(CFileException::diskFull, -1, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER pos;
    pos.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, distance, &pos, from))
        ThrowLastError();
    return static_cast<ULONGLONG>(pos.QuadPart);
}

ULONGLONG CFile::GetLength() const {
    LARGE_INTEGER size;
    size.QuadPart = 0;
    if (!GetFileSizeEx(m_hFile, &size))
        ThrowLastError();
    return static_cast<ULONGLONG>(size.QuadPart);
}

void CFile::SetLength(ULONGLONG newLength) {
    // SetEndOfFile cuts or extends at the file pointer, so the pointer is moved first and stays at
    // the new length.
    Seek(static_cast<LONGLONG>(newLength), begin);
    if (!SetEndOfFile(m_hFile))
        ThrowLastError();
}

ULONGLONG CFile::GetPosition() const {
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    LARGE_INTEGER pos;
    pos.QuadPart = 0;
    if (!SetFilePointerEx(m_hFile, zero, &pos, FILE_CURRENT))
        ThrowLastError();
    return static_cast<ULONGLONG>(pos.QuadPart);
}

void CFile::Flush() {
    if (m_hFile == hFileNull)
        return;
    if (!FlushFileBuffers(m_hFile))
        ThrowLastError();
}

void CFile::Close() {
    bool failed = false;
    if (m_hFile != hFileNull)
        failed = !CloseHandle(m_hFile);
    // The fields are reset before the throw, so the destructor will not close the handle a second
    // time.
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
    if (failed)
        ThrowLastError();
}

void CFile::Abort() {
    if (m_hFile != hFileNull)
        CloseHandle(m_hFile);
    m_hFile = hFileNull;
    m_bCloseOnDelete = FALSE;
}

void CFile::Remove(LPCTSTR fileName) {
    if (!DeleteFileW(fileName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), fileName);
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    if (!MoveFileW(oldName, newName))
        CFileException::ThrowOsError(static_cast<LONG>(GetLastError()), oldName);
}

CString CFile::GetFileName() const {
    // Both searches give -1 when there is no separator, so Mid then starts at 0; with both kinds
    // present the later one wins.
    int cut = max(m_strFileName.ReverseFind(L'\\'), m_strFileName.ReverseFind(L'/'));
    return m_strFileName.Mid(cut + 1);
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    // Only the last dot counts: a.b.txt gives a.b, and .cfg gives an empty title.
    int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}
