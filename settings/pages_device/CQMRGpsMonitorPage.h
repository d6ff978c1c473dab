// CQMRGpsMonitorPage: settings sub-page 6, the GPS text and values, the host's monitor window and the reset.
#pragma once

#include <windows.h>

#include "CQMRSettingBase.h"
#include "CQMRString.h"
#include "stGpsMonDatas.h"

class CQMRGpsMonitorPage : public CQMRSettingBase {
public:
    CQMRGpsMonitorPage();

    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRGpsMonitorPage() override;                                          // 14

    void ScanBaud();
    void UpdateDisplay(stGpsMonDatas data);
    void ResetProgress();
    static void CALLBACK OnMonitorTimer(HWND wnd, UINT msg, UINT_PTR idEvent, DWORD time);

    static CQMRGpsMonitorPage* m_pMonitor; // the live page, for OnMonitorTimer
    static int m_bBindWnd;                 // 1 once the host's monitor window is bound to a page

    UINT_PTR m_nScanTimer = 0;
    UINT_PTR m_nResetTimer = 0;
    int m_nResetStep = 0;
    COLORREF m_crKey = 0xFF00FF;
    COLORREF m_crMonitor[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    RECT m_rcMonitor = {449, 72, 788, 337};

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

private:
    void ShowLabelTexts();
};
