// CQMRFXPSetPage: the key grid, switch and mode buttons, status line and the setting parser's reports.
#include "CQMRFXPSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include "RectHelpers.h"

#include <new>

namespace {

// Builds a grid of key buttons, a switch, a mode button and a status line, then keeps them in step
// with the setting parser. State comes in by two routes: GetSetting reads made while the controls
// are built or the language changes, and reports that WindowProc hands to OnSettingInfo. Both
// routes end in UpdateBntsShow or SetMode, while SetStatus is fed by reports alone. The page keeps
// no copy of the parser's state, so a refresh means reading or requesting it again. Controls must
// exist before a value is applied, because the update methods skip those that GetCtrl does not
// find.
const WCHAR kLang[] = L"SettingLang.lng";

constexpr UINT kMenuButton = 1544;
constexpr UINT kModeKeyButton = 1715;
constexpr UINT kSwitch = 1716;
constexpr UINT kMode = 1717;
constexpr UINT kModeArea = 1718;
constexpr UINT kStatusBar = 1719;
constexpr UINT kStatusText = 1720;

constexpr int kTitleText = 67;
constexpr int kSwitchText = 54;
constexpr int kStatusTextBase = 55;
constexpr int kStatusSingleText = 60; // state 5

// Report and read kinds of the setting parser.
constexpr UINT kGetMarks = 5;
constexpr UINT kGetMode = 8;
// Report kinds are numbered apart from read kinds: 5 means the marks in GetSetting but the mode in
// a report, so the two sets must not be mixed.
constexpr UINT kInfoMarks = 4;
constexpr UINT kInfoMode = 5;
constexpr UINT kInfoStatus = 239;

constexpr UINT kModeKey0 = 22;
constexpr UINT kModeKey1 = 23;
constexpr UINT kSwitchKey = 45;

constexpr COLORREF kTextDark = 0x080808;
constexpr COLORREF kTextLight = 0xE5E5E5;
constexpr UINT kCenteredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kCentered = DT_CENTER | DT_VCENTER;

// One grid button. The five images go to CreateCtrl in this order, and key serves twice: as the
// code bound to the button and, less 24, as its index in nMarks. The table's keys run from 24 to
// 33 without 29, giving indexes 0 to 9 without 5.
struct KeyButton {
    UINT id;
    int left, top;
    int images[5];
    UINT key;
};

// The 3 x 3 grid; a button's status word is its key code - 24.
const KeyButton kKeyButtons[] = {
    {1707, 206, 154, {44, 43, 43, 46, 45}, 27}, {1708, 336, 154, {21, 20, 20, 23, 22}, 24},
    {1709, 466, 154, {29, 28, 28, 31, 30}, 32}, {1710, 206, 239, {52, 51, 51, 54, 53}, 28},
    {1711, 336, 239, {25, 24, 24, 27, 26}, 25}, {1712, 466, 239, {17, 16, 16, 19, 18}, 33},
    {1713, 206, 324, {13, 12, 12, 15, 14}, 31}, {1714, 336, 324, {9, 8, 8, 11, 10}, 26},
    {1715, 466, 324, {37, 36, 36, 39, 38}, 30},
};
// The order the marks are set in.
const UINT kMarkOrder[] = {1709, 1712, 1715, 1714, 1710, 1713, 1707, 1708, 1711};
constexpr int kKeyWidth = 119;
constexpr int kKeyHeight = 74;

} // namespace

CQMRFXPSetPage::CQMRFXPSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 9;
}

// Gives null when memory runs out, so the caller has to test the result.
CQMRSettingBase* NewFXPSetPage() {
    return new (std::nothrow) CQMRFXPSetPage;
}

CQMRFXPSetPage::~CQMRFXPSetPage() = default;

int CQMRFXPSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRFXPSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

