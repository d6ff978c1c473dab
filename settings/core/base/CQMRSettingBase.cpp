// CQMRSettingBase: construction from the container's statics, the setting parser, the key rule, and the
// container's switch, forwarding and teardown.
#include "CQMRSettingBase.h"

#include <windows.h>

#include "SendPageKey.h"
#include "SettingPageFactory.h"

// Runs a settings page and, in the one object m_spContainer points to, the container that owns the
// others. The host's window, callback and context are saved in statics that each page copies in
// its constructor, so they must be set before pages are made. SwitchSubPage deletes the old
// sub-page, makes the menu if there is none, then makes, initialises and shows the new page.
// Window messages reaching the container go to the menu and then the sub-page, mouse calls to the
// sub-page alone. A page turns key messages into parser calls.
HWND CQMRSettingBase::m_shPageWnd = nullptr;
PFN_QMRCTRLCALLBACK CQMRSettingBase::m_spfnCtrlCallBack = nullptr;
void* CQMRSettingBase::m_spCallBackParam = nullptr;
IQMRImageLoader* CQMRSettingBase::m_spImageLoader = nullptr;
IQMRProcessor* CQMRSettingBase::m_spProcessor = nullptr;
CQMRSettingBase* CQMRSettingBase::m_spMainPage = nullptr;
CQMRSettingBase* CQMRSettingBase::m_spContainer = nullptr;

namespace {

// The area right of the main menu that a switch redraws.
const RECT kSubPageArea = {200, 0, 800, 480};

typedef HRESULT(STDAPICALLTYPE* PFN_DLLREGISTERSERVER)();

} // namespace

CQMRSettingBase::CQMRSettingBase() {
    if (m_shPageWnd != nullptr)
        m_hPageWnd = m_shPageWnd;
    if (m_spfnCtrlCallBack != nullptr)
        m_pfnCtrlCallBack = m_spfnCtrlCallBack;
    if (m_spCallBackParam != nullptr)
        m_pCallBackParam = m_spCallBackParam;
    m_nPageId = 17;
    SetLanguagePath(L"SettingLang.lng");
}

LRESULT CQMRSettingBase::AddInterfacePointer(void* pInterface, int kind) {
    if (kind == QMR_IFKIND_PROCESSOR) {
        // A null processor clears the static, whereas a null image loader leaves the earlier one
        // in place.
        m_spProcessor = static_cast<IQMRProcessor*>(pInterface);
        if (m_spProcessor != nullptr)
            m_spProcessor->AddRef();
    } else if (kind == QMR_IFKIND_IMAGELOADER && pInterface != nullptr) {
        m_spImageLoader = static_cast<IQMRImageLoader*>(pInterface);
    }
    return CQMRPage::AddInterfacePointer(pInterface, kind);
}

int CQMRSettingBase::InitPage() {
    if (!m_pSettingParser && m_pSettingParser.Open(QMR_SETTINGPARSER_SERVER, CLSID_QMRSettingParser,
                                                   IID_IQMRSettingParser, this)) {
        void* query = nullptr;
        if (m_pSettingParser->QueryInterface(IID_IQMRSettingQuery, &query) == S_OK)
            m_pSettingQuery = static_cast<IQMRSettingQuery*>(query);
    }
    return CQMRPage::InitPage();
}

int CQMRSettingBase::ClosePage() {
    // Does nothing for a page, because DeleteSubPage and DeleteMainPage delete it themselves after
    // calling ClosePage.
    if (!IsContainer())
        return 1;
    DeleteSubPage();
    DeleteMainPage();
    // No member may be touched after this. The object must come from new, as in CreatePage, whose
    // next call then makes another container.
    delete this; // clears m_spContainer
    return 1;
}

LRESULT CQMRSettingBase::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The menu's result is dropped and the sub-page's is returned. Without a sub-page the
    // container falls through and handles the message itself, after the menu has seen it.
    if (IsContainer()) {
        if (m_spMainPage != nullptr)
            m_spMainPage->DefWindowProcW(msg, wParam, lParam);
        if (m_pSubPage != nullptr)
            return m_pSubPage->DefWindowProcW(msg, wParam, lParam);
    }
    if (msg != WM_PAGE_KEY)
        return CQMRPage::DefWindowProcW(msg, wParam, lParam);

    bool viaCommon = false;
    const UINT key = GetPageCtrlKeyID(static_cast<UINT>(wParam), viaCommon);
    // Without a setting parser nothing is sent, not even a key bound through the common parser.
    if (m_pSettingParser == nullptr || key == 0)
        return 1;
    // From here the result is 0 even when SendKey sends nothing, as without a common parser or for
    // an unknown action.
    SendKey(key, viaCommon, lParam);
    return 0;
}

