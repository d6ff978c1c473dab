// CQMRPage: the framework's page behaviour: interfaces, controls, key bindings, texts and messages.
#include <QMRPage.h>

#include "CQMRPageImpl.h"
#include "CQMRXmlReader.h"
#include "qmr/frame/LivePages.h"
#include "qmr/frame/LanguageFile.h"
#include "qmr/frame/LayoutReader.h"
#include "qmr/frame/UnitFiles.h"

#include <parsers/QMRCommParser.h>
#include <parsers/QMRParserEvent.h>

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <mutex>
#include <type_traits>

static_assert(std::is_same_v<decltype(&CQMRPage::OnMcuEventCallBack), PFN_MCU_EVENT_CALLBACK>,
              "parsers call OnMcuEventCallBack through their callback type");

namespace {
constexpr UINT kAnonymousId = 0xFFFFFFFF; // pages may make several controls of id -1
WCHAR g_emptyText[1] = {0};

void Log(const std::wstring& line) {
    OutputDebugStringW((L"[frame] " + line + L"\r\n").c_str());
}

void CopyName(WCHAR (&to)[MAX_PATH], const WCHAR* from) {
    std::wstring s = from ? from : L"";
    if (s.size() >= MAX_PATH)
        s.resize(MAX_PATH - 1);
    wmemcpy(to, s.c_str(), s.size() + 1);
}

template <class T> void Replace(T*& field, void* pointer) {
    auto* next = static_cast<T*>(pointer);
    if (next)
        next->AddRef();
    if (field)
        field->Release();
    field = next;
}

bool IsZero(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

std::vector<int> VaImages(UINT count, va_list ap) {
    std::vector<int> images;
    for (UINT i = 0; i < count && i < 64; ++i)
        images.push_back(va_arg(ap, int));
    return images;
}
} // namespace

namespace {
// Live pages, oldest first, for the head title.
std::mutex g_pagesLock;
std::vector<CQMRPage*> g_pages;
} // namespace

std::wstring qmr::frame::HeadTitle() {
    std::lock_guard<std::mutex> lock(g_pagesLock);
    for (auto it = g_pages.rbegin(); it != g_pages.rend(); ++it)
        if ((*it)->IsPageShown() && *(*it)->GetTitleText() != L'\0')
            return (*it)->GetTitleText();
    return std::wstring();
}

void qmr::frame::ApplyLanguageToLivePages() {
    std::vector<CQMRPage*> pages;
    {
        std::lock_guard<std::mutex> lock(g_pagesLock);
        pages = g_pages;
    }
    for (CQMRPage* page : pages) {
        {
            // A page's texts may delete another page: only pages still alive are asked.
            std::lock_guard<std::mutex> lock(g_pagesLock);
            if (std::find(g_pages.begin(), g_pages.end(), page) == g_pages.end())
                continue;
        }
        page->InitLanguage();
    }
}

CQMRPage::CQMRPage() : m_pImpl(new CQMRPageImpl) {
    m_pXmlReader = new CQMRXmlReader;
    std::lock_guard<std::mutex> lock(g_pagesLock);
    g_pages.push_back(this);
}

CQMRPage::~CQMRPage() {
    {
        std::lock_guard<std::mutex> lock(g_pagesLock);
        std::erase(g_pages, this);
    }
    ReleaseAll();
    if (m_pXmlReader)
        m_pXmlReader->Release();
    delete m_pImpl;
}

// ---- interfaces ----

LRESULT CQMRPage::AddInterfacePointer(void* pInterface, int kind) {
    switch (kind) {
    case QMR_IFKIND_IMAGELOADER: {
        IQMRImageLoader* old = m_pCtrlHost;
        if (old == pInterface)
            return 0;
        // Move the page's controls to the new control host.
        for (CQMRCtrl* c : m_pImpl->ctrls)
            if (old && c->GetCtrlState()->attached)
                old->RemoveCtrl(c);
        Replace(m_pCtrlHost, pInterface);
        for (CQMRCtrl* c : m_pImpl->ctrls)
            if (m_pCtrlHost && c->GetCtrlState()->attached)
                m_pCtrlHost->AddCtrl(c);
        return 0;
    }
    case QMR_IFKIND_COMMPARSER:
        Replace(m_pCommParser, pInterface);
        return 0;
    case QMR_IFKIND_PROCESSOR:
        return 0; // pages keep the system processor themselves
    }
    Log(L"AddInterfacePointer: unknown kind " + std::to_wstring(kind));
    return E_INVALIDARG;
}

LRESULT CQMRPage::ClearInterfacePointer(int kind) {
    if (kind == QMR_IFKIND_IMAGELOADER || kind == QMR_IFKIND_COMMPARSER)
        return AddInterfacePointer(nullptr, kind);
    return E_INVALIDARG;
}

// ---- page life ----

int CQMRPage::InitPage() {
    if (CreateXMLCtrls() == 0)
        CreateCtrls();
    InitLanguage();
    return 1;
}

int CQMRPage::ClosePage() {
    ShowPage(0);
    return 1;
}

int CQMRPage::ShowPage(int show) {
    m_pImpl->shown = show != 0;
    for (CQMRCtrl* c : m_pImpl->ctrls)
        c->SetPageShown(m_pImpl->shown);
    return 1;
}

void CQMRPage::InitLanguage() {
    for (const auto& [id, binding] : m_pImpl->texts)
        if (CQMRCtrl* c = m_pImpl->Find(id))
            c->SetText(GetLanguageFileText(binding.file.c_str(), binding.n));
    if (m_pImpl->titleFromText) {
        const CQMRPageImpl::TextBinding origin = m_pImpl->titleOrigin;
        SetTitleText(GetLanguageFileText(origin.file.c_str(), origin.n), m_pImpl->titleMode);
    }
}

int CQMRPage::GetPageID() {
    return static_cast<int>(m_nPageId);
}

// ---- messages ----

LRESULT CQMRPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAGE_KEY)
        return 0;
    bool viaCommon = false;
    UINT key = GetPageCtrlKeyID(static_cast<UINT>(wParam), viaCommon);
    if (key == 0 || !viaCommon || !m_pCommParser)
        return 1;
    switch (lParam) {
    case PAGEKEY_PRESS:
        m_pCommParser->KeyDown(key);
        return 0;
    case PAGEKEY_HOLD:
        m_pCommParser->KeyHold(key);
        return 0;
    case PAGEKEY_RELEASE:
        m_pCommParser->KeyUp(key);
        return 0;
    }
    return 1;
}