// The switch has one fixed text, but the mode button's text depends on the mode, so the mode is
// read again before that button is relabelled.
void CQMRFXPSetPage::InitLanguage() {
    SetCtrlText(kLang, kSwitch, kSwitchText);
    if (m_pSettingQuery != nullptr) {
        stFXPModeInfo info = {};
        // If the read leaves the record untouched, -1 makes SetMode pick the start text and key
        // 22.
        info.nMode = -1;
        m_pSettingQuery->GetSetting(kGetMode, &info, sizeof info);
        SetMode(info.nMode);
        // The status text is not stored here; a new report is requested so that SetStatus can
        // write it in the new language.
        m_pSettingQuery->RequestInfo(kInfoStatus, 0);
    }
    CQMRSettingBase::InitLanguage();
}

LRESULT CQMRFXPSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRFXPSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    // The result is 1 for every message, handled or not; what OnSettingInfo returns is dropped.
    return 1;
}

void CQMRFXPSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(L"SettingFXP.QSkin");

    IQMRCtrlBase* out = nullptr;
    RECT r;
    for (const KeyButton& b : kKeyButtons) {
        SetRectFromSize(&r, b.left, b.top, kKeyWidth, kKeyHeight);
        // The 5 is the number of image indexes that follow it; the switch passes 2 and the labels
        // 0.
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                   CTRLTYPE_MARKBUTTON, b.id, &r, m_szSkinPath, 5, b.images[0], b.images[1], b.images[2],
                   b.images[3], b.images[4]);
        SetPageCtrlKeyID(b.id, b.key, false);
    }
    if (IQMRCtrlBase* c = GetCtrl(kModeKeyButton)) {
        c->SetText(L"MODE");
        c->SetCtrlColors(4, kTextDark, kTextLight, kTextLight, kTextLight);
        c->MoveTextRect(466, 324, kKeyWidth, kKeyHeight);
        LOGFONTW f = PageFont(28, 400);
        c->SetCtrlFont(1, &f);
    }

    SetRectFromSize(&r, 616, 303, 151, 95);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
               CTRLTYPE_MARKBUTTON, kSwitch, &r, m_szSkinPath, 2, 6, 5);
    SetPageCtrlKeyID(kSwitch, kSwitchKey, false);
    if (IQMRCtrlBase* c = GetCtrl(kSwitch)) {
        c->SetCtrlColors(4, kTextDark, kTextLight, kTextLight, kTextLight);
        LOGFONTW f = PageFont(25, 800);
        c->SetCtrlFont(1, &f);
        // r must still hold the switch's own rectangle here, as it is refilled for the next
        // control below.
        c->SetTextRect(&r);
        c->SetTextFormat(kCenteredLine);
        SetCtrlText(kLang, kSwitch, kSwitchText);
    }

    SetRectFromSize(&r, 616, 154, 151, 95);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
               CTRLTYPE_BUTTON, kMode, &r, m_szSkinPath, 2, 41, 40);
    if (IQMRCtrlBase* c = GetCtrl(kMode)) {
        LOGFONTW f = PageFont(25, 800);
        c->SetCtrlFont(1, &f);
        c->SetTextFormat(kCenteredLine);
        c->SetTextRect(&r);
        c->SetCtrlColors(2, kTextDark, kTextLight);
    }
    SetPageCtrlKeyID(kMode, kModeKey0, false);
    if (GetCtrl(kMode) != nullptr)
        SetCtrlText(kLang, kMode, 2);

    // Read only after the nine buttons and the switch have been made. The zeroed record means that
    // a read which fills in nothing clears every mark and the switch.
    if (m_pSettingQuery != nullptr) {
        stFXPBtnsStatus status = {};
        m_pSettingQuery->GetSetting(kGetMarks, &status, sizeof status);
        UpdateBntsShow(&status);
    }

    SetRectFromSize(&r, 273, 348, 299, 36);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, CTRLTYPE_LABEL,
               kModeArea, &r, m_szSkinPath, 0);
    SetRectFromSize(&r, 206, 66, 559, 66);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
               CTRLTYPE_BUTTON, kStatusBar, &r, m_szSkinPath, 2, 50, 50);
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, CTRLTYPE_LABEL,
               kStatusText, &r, m_szSkinPath, 0);
    if (IQMRCtrlBase* c = GetCtrl(kStatusText)) {
        LOGFONTW f = PageFont(30, 400);
        c->SetCtrlFont(1, &f);
        c->SetTextFormat(kCentered);
        c->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
    }

    // Asked for last, since a status report is dropped while the status bar does not exist. A mode
    // report can then replace the start text and key given above.
    if (m_pSettingQuery != nullptr) {
        m_pSettingQuery->RequestInfo(kInfoStatus, 0);
        m_pSettingQuery->RequestInfo(kInfoMode, 0);
    }
}

