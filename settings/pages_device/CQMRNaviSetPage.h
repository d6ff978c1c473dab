// CQMRNaviSetPage: settings sub-page 3, the navigation program's path, the unit's versions and the card
// browser.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxcoll.h>

#include <parsers/QMRBluetoothParser.h>

#include "CFileBrowser.h"
#include "CQMRSettingBase.h"
#include "CQMRString.h"

#include <atomic>
#include <vector>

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

    IQMRBluetoothParser* m_pBtParser = nullptr;
    // The card watch: a thread started with the page as its parameter, m_bMonitorRun set and its handle in
    // m_hMonitorThread. It waits on m_hDirNotify and m_hMonitorStop together and returns once the stop event
    // is set; the page ends it that way and waits for it (it must not send to the window thread meanwhile).
    CString m_strRootFolder;
    CString m_strCurFolder;
    HANDLE m_hMonitorThread = nullptr;
    HANDLE m_hDirNotify = nullptr;
    std::atomic<int> m_bMonitorRun{0};
    HANDLE m_hMonitorStop = nullptr;          // manual-reset event
    std::vector<IQMRCtrlBase*> m_vtInfoCtrls; // the version view's controls, borrowed; may repeat
    UINT_PTR m_nPromptTimer = 0;
    UINT_PTR m_nRetryTimer = 0;
    int m_bScanning = 0; // the media index is searching the card: the prompt says so
    CStringArray m_arVersions;
    CString m_strMcuVer;
    CString m_strSerialNo;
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
    void StopTimer(UINT_PTR& timer);
    void StopMonitorThread();
};

// The container's maker for sub-page 3.
CQMRSettingBase* NewNaviSetPage();