LRESULT CQMRPage::WindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}
LRESULT CQMRPage::OnLButtonDown(UINT, POINT) {
    return 0;
}
LRESULT CQMRPage::OnLButtonUp(UINT, POINT) {
    return 0;
}
LRESULT CQMRPage::OnMouseMove(UINT, POINT) {
    return 0;
}

void CQMRPage::SetCallBackFunAndHWnd(PFN_QMRCTRLCALLBACK callback, void* context, HWND wnd) {
    m_pfnCtrlCallBack = callback;
    m_pCallBackParam = context;
    m_hPageWnd = wnd;
}

void CQMRPage::SwitchSubPage(UINT subPage) {
    Log(L"SwitchSubPage(" + std::to_wstring(subPage) + L"): this page has no sub-pages");
}

LRESULT CQMRPage::OnMcuEventCallBack(UINT msg, WPARAM wParam, LPARAM lParam, void* page) {
    if (!page) {
        Log(L"OnMcuEventCallBack without a page");
        return 0;
    }
    return static_cast<CQMRPage*>(page)->WindowProc(msg, wParam, lParam);
}

LRESULT CQMRPage::OnCtrlEvent(IQMRCtrlBase* ctrl, UINT event, UINT value) {
    if (!ctrl)
        return 0;
    CQMRCtrl* own = AsFrameworkCtrl(ctrl);
    CQMRPage* owner = own && own->Owner() ? own->Owner() : this;
    const UINT id = ctrl->GetCtrlID();
    bool viaCommon = false;
    const bool bound = owner->GetPageCtrlKeyID(id, viaCommon) != 0;
    switch (event) {
    case CTRLEVT_PRESS:
        return bound ? DefWindowProcW(WM_PAGE_KEY, id, PAGEKEY_PRESS) : 0;
    case CTRLEVT_HOLD:
        return bound ? DefWindowProcW(WM_PAGE_KEY, id, PAGEKEY_HOLD) : 0;
    case CTRLEVT_RELEASE:
        if (bound)
            return DefWindowProcW(WM_PAGE_KEY, id, PAGEKEY_RELEASE);
        if (own && own->IsButtonLike() && value == 1) {
            own->OnUnboundClick();
            return DefWindowProcW(WM_COMMAND, id, 0);
        }
        return 0;
    case CTRLEVT_SCROLL:
    case CTRLEVT_SCROLL_RELEASE: {
        WPARAM code = event == CTRLEVT_SCROLL ? SB_THUMBTRACK : SB_THUMBPOSITION;
        UINT msg = own && own->ScrollsVertically() ? WM_VSCROLL : WM_HSCROLL;
        return DefWindowProcW(msg, MAKEWPARAM(code, id), static_cast<LPARAM>(static_cast<int>(value)));
    }
    case CTRLEVT_LIST_SELECT:
        return DefWindowProcW(WM_LIST_SELECT, id, static_cast<LPARAM>(static_cast<int>(value)));
    case CTRLEVT_POINT_UP:
        return DefWindowProcW(WM_LBUTTONUP, 0, static_cast<LPARAM>(value));
    }
    return 0;
}

