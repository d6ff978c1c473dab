// CQMRVedioSetPage: slider set-up, level and mode reports, slider moves sent to the unit.
#include "CQMRVedioSetPage.h"
#include "SettingPageFactory.h"

#include <windows.h>

#include <QMRCtrlCmd.h>
#include <QMRPageMsg.h>

#include <new>

#include "CQMRString.h"

// Shows three levels and a mode reported by the unit, and sends slider moves back to it. InitPage
// gives the sliders their range before it requests both reports, so a reported level finds a
// slider that is ready for it. Reports come in through WindowProc and OnSettingInfo, which passes
// levels to ShowLevel and marks the mode itself. Moves go the other way: DefWindowProcW reads the
// slider and calls SendSetting. The position of an entry in kLevels ties the two paths together,
// since it selects both the report word and the setting kind.
#define IDC_SETTING_VEDIOLABELBRIGHTNESS 1580

namespace {

const WCHAR kLangFile[] = L"SettingLang.lng";
const WCHAR kSkinFile[] = L"SettingVedio.QSkin";
const WCHAR kLayoutFile[] = L"SettingVedio.xml";

constexpr UINT kMenuButton = 1539;
constexpr int kTitleText = 67;

constexpr UINT kReportLevels = 2;
constexpr UINT kReportMode = 7;

// Level n (1-3): caption, slider and value label; the slider's moves go out as setting kind n.
struct Level {
    UINT caption;
    UINT slider;
    UINT value;
    int text;
};
// The order is part of the protocol: entry i takes word i + 1 of a level report and is sent as
// kind i + 1. Slider 1588 is entry 1, so it shows word 2 and sends kind 2.
constexpr Level kLevels[] = {
    {IDC_SETTING_VEDIOLABELBRIGHTNESS, 1583, 1584, 27},
    {1585, 1588, 1589, 28},
    {1590, 1593, 1594, 29},
};

constexpr UINT kFirstOption = 1598;
constexpr UINT kOptionCount = 5;
constexpr int kFirstOptionText = 38;
// Option button texts: normal, pressed, marked, and the current mode's (a disabled button).
constexpr COLORREF kOptionText = 0xE6E2DC;
constexpr COLORREF kCurrentModeText = 0xF0A040;

constexpr int kMinLevel = 0;
constexpr int kMaxLevel = 100;

} // namespace

CQMRVedioSetPage::CQMRVedioSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 4;
    SetSkinPath(kSkinFile);
    SetXMLPath(kLayoutFile);
}

CQMRSettingBase* NewVedioSetPage() {
    // Gives null when memory runs out instead of throwing, so the caller has to test the result.
    // Nothing here keeps the pointer.
    return new (std::nothrow) CQMRVedioSetPage;
}

CQMRVedioSetPage::~CQMRVedioSetPage() = default;

int CQMRVedioSetPage::InitPage() {
    SetSkinPath(kSkinFile);
    SetXMLPath(kLayoutFile);
    NKDbgPrintfW(L"---PQD---CQMRVedioSetPage::InitPage---1-\r\n");
    CQMRSettingBase::InitPage();
    NKDbgPrintfW(L"---PQD---CQMRVedioSetPage::InitPage---2-\r\n");
    for (const Level& level : kLevels) {
        IQMRCtrlBase* slider = GetCtrl(static_cast<int>(level.slider));
        if (slider == nullptr)
            continue;
        // A disabled level slider still reports its moves.
        slider->EnableCtrl(FALSE);
        slider->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 1);
        slider->SendCtrlCmd(SLIDERCMD_SETUP4, 1, 0);
        slider->SendCtrlCmd(SLIDERCMD_SETRANGE, kMinLevel, kMaxLevel);
    }
    // The current mode is shown by its disabled button, in the accent rather than a disabled text.
    for (UINT i = 0; i < kOptionCount; ++i)
        if (IQMRCtrlBase* button = GetCtrl(static_cast<int>(kFirstOption + i)))
            button->SetCtrlColors(4, kOptionText, kOptionText, kOptionText, kCurrentModeText);
    NKDbgPrintfW(L"---PQD---CQMRVedioSetPage::InitPage---3-\r\n");
    if (m_pSettingQuery != nullptr) {
        m_pSettingQuery->RequestInfo(kReportLevels, 0);
        m_pSettingQuery->RequestInfo(kReportMode, 0);
    }
    NKDbgPrintfW(L"---PQD---CQMRVedioSetPage::InitPage---4-\r\n");
    ShowOnePage(kMenuButton);
    NKDbgPrintfW(L"---PQD---CQMRVedioSetPage::InitPage---5-\r\n");
    return 1;
}

int CQMRVedioSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRVedioSetPage::ShowPage(int show) {
    if (show != 0) {
        SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
        HighLightOneBtn(kMenuButton);
        ShowOnePage(kMenuButton);
    }
    return CQMRSettingBase::ShowPage(show);
}

void CQMRVedioSetPage::InitLanguage() {
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    for (const Level& level : kLevels) {
        SetCtrlText(kLangFile, level.caption, level.text);
        if (level.caption == IDC_SETTING_VEDIOLABELBRIGHTNESS)
            NKDbgPrintfW(
                L"-----CQMRVedioSetPage::InitLanguage()----IDC_SETTING_VEDIOLABELBRIGHTNESS = %d----\r\n",
                IDC_SETTING_VEDIOLABELBRIGHTNESS);
    }
    for (UINT i = 0; i < kOptionCount; ++i)
        SetCtrlText(kLangFile, kFirstOption + i, kFirstOptionText + static_cast<int>(i));
    CQMRSettingBase::InitLanguage();
}

void CQMRVedioSetPage::CreateCtrls() {}

LRESULT CQMRVedioSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HSCROLL) {
        // The high word of wParam names the slider. Whatever happens in the loop, the message
        // still goes on to the base class below.
        const UINT id = HIWORD(wParam);
        for (UINT n = 0; n < 3; ++n) {
            if (kLevels[n].slider != id)
                continue;
            IQMRCtrlBase* slider = GetCtrl(static_cast<int>(id));
            if (slider == nullptr || m_pSettingParser == nullptr)
                break;
            int value = 0;
            // A value the slider did not hand back is not sent.
            if (slider->SendCtrlCmd(SLIDERCMD_GETVALUE, reinterpret_cast<WPARAM>(&value), 0) != 0)
                break;
            m_pSettingParser->SendSetting(n + 1, 0, value);
            break;
        }
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRVedioSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

void CQMRVedioSetPage::ShowLevel(UINT sliderId, UINT labelId, int32_t level) {
    // Has to come before the clamping: -1 means no value and leaves slider and label as they are,
    // while -5 becomes 0 and 130 becomes 100 on both.
    if (level == -1)
        return;
    // A level outside the slider's range is shown as the slider shows it.
    if (level < kMinLevel)
        level = kMinLevel;
    if (level > kMaxLevel)
        level = kMaxLevel;
    if (IQMRCtrlBase* slider = GetCtrl(static_cast<int>(sliderId)))
        slider->SendCtrlCmd(SLIDERCMD_SETVALUE, static_cast<WPARAM>(level), 0);
    if (IQMRCtrlBase* label = GetCtrl(static_cast<int>(labelId))) {
        CQMRString text;
        text.Format(L"%d", static_cast<int>(level));
        label->SetText(text);
    }
}

LRESULT CQMRVedioSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    if (record != 0) {
        if (kind == kReportLevels) {
            const int32_t* words = reinterpret_cast<const int32_t*>(record);
            for (int n = 2; n >= 0; --n)
                ShowLevel(kLevels[n].slider, kLevels[n].value, words[n + 1]);
        } else if (kind == kReportMode) {
            // Modes 1-5 are the option buttons 1598-1602; the current one is shown disabled.
            const int32_t mode = *reinterpret_cast<const int32_t*>(record);
            for (UINT i = 0; i < kOptionCount; ++i)
                if (IQMRCtrlBase* button = GetCtrl(static_cast<int>(kFirstOption + i)))
                    button->EnableCtrl(TRUE);
            if (mode >= 1 && mode <= static_cast<int32_t>(kOptionCount))
                if (IQMRCtrlBase* button = GetCtrl(static_cast<int>(kFirstOption + mode - 1)))
                    button->EnableCtrl(FALSE);
        }
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}
