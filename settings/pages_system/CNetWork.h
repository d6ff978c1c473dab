// CNetWork: settings sub-page 18, the 3G dial-up operator chosen by country and stored in "RasInfo.ini".
#pragma once

#include <afx.h>

#include "CQMRSettingBase.h"
#include "CSectionLock.h"

#define IDC_3G_STATELABEL 6172
#define IDC_3G_CURLABEL 6173
#define IDC_3G_OPERATORLIST 6175
#define IDC_3G_OK 6176
#define IDC_3G_COUNTRYLIST 6178

class CNetWork : public CQMRSettingBase {
public:
    CNetWork();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CNetWork() override;                                                    // 14

    void InitIECtrls();
    // The countries of "3GCountryInfo.ini" and their operator files, appended to the country list.
    void ReadCountryini();
    // The operators of the selected country's file into the operator list (which is emptied first).
    void GetThe3GServerList();
    static void CALLBACK OnTimer(HWND wnd, UINT msg, UINT_PTR timerId, DWORD time);

    // The live page, for OnTimer.
    static CNetWork* m_spThis;

protected:
    void CreateCtrls() override; // 28

    void OnListTouched(UINT listId);
    void OnOk();
    // Stores the operator of row r with the selected country as the whole of "CurRas". FALSE when the
    // operator's keys could not be read.
    BOOL WriteCurrentConnection(int operatorRow);
    void ReadCurrentConnection();
    void RefreshCurrentLabel();
    void MarkStoredChoice();
    void NotifyDialer();
    void AskThe3GState();
    void Select(UINT listId, int row);
    int SelectedRow(UINT listId);

    CStringArray m_AllOperatorList;
    CStringArray m_AllCountryList;
    CStringArray m_AllCountry3GSeaverPath;
    BOOL m_bClosing = FALSE;
    int m_nOperatorCount = 0;
    UINT_PTR m_nTimerID = 0;
    BOOL m_bBrowserFound = FALSE;
    WCHAR m_szServerFile[MAX_PATH] = {};
    CString m_strCountry;
    CString m_strOperator;
    CSectionLock m_msgLock;
};

// The index of the entry that is stored, among the first count entries: an exact match, else the first
// entry that begins with stored (an empty stored text matches the first entry); -1 when none.
int FindStoredEntry(const CStringArray& entries, int count, const CString& stored);

// Where "RasInfo.ini" lives: "\QMRFlash\RasInfo.ini" when that folder exists, else "\NANDFlash\RasInfo.ini"
// when that one does; empty when neither does.
CString RasInfoPath();