// ---- controls ----

namespace {
int MakeCtrl(CQMRPage* page, CQMRPageImpl* impl, IQMRImageLoader* host, UINT pageId, UINT subPageId,
             int position, PFN_QMRCTRLCALLBACK callback, void* context, IQMRCtrlBase** out, const GUID& type,
             UINT id, const RECT* rect, const WCHAR* skinPath, const std::vector<int>& images) {
    if (out)
        *out = nullptr;
    if (!rect) {
        Log(L"CreateCtrl " + std::to_wstring(id) + L": no rectangle");
        return 0;
    }
    if (id != kAnonymousId && impl->Find(id)) {
        Log(L"CreateCtrl " + std::to_wstring(id) + L": the page already has this control");
        return 0;
    }
    CQMRCtrl* ctrl = CreateCtrlOfType(type, id, *rect);
    if (!ctrl) {
        Log(L"CreateCtrl " + std::to_wstring(id) + L": unknown control type");
        return 0;
    }
    ctrl->Bind(page, pageId, subPageId, callback, context);
    ctrl->SetImages(skinPath, images);
    ctrl->SetPageShown(impl->shown);
    size_t at = position < 0 || static_cast<size_t>(position) > impl->ctrls.size()
                    ? impl->ctrls.size()
                    : static_cast<size_t>(position);
    impl->ctrls.insert(impl->ctrls.begin() + at, ctrl);
    if (host)
        host->AddCtrl(ctrl);
    if (out)
        *out = ctrl;
    return 1;
}
} // namespace

int CQMRPage::CreateCtrl(UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback, void* context, HWND,
                         IQMRCtrlBase** out, GUID type, UINT id, RECT* rect, const WCHAR* skinPath,
                         std::vector<int> images) {
    return MakeCtrl(this, m_pImpl, m_pCtrlHost, pageId, subPageId, -1, callback, context, out, type, id, rect,
                    skinPath, images);
}

