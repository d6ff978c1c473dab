// Test pages and the page makers that stand in for the plug-in's page classes in the base tests.
#include "SettingTestPages.h"

#include "SettingPageFactory.h"

#include "qmr/clock.h"

#include <map>

namespace settingtest {

// Records what the settings code does to its pages. Each TestSettingPage notes its calls as text
// in one shared list; creation, showing, keys and closing then go on to CQMRSettingBase, while
// WindowProc and touches give fixed answers. The New functions at the end hand out these pages in
// place of the real ones. The list, the switches and the name counters are global, so
// ResetTestPages has to run before a test that relies on them.
bool g_makeMainPage = true;
// Simulated milliseconds that each sub-page's InitPage takes; 0 or less leaves the clock alone.
int g_initPageMs = 0;

namespace {
// Pages alive now. ResetTestPages leaves this count alone, because pages that still exist lower it
// in their destructors.
int g_live = 0;
// Pages made so far of each kind, which gives the number in a name: system#1, then system#2.
std::map<std::string, int> g_made;
} // namespace

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Searching backwards from position 0 can match only at the start of an event. End a page's name
// with its space: "system#1" alone would also find events of system#10.
std::vector<std::string> EventsOf(const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& e : Events())
        if (e.rfind(prefix, 0) == 0)
            found.push_back(e);
    return found;
}

void ResetTestPages() {
    Events().clear();
    g_makeMainPage = true;
    g_initPageMs = 0;
    g_made.clear();
}

int LivePages() {
    return g_live;
}

TestSettingPage::TestSettingPage(std::string kind)
    : m_name(kind + "#" + std::to_string(++g_made[kind])), m_isMenu(kind == "menu") {
    ++g_live;
    Note("new");
}

// The base destructor runs after this body, so "delete" is noted before the parser registration is
// withdrawn.
TestSettingPage::~TestSettingPage() {
    --g_live;
    Note("delete");
}

void TestSettingPage::Note(const std::string& what) const {
    Events().push_back(m_name + " " + what);
}

LRESULT TestSettingPage::AddInterfacePointer(void* pInterface, int kind) {
    Note("add " + std::to_string(kind) + (pInterface ? "" : " null"));
    return CQMRSettingBase::AddInterfacePointer(pInterface, kind);
}

int TestSettingPage::InitPage() {
    Note("init");
    // The clock moves before the base's InitPage, so the work done there already sees the later
    // time. The menu costs no time.
    if (!m_isMenu && g_initPageMs > 0)
        qmr::clock::Advance(static_cast<uint64_t>(g_initPageMs));
    return CQMRSettingBase::InitPage();
}

int TestSettingPage::ClosePage() {
    Note("close");
    return CQMRSettingBase::ClosePage();
}

int TestSettingPage::ShowPage(int show) {
    // The container's own ShowPage is the framework's; its state shows whether it came first.
    const bool containerShown = m_spContainer != nullptr && m_spContainer->IsPageShown();
    Note("show " + std::to_string(show) + (containerShown ? " (container shown)" : ""));
    return CQMRSettingBase::ShowPage(show);
}