LRESULT CQMRFXPSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    switch (kind) {
    case kInfoMarks:
        UpdateBntsShow(reinterpret_cast<const stFXPBtnsStatus*>(record));
        break;
    case kInfoMode:
        if (record != 0) {
            int32_t mode = 0;
            // Copies just the mode field byte by byte, so the record needs no particular
            // alignment.
            memcpy_s(&mode, sizeof mode,
                     reinterpret_cast<const BYTE*>(record) + offsetof(stFXPModeInfo, nMode), sizeof mode);
            // -1 is a start-up value only; a report of it changes nothing.
            if (mode >= 0)
                SetMode(mode);
        }
        break;
    case kInfoStatus:
        if (record != 0 && GetCtrl(kStatusBar) != nullptr)
            SetStatus(*reinterpret_cast<const BYTE*>(record));
        break;
    default:
        break;
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}

void CQMRFXPSetPage::UpdateBntsShow(const stFXPBtnsStatus* status) {
    if (status == nullptr)
        return;
    for (UINT id : kMarkOrder) {
        for (const KeyButton& b : kKeyButtons) {
            if (b.id != id)
                continue;
            // Example: button 1709 has key 32, so it takes nMarks[8]; any value but 0 counts as
            // marked.
            if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
                c->SendCtrlCmd(CTRLCMD_SETBITMAP, status->nMarks[b.key - 24] != 0 ? 1 : 0, 0);
        }
    }
    if (IQMRCtrlBase* c = GetCtrl(kSwitch)) {
        c->SendCtrlCmd(CTRLCMD_SETCHECK, static_cast<WPARAM>(static_cast<LONG>(status->nCheck)), 0);
        // Its one picture per state: on keeps the pressed look, with light text.
        const bool on = status->nCheck != 0;
        // On gives images 5 and 5, off gives 6 and 5 as at creation.
        c->SetCtrlImage(m_szSkinPath, 2, on ? 5 : 6, 5);
        c->SetCtrlColors(4, on ? kTextLight : kTextDark, kTextLight, kTextLight, kTextLight);
    }
}

// Mode 0 (or -1 read at start) and 1 choose the button's text and key; 2 only its text.
void CQMRFXPSetPage::SetMode(int32_t mode) {
    if (GetCtrl(kMode) == nullptr)
        return;
    switch (mode) {
    case -1:
    case 0:
        SetCtrlText(kLang, kMode, 2);
        SetPageCtrlKeyID(kMode, kModeKey0, false);
        break;
    case 1:
        SetCtrlText(kLang, kMode, 1);
        SetPageCtrlKeyID(kMode, kModeKey1, false);
        break;
    case 2:
        // The key stays as last bound: 23 when mode 2 follows mode 1, 22 when it follows mode 0.
        SetCtrlText(kLang, kMode, 3);
        break;
    default:
        break;
    }
}

// States 1 to 10 map to texts 56 to 65, so state 3 shows text 58. A state outside that range, such
// as 0 or 11, blanks the text and does not touch the bar.
void CQMRFXPSetPage::SetStatus(BYTE state) {
    IQMRCtrlBase* text = GetCtrl(kStatusText);
    // Tested before the range below, which includes 5. The text number would be the same, 55 + 5 =
    // 60; the difference is that the bar is not shown.
    if (state == 5) {
        // A state that leaves the status bar as it is.
        if (text != nullptr)
            text->SetText(GetLanguageFileText(kLang, kStatusSingleText));
    } else if (state >= 1 && state <= 10) {
        if (text != nullptr)
            text->SetText(GetLanguageFileText(kLang, kStatusTextBase + state));
        if (IQMRCtrlBase* bar = GetCtrl(kStatusBar))
            bar->ShowCtrl(CTRL_SHOW);
    } else if (text != nullptr) {
        text->SetText(L"");
    }
}
