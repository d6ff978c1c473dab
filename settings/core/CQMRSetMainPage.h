// CQMRSetMainPage: the settings main menu, up to fifteen sub-page buttons on an arc, five to a screen.
#pragma once

#include <windows.h>

#include <vector>

#include "CQMRSettingBase.h"

// One place on the arc: where a button goes and where its text sits inside it.
struct stMenuSlot {
    stMenuSlot(const RECT& button, const RECT& text, int used, IQMRCtrlBase* ctrl)
        : rcButton(button), rcText(text), nUsed(used), pCtrl(ctrl) {}
    RECT rcButton;
    RECT rcText;
    int nUsed;           // 1 once a button was placed here, pCtrl with it
    IQMRCtrlBase* pCtrl; // the framework's control, no reference held
};

// Menu button ids the sub-pages highlight.
#define IDC_SETTING_MENU_SYSTEM 1537
#define IDC_SETTING_MENU_AUDIO 1538
#define IDC_SETTING_MENU_VIDEO 1539
#define IDC_SETTING_MENU_NAVI 1540
#define IDC_SETTING_MENU_GPS 1541
#define IDC_SETTING_MENU_NEXT 1542
#define IDC_SETTING_MENU_LANGUAGE 1543
#define IDC_SETTING_MENU_FXP 1544
#define IDC_SETTING_MENU_TOUCH 1545
#define IDC_SETTING_MENU_LIGHT 1546
#define IDC_SETTING_MENU_FACTORY 1547
#define IDC_SETTING_MENU_TIME 1548
#define IDC_SETTING_MENU_FIRST 1549
#define IDC_SETTING_MENU_BACKGROUND 1550
#define IDC_SETTING_MENU_LOGO 1551
#define IDC_SETTING_MENU_WALLPAPER 1552
#define IDC_SETTING_MENU_SHORTCUT 1891
#define IDC_SETTING_MENU_3G 1901
#define IDC_SETTING_MENU_WIFI 1902

#define SETTING_MENU_SLOTS 15
#define SETTING_MENU_SLOTS_PER_SCREEN 5

class CQMRSetMainPage : public CQMRSettingBase {
public:
    CQMRSetMainPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRSetMainPage() override;                                             // 14

protected:
    void CreateCtrls() override; // 28

public:
    void ShowOnePage(UINT btnId) override;        // 37
    void HighLightOneBtn(UINT btnId) override;    // 38
    UINT Subpage2Btnid(UINT subPageNum) override; // 39

protected:
    // Buttons whose feature bit is set in the five feature bytes 2, 3, 4, 6 and 7.
    void DynamicCreateCtrlsMcu(BYTE b2, BYTE b3, BYTE b4, BYTE b6, BYTE b7);
    // Every button: what the menu shows when the unit gave no valid feature block.
    void DynamicCreateCtrlsArm();
    void InitCtrlRectData();

    std::vector<stMenuSlot> m_vtMenuSlots;
    int m_bFuncFlagsReceived = 0;
    stMcuFuncFlags m_stFuncFlags = {};
    int m_nCurScreen = 0;

private:
    int CountButtons() const;
    int LastScreen() const;
    void ShowAllButtons(int show);
    void ShowScreenButtons(int screen);
    void ShowPagingButton(UINT id, int show);
    void MakePicture(UINT id, int left, int top, int width, int height, int image);
    void MakePagingButton(UINT id, int imageNormal, int imageDown);
};
