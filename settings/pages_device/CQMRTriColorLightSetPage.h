// CQMRTriColorLightSetPage: settings sub-page 10, three illumination levels and an 8 x 8 colour grid.
#pragma once

#include <windows.h>

#include "CQMRSettingBase.h"

// Levels as the setting parser hands them (GetSetting 6, report 3); -1 is no value.
struct stColorLevel {
    int32_t nLevel[3] = {-1, -1, -1};
};
static_assert(sizeof(stColorLevel) == 12, "three words");

// The chosen colour cell (GetSetting 7, report 10, SendSetting 5); -1 is no cell.
struct stColorIdx {
    int32_t nColumn = -1;
    int32_t nRow = -1;
};
static_assert(sizeof(stColorIdx) == 8, "two words");

class CQMRTriColorLightSetPage : public CQMRSettingBase {
public:
    CQMRTriColorLightSetPage();

    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;                    // 9
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;                      // 10
    ~CQMRTriColorLightSetPage() override;                                    // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

public:
    // fromParser non-zero: (a, b) is a cell (column, row) to highlight; a cell outside the grid hides the
    // highlight. fromParser zero: (a, b) is a touch point; a point inside the grid highlights its cell and
    // sends it to the setting parser.
    void ShowColorIdx(int a, int b, int fromParser);

private:
    void MakeCtrl(GUID type, UINT id, int left, int top, int width, int height, UINT imageCount,
                  int image0 = 0, int image1 = 0);
    void SetUpLabel(UINT id, int level);
    void ShowLevel(int index, int level);
    void SendTouchKey();

    // The highlight lies over the grid picture and takes the touches on its cell; the page then picks
    // the cell from its own release, as the picture would.
    bool m_bDownOnHighlight = false;
};
