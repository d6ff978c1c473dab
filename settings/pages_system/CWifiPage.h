// CWifiPage: the Wi-Fi networks page (sub-page 20): the wifi parser's networks, connect, disconnect, key
// entry.
#pragma once

#include <afx.h>
#include <windows.h>

#include <parsers/QMRWifiInfo.h>

#include "CQMRSettingBase.h"
#include "CQMRString.h"
#include "CSectionLock.h"
#include "ParserConnection.h"

#define IDC_WIFI_LIST 6162
#define IDC_WIFI_PAGEUP 6165
#define IDC_WIFI_PAGEDOWN 6166
#define IDC_WIFI_SCAN 6168
#define IDC_WIFI_CONNECT 6169
#define IDC_WIFI_SIGNAL 6180 // icons 6180-6184, one per visible row
#define IDC_WIFI_DISCONNECT 6197
#define IDC_WIFI_NOTICE 6198
#define IDC_WIFI_KEYBOARD 6237
#define IDC_WIFI_KEY_A 6238      // letter keys 6238-6263, A to Z
#define IDC_WIFI_KEY_DIGIT0 6264 // digit keys 6264-6273
#define IDC_WIFI_KEYBACK 6274
#define IDC_WIFI_KEYOK 6275
#define IDC_WIFI_KEYSPACE 6276
#define IDC_WIFI_KEYMODE 6277
#define IDC_WIFI_KEYCLOSE 6278
#define IDC_WIFI_KEYTEXT 6279
#define IDC_WIFI_KEYSYMBOL 6280 // keys 6280-6285, shown in symbol mode only

#define WIFI_SIGNAL_ICONS 5
#define WIFI_KEYBOARD_CTRLS 49
#define WIFI_KEY_MAX_CHARS 16
#define WIFI_TIMER_ID 10000
#define WIFI_TIMER_MS 3000

class CWifiPage : public CQMRSettingBase {
public:
    CWifiPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CWifiPage() override;                                                   // 14

protected:
    void CreateCtrls() override; // 28

public:
    // Secured: encryption not disabled and an authentication other than open.
    static BOOL IsPrivacy(int encryptStatus, int authMode);
    // "(WEP)", "(PUBLIC)", "(SHARED)", "(WPA)" ... as the row shows it after the name.
    static CQMRString GetPrivacyStr(int encryptStatus, int authMode);
    // 0-4 from the signal in dBm.
    static int SignalLevel(int signal);
    // The page skin's image of a signal icon.
    static int SignalImage(int signal, int encryptStatus, int authMode);

    void InitIECtrls();
    void ShowKeyBoard(BOOL show);
    void ShowSignelCtrls();
    void SwitchBigCase();
    void OnKeyBroadKey(UINT id);
    void ShowWifiConnect();
    void ShowWifiDisconnet();
    void ShowNoticeInfo();
    void EnableWifiCtrl(BOOL enable);
    void ShowSignelCtrl(int icon, int signal, int encryptStatus, int authMode);
    // Index of record in m_vtWifiItems, -1 when absent.
    int FindList(const LISTWIFIITEMINFO* record);
    void AddMyTimer();
    void KillMyTimer();
    static void CALLBACK OnTimer(HWND wnd, UINT msg, UINT_PTR timerId, DWORD time);

    static CWifiPage* m_spThis; // the live page, for OnTimer

protected:
    CArray<UINT> m_vtSwitchCtrlIDs;
    CArray<LISTWIFIITEMINFO*> m_vtWifiItems; // the parser's records; index = list row
    BOOL m_bClosing = FALSE;
    ParserConnection<IQMRWifiInfo> m_pWifiInfo; // closed by the destructor under m_msgLock
    WCHAR m_szConnectKey[MAX_PATH] = {};
    RECT m_rcSignal[WIFI_SIGNAL_ICONS] = {};
    BOOL m_bWifiCard = FALSE;
    LISTWIFIITEMINFO* m_pConnectedItem = nullptr; // or kConnectedMarker
    BYTE m_cConnectState = 0;
    BYTE m_cDisconnectState = 0;
    int m_nKeyMode = 0; // 0 capitals, 1 small letters, 2 symbols
    BOOL bFirt = TRUE;
    BOOL m_bKeyBoardShow = FALSE;
    CSectionLock m_msgLock;
    UINT_PTR m_nTimerID = 0;

private:
    LRESULT OnWifiInfo(WPARAM code, LPARAM value);
    void AddOrUpdate(LISTWIFIITEMINFO* record);
    void Remove(LISTWIFIITEMINFO* record);
    void ForgetNetworks();
    LISTWIFIITEMINFO* TouchedRecord(int* row);
    void ConnectTouched();
    void DisconnectTouched();
    void ConfirmKey();
    void ShowKeyText();
    void WipeKey();
    void Show(UINT id, BOOL show);
    void Enable(UINT id, BOOL enable);
    LRESULT List(UINT command, WPARAM wParam, LPARAM lParam);
    void Notice(int text);
};
