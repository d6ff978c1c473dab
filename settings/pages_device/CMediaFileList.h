// CMediaFileList: an index of a storage card's media files for four types, built by a search thread.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <windows.h>

#include "QMRMediaListMsg.h"
#include "stMediaFileItem.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class CMediaFileList {
public:
    // 0-3 select one of the four lists; MEDIA_ALL (searches only) all four.
    enum MediaType { MEDIA_TYPE0 = 0, MEDIA_TYPE1 = 1, MEDIA_TYPE2 = 2, MEDIA_TYPE3 = 3, MEDIA_ALL = 4 };
    static const int kTypeCount = 4;
    // Bytes of the buffer the cache file is written and read through.
    static const size_t kCacheBufferBytes = 204800;
    // The largest index a cache describes: this many files, their paths as long as the unit's paths get
    // (MAX_PATH - 1 units) in all. A bigger index is not saved; a bigger file, or one that holds more
    // records, is refused unread, so a foreign or broken file cannot take the memory of millions of paths.
    static const size_t kMaxCacheFiles = 65535;
    static const ULONGLONG kMaxCacheBytes = ULONGLONG(kMaxCacheFiles) * (4 + 2 * (MAX_PATH - 1));

    CMediaFileList();
    virtual ~CMediaFileList();
    CMediaFileList(const CMediaFileList&) = delete;
    CMediaFileList& operator=(const CMediaFileList&) = delete;

    BOOL StartSearch(HWND notifyWnd, const CString& root, MediaType type);
    BOOL StopSearch();
    int GetSearchInfo(HWND* notifyWnd, CString* root) const;

    void SetExtFilter(const CString& text, MediaType type);
    CString GetExtFilter() const;

    BOOL GetFolderItems(const CString& folder, std::list<stMediaFileItem>& out, MediaType type) const;
    int GetFileCount(MediaType type) const;
    CString GetFirstFile(MediaType type) const;
    CString GetLastFile(MediaType type) const;
    CString GetFilePath(int number, MediaType type) const;
    int GetFileIndex(const CString& path, MediaType type) const;
    int GetNextFile(UINT current, MediaType type, CString& path, BOOL& folderChanged) const;
    int GetPrevFile(UINT current, MediaType type, CString& path, BOOL& folderChanged) const;

    BOOL SaveList(const CString& file, MediaType type) const;
    static BOOL LoadList(const CString& file, std::list<CString>& out);
    BOOL IsSameList(const std::list<CString>& strings, MediaType type) const;
    void CollectMusicFiles();

    static CString GetFileExtension(const CString& name);
    static BOOL IsValidType(int type);

    // Cache records in memory: appends the complete records of `data` to out and returns the bytes they
    // took; what is left is a record cut short (or fewer bytes than a length word).
    static size_t ParseCacheRecords(const uint8_t* data, size_t size, std::list<CString>& out);
    // One record: the length word (UTF-16 code units, little-endian) and the path's code units.
    static std::vector<uint8_t> EncodeCacheRecord(const CString& path);

    BOOL IsSearching() const { return m_bSearching.load(); }

    CStringArray m_arrMusicFiles; // CollectMusicFiles' paths

private:
    // What the search thread is given: the index and the folder in hand.
    struct stSearchBlock {
        CMediaFileList* m_pSearchOwner = nullptr;
        CString m_strScanFolder;
    };

    static DWORD WINAPI SearchThreadProc(LPVOID block);
    void RunSearch();
    void ScanFolder(std::vector<CString>& pending);
    void FinishList();
    bool TypeOrder(int* types, int& count) const;
    bool FolderHoldsMedia(const CString& subFolder, int type) const;
    int GetNeighbourFile(UINT current, MediaType type, CString& path, BOOL& folderChanged, bool next) const;
    bool ListReadable(int type) const;
    void ClearLists();

    CString m_strSearchRoot;
    HWND m_hNotifyWnd = nullptr;
    int m_nSearchType = 5;
    std::list<stMediaFileItem> m_lstMedia[kTypeCount];
    std::list<CString> m_lstMediaFolders[kTypeCount];
    CStringArray m_arrExtFilter[kTypeCount];
    CString m_strBeginMark;
    CString m_strEndMark;
    std::atomic<BOOL> m_bSearching{FALSE};
    std::atomic<BOOL> m_bStopSearch{FALSE};
    HANDLE m_hSearchThread = nullptr;
    stSearchBlock m_searchBlock;
    int m_nScanDepth = 0;
    std::list<stMediaFileItem> m_lstScan[kTypeCount];
    BOOL m_bFileMatched = FALSE;
    BOOL m_bFolderNoted[kTypeCount] = {FALSE, FALSE, FALSE, FALSE};
    WIN32_FIND_DATAW m_findData;
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
};
