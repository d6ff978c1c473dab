// QMRLogoSetPage: settings sub-page 12, the start-up logo: internal logos and card pictures as tiles.
#pragma once

#include <windows.h>

#include <afx.h>
#include <afxwin.h>

#include <parsers/InternalLogoLoad.h>

#include "CQMRSettingBase.h"

#include <atomic>
#include <vector>

// The enable map of setting report 14: entry j non-zero when internal logo id j is offered.
struct stLogoEnableMap {
    int32_t nEnabled[108];
};
static_assert(sizeof(stLogoEnableMap) == 432, "108 words");

// Posted to the page window when the card scan has ended; lParam is the page that ran it.
#define WM_LOGO_SCAN_END 0xA7F3

class QMRLogoSetPage : public CQMRSettingBase {
public:
    static constexpr int kTiles = 15;
    static constexpr int kMapEntries = 108;
    // The id that Logo.cfg and the unit keep for "a user picture"; internal logos have ids below it.
    static constexpr int kUserLogoId = 104;
    static constexpr UINT kPromptMs = 3000;

    QMRLogoSetPage();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;        // 0
    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;                    // 9
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;                      // 10
    ~QMRLogoSetPage() override;                                              // 14

protected:
    void CreateCtrls() override; // 28

public:
    // What the page shows and has found, for the host's dump and tests.
    int SelectedIndex() const { return m_iCurIndex; }
    int ShownPage() const { return m_nCurPage; }
    int InternalLogoCount() const { return m_nLogoItemCount; }
    int TotalCount();
    std::vector<CString> UserLogos();
    // TRUE while the card scan runs.
    BOOL IsScanning() const { return m_pScanThread != nullptr && !m_bScanEnded; }

    static QMRLogoSetPage* m_spLogoPage;

private:
    BOOL LoadInternalLogoServer();
    void OnLogoEnableMap(const stLogoEnableMap* map);
    void TurnLogoPage(int page);
    void ShowSelectFrame(int position);
    int GetSelectIndex(int x, int y);
    void PrevLogoPage();
    void NextLogoPage();
    int ApplyLogo();
    BOOL SaveLogoIndex(int value);
    int ReadLogoIndex();
    void OnScanEnd();
    void OnButtonReleased(UINT id);
    int LastPage();
    BOOL UserLogoAt(int index, CString& path);
    void ReleaseTileBitmaps();
    void KillPromptTimer();
    static UINT ScanLogoProc(LPVOID page);
    static void CALLBACK OnLogoPromptTimer(HWND wnd, UINT msg, UINT_PTR timerId, DWORD time);

    IInternalLogoLoad* m_pIInternalLogoLoad = nullptr;
    WCHAR m_szLogoSkinPath[MAX_PATH] = {};
    WCHAR m_szLogoImagePath[MAX_PATH] = {};
    int m_nInternalLogoCount = 0;
    int m_iCurIndex = 0;
    int32_t m_arrLogoEnable[kMapEntries] = {};
    int32_t m_nArrayLogoItem[kMapEntries];
    int m_nLogoItemCount = 0;
    CWinThread* m_pScanThread = nullptr; // owned: waited for and deleted by the destructor
    std::atomic<BOOL> m_bStopScan{FALSE};
    std::atomic<BOOL> m_bScanEnded{FALSE};
    std::vector<CString> m_vtUserLogos; // under m_lock: the scan appends while the page reads
    RECT m_rcTiles[kTiles] = {};
    DWORD m_stLogoSkinInfo[4] = {};
    UINT_PTR m_nPromptTimer = 0;
    int m_nThumbHeight = 60;
    int m_nThumbWidth = 100;
    int m_nCurPage = 0;
    std::atomic<BOOL> m_bHasUserLogo{FALSE};
    IQMRImage* m_pTileBitmaps[kTiles] = {};
};
