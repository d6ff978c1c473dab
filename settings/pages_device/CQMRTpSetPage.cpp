// CQMRTpSetPage: the prompt picture, its text and the OK key that goes to the common parser.
#include "CQMRTpSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include "RectHelpers.h"

#include <new>

namespace {

// Shows a picture with a prompt text and an OK button, and leaves the handling of input to the
// base class. CreateCtrls builds the three controls, while SetTexts fills in the title and prompt
// whenever the page is shown, hidden or changes language. The page keeps no state of its own, and
// OK does nothing here beyond having a key code.
const WCHAR kLang[] = L"SettingLang.lng";

constexpr UINT kMenuButton = 1545;
constexpr UINT kPicture = 1558;
constexpr UINT kOk = 1554;
constexpr UINT kPrompt = 1557;

constexpr int kTitleText = 67;
constexpr int kPromptText = 51;
constexpr UINT kOkKey = 22;

} // namespace

CQMRTpSetPage::CQMRTpSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 14;
}

CQMRSettingBase* NewTpSetPage() {
    return new (std::nothrow) CQMRTpSetPage;
}

CQMRTpSetPage::~CQMRTpSetPage() = default;

LRESULT CQMRTpSetPage::AddInterfacePointer(void* pInterface, int kind) {
    return CQMRSettingBase::AddInterfacePointer(pInterface, kind);
}

int CQMRTpSetPage::InitPage() {
    return CQMRSettingBase::InitPage();
}

int CQMRTpSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

// SetCtrlText finds the prompt by its id, so the prompt gets its words only from calls made after
// CreateCtrls.
void CQMRTpSetPage::SetTexts() {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    SetCtrlText(kLang, kPrompt, kPromptText);
}

int CQMRTpSetPage::ShowPage(int show) {
    SetTexts();
    return CQMRSettingBase::ShowPage(show);
}

void CQMRTpSetPage::InitLanguage() {
    SetTexts();
    CQMRSettingBase::InitLanguage();
}

LRESULT CQMRTpSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRTpSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

void CQMRTpSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(L"SettingTP.QSkin");
    SetTitleText(GetLanguageFileText(kLang, kTitleText));

    IQMRCtrlBase* out = nullptr;
    RECT r;
    SetRectFromSize(&r, 194, 58, 593, 350);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
               CTRLTYPE_PICTURE, kPicture, &r, m_szSkinPath, 1, 0);

    SetRectFromSize(&r, 432, 271, 119, 65);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
               CTRLTYPE_BUTTON, kOk, &r, m_szSkinPath, 2, 2, 1);
    SetPageCtrlKeyID(kOk, kOkKey, true);
    if (IQMRCtrlBase* c = GetCtrl(kOk)) {
        c->MoveTextRect(432, 271, 119, 65);
        c->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        c->SetCtrlColors(2, 0x101010, 0xFF9000);
        LOGFONTW f = PageFont(28, 400);
        c->SetCtrlFont(1, &f);
        c->SetText(L"OK");
    }

    SetRectFromSize(&r, 279, 116, 425, 117);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, CTRLTYPE_LABEL,
               kPrompt, &r, m_szSkinPath, 0);
    if (IQMRCtrlBase* c = GetCtrl(kPrompt)) {
        LOGFONTW f = PageFont(28, 400);
        c->SetCtrlFont(1, &f);
        c->SetCtrlColors(1, 0xE5E5E5);
        c->SetTextFormat(DT_CENTER | DT_VCENTER);
        c->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
    }
}
