// CQMRGpsMonitorPage: controls, GPS reports, the monitor window bind and the reset progress.
#include "CQMRGpsMonitorPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include <QMRCtrlCmd.h>
#include <QMRPageMsg.h>

#include <new>

#include "RectHelpers.h"
#include "WindowlessTimer.h"

// Shows the receiver's text and four values, binds the page window to the host's monitor and plays
// a timed progress while the GPS is reset. Reports reach UpdateDisplay through WindowProc and
// OnSettingInfo. CreateCtrls starts a one-shot timer for ScanBaud; the reset button starts a
// repeating one for ResetProgress, which ends it and restores the controls. Both timers call the
// static OnMonitorTimer, which finds the page through m_pMonitor, so one page at a time can be
// served: the one constructed last.
#define IDC_SETTING_MONITORBTNRESET 1742

namespace {

const WCHAR kLang[] = L"SettingLang.lng";
const WCHAR kLauncherLang[] = L"Launcherlang.lng";
const WCHAR kSkinFile[] = L"SettingMonitor.QSkin";

constexpr UINT kMenuButton = 1541;
constexpr int kTitleText = 10;

constexpr UINT kBackground = 1737;
constexpr UINT kLabels[] = {1738, 1739, 1740, 1741};
// Label i shows text 4 + i followed by report string 2 + i, so label 1740 (i = 2) shows text 6 and
// strings[4].
constexpr int kFirstLabelText = 4;
constexpr UINT kTextArea = 1743;
constexpr UINT kOverlay = 1744;
constexpr UINT kProgress = 1745;

constexpr UINT kReportGps = 254;
constexpr int kStateBindable = 2;

constexpr UINT kScanMs = 800;
constexpr UINT kResetStepMs = 400;
// A reset starts at step 1 and each tick adds one, so step 7 comes after six ticks, about 2.4 s.
constexpr int kLastResetStep = 7;

} // namespace

CQMRGpsMonitorPage* CQMRGpsMonitorPage::m_pMonitor = nullptr;
int CQMRGpsMonitorPage::m_bBindWnd = 0;

CQMRGpsMonitorPage::CQMRGpsMonitorPage() {
    m_nPageId = 17;
    m_nSubPageId = 6;
    m_pMonitor = this;
}

CQMRSettingBase* NewGpsMonitorPage() {
    return new (std::nothrow) CQMRGpsMonitorPage;
}

CQMRGpsMonitorPage::~CQMRGpsMonitorPage() {
    StopWindowlessTimer(m_nScanTimer);
    StopWindowlessTimer(m_nResetTimer);
    // A later timer tick must not reach a destroyed page.
    if (m_pMonitor == this)
        m_pMonitor = nullptr;
}

int CQMRGpsMonitorPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRGpsMonitorPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLauncherLang, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

// Writes the captions alone, which also wipes the values until the next report; a press of the
// reset button uses this.
void CQMRGpsMonitorPage::ShowLabelTexts() {
    for (UINT i = 0; i < 4; ++i)
        SetCtrlText(kLang, kLabels[i], kFirstLabelText + static_cast<int>(i));
}

void CQMRGpsMonitorPage::InitLanguage() {
    ShowLabelTexts();
    CQMRSettingBase::InitLanguage();
}

void CQMRGpsMonitorPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(kSkinFile);

    const LOGFONTW font = PageFont(22, 400);
    IQMRCtrlBase* out = nullptr;
    RECT r;
    // Makes one control and looks it up by id, so a null result tells the caller that it does not
    // exist. It shares r and out with the method by reference and is usable only inside it.
    auto make = [&](GUID type, UINT id, int x, int y, int w, int h, std::vector<int> images) {
        out = nullptr;
        SetRectFromSize(&r, x, y, w, h);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id,
                   &r, m_szSkinPath, std::move(images));
        return GetCtrl(static_cast<int>(id));
    };

    make(CTRLTYPE_PICTURE, kBackground, 206, 68, 590, 408, {2}); // ends above the screen's edge
    const POINT labelAt[] = {{225, 375}, {425, 375}, {225, 420}, {425, 420}};
    for (UINT i = 0; i < 4; ++i) {
        if (IQMRCtrlBase* c = make(CTRLTYPE_LABEL, kLabels[i], labelAt[i].x, labelAt[i].y, 180, 45, {})) {
            c->SetCtrlFont(1, &font);
            c->SetTextFormat(DT_VCENTER | DT_SINGLELINE);
            c->SetText(GetLanguageFileText(kLang, kFirstLabelText + static_cast<int>(i)));
        }
    }
    make(CTRLTYPE_BUTTON, IDC_SETTING_MONITORBTNRESET, 668, 373, 92, 82, {1, 0, 1, 0});
    if (IQMRCtrlBase* c = make(CTRLTYPE_TEXTBOX, kTextArea, 237, 80, 199, 250, {})) {
        c->SetCtrlFont(1, &font);
        c->SetTextFormat(DT_WORDBREAK); // the receiver's lines from the top
        c->SendCtrlCmd(TEXTBOXCMD_SETUP1027, 1000, 0);
    }
    // The overlay and the progress slider start hidden; a reset press shows them and ResetProgress
    // hides them again.
    if (IQMRCtrlBase* c = make(CTRLTYPE_PICTURE, kOverlay, 200, 65, 600, 415, {3}))
        c->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* c = make(CTRLTYPE_SLIDER, kProgress, 290, 245, 420, 55, {4, 5})) {
        c->SendCtrlCmd(SLIDERCMD_SETUP8, 0, 0);
        c->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, kLastResetStep - 1);
        c->ShowCtrl(CTRL_HIDE);
    }

    // Stopping first keeps a repeated call from leaving an older timer running. With no window
    // SetTimer ignores the id passed and returns a new one, so the ticks are told apart by the
    // stored ids.
    StopWindowlessTimer(m_nScanTimer);
    m_nScanTimer = SetTimer(nullptr, 0, kScanMs, &CQMRGpsMonitorPage::OnMonitorTimer);
}