int CQMRPage::CreateCtrl(UINT pageId, UINT subPageId, PFN_QMRCTRLCALLBACK callback, void* context, HWND,
                         IQMRCtrlBase** out, GUID type, UINT id, RECT* rect, const WCHAR* skinPath,
                         UINT imageCount, ...) {
    va_list ap;
    va_start(ap, imageCount);
    std::vector<int> images = VaImages(imageCount, ap);
    va_end(ap);
    return MakeCtrl(this, m_pImpl, m_pCtrlHost, pageId, subPageId, -1, callback, context, out, type, id, rect,
                    skinPath, images);
}

int CQMRPage::InsertCtrl(UINT pageId, UINT subPageId, int position, PFN_QMRCTRLCALLBACK callback,
                         void* context, HWND, IQMRCtrlBase** out, GUID type, UINT id, RECT* rect,
                         const WCHAR* skinPath, std::vector<int> images) {
    return MakeCtrl(this, m_pImpl, m_pCtrlHost, pageId, subPageId, position, callback, context, out, type, id,
                    rect, skinPath, images);
}

int CQMRPage::InsertCtrl(UINT pageId, UINT subPageId, int position, PFN_QMRCTRLCALLBACK callback,
                         void* context, HWND, IQMRCtrlBase** out, GUID type, UINT id, RECT* rect,
                         const WCHAR* skinPath, UINT imageCount, ...) {
    va_list ap;
    va_start(ap, imageCount);
    std::vector<int> images = VaImages(imageCount, ap);
    va_end(ap);
    return MakeCtrl(this, m_pImpl, m_pCtrlHost, pageId, subPageId, position, callback, context, out, type, id,
                    rect, skinPath, images);
}

namespace {
void Drop(CQMRCtrl* ctrl, IQMRImageLoader* host) {
    if (host && ctrl->GetCtrlState()->attached)
        host->RemoveCtrl(ctrl);
    ctrl->Detach();
    ctrl->Release();
}
} // namespace

int CQMRPage::DeleteCtrl(UINT id) {
    auto& ctrls = m_pImpl->ctrls;
    for (auto it = ctrls.begin(); it != ctrls.end(); ++it) {
        if ((*it)->GetCtrlID() != id)
            continue;
        CQMRCtrl* ctrl = *it;
        ctrls.erase(it);
        m_pImpl->keys.erase(id);
        m_pImpl->texts.erase(id);
        Drop(ctrl, m_pCtrlHost);
        return 1;
    }
    return 0;
}

int CQMRPage::ShowPagaIdCtrl(UINT subPageId, int show) {
    int n = 0;
    for (CQMRCtrl* c : m_pImpl->ctrls)
        if (c->GetCtrlState()->subPageId == subPageId && c->ShowCtrl(show ? CTRL_SHOW : CTRL_HIDE))
            ++n;
    return n;
}

void CQMRPage::SetHeadPageDisplayMode(int mode) {
    m_pImpl->headMode = mode;
}

void CQMRPage::HeadPageAutoMove() {
    Log(L"HeadPageAutoMove: no head page on this unit");
}

void CQMRPage::InsertIcon(IQMRCtrlBase* icon, int position) {
    if (!icon)
        return;
    auto& icons = m_pImpl->icons;
    size_t at = position < 0 || static_cast<size_t>(position) > icons.size() ? icons.size()
                                                                             : static_cast<size_t>(position);
    icon->AddRef();
    icons.insert(icons.begin() + at, icon);
}

void CQMRPage::RemoveIcon(IQMRCtrlBase* icon) {
    auto& icons = m_pImpl->icons;
    for (auto it = icons.begin(); it != icons.end(); ++it) {
        if (*it == icon) {
            icons.erase(it);
            icon->Release();
            return;
        }
    }
}

void CQMRPage::SetTitleText(const WCHAR* text, int mode) {
    m_pImpl->title = text ? text : L"";
    m_pImpl->titleMode = mode;
    m_pImpl->titleFromText = text != nullptr && text == m_pImpl->lastText;
    if (m_pImpl->titleFromText)
        m_pImpl->titleOrigin = m_pImpl->lastTextOrigin;
}

