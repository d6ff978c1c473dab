// A tiny page plug-in for the host's tests: page 17 (a settings-like container) or 255 (a tip page),
// chosen when it is built. Every host call it receives is written to the debug log as "[testpageN] ...".
#include <windows.h>

#include <QMRPage.h>
#include <parsers/QMRCommParser.h>
#include <qmr/host/HostMessages.h>

#include <string>

#ifndef TEST_PAGE_ID
#error TEST_PAGE_ID must be 17 or 255
#endif

namespace {

// Builds a small page whose overrides write a debug log line and then mostly hand the call on to
// CQMRPage, so a test can see what the host sent. The host asks QueryPageId for the id and
// CreatePage for the page; SwitchSubPage then rebuilds the controls, and ClosePage deletes the
// page. At most one page lives at a time in g_page, which it shares, together with g_timer, with
// the static timer callback. Touches and tip commands meet in m_tipShown, which decides whether
// the tip page takes a press.
void Log(const std::wstring& what) {
    std::wstring line = L"[testpage" + std::to_wstring(TEST_PAGE_ID) + L"] " + what + L"\r\n";
    OutputDebugStringW(line.c_str());
}

class CTestPage;
// The one live page: set by CreatePage, cleared by the destructor. OnTimer finds the page through
// it, because a timer callback gets no context pointer.
CTestPage* g_page = nullptr;
// Id of the running timer, 0 when there is none. A timer without a window gets its id from
// SetTimer, and KillTimer needs that same id.
UINT_PTR g_timer = 0;

class CTestPage final : public CQMRPage {
public:
    CTestPage() { m_nPageId = TEST_PAGE_ID; }
    ~CTestPage() override {
        // The timer belongs to no window, so nothing else would stop it when the page goes.
        if (g_timer != 0)
            KillTimer(nullptr, g_timer);
        g_timer = 0;
        Log(L"destroyed");
        // Lets the next CreatePage build a new page instead of handing out this deleted one.
        g_page = nullptr;
    }

    LRESULT AddInterfacePointer(void* pInterface, int kind) override {
        Log(L"AddInterfacePointer " + std::to_wstring(kind) + (pInterface ? L"" : L" null"));
        return CQMRPage::AddInterfacePointer(pInterface, kind);
    }
    int InitPage() override {
        Log(L"InitPage");
        CQMRPage::InitPage();
        // The tip page's only control is made once and starts hidden; WM_TIP_COMMAND shows it. Its
        // 800 x 60 size matches the strip tested in Touch.
        if (TEST_PAGE_ID == 255)
            Make(CTRLTYPE_BUTTON, 9001, 0, 0, 800, 60)->ShowCtrl(CTRL_HIDE);
        return 1;
    }
    int ShowPage(int show) override {
        Log(L"ShowPage " + std::to_wstring(show));
        return CQMRPage::ShowPage(show);
    }
    int ClosePage() override {
        Log(L"ClosePage");
        // The page frees itself, so the host's pointer is dead after this call and no member may
        // be touched below.
        delete this;
        return 1;
    }
    void SetCallBackFunAndHWnd(PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd) override {
        Log(std::wstring(L"SetCallBackFunAndHWnd") + (callback ? L" callback" : L"") +
            (wnd ? L" window" : L""));
        CQMRPage::SetCallBackFunAndHWnd(callback, context, wnd);
    }
    void SwitchSubPage(UINT subPage) override {
        Log(L"SwitchSubPage " + std::to_wstring(subPage));
        // A timer left from the former sub-page would otherwise write its text into the new
        // sub-page's label 100.
        if (g_timer != 0)
            KillTimer(nullptr, g_timer);
        g_timer = 0;
        DeleteAllCtrl();
        // Must be set before the controls are made, since Make passes it to CreateCtrl.
        m_nSubPageId = subPage;
        // A menu button bound to key 69 through the common parser (the system page's key).
        Make(CTRLTYPE_BUTTON, 1537, 2, 53, 135, 56);
        SetPageCtrlKeyID(1537, 69, true);
        Make(CTRLTYPE_BUTTON, 200, 300, 100, 100, 50);
        IQMRCtrlBase* label = Make(CTRLTYPE_LABEL, 100, 300, 200, 200, 30);
        label->SetText((L"sub " + std::to_wstring(subPage)).c_str());
        Make(CTRLTYPE_BUTTON, 300, 300, 300, 100, 50)->ShowCtrl(CTRL_HIDE);
        // Only sub-page 2 starts the one-second timer; OnTimer shows its end in label 100.
        if (subPage == 2)
            g_timer = SetTimer(nullptr, 0, 1000, &CTestPage::OnTimer);
    }
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND)
            Log(L"command " + std::to_wstring(wParam));
        return CQMRPage::DefWindowProcW(msg, wParam, lParam);
    }
    // Messages stop here and are not passed to CQMRPage. The result is 0 for a tip command that
    // was handled and 1 for everything else, including a tip command with a zero lParam.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMM_INFO)
            Log(L"WM_COMM_INFO " + std::to_wstring(wParam) + L" " + std::to_wstring(lParam));
        if (msg == WM_TIP_COMMAND && lParam != 0) {
            const auto* command = reinterpret_cast<const stTipCommand*>(lParam);
            // Both fields must be non-zero: show 1 with kind 12 shows the strip, show 0 with kind
            // 12 hides it.
            m_tipShown = command->show[0] != 0 && command->kind[0] != 0;
            Log(L"WM_TIP_COMMAND " + std::to_wstring(wParam) + L" " + std::to_wstring(command->show[0]) +
                L" " + std::to_wstring(command->kind[0]));
            // Control 9001 is made only on page 255, so on page 17 the lookup finds nothing and
            // the command is just logged.
            if (IQMRCtrlBase* tip = GetCtrl(9001)) {
                tip->SetText((L"tip " + std::to_wstring(command->kind[0])).c_str());
                tip->ShowCtrl(m_tipShown ? CTRL_SHOW : CTRL_HIDE);
            }
            // Posted, not sent, so the refresh is handled after this call has returned.
            PostMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
            return 0;
        }
        if (msg == WM_ICONBAR_SWITCH)
            Log(L"WM_ICONBAR_SWITCH " + std::to_wstring(lParam));
        return 1;
    }
    LRESULT OnLButtonDown(UINT, POINT pt) override { return Touch(L"OnLButtonDown", pt, true); }
    LRESULT OnMouseMove(UINT, POINT pt) override { return Touch(L"OnMouseMove", pt, false); }
    LRESULT OnLButtonUp(UINT, POINT pt) override { return Touch(L"OnLButtonUp", pt, false); }