void CALLBACK CQMRGpsMonitorPage::OnMonitorTimer(HWND, UINT, UINT_PTR idEvent, DWORD) {
    CQMRGpsMonitorPage* page = m_pMonitor;
    // 0 is the initial value of both timer fields, so it must not be compared with them.
    if (page == nullptr || idEvent == 0)
        return;
    if (idEvent == page->m_nScanTimer) {
        page->ScanBaud();
        // SetTimer repeats until stopped; this makes the scan a single try.
        StopWindowlessTimer(page->m_nScanTimer);
    } else if (idEvent == page->m_nResetTimer) {
        page->ResetProgress();
    }
}

void CQMRGpsMonitorPage::ScanBaud() {
    if (m_spProcessor == nullptr)
        return;
    // Binding goes ahead only when the host answers 0 for this state and no window is marked as
    // bound.
    if (m_spProcessor->QueryState(kStateBindable) != 0 || m_bBindWnd != 0)
        return;
    // Marked bound only when the host took the window, so a refused bind can be asked again later.
    if (SUCCEEDED(m_spProcessor->BindGpsMonitorWnd(m_hPageWnd, m_crKey, m_crMonitor, m_rcMonitor)))
        m_bBindWnd = 1;
}

// Works on its own copy of the report, so the string pointers passed below hold only until it
// returns.
void CQMRGpsMonitorPage::UpdateDisplay(stGpsMonDatas data) {
    if (m_spProcessor == nullptr)
        return;
    if (IQMRCtrlBase* text = GetCtrl(kTextArea)) {
        text->SendCtrlCmd(TEXTBOXCMD_SETTEXT, reinterpret_cast<WPARAM>(static_cast<LPCWSTR>(data.strings[0])),
                          0);
        text->SetText(data.strings[0]);
    }
    m_spProcessor->RefreshGpsMonitor();
    for (UINT i = 0; i < 4; ++i) {
        IQMRCtrlBase* label = GetCtrl(static_cast<int>(kLabels[i]));
        if (label == nullptr)
            continue;
        // The line is rebuilt from the caption each time, so a new value replaces the old one
        // instead of being added to it.
        CQMRString shown(GetLanguageFileText(kLang, kFirstLabelText + static_cast<int>(i)));
        shown += data.strings[2 + i];
        label->SetText(shown);
    }
}

void CQMRGpsMonitorPage::ResetProgress() {
    ++m_nResetStep;
    if (IQMRCtrlBase* progress = GetCtrl(kProgress))
        progress->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(m_nResetStep), 0);
    if (m_nResetStep < kLastResetStep)
        return;
    m_nResetStep = 0;
    StopWindowlessTimer(m_nResetTimer);
    if (IQMRCtrlBase* progress = GetCtrl(kProgress))
        progress->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* overlay = GetCtrl(kOverlay))
        overlay->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* button = GetCtrl(IDC_SETTING_MONITORBTNRESET))
        button->EnableCtrl(TRUE);
}

LRESULT CQMRGpsMonitorPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // wParam is compared whole, so only a WM_COMMAND with 0 in its high word matches.
    if (msg == WM_COMMAND && wParam == IDC_SETTING_MONITORBTNRESET) {
        IQMRCtrlBase* button = GetCtrl(IDC_SETTING_MONITORBTNRESET);
        ShowLabelTexts();
        // Without the processor there is nothing to reset: the button stays usable.
        if (m_spProcessor != nullptr) {
            // Stays disabled until ResetProgress finishes, so a press cannot restart a running
            // reset.
            if (button != nullptr)
                button->EnableCtrl(FALSE);
            m_nResetStep = 1;
            if (IQMRCtrlBase* progress = GetCtrl(kProgress)) {
                progress->SendCtrlCmd(SLIDERCMD_SETPOS, 1, 0);
                progress->ShowCtrl(CTRL_SHOW);
            }
            if (IQMRCtrlBase* overlay = GetCtrl(kOverlay))
                overlay->ShowCtrl(CTRL_SHOW);
            if (m_hPageWnd != nullptr) {
                // UpdateWindow paints the page at once rather than on a later message, so the
                // painting comes before the ResetGps call.
                InvalidateRect(m_hPageWnd, nullptr, FALSE);
                UpdateWindow(m_hPageWnd);
            }
            m_spProcessor->ResetGps();
            NKDbgPrintfW(L"IDC_SETTING_MONITORBTNRESET IDC_SETTING_MONITORBTNRESET "
                         L"IDC_SETTING_MONITORBTNRESET3 \r\n");
            // Started after ResetGps returns, so the time that call takes is not part of the
            // progress.
            StopWindowlessTimer(m_nResetTimer);
            m_nResetTimer = SetTimer(nullptr, 0, kResetStepMs, &CQMRGpsMonitorPage::OnMonitorTimer);
        }
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRGpsMonitorPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

LRESULT CQMRGpsMonitorPage::OnSettingInfo(UINT kind, LPARAM record) {
    if (kind == kReportGps && record != 0)
        UpdateDisplay(*reinterpret_cast<const stGpsMonDatas*>(record));
    return CQMRSettingBase::OnSettingInfo(kind, record);
}