void CQMRPage::SetTitleText(const WCHAR* text) {
    SetTitleText(text, 0);
}

int CQMRPage::CreateCtrlFromXml(stCtrlData* record) {
    if (!record)
        return 0;
    std::wstring skin = record->pszSkinFile ? qmr::frame::BesideProgram(record->pszSkinFile) : m_szSkinPath;
    std::vector<int> images;
    for (int i = 0; i < record->byImageCount && i < CTRLDATA_MAX_IMAGES; ++i) {
        const WCHAR* p = record->pszImageParams[i];
        images.push_back(p ? static_cast<int>(wcstol(p, nullptr, 10)) : 0);
    }
    IQMRCtrlBase* ctrl = nullptr;
    if (!MakeCtrl(this, m_pImpl, m_pCtrlHost, m_nPageId, m_nSubPageId, -1, m_pfnCtrlCallBack,
                  m_pCallBackParam, &ctrl, record->guidType, record->nCtrlID, &record->rcCtrl, skin.c_str(),
                  images))
        return 0;
    if (record->byIntCount && record->pIntList)
        ctrl->SetCtrlIntList(std::vector<int>(record->pIntList, record->pIntList + record->byIntCount));
    if (record->byTextCount && record->pTextIds) {
        const WCHAR* file =
            record->pszLangFile && *record->pszLangFile ? record->pszLangFile : m_pImpl->langPath.c_str();
        if (*file)
            SetCtrlText(file, record->nCtrlID, record->pTextIds[0]);
    }
    if (!IsZero(&record->rcText, sizeof record->rcText))
        ctrl->SetTextRect(&record->rcText);
    if (!IsZero(&record->lfFont, sizeof record->lfFont))
        ctrl->SetCtrlFont(1, &record->lfFont);
    if (record->uTextFormat)
        ctrl->SetTextFormat(record->uTextFormat);
    for (int i = 0; i < record->byCmdCount && record->pCmds; ++i) {
        const stCtrlCmdItem& cmd = record->pCmds[i];
        if (cmd.nCmd == CTRLDATA_CMD_NONE)
            continue;
        if (cmd.nCmd == CTRLDATA_CMD_BINDKEY)
            SetPageCtrlKeyID(record->nCtrlID, static_cast<UINT>(cmd.wParam), cmd.lParam != 0);
        else
            ctrl->SendCtrlCmd(cmd.nCmd, static_cast<WPARAM>(static_cast<INT_PTR>(cmd.wParam)), cmd.lParam);
    }
    return 1;
}

void CQMRPage::CreateCtrls() {}

int CQMRPage::CreateXMLCtrls() {
    if (m_pImpl->xmlPath.empty())
        return 0;
    // A page's own layout file is optional: without one the page makes its controls in code.
    std::wstring layout = qmr::frame::BesideProgram(m_pImpl->xmlPath.c_str());
    if (!layout.empty() && GetFileAttributesW(layout.c_str()) == INVALID_FILE_ATTRIBUTES &&
        (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND))
        return 0;
    qmr::frame::CtrlRecords records;
    if (!qmr::frame::ReadLayoutFile(m_pImpl->xmlPath.c_str(), records))
        return 0;
    int made = 0;
    for (auto& record : records)
        made += CreateCtrlFromXml(record.get());
    return made;
}

void CQMRPage::DeleteAllCtrl() {
    std::vector<CQMRCtrl*> ctrls;
    ctrls.swap(m_pImpl->ctrls);
    m_pImpl->keys.clear();
    m_pImpl->texts.clear();
    for (CQMRCtrl* c : ctrls)
        Drop(c, m_pCtrlHost);
}