private:
    IQMRCtrlBase* Make(const GUID& type, UINT id, int x, int y, int w, int h) {
        // Width and height become right and bottom edges: 2, 53, 135, 56 gives the rectangle 2,
        // 53, 137, 109.
        RECT r = {x, y, x + w, y + h};
        IQMRCtrlBase* ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
                   &r, m_szSkinPath, std::vector<int>{});
        return ctrl;
    }
    // The tip page takes touches inside its strip while a tip is shown (0), the settings page logs them.
    LRESULT Touch(const wchar_t* what, POINT pt, bool down) {
        if (TEST_PAGE_ID == 255) {
            // The right and bottom edges are outside: y 59 is in the strip, y 60 is not.
            bool inside = m_tipShown && pt.y >= 0 && pt.y < 60 && pt.x >= 0 && pt.x < 800;
            // Only the button-down decides who owns the gesture. Moves and the release follow that
            // decision even when the finger has left the strip, and a press begun outside stays
            // refused (1).
            if (down)
                m_pressed = inside;
            if (!m_pressed)
                return 1;
        }
        Log(std::wstring(what) + L" " + std::to_wstring(pt.x) + L" " + std::to_wstring(pt.y));
        return 0;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        // A tick with another id comes from a timer already replaced or stopped, and without a
        // page there is no label to write to.
        if (id != g_timer || g_page == nullptr)
            return;
        // SetTimer repeats until killed, so stopping it at the first tick makes it fire once.
        KillTimer(nullptr, g_timer);
        g_timer = 0;
        Log(L"timer fired");
        if (IQMRCtrlBase* label = g_page->GetCtrl(100))
            label->SetText(L"timer fired");
    }
    // Set by WM_TIP_COMMAND and read by Touch at button-down.
    bool m_tipShown = false;
    bool m_pressed = false;
};

} // namespace

// Returns 0 on success and 1 for a null pointer.
extern "C" __attribute__((visibility("default"))) int QueryPageId(int* id) {
    if (id == nullptr)
        return 1;
    *id = TEST_PAGE_ID;
    return 0;
}

// Returns 0 for a new page, 255 when the live page is handed out again and 1 for a null pointer.
// The 255 is a result code here, not the page id.
extern "C" __attribute__((visibility("default"))) int CreatePage(CQMRPage** page, int value) {
    if (page == nullptr)
        return 1;
    int result = 0;
    if (g_page == nullptr)
        g_page = new CTestPage();
    else
        result = 255;
    // Runs for a reused page too, so its sub-page number is reset without its controls being
    // rebuilt. Only the tip page takes the caller's value; the other starts at 1.
    g_page->m_nSubPageId = TEST_PAGE_ID == 255 ? static_cast<UINT>(value) : 1;
    *page = g_page;
    return result;
}
