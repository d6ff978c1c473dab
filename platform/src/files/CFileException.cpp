// CFileException: causes, the mapping from Win32 and errno codes, and throwing.
#include "afxfile.h"

#include <cerrno>
#include <cwchar>

namespace {

// Gives file errors one small set of causes, whatever they came from. Win32 and errno codes pass
// through their own mapping, then AfxThrowFileException puts the cause, the raw code and the file
// name into a heap object and throws its pointer. A caller that catches it can ask GetErrorMessage
// for a fixed English text picked by the cause alone. Codes with no mapping become
// genericException and keep their raw value.
const wchar_t* CauseText(int cause) {
    switch (cause) {
    case CFileException::none:
        return L"No error occurred.";
    case CFileException::fileNotFound:
        return L"The file could not be located.";
    case CFileException::badPath:
        return L"All or part of the path is invalid.";
    case CFileException::tooManyOpenFiles:
        return L"The permitted number of open files was exceeded.";
    case CFileException::accessDenied:
        return L"The file could not be accessed.";
    case CFileException::invalidFile:
        return L"There was an attempt to use an invalid file handle.";
    case CFileException::removeCurrentDir:
        return L"The current working directory cannot be removed.";
    case CFileException::directoryFull:
        return L"There are no more directory entries.";
    case CFileException::badSeek:
        return L"There was an error trying to set the file pointer.";
    case CFileException::hardIO:
        return L"There was a hardware error.";
    case CFileException::sharingViolation:
        return L"The file is in use.";
    case CFileException::lockViolation:
        return L"There was an attempt to lock a region that was already locked.";
    case CFileException::diskFull:
        return L"The disk is full.";
    case CFileException::endOfFile:
        return L"The end of file was reached.";
    default:
        return L"An unspecified error occurred.";
    }
}

} // namespace

// A null name is stored as an empty string.
CFileException::CFileException(int cause, LONG osError, LPCTSTR fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(fileName != nullptr ? fileName : L"") {}

CFileException::~CFileException() = default;

// Returns TRUE even for a shortened text, and FALSE only when there is no buffer to write to; a
// given help context is cleared in either case.
BOOL CFileException::GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext) const {
    if (helpContext != nullptr)
        *helpContext = 0;
    if (error == nullptr || maxError == 0)
        return FALSE;
    const wchar_t* text = CauseText(m_cause);
    size_t n = 0;
    // One slot is held back for the terminator: with maxError 9, "The disk is full." becomes "The
    // disk".
    for (; text[n] != L'\0' && n + 1 < maxError; ++n)
        error[n] = text[n];
    error[n] = L'\0';
    return TRUE;
}

// Several codes share a cause, so the cause alone cannot give the code back; m_lOsError holds it.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    // A name that is already taken counts as denied access, and ErrnoToException treats EEXIST the
    // same way.
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_DIR_NOT_EMPTY:
        return directoryFull;
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

// Does the work of OsErrorToException for host errors; lockViolation and endOfFile have no errno
// counterpart here.
int CFileException::ErrnoToException(int err) {
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ENOTEMPTY:
        return directoryFull;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
        return sharingViolation;
    case ENOSPC:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(LONG osError, LPCTSTR fileName) {
    AfxThrowFileException(OsErrorToException(osError), osError, fileName);
}

// Here m_lOsError carries the errno value, not a Win32 code, so its meaning depends on which
// function threw.
void CFileException::ThrowErrno(int err, LPCTSTR fileName) {
    AfxThrowFileException(ErrnoToException(err), err, fileName);
}

void AfxThrowFileException(int cause, LONG osError, LPCTSTR fileName) {
    // Whoever catches the pointer has to release it with Delete, since the throw does not free the
    // object.
    throw new CFileException(cause, osError, fileName);
}