void CQMRPage::DeleteSubPageCtrls(UINT subPageId) {
    std::vector<CQMRCtrl*> keep, drop;
    for (CQMRCtrl* c : m_pImpl->ctrls)
        (c->GetCtrlState()->subPageId == subPageId ? drop : keep).push_back(c);
    m_pImpl->ctrls.swap(keep);
    for (CQMRCtrl* c : drop) {
        // A binding of an id -1 control may belong to another control of that id; keep those.
        if (c->GetCtrlID() != kAnonymousId || !m_pImpl->Find(kAnonymousId)) {
            m_pImpl->keys.erase(c->GetCtrlID());
            m_pImpl->texts.erase(c->GetCtrlID());
        }
        Drop(c, m_pCtrlHost);
    }
}

IQMRCtrlBase* CQMRPage::GetCtrl(int id) {
    return m_pImpl->Find(static_cast<UINT>(id));
}

void CQMRPage::ReleaseAll() {
    DeleteAllCtrl();
    for (IQMRCtrlBase* icon : m_pImpl->icons)
        icon->Release();
    m_pImpl->icons.clear();
    ClearInterfacePointer(QMR_IFKIND_IMAGELOADER);
    ClearInterfacePointer(QMR_IFKIND_COMMPARSER);
}

int CQMRPage::GetCtrlXmlData(const WCHAR* layoutFile, int id, stCtrlData& record) {
    qmr::frame::CtrlRecords records;
    if (!layoutFile || !qmr::frame::ReadLayoutFile(layoutFile, records))
        return 0;
    for (auto& r : records) {
        if (r->nCtrlID == static_cast<UINT>(id)) {
            qmr::frame::CopyCtrlData(*r, record);
            return 1;
        }
    }
    return 0;
}

// ---- key bindings, files and texts ----

UINT CQMRPage::GetPageCtrlKeyID(UINT id, bool& viaCommon) {
    auto it = m_pImpl->keys.find(id);
    if (it == m_pImpl->keys.end()) {
        viaCommon = false;
        return 0;
    }
    viaCommon = it->second.viaCommon;
    return it->second.key;
}

void CQMRPage::SetPageCtrlKeyID(UINT id, UINT key, bool viaCommon) {
    if (key == 0)
        m_pImpl->keys.erase(id);
    else
        m_pImpl->keys[id] = {key, viaCommon};
}

void CQMRPage::SetLanguagePath(const WCHAR* fileName) {
    m_pImpl->langPath = fileName ? fileName : L"";
}
void CQMRPage::SetXMLPath(const WCHAR* fileName) {
    m_pImpl->xmlPath = fileName ? fileName : L"";
}
void CQMRPage::SetSkinPath(const WCHAR* fileName) {
    CopyName(m_szSkinPath, fileName);
}

WCHAR* CQMRPage::GetLanguageFileText(const WCHAR* languageFile, int n) {
    const WCHAR* file = languageFile && *languageFile ? languageFile : m_pImpl->langPath.c_str();
    const WCHAR* text = *file ? qmr::frame::LanguageText(file, n) : nullptr;
    g_emptyText[0] = 0; // a caller may have written into the empty text
    m_pImpl->lastText = text;
    m_pImpl->lastTextOrigin = {file, n};
    return text ? const_cast<WCHAR*>(text) : g_emptyText;
}

void CQMRPage::SetCtrlText(const WCHAR* languageFile, UINT id, int n) {
    CQMRCtrl* ctrl = m_pImpl->Find(id);
    if (!ctrl)
        return;
    const WCHAR* file = languageFile && *languageFile ? languageFile : m_pImpl->langPath.c_str();
    ctrl->SetText(GetLanguageFileText(file, n));
    m_pImpl->texts[id] = {file, n};
}

// ---- reading back ----

std::vector<IQMRCtrlBase*> CQMRPage::GetCtrls() const {
    return std::vector<IQMRCtrlBase*>(m_pImpl->ctrls.begin(), m_pImpl->ctrls.end());
}

const WCHAR* CQMRPage::GetTitleText() const {
    return m_pImpl->title.c_str();
}
BOOL CQMRPage::IsPageShown() const {
    return m_pImpl->shown;
}