void CQMRSettingBase::SendKey(UINT key, bool viaCommon, LPARAM action) {
    if (viaCommon)
        SendPageKey(m_pCommParser, key, action);
    else
        SendPageKey(m_pSettingParser.Get(), key, action);
}

LRESULT CQMRSettingBase::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsContainer())
        return 1;
    // The menu and the sub-page hear their own setting parsers; passing on the container's would hand
    // them every setting report twice.
    if (msg == WM_SETTING_INFO)
        return 1;
    if (m_spMainPage != nullptr)
        m_spMainPage->WindowProc(msg, wParam, lParam);
    if (m_pSubPage != nullptr)
        return m_pSubPage->WindowProc(msg, wParam, lParam);
    return 1;
}

LRESULT CQMRSettingBase::OnLButtonDown(UINT flags, POINT pt) {
    if (IsContainer() && m_pSubPage != nullptr)
        m_pSubPage->OnLButtonDown(flags, pt);
    return 0;
}

LRESULT CQMRSettingBase::OnLButtonUp(UINT flags, POINT pt) {
    if (IsContainer() && m_pSubPage != nullptr)
        m_pSubPage->OnLButtonUp(flags, pt);
    return 0;
}

LRESULT CQMRSettingBase::OnMouseMove(UINT flags, POINT pt) {
    if (IsContainer() && m_pSubPage != nullptr)
        m_pSubPage->OnMouseMove(flags, pt);
    return 0;
}

void CQMRSettingBase::SetCallBackFunAndHWnd(PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd) {
    // A null argument leaves the saved value alone, so the host can hand in the three separately.
    // The base still gets the arguments as they came.
    if (callback != nullptr)
        m_spfnCtrlCallBack = callback;
    if (context != nullptr)
        m_spCallBackParam = context;
    if (wnd != nullptr)
        m_shPageWnd = wnd;
    CQMRPage::SetCallBackFunAndHWnd(callback, context, wnd);
}

void CQMRSettingBase::SwitchSubPage(UINT subPage) {
    // Only the container has sub-pages; a page made inside another would have no owner to delete it.
    if (!IsContainer())
        return;
    const DWORD start = GetTickCount();
    // Goes first, so the old and the new sub-page do not exist together. A number that makes no
    // page therefore leaves none open: for 11 the table has no row, and the switch returns after
    // the old page is gone.
    DeleteSubPage();
    // The menu outlives the switches. If it could not be made, the next switch tries again.
    if (m_spMainPage == nullptr)
        MakeMainPage();

    CQMRSettingBase* page = MakeSettingSubPage(subPage);
    if (page == nullptr)
        return;
    // The interfaces, the shared pointer and m_pSubPage are set before InitPage, so they are in
    // place for whatever runs during it.
    page->AddInterfacePointer(m_spImageLoader, QMR_IFKIND_IMAGELOADER);
    page->AddInterfacePointer(m_pCommParser, QMR_IFKIND_COMMPARSER);
    page->m_pContainerShared = m_pContainerShared;
    m_pSubPage = page;
    page->InitPage();

    ShowPage(1);
    page->ShowPage(1);
    if (m_spMainPage != nullptr) {
        m_spMainPage->ShowPage(0);
        m_spMainPage->ShowPage(1);
    }
    InvalidateRect(m_shPageWnd, &kSubPageArea, FALSE);
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    NKDbgPrintfW(L"---PQD---SettingPage    End-----time=%d----\r\n",
                 static_cast<int>(GetTickCount() - start));
}

void CQMRSettingBase::MakeMainPage() {
    CQMRSettingBase* menu = NewSettingMainPage();
    if (menu == nullptr)
        return; // every use of the menu is guarded, so the sub-page still opens
    menu->m_nSubPageId = 1;
    menu->AddInterfacePointer(m_spImageLoader, QMR_IFKIND_IMAGELOADER);
    menu->AddInterfacePointer(m_pCommParser, QMR_IFKIND_COMMPARSER);
    menu->m_pContainerShared = m_pContainerShared;
    m_spMainPage = menu;
    menu->InitPage();
}

