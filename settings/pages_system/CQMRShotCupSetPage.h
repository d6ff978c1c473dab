// CQMRShotCupSetPage: settings sub-page 17, the functions that can be dragged onto the shortcut bar's slots.
#pragma once

#include <windows.h>

#include <parsers/QMRCommParser.h>

#include "CQMRSettingBase.h"

#include <vector>

// One function the shortcut bar can carry.
struct stShotCupBtnInfo {
    int32_t nAvailable = 0; // non-zero: offered
    int32_t nCtrlId = 0;    // its icon button; 0: no function
    BYTE byKey = 0;
    int32_t nText = 0; // text number in the page's language file
    int32_t nImages[4] = {IMAGE_INDEX_NONE, IMAGE_INDEX_NONE, IMAGE_INDEX_NONE, IMAGE_INDEX_NONE};
};

// The function being dragged.
struct stShotCupPicked {
    BYTE byKey = 0;
    int32_t nText = 0;
    int32_t nImage = IMAGE_INDEX_NONE;
};

class CQMRShotCupSetPage : public CQMRSettingBase {
public:
    static constexpr int kRecordCount = 43;
    static constexpr int kSlotCount = 7;

    CQMRShotCupSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;                    // 9
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;                      // 10
    LRESULT OnMouseMove(UINT flags, POINT pt) override;                      // 11
    ~CQMRShotCupSetPage() override;                                          // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

public:
    void InitButtons();
    void CreateMainButtons();
    void MoveShotCupCtrls();
    // 1 when pt is on a laid-out icon, which becomes the picked one.
    int IsPickOneBtn(POINT pt);
    void GetPickedBtnIfo(int ctrlId);
    // A drop at pt: the slot under it takes the picked function and the table goes to the unit.
    void OnSetShotCupState(POINT pt);

    const stShotCupKeys& Keys() const { return m_stKeys; }
    const RECT& SlotRect(int slot) const { return m_rcSlots[slot]; }
    BOOL IsDragging() const { return m_bDragging; }
    int PickedBtnId() const { return m_nPickedBtnID; }
    const stShotCupPicked& PickedInfo() const { return m_stPickedInfo; }

private:
    void OnFuncFlags(const stMcuFuncFlags* flags);
    void OnKeyTable(const stShotCupKeys* keys);
    void HideDragIcon();
    // The drop slots of the bar while dragging, the one under the finger marked.
    void ShowSlots(BOOL show, POINT finger);

    std::vector<IQMRCtrlBase*> m_vtBtns;
    stShotCupBtnInfo m_arBtnInfo[kRecordCount];
    stShotCupKeys m_stKeys = {};
    BOOL m_bDragging = FALSE;
    int m_nPickedBtnID = 0;
    stShotCupPicked m_stPickedInfo;
    RECT m_rcSlots[kSlotCount] = {};
};
