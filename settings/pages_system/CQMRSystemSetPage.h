// CQMRSystemSetPage: the system options sub-page, on/off switches and the skin colour controls.
#pragma once

#include <windows.h>

#include <vector>

#include "CQMRSettingBase.h"

// One laid-out entry: a label and its switch, or (second field only) a preset button.
struct stSystemItem {
    IQMRCtrlBase* pLabel = nullptr; // the framework's control, no reference held
    IQMRCtrlBase* pCtrl = nullptr;  // switch or button, no reference held
    int nReserved1 = 0;
    int nReserved2 = 0;
};

#define SYSTEM_ITEM_MASK_WORDS 17

// Which items and colour controls are laid out (setting report 32, copied whole); non-zero words count.
struct stSystemItemMask {
    int32_t nWords[SYSTEM_ITEM_MASK_WORDS];
};
static_assert(sizeof(stSystemItemMask) == 68, "17 words");

class CQMRSystemSetPage : public CQMRSettingBase {
public:
    CQMRSystemSetPage();

    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRSystemSetPage() override;                                           // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

public:
    // Places the items of m_vtItems in two columns and spreads m_vtBottomBtns along the bottom.
    void MoveCtrlsNew();
    void ShowSetItem();

protected:
    std::vector<stSystemItem> m_vtItems;
    std::vector<stSystemItem> m_vtBottomBtns;
    stSystemItemMask m_stItemMask;

private:
    IQMRCtrlBase* MakeCtrl(const GUID& type, UINT id, const RECT& rect, std::vector<int> images);
    void ShowSwitchState(UINT switchId, int32_t state);
    void SendSkinHue(int hue);
    // The preset of the skin's hue shows as chosen (the pressed look kept); the others as usual.
    void MarkPreset(int hue);
    int SliderValue(IQMRCtrlBase* slider);
};
