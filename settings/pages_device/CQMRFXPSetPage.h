// CQMRFXPSetPage: settings sub-page 9, the FXP key buttons, their mode button and status line.
#pragma once

#include <windows.h>

#include <parsers/QMRSettingParser.h>

#include "CQMRSettingBase.h"

class CQMRFXPSetPage : public CQMRSettingBase {
public:
    CQMRFXPSetPage();

    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRFXPSetPage() override;                                              // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36

public:
    // Marks of the nine key buttons (0 or 1) and the switch button's check state, as reported.
    void UpdateBntsShow(const stFXPBtnsStatus* status);

private:
    void SetMode(int32_t mode);
    void SetStatus(BYTE state);
};
