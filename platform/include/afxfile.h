// CFile and CFileException, thrown as MFC throws it: a heap object by pointer, released with Delete().
#pragma once

#include "afxstr.h"
#include "windows.h"

// Base of the exceptions the MFC subset throws. Catch by pointer and call Delete() when done.
class CException {
public:
    CException();
    explicit CException(BOOL autoDelete);
    virtual ~CException();
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Frees an exception that was thrown (made with new); does nothing to one on the stack.
    void Delete();
    // A short English text for the error; FALSE when there is none. Always terminates within maxError.
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const;

protected:
    BOOL m_bAutoDelete;
};

class CFileException : public CException {
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCTSTR fileName = nullptr);
    ~CFileException() override;

    BOOL GetErrorMessage(LPTSTR error, UINT maxError, PUINT helpContext = nullptr) const override;

    static int OsErrorToException(LONG osError);
    static int ErrnoToException(int err);
    // Throw a new CFileException (by pointer, as MFC does).
    [[noreturn]] static void ThrowOsError(LONG osError, LPCTSTR fileName = nullptr);
    [[noreturn]] static void ThrowErrno(int err, LPCTSTR fileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName; // the file the error is about; empty when not known
};

[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCTSTR fileName = nullptr);

// A file handle with MFC's semantics: Open reports failure in its result; every other member throws a
// CFileException* on an error. Type flags (typeBinary, typeText) mean nothing to CFile and are ignored.
class CFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
        osNoBuffer = 0x10000,
        osWriteThrough = 0x20000,
        osRandomAccess = 0x40000,
        osSequentialScan = 0x80000,
    };
    enum Attribute {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    static const HANDLE hFileNull;

    CFile();
    explicit CFile(HANDLE file);             // takes over an open handle and closes it when destroyed
    CFile(LPCTSTR fileName, UINT openFlags); // throws CFileException* when the file cannot be opened
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    operator HANDLE() const { return m_hFile; }

    // Opening an object that is already open closes the old file first.
    virtual BOOL Open(LPCTSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG newLength);
    virtual ULONGLONG GetPosition() const;
    virtual void Flush();
    virtual void Close();
    // Closes without throwing, whatever the state.
    virtual void Abort();

    // The path the file was opened with, its last part, and that part without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    virtual void SetFilePath(LPCTSTR newName) { m_strFileName = newName; }

    static void Remove(LPCTSTR fileName);
    static void Rename(LPCTSTR oldName, LPCTSTR newName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;

private:
    [[noreturn]] void ThrowLastError() const;
};

// MFC's exception macros; an exception caught by CATCH is deleted when the handler ends.
namespace qmr {
class CaughtException {
public:
    explicit CaughtException(CException* e) : m_e(e) {}
    ~CaughtException() {
        if (m_e != nullptr)
            m_e->Delete();
    }
    CaughtException(const CaughtException&) = delete;
    CaughtException& operator=(const CaughtException&) = delete;

private:
    CException* m_e;
};
} // namespace qmr

#define TRY try
#define CATCH(cls, e)                                                                                        \
    catch (cls * e) {                                                                                        \
        qmr::CaughtException e##_release(e);
#define AND_CATCH(cls, e)                                                                                    \
    }                                                                                                        \
    catch (cls * e) {                                                                                        \
        qmr::CaughtException e##_release(e);
#define END_CATCH }
#define CATCH_ALL(e) CATCH(CException, e)
#define AND_CATCH_ALL(e) AND_CATCH(CException, e)
#define END_CATCH_ALL END_CATCH
