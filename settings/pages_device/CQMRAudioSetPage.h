// CQMRAudioSetPage: settings sub-page 15, the audio items of the audio parser on a level tab and a seat tab.
#pragma once

#include <windows.h>

#include <parsers/QMRAudioParser.h>

#include "CQMRSettingBase.h"
#include "ParserConnection.h"

class CQMRAudioSetPage : public CQMRSettingBase {
public:
    CQMRAudioSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRAudioSetPage() override;                                            // 14

protected:
    void CreateCtrls() override; // 28

public:
    virtual void UpdateTabPage(int tab); // 40: 0 the level tab, any other value the seat tab
    virtual void MoveAudioCtrls();       // 41: lays the present level items out as columns

    // A WM_AUDIO_INFO report: an item's value, or a capability record that lParam points to.
    long OnQMRSetAudioInfo(UINT code, LPARAM value);
    void UpdateAudioAllAtbuInfo(STAUDIOATBU record);
    void UpdateAudioAllAtbuInfoEx(STAUDIOATBUEX record);
    void UpdateAudioYinXiao(long preset);
    // Places the sound-effect row and the two toggles in one row (no caller in the plug-in).
    void MoveYinXiaoCtrls(bool effect, bool toggle4, bool toggle17);
    void InitCheckBoxCtrls();

    ParserConnection<IQMRAudioParser> m_pAudioParser;
    BYTE m_bSeatTab = 0;
    int m_nSeatGridSize = 0;
    int m_nSeatColumn = 0;
    int m_nSeatRow = 0;
    int m_bFunAudioInfo[AUDIO_ITEM_COUNT] = {};
    int m_bSecondTab = 0;
    int m_bModeZuoyi = 1;
    int m_bExToggle = 0;
    BYTE m_byAudioValue[AUDIO_ITEM_COUNT] = {};
    RECT m_rcSeatArea = {257, 139, 257 + 284, 139 + 240};
    RECT m_rcSeatGrid = {303, 155, 303 + 200, 155 + 200};

private:
    // Width and height of a control's layout rectangle, or the defaults when it is missing or empty.
    SIZE LayoutSize(UINT id, int defaultWidth, int defaultHeight);
    void Show(UINT id, int show);
    void Move(UINT id, int left, int top, int width, int height);
    void SetNumber(UINT id, int value);
    void SetCheck(UINT id, LPARAM value);
    void InvalidateSeatArea();
    void MakeCtrl(GUID type, UINT id, const RECT& rect, UINT imageCount, int image0 = 0, int image1 = 0);
};
