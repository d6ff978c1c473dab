// CQMRFSetPage: settings sub-page 5, the factory parser's on/off service items behind a factory-mode notice.
#pragma once

#include <windows.h>

#include <parsers/QMRFSettingParser.h>

#include "CQMRSettingBase.h"
#include "ParserConnection.h"

#include <vector>

class CQMRFSetPage : public CQMRSettingBase {
public:
    CQMRFSetPage();

    int InitPage() override;                                                 // 2
    int ClosePage() override;                                                // 3
    int ShowPage(int show) override;                                         // 4
    void InitLanguage() override;                                            // 5
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override; // 7
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;     // 8
    ~CQMRFSetPage() override;                                                // 14

protected:
    void CreateCtrls() override;                              // 28
    LRESULT OnSettingInfo(UINT kind, LPARAM record) override; // 36: a WM_FSETTING_INFO report

public:
    // Shows item page 0 (positions 0-15) or 1 (16-31) of count items and the page buttons for more than 16.
    void UpdataTabPage(int page, int count);

    ParserConnection<IQMRFSettingParser> m_pFSettingParser;
    IQMRFSettingQuery* m_pFSettingQuery = nullptr;
    std::vector<IQMRCtrlBase*> m_vtPCtrlItems; // the toggles made, in position order
    int m_nItemTop = 70;
    int m_nItemLeft = 207;
    int m_nItemWidth = 511;
    int m_nItemHeight = 323;
    int m_nItemCount = 0;
    int m_nFactoryMode = 0;

private:
    void Show(UINT id, int show);
    void Enable(UINT id, BOOL enable);
    // Reads every position's value from the parser and checks each toggle by its own position.
    void RefreshValues();
    void SetChecks(const int32_t* values);
    void ApplyItem(const stFSetItemInfo& item);
    void ApplyMode(int mode);
    // A release on a toggle or a page button without a key; false for other controls.
    bool OnUnboundRelease(UINT id);
};
