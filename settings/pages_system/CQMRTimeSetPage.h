// CQMRTimeSetPage: the date, time and time-zone page (sub-page 7).
#pragma once

#include <afx.h>
#include <windows.h>

#include "CQMRSettingBase.h"
#include "CQMRString.h"

// The date and time the page sends with setting kind 4; every field -1 until filled.
struct stMcuTimeData {
    int32_t nYear = -1; // year - 2000
    int32_t nMonth = -1;
    int32_t nDay = -1;
    int32_t nHour = -1; // 0-23 in either hour form
    int32_t nMinute = -1;
    int32_t nReserved = -1;
};

class CQMRTimeSetPage : public CQMRSettingBase {
public:
    CQMRTimeSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRTimeSetPage() override;                                             // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

public:
    // Sends the shown date and time to the unit (setting kind 4).
    void NotfyMcuTimeChange();
    // Shows st on the five lists.
    void TimeShowChange(const SYSTEMTIME& st);
    static unsigned Monthdays(unsigned year, unsigned month);
    // Sends the index of the offset that the zone name begins with (setting kind 6).
    void SendTimeZoneToMcu(CQMRString zone);
    // The zone timer: applies the chosen zone one second after the last zone step.
    static void CALLBACK TimerProc(HWND wnd, UINT msg, UINT_PTR timerId, DWORD time);

    static CQMRTimeSetPage* m_spThis; // the live page, for TimerProc
    static int m_bTimeClose;          // 1 while the page is being destroyed: no more shows or sends

protected:
    UINT_PTR m_nZoneTimer = 0; // the pending zone timer's id as the system returned it; 0 when none
    CStringArray m_arrZoneNames;
    CString m_strCurZone;
    int m_b24Hour = 1;
    int m_nZoneEntries = 0; // names added to the zone list

private:
    LRESULT Spin(UINT id, UINT command, WPARAM wParam, LPARAM lParam);
    int CurIndex(UINT id);
    CQMRString CurText(UINT id);
    int CurNumber(UINT id);
    void ReadShownTime(SYSTEMTIME& st);
    void SetOptionImages(UINT id, int value);
    void AddHourTexts();
    void RebuildHourList();
    void LayoutOptions(bool four);
    void StepDate(UINT buttonId);
    void StepZone(bool forward);
    void ApplyZone(bool withLog);
    IQMRCtrlBase* MakeCtrl(UINT id, const GUID& type, int left, int top, int width, int height,
                           std::vector<int> images);
};