void CQMRSettingBase::DeleteSubPage() {
    if (m_pSubPage == nullptr)
        return;
    CQMRSettingBase* page = m_pSubPage;
    m_pSubPage = nullptr;
    page->ClosePage();
    delete page;
}

void CQMRSettingBase::DeleteMainPage() {
    if (m_spMainPage == nullptr)
        return;
    CQMRSettingBase* menu = m_spMainPage;
    m_spMainPage = nullptr;
    menu->ClosePage();
    delete menu;
}

CQMRSettingBase::~CQMRSettingBase() {
    // A container deleted without ClosePage still takes its pages with it and leaves no stale pointer.
    if (IsContainer()) {
        DeleteSubPage();
        DeleteMainPage();
        m_spContainer = nullptr;
    }
    // The registration goes before either interface is released.
    m_pSettingParser.Unregister();
    if (m_pSettingQuery != nullptr) {
        m_pSettingQuery->Release();
        m_pSettingQuery = nullptr;
    }
    m_pSettingParser.Close();
}

void CQMRSettingBase::CreateCtrls() {}

void CQMRSettingBase::OnFileEnumEnd() {}

LRESULT CQMRSettingBase::OnSettingInfo(UINT kind, LPARAM record) {
    return 0;
}

void CQMRSettingBase::ShowOnePage(UINT btnId) {
    // The second test keeps a menu that does not override this method from calling itself
    // endlessly.
    if (m_spMainPage != nullptr && m_spMainPage != this)
        m_spMainPage->ShowOnePage(btnId);
}

void CQMRSettingBase::HighLightOneBtn(UINT btnId) {
    if (m_spMainPage != nullptr && m_spMainPage != this)
        m_spMainPage->HighLightOneBtn(btnId);
}

UINT CQMRSettingBase::Subpage2Btnid(UINT subPageNum) {
    if (m_spMainPage == nullptr || m_spMainPage == this)
        return 0;
    return m_spMainPage->Subpage2Btnid(subPageNum);
}

IQMRCtrlBase* CQMRSettingBase::GetCtrlById(int id) {
    return GetCtrl(id);
}

BOOL CQMRSettingBase::RegisterProgramFolderDll(const WCHAR* fileName) {
    if (fileName == nullptr)
        return FALSE;
    WCHAR path[MAX_PATH] = {0};
    // A host program name cut to fit the buffer would give the wrong folder.
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return FALSE;
    path[length] = 0;
    const WCHAR* slash = wcsrchr(path, L'\\');
    // Counts the backslash too: in C:\App\host.exe the last one is at index 6, so folder is 7 and
    // the new name overwrites host.exe. Without a backslash the bare name is loaded.
    const size_t folder = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
    // A name that does not fit beside the folder is refused rather than cut into another file's name.
    const size_t name = wcslen(fileName);
    // Keeps room for the terminating zero, which the copy includes. With folder 7, a name of 252
    // characters just fits in 260 and one of 253 is refused.
    if (folder + name >= MAX_PATH)
        return FALSE;
    wmemcpy(path + folder, fileName, name + 1);

    HMODULE module = LoadLibraryW(path);
    if (module == nullptr)
        return FALSE;
    FARPROC proc = GetProcAddress(module, "DllRegisterServer");
    if (proc != nullptr)
        reinterpret_cast<PFN_DLLREGISTERSERVER>(proc)();
    // Freed after the call, since proc points into the module.
    FreeLibrary(module);
    return TRUE;
}

HWND CQMRSettingBase::FindWindowByModuleName(HWND start, const WCHAR* moduleName) {
    if (start == nullptr || moduleName == nullptr)
        return nullptr;
    // From the bottom of the start window's list upwards.
    for (HWND wnd = GetWindow(start, GW_HWNDLAST); wnd != nullptr; wnd = GetWindow(wnd, GW_HWNDPREV)) {
        if (wnd == start || GetWindow(wnd, GW_OWNER) != nullptr)
            continue;
        DWORD processId = 0;
        if (GetWindowThreadProcessId(wnd, &processId) == 0)
            continue;
        HANDLE process = OpenProcess(0, FALSE, processId);
        if (process == nullptr)
            continue;
        WCHAR path[MAX_PATH] = {0};
        const DWORD length = GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MAX_PATH);
        CloseHandle(process);
        // A name cut to fit the buffer is not the program's name and never matches.
        if (length == 0 || length >= MAX_PATH)
            continue;
        if (_wcsicmp(path, moduleName) == 0)
            return wnd;
    }
    return nullptr;
}
