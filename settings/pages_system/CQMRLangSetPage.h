// CQMRLangSetPage: the language sub-page, the host's UI languages as rows and the delayed switch.
#pragma once

#include <afx.h>

#include <QMRHostInterfaces.h>

#include "CQMRSettingBase.h"
#include "ParserConnection.h"

#include <vector>

#define IDC_LANG_LIST_BACKGROUND 1883
#define IDC_LANG_ROW_FIRST 1884 // rows 1884-1889
#define IDC_LANG_ROWS_UP 1651
#define IDC_LANG_ROWS_DOWN 1652
#define IDC_LANG_FLAG_FIRST 1655 // flag buttons 1655-1704, one per language
#define LANG_MAX_LANGUAGES 50
#define LANG_ROWS 6
#define LANG_ROWS_WITH_ARROWS 4
#define LANG_TIMER_MS 1000

class CQMRLangSetPage : public CQMRSettingBase {
public:
    CQMRLangSetPage();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;        // 0
    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRLangSetPage() override;                                             // 14

    // The image index of a flag in the flag skin; -1 without the loader's skin index or such an image.
    int GetCountryNameIndex(const WCHAR* name);
    // Tells the unit the current language's position(s) in the country-name file. Always 0.
    int SendLangIndexToMcu();

    // The live page, for the window-less timer.
    static CQMRLangSetPage* m_pLangSetPage;

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

    void GetAllLanguage();
    void MoveLangBtns();
    static void CALLBACK OnSetLanguageTimer(HWND wnd, UINT msg, UINT_PTR timerId, DWORD time);

    int LanguageCount() const { return static_cast<int>(m_arLangNames.GetSize()); }
    void ChooseLanguage(int language);
    void OnRowTouched(UINT rowId);
    // The language that a row shows on the current row page, -1 when it shows none.
    int LanguageOfRow(UINT rowId) const;
    void OnLanguageReport(LPARAM value);
    void KillLanguageTimer();

    IQMRImageLoader* m_pImageLoader = nullptr;
    CStringArray m_arLangNames;
    CStringArray m_arLangKeys;
    WCHAR m_szCurLang[MAX_PATH] = {};
    WCHAR m_szFlagSkin[MAX_PATH] = {};
    std::vector<IQMRCtrlBase*> m_vtPCtrlGuoqi;
    int m_nShowBtnsIdx = 0;
    UINT_PTR m_nLangTimer = 0;
    int m_nSelLang = 0;
    int m_nLastLangReport = -1;
    int m_nRowPage = 0;
    CStringArray m_arCountryNames;
    // The common parser the page registered its callback on (a reference held), empty when none.
    ParserConnection<IQMRCommParser> m_pRegisteredParser;
};
