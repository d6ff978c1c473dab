// CQMRVedioSetPage: settings sub-page 4, three picture levels on sliders and the picture mode buttons.
#pragma once

#include <windows.h>

#include "CQMRSettingBase.h"

class CQMRVedioSetPage : public CQMRSettingBase {
public:
    CQMRVedioSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRVedioSetPage() override;                                            // 14

protected:
    void CreateCtrls() override;                              // 28: the layout file gives every control
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

private:
    void ShowLevel(UINT slider, UINT label, int32_t level);
};
