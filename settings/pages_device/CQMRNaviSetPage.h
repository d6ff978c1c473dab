// CQMRNaviSetPage: settings sub-page 3, the navigation program's path, the unit's versions and the card
// browser.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxcoll.h>

#include <parsers/QMRBluetoothParser.h>

#include "CFileBrowser.h"
#include "CMediaFileList.h"
#include "CQMRSettingBase.h"
#include "ParserConnection.h"
#include "CQMRString.h"

#include <atomic>
#include <list>
#include <vector>

// The card watch to the window thread (posted to the page window): wParam a CARDWATCH_* change.
#define WM_NAVI_CARDWATCH 0xBDB
#define CARDWATCH_STARTED 0  // the watch began: index the card
#define CARDWATCH_CARD_IN 1  // the card came
#define CARDWATCH_CARD_OUT 2 // the card went

// Kinds of the indexed view's rows in list 1618 (the row's data word).
#define NAVIROW_FOLDER 1
#define NAVIROW_FILE 2
#define NAVIROW_PARENT 3

class CQMRNaviSetPage : public CQMRSettingBase {
public:
    CQMRNaviSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRNaviSetPage() override;                                             // 14

protected:
    void CreateCtrls() override; // 28

public:
    void OnFileEnumEnd() override; // 35: the media index has finished

public:
    // Fills the version view once the controls exist, from the layout file or from CreateCtrls.
    void InitNaviInfo();
    // 1: the browser view (list and close button); 0: the version view (the info set), prompt hidden.
    void ShowFileBrowse(int show);
    // Shows the storage-card prompt for 3 s.
    void NaviSetErrorPrompt();
    // "\" and the SD card's folder from the storage manager (SDMemory, else SDMMC); empty when unknown.
    CQMRString RetrieveSDPath();

    static void CALLBACK TimerProc(HWND wnd, UINT msg, UINT_PTR idEvent, DWORD time);
    // The file browser's callback: a chosen program becomes the navigation program.
    static LRESULT OnFileBrowser(UINT event, WPARAM data, LPARAM length);

    // The card watch and the media index's folder view in list 1618; nothing in the page starts the watch
    // or calls these (a build that wires them starts MonitorDirProc as described below).
    static DWORD WINAPI MonitorDirProc(void* page);
    // Window thread: a change the watch posted (WM_NAVI_CARDWATCH).
    void OnCardWatch(WPARAM change);
    int UpdateList();
    BOOL UpdateFile(const wchar_t* folder, CMediaFileList::MediaType type);
    int ClearList();
    int AddListItem(const wchar_t* path, int kind, int number);
    int ExtractFileName(const wchar_t* path, wchar_t* out, int size);
    void FileListCursel();

    ParserConnection<IQMRBluetoothParser> m_pBtParser;
    // The card watch: a thread started with the page as its parameter, m_bMonitorRun set and its handle in
    // m_hMonitorThread. It waits on m_hDirNotify and m_hMonitorStop together and returns once the stop event
    // is set; the page ends it that way and waits for it (it must not send to the window thread meanwhile).
    CString m_strRootFolder;
    CString m_strCurFolder;
    HANDLE m_hMonitorThread = nullptr;
    HANDLE m_hDirNotify = nullptr;
    std::atomic<int> m_bMonitorRun{0};
    HANDLE m_hMonitorStop = nullptr;             // manual-reset event
    DWORD m_dwWatchWaitMs = 1000;                // longest wait before the watch looks at its run flag
    std::list<stMediaFileItem> m_lstFolderItems; // one folder's items, copied out of the index
    std::vector<IQMRCtrlBase*> m_vtInfoCtrls;    // the version view's controls, borrowed; may repeat
    UINT_PTR m_nPromptTimer = 0;
    UINT_PTR m_nRetryTimer = 0;
    int m_bScanning = 0; // the media index is searching the card: the prompt says so
    CStringArray m_arVersions;
    CString m_strMcuVer;
    CString m_strSerialNo;
    CMediaFileList m_MediaList;
    CFileBrowser m_FileBrowser;

    static CQMRNaviSetPage* m_spThis; // the live page, for the timer procedure and the browser's callback
    static int m_sbSdRemove;          // the card is absent, as the card watch saw it last

private:
    void Show(UINT id, int show);
    void SetLabel(UINT id, const WCHAR* text);
    void JoinInfoSet(IQMRCtrlBase* ctrl);
    // The stored navigation path on button 1609.
    void ShowNaviPath();
    // m_arVersions from the host, replacing what it held.
    void LoadVersions();
    void ShowVersion();
    void OnButtonRelease(UINT id);
    void OnCommInfo(WPARAM code, LPARAM lParam);
    void OnNaviPathReport(const stCommNaviPath* record);
    void OnBrowseButton();
    void OnRetryTimer();
    void OnProgramChosen(const CString& path);
    void StopMonitorThread();
    // The row last touched in list 1618 is one of the index view's (its column 1 holds a path).
    bool IndexRowChosen();
};
