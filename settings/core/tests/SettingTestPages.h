// Test pages the container makes in place of the plug-in's page classes: each records what is done to it.
#pragma once

#include <windows.h>

#include "CQMRSettingBase.h"

#include <string>
#include <vector>

namespace settingtest {

// Everything the test pages saw, in order, as "system#1 add 0", "menu#1 show 1"...
std::vector<std::string>& Events();
// Lines of Events() that start with the prefix.
std::vector<std::string> EventsOf(const std::string& prefix);
// Empties Events() and starts each kind's numbering (#1) again.
void ResetTestPages();
// Test pages alive now.
int LivePages();
// When false, the main menu cannot be made (its maker answers null).
extern bool g_makeMainPage;
// Milliseconds each sub-page's InitPage moves the virtual clock on (a slow page).
extern int g_initPageMs;

// Control ids and keys of every test sub-page: 100 bound to the setting
// parser, 101 through the common parser, 102 unbound.
constexpr UINT kSettingKeyCtrl = 100;
constexpr UINT kSettingKey = 7;
constexpr UINT kCommonKeyCtrl = 101;
constexpr UINT kCommonKey = KEYID_TOUCH;
constexpr UINT kUnboundCtrl = 102;
// The test menu's one button, in the left column, bound through the common parser to the unit's menu key
// of sub-page 3.
constexpr UINT kMenuButtonCtrl = 300;
constexpr UINT kMenuKeyOfPage3 = 70;

class TestSettingPage : public CQMRSettingBase {
public:
    // kind names the page class it stands for ("system", "navi", "menu"...).
    explicit TestSettingPage(std::string kind);
    ~TestSettingPage() override;

    LRESULT AddInterfacePointer(void* pInterface, int kind) override;
    int InitPage() override;
    int ClosePage() override;
    int ShowPage(int show) override;
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnLButtonDown(UINT flags, POINT pt) override;
    LRESULT OnLButtonUp(UINT flags, POINT pt) override;
    LRESULT OnMouseMove(UINT flags, POINT pt) override;
    void ShowOnePage(UINT btnId) override;
    void HighLightOneBtn(UINT btnId) override;
    UINT Subpage2Btnid(UINT subPageNum) override;

    // What WindowProc and the touch handlers answer, so the container's results can be told apart.
    static constexpr LRESULT kWindowProcAnswer = 0x51;
    static constexpr LRESULT kTouchAnswer = 0x52;

    const std::string& Name() const { return m_name; }
    using CQMRSettingBase::OnSettingInfo;

protected:
    void CreateCtrls() override;

private:
    void Note(const std::string& what) const;
    std::string m_name;
    bool m_isMenu;
};

} // namespace settingtest
