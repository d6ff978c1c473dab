// A tiny page plug-in for the host's tests: page 17 (a settings-like container) or 255 (a tip page),
// chosen when it is built. Every host call it receives is written to the debug log as "[testpageN] ...".
#include <windows.h>

#include <QMRPage.h>
#include <parsers/QMRCommParser.h>
#include <qmr/host/HostMessages.h>

#include <memory>
#include <string>

#ifndef TEST_PAGE_ID
#error TEST_PAGE_ID must be 17 or 255
#endif

namespace {

// Stands in for a real page so the tests can read from the debug log which calls reached it.
// CreatePage makes the one CTestPage, and ClosePage deletes it. Each SwitchSubPage stops the timer
// and the card watch, drops the controls and builds the new set. Later events come back by two
// paths: the timer enters through a static callback that finds the page in g_page, and the card
// watch posts from its thread to the window, whose messages reach WindowProc.
void Log(const std::wstring& what) {
    std::wstring line = L"[testpage" + std::to_wstring(TEST_PAGE_ID) + L"] " + what + L"\r\n";
    OutputDebugStringW(line.c_str());
}

class CTestPage;
// Set by CreatePage and cleared by the destructor, so null means that no page is alive.
CTestPage* g_page = nullptr;
// 0 means that no timer is running.
UINT_PTR g_timer = 0;

// Posted by the card watch: wParam 1 when \Storagecard is there.
constexpr UINT WM_TEST_CARD = WM_USER + 0x50;

// Sub-page 5 watches the root for folders coming and going on a thread of its own, as a page watching for
// the storage card does, and posts what it finds to the page window.
class CardWatch {
public:
    // The thread starts last because it reads the window and both handles at once.
    explicit CardWatch(HWND wnd) : m_wnd(wnd) {
        m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_change = FindFirstChangeNotificationW(L"\\", FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
        m_thread = CreateThread(nullptr, 0, &CardWatch::Run, this, 0, nullptr);
    }
    // The order matters: signal, wait for the thread to end, and only then close the handles it
    // waits on. The object itself must also outlive the thread, which holds a pointer to it.
    ~CardWatch() {
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        FindCloseChangeNotification(m_change);
        CloseHandle(m_stop);
    }

private:
    static DWORD WINAPI Run(LPVOID self) {
        auto* w = static_cast<CardWatch*>(self);
        // When both are signalled, the wait returns the lower index, so the stop event goes first
        // and wins over a change.
        const HANDLE handles[] = {w->m_stop, w->m_change};
        // Only the change handle, index 1, keeps the loop going; a stop or a failed wait ends it.
        while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
            // Armed again before the folder is looked up, so a change during the lookup wakes the
            // loop once more.
            FindNextChangeNotification(w->m_change);
            bool present = GetFileAttributesW(L"\\Storagecard") != INVALID_FILE_ATTRIBUTES;
            // Posted, not called, because controls belong to the window's thread and this is
            // another one.
            PostMessageW(w->m_wnd, WM_TEST_CARD, present ? 1 : 0, 0);
        }
        return 0;
    }
    HWND m_wnd;
    HANDLE m_stop = nullptr;
    HANDLE m_change = nullptr;
    HANDLE m_thread = nullptr;
};

// What a page stores: a UTF-16LE settings file and a registry key (button 200).
void Store(UINT subPage) {
    // The text starts with the byte order mark FEFF.
    std::wstring text = L"\xFEFF[Test]\r\nSaved=sub " + std::to_wstring(subPage) + L"\r\n";
    std::string bytes;
    for (wchar_t c : text) {
        // Low byte first, written by hand so the file does not depend on the width of wchar_t:
        // FEFF becomes FF FE.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>((c >> 8) & 0xFF));
    }
    HANDLE file =
        CreateFileW(L"\\Windows\\TestPage.ini", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\QMR\\TestPage", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    std::wstring saved = L"sub " + std::to_wstring(subPage);
    // The size is in bytes and includes the closing null: "sub 3" is 5 characters, so 6 times the
    // size of a WCHAR.
    RegSetValueExW(key, L"Saved", 0, REG_SZ, reinterpret_cast<const BYTE*>(saved.c_str()),
                   static_cast<DWORD>((saved.size() + 1) * sizeof(WCHAR)));
    DWORD number = subPage;
    RegSetValueExW(key, L"SubPage", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
}

class CTestPage final : public CQMRPage {
public:
    CTestPage() { m_nPageId = TEST_PAGE_ID; }
    // Stops the timer and joins the watch thread before g_page is cleared, so neither is left
    // working for a deleted page.
    ~CTestPage() override {
        if (g_timer != 0)
            KillTimer(nullptr, g_timer);
        g_timer = 0;
        m_cardWatch.reset();
        Log(L"destroyed");
        g_page = nullptr;
    }

    LRESULT AddInterfacePointer(void* pInterface, int kind) override {
        Log(L"AddInterfacePointer " + std::to_wstring(kind) + (pInterface ? L"" : L" null"));
        return CQMRPage::AddInterfacePointer(pInterface, kind);
    }
    int InitPage() override {
        Log(L"InitPage");
        CQMRPage::InitPage();
        // The tip strip's button is made once, here, and starts hidden; WM_TIP_COMMAND shows and
        // hides it later.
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
        // The page frees itself, so nothing may touch a member after this, and the caller's
        // pointer is dead. The destructor clears g_page, so the next CreatePage makes a new page.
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
        if (g_timer != 0)
            KillTimer(nullptr, g_timer);
        g_timer = 0;
        // Waits for the watch thread to end. A message it posted earlier may still arrive, which
        // is why WindowProc looks up the label each time.
        m_cardWatch.reset();
        DeleteAllCtrl();
        // As in the settings container, number 1 opens the page of sub-page 2. 30 and up stand for numbers no
        // page has: only the menu's button is made, on the menu's sub-page 1.
        const UINT stored = subPage == 1 ? 2 : subPage;
        // Has to be set before the first Make, which creates controls under this number. For
        // example, 7 stays 7, 1 becomes 2 and 34 becomes 1.
        m_nSubPageId = subPage >= 30 ? 1 : stored;
        // A menu button bound to key 69 through the common parser (the system page's key).
        Make(CTRLTYPE_BUTTON, 1537, 2, 53, 135, 56);
        SetPageCtrlKeyID(1537, 69, true);
        if (subPage >= 30)
            return;
        Make(CTRLTYPE_BUTTON, 200, 300, 100, 100, 50);
        IQMRCtrlBase* label = Make(CTRLTYPE_LABEL, 100, 300, 200, 200, 30);
        // The label shows the number asked for, not the stored one: after a switch to 1 it reads
        // "sub 1", while button 200 stores "sub 2".
        label->SetText((L"sub " + std::to_wstring(subPage)).c_str());
        Make(CTRLTYPE_BUTTON, 300, 300, 300, 100, 50)->ShowCtrl(CTRL_HIDE);
        // Tests the number asked for, so a switch to 1 starts no timer although it is stored as 2.
        if (subPage == 2)
            g_timer = SetTimer(nullptr, 0, 1000, &CTestPage::OnTimer);
        if (subPage == 5)
            m_cardWatch = std::make_unique<CardWatch>(m_hPageWnd);
        // An unbound label with the id -1, as layouts give their plain texts.
        if (subPage == 6)
            Make(CTRLTYPE_LABEL, 0xFFFFFFFFu, 300, 400, 200, 30)->SetText(L"no id");
    }
    LRESULT DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND)
            Log(L"command " + std::to_wstring(wParam));
        // A pressed button arrives as WM_COMMAND with its id in wParam.
        if (msg == WM_COMMAND && wParam == 200)
            Store(m_nSubPageId);
        return CQMRPage::DefWindowProcW(msg, wParam, lParam);
    }
    // Returns 0 for a message the page has dealt with and 1 for the rest, including the ones it
    // only logs.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMM_INFO)
            Log(L"WM_COMM_INFO " + std::to_wstring(wParam) + L" " + std::to_wstring(lParam));
        if (msg == WM_TIP_COMMAND && lParam != 0) {
            const auto* command = reinterpret_cast<const stTipCommand*>(lParam);
            // Both numbers must be set: show 1 with kind 0 leaves the strip hidden.
            m_tipShown = command->show[0] != 0 && command->kind[0] != 0;
            Log(L"WM_TIP_COMMAND " + std::to_wstring(wParam) + L" " + std::to_wstring(command->show[0]) +
                L" " + std::to_wstring(command->kind[0]));
            if (IQMRCtrlBase* tip = GetCtrl(9001)) {
                tip->SetText((L"tip " + std::to_wstring(command->kind[0])).c_str());
                tip->ShowCtrl(m_tipShown ? CTRL_SHOW : CTRL_HIDE);
            }
            // Posted so that the refresh is handled after this command has returned, with the
            // strip already changed.
            PostMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
            return 0;
        }
        if (msg == WM_TEST_CARD) {
            Log(wParam ? L"card in" : L"card out");
            if (IQMRCtrlBase* label = GetCtrl(100))
                label->SetText(wParam ? L"card in" : L"card out");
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
    // Takes a width and height, while the control wants right and bottom edges: 2, 53, 135, 56
    // becomes 2, 53, 137, 109. It passes on the callback and window of SetCallBackFunAndHWnd, so
    // that call has to come before any control is made.
    IQMRCtrlBase* Make(const GUID& type, UINT id, int x, int y, int w, int h) {
        RECT r = {x, y, x + w, y + h};
        IQMRCtrlBase* ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
                   &r, m_szSkinPath, std::vector<int>{});
        return ctrl;
    }
    // The tip page takes touches inside its strip while a tip is shown (0), the settings page logs them.
    LRESULT Touch(const wchar_t* what, POINT pt, bool down) {
        if (TEST_PAGE_ID == 255) {
            // The right and bottom edges are outside: y 59 is taken and y 60 is not.
            bool inside = m_tipShown && pt.y >= 0 && pt.y < 60 && pt.x >= 0 && pt.x < 800;
            // The press decides for the moves and the release after it, so a drag that leaves the
            // strip still belongs to the tip page, and one that enters it from outside does not.
            if (down)
                m_pressed = inside;
            if (!m_pressed)
                return 1;
        }
        Log(std::wstring(what) + L" " + std::to_wstring(pt.x) + L" " + std::to_wstring(pt.y));
        return 0;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
        // Ignores a late call from a timer that a switch has already replaced or stopped, and one
        // that comes after the page is gone.
        if (id != g_timer || g_page == nullptr)
            return;
        // Windows timers repeat, so it is stopped at its first call to fire once.
        KillTimer(nullptr, g_timer);
        g_timer = 0;
        Log(L"timer fired");
        if (IQMRCtrlBase* label = g_page->GetCtrl(100))
            label->SetText(L"timer fired");
    }
    // Set only while sub-page 5 is open; resetting it ends the thread.
    std::unique_ptr<CardWatch> m_cardWatch;
    bool m_tipShown = false;
    bool m_pressed = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int QueryPageId(int* id) {
    // 1 means there was nowhere to put the id, 0 that it was written.
    if (id == nullptr)
        return 1;
    *id = TEST_PAGE_ID;
    return 0;
}

extern "C" __attribute__((visibility("default"))) int CreatePage(CQMRPage** page, int value) {
    if (page == nullptr)
        return 1;
    int result = 0;
    // There is one page per library: a second call while it lives hands out the same page and
    // returns 255 instead of 0.
    if (g_page == nullptr)
        g_page = new CTestPage();
    else
        result = 255;
    // Also done for a page that exists already: page 255 takes the caller's value as its sub-page,
    // page 17 goes back to 1. The controls stay as they are until SwitchSubPage.
    g_page->m_nSubPageId = TEST_PAGE_ID == 255 ? static_cast<UINT>(value) : 1;
    *page = g_page;
    return result;
}
