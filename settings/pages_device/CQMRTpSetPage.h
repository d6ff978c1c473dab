// CQMRTpSetPage: settings sub-page 14, the touch calibration prompt with its OK button.
#pragma once

#include <windows.h>

#include "CQMRSettingBase.h"

// A settings page with a fixed prompt and an OK button. Its overrides mostly pass straight on to
// CQMRSettingBase; the page's own work is building the controls in CreateCtrls and writing title
// and prompt in SetTexts, which ShowPage and InitLanguage share. It adds no fields to the base
// class.
class CQMRTpSetPage : public CQMRSettingBase {
public:
    CQMRTpSetPage();

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;        // 0
    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRTpSetPage() override;                                               // 14

protected:
    void CreateCtrls() override; // 28

private:
    void SetTexts();
};
