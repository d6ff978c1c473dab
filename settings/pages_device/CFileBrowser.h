// CFileBrowser: walks the storage card's folders in a page's list control and reports the chosen file.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxcoll.h>

#include <QMRCtrlBase.h>

#include "stBrowseItem.h"

// Callback events: the card came (data 1) or went (data 0); a file was chosen (data: its full path as
// LPCWSTR, valid during the call; length: the path's length in characters).
#define BROWSE_EVENT_CARD 1
#define BROWSE_EVENT_FILE 2

typedef LRESULT (*PFN_BROWSECALLBACK)(UINT event, WPARAM data, LPARAM length);

typedef CArray<stBrowseItem, const stBrowseItem&> CBrowseListing;

// A plain class: it makes no controls, it drives the list, page buttons and scroll bar it is given.
class CFileBrowser {
public:
    CFileBrowser();
    ~CFileBrowser();

    // Keeps each control given (a null one leaves the held one), the callback and the filter ("exe|",
    // "exe|bat|", "*.*|"), and starts the once-a-second card poll.
    void Setup(IQMRCtrlBase* list, IQMRCtrlBase* up, IQMRCtrlBase* down, IQMRCtrlBase* scrollBar,
               const CString& filter, PFN_BROWSECALLBACK callback);
    // Lists a folder, or the storage roots for "\Device", into the list control.
    void Browse(const CString& folder);
    // Acts on the row last touched: into a folder, up one level, or reports a file.
    void OnItemChosen();

    static void CALLBACK CardPollTimerProc(HWND wnd, UINT msg, UINT_PTR idEvent, DWORD time);

    const CString& CurrentFolder() const { return m_strCurFolder; }

private:
    CFileBrowser(const CFileBrowser&) = delete;
    CFileBrowser& operator=(const CFileBrowser&) = delete;

    void ParseFilter(const CString& text);
    static CString GetFileExtension(const CString& name);
    BOOL MatchExtension(const CString& extension) const;
    BOOL AcceptsFile(const CString& name) const;
    BOOL ListFolder(const CString& pattern, CBrowseListing& listing) const;
    BOOL ListStorageRoots(CBrowseListing& listing) const;
    void FillList(const CBrowseListing& listing);
    void PollCard();

    CString m_strCurFolder;
    CString m_strRoot;
    CString m_strFilter;
    CStringArray m_arFilterTokens;
    IQMRCtrlBase* m_pList = nullptr;
    IQMRCtrlBase* m_pBtnUp = nullptr;
    IQMRCtrlBase* m_pBtnDown = nullptr;
    IQMRCtrlBase* m_pScrollBar = nullptr;
    PFN_BROWSECALLBACK m_pfnCallback = nullptr;
    UINT_PTR m_nPollTimer = 0;
    int m_bCardIn = 1;
};

// The browser constructed last; the poll timer reaches its browser only through it. Cleared when that
// browser goes.
extern CFileBrowser* g_pFileBrowser;
