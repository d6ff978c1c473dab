// CStringListFile: an ordered list of short texts kept in a small UTF-16LE file ("$|$text$|$" CR LF per
// item).
#pragma once

#include <windows.h>

#include "CQMRString.h"

#include <vector>

class CStringListFile {
public:
    // Items stored at most; later ones are dropped.
    static const int kMaxItems = 1000;
    // Free bytes the volume must have beyond this before a list is written.
    static const ULONGLONG kMinFreeBytes = 500000;
    // Largest file read or written: the file comes from flash or a card and is not trusted.
    static const DWORD kMaxFileBytes = 4u * 1024u * 1024u;

    explicit CStringListFile(const CQMRString& strPath);
    virtual ~CStringListFile();

    CStringListFile(const CStringListFile&) = delete;
    CStringListFile& operator=(const CStringListFile&) = delete;

    // Recreates the file with the list. 1 when every kept item was written; 0 otherwise. An empty list
    // leaves an empty file and gives 0. A list that could not be stored whole (an item that would not read
    // back, too little free space, too large) is refused before the file is touched.
    int Write(std::vector<CQMRString> list);
    // Appends the file's items to list; the list's size afterwards, 0 on any failure.
    int Read(std::vector<CQMRString>& list);
    // The same for the file's bytes, however they were read.
    int Parse(const BYTE* bytes, DWORD size, std::vector<CQMRString>& list) const;

private:
    CQMRString Wrap(const CQMRString& strText) const;
    int Split(const CQMRString& strText, std::vector<CQMRString>& list) const;
    bool Storable(const CQMRString& strItem) const;
    bool FreeBytes(ULONGLONG& free) const;
    bool WritePending(const CQMRString& strPending);
    void Close();

    CQMRString m_strPath;
    HANDLE m_hFile;
    CQMRString m_strSeparator;
};