LRESULT TestSettingPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    Note("def " + std::to_string(msg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

// Does not go on to the base. The fixed answer lets a test see that the result came from this
// page.
LRESULT TestSettingPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    Note("win " + std::to_string(msg) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return kWindowProcAnswer;
}

LRESULT TestSettingPage::OnLButtonDown(UINT, POINT pt) {
    Note("down " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    return kTouchAnswer;
}

LRESULT TestSettingPage::OnLButtonUp(UINT, POINT pt) {
    Note("up " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    return kTouchAnswer;
}

LRESULT TestSettingPage::OnMouseMove(UINT, POINT pt) {
    Note("move " + std::to_string(pt.x) + "," + std::to_string(pt.y));
    return kTouchAnswer;
}

// The menu answers these itself; a sub-page goes on to the base, which asks the menu.
void TestSettingPage::ShowOnePage(UINT btnId) {
    if (m_isMenu)
        Note("showone " + std::to_string(btnId));
    else
        CQMRSettingBase::ShowOnePage(btnId);
}

void TestSettingPage::HighLightOneBtn(UINT btnId) {
    if (m_isMenu)
        Note("highlight " + std::to_string(btnId));
    else
        CQMRSettingBase::HighLightOneBtn(btnId);
}

// The menu's answer is easy to foresee: sub-page 3 gives 1003. A sub-page asks the base, which
// gives 0 when there is no main menu.
UINT TestSettingPage::Subpage2Btnid(UINT subPageNum) {
    if (m_isMenu)
        return 1000 + subPageNum;
    return CQMRSettingBase::Subpage2Btnid(subPageNum);
}

void TestSettingPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    // Makes an 80 by 80 button. The pointer is not kept, as tests find the control through
    // GetCtrlById.
    auto make = [this](UINT id, LONG left, LONG top) {
        RECT r = {left, top, left + 80, top + 80};
        IQMRCtrlBase* ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   CTRLTYPE_BUTTON, id, &r, m_szSkinPath, std::vector<int>{});
    };
    if (m_isMenu) {
        make(kMenuButtonCtrl, 20, 100);
        SetPageCtrlKeyID(kMenuButtonCtrl, kMenuKeyOfPage3, true);
        return;
    }
    // The position follows from the number: 101 would give left 300 and right 380. Numbers must be
    // 100 or more, because id - 100 is unsigned.
    for (UINT id : {kSettingKeyCtrl, kCommonKeyCtrl, kUnboundCtrl})
        make(id, static_cast<LONG>(200 + 100 * (id - 100)), 100);
    // The last argument picks the parser, false for setting and true for common. kUnboundCtrl gets
    // no key, so that the unbound case can be tested.
    SetPageCtrlKeyID(kSettingKeyCtrl, kSettingKey, false);
    SetPageCtrlKeyID(kCommonKeyCtrl, kCommonKey, true);
}

} // namespace settingtest

using settingtest::TestSettingPage;

// Gives null when g_makeMainPage is false, so that a test can run the container without a menu.
CQMRSettingBase* NewSettingMainPage() {
    return settingtest::g_makeMainPage ? new TestSettingPage("menu") : nullptr;
}
// Nothing here keeps the pointer, so the caller has to delete the page; LivePages shows whether
// that happened.
CQMRSettingBase* NewSystemSetPage() {
    return new TestSettingPage("system");
}
CQMRSettingBase* NewNaviSetPage() {
    return new TestSettingPage("navi");
}
CQMRSettingBase* NewVedioSetPage() {
    return new TestSettingPage("video");
}
CQMRSettingBase* NewFSetPage() {
    return new TestSettingPage("factory");
}
CQMRSettingBase* NewGpsMonitorPage() {
    return new TestSettingPage("gps");
}
CQMRSettingBase* NewTimeSetPage() {
    return new TestSettingPage("time");
}
CQMRSettingBase* NewLangSetPage() {
    return new TestSettingPage("lang");
}
CQMRSettingBase* NewFXPSetPage() {
    return new TestSettingPage("fxp");
}
CQMRSettingBase* NewTriColorLightSetPage() {
    return new TestSettingPage("tricolor");
}
CQMRSettingBase* NewLogoSetPage() {
    return new TestSettingPage("logo");
}
CQMRSettingBase* NewBkgroundSetPage() {
    return new TestSettingPage("wallpaper");
}
CQMRSettingBase* NewTpSetPage() {
    return new TestSettingPage("touch");
}
CQMRSettingBase* NewAudioSetPage() {
    return new TestSettingPage("audio");
}
CQMRSettingBase* NewShotCupSetPage() {
    return new TestSettingPage("shortcut");
}
CQMRSettingBase* NewNetWorkPage() {
    return new TestSettingPage("3g");
}
CQMRSettingBase* NewWifiPage() {
    return new TestSettingPage("wifi");
}
