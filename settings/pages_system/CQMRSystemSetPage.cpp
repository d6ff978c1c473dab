// CQMRSystemSetPage: switches from the unit's item mask and states, skin colour presets and hue slider.
#include "CQMRSystemSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <cstring>

#include "RectHelpers.h"

#include <new>

namespace {

const WCHAR kSkinFile[] = L"SettingSystem.QSkin";
const WCHAR kLangFile[] = L"SettingLang.lng";
const int kTitleText = 67;

// Setting parser numbers of this page.
const UINT kGetStates = 0;    // GetSetting: 17 state words
const UINT kReportStates = 1; // report: the first ten state words
const UINT kReportMask = 32;  // RequestInfo and report: the item mask
constexpr int kReportedStates = 10;

const UINT kMenuButton = 1537;  // the main menu's system button
const UINT kFirstSwitch = 1563; // keeps its images for state words other than 0 and 1

// The word field indexes two arrays at once: the switch's value in the state words and its flag in
// the item mask. Label 1572 with switch 1574, for example, shows state word 4 and is laid out when
// mask word 4 is non-zero.
struct SystemItemDef {
    UINT label;
    int text;
    UINT sw;
    UINT key;
    int word; // state word and mask word
};

// In creation order.
constexpr SystemItemDef kItems[] = {
    {1562, 19, 1563, 2, 1}, {1564, 20, 1565, 1, 0}, {1566, 21, 1567, 5, 3},
    {1568, 22, 1569, 3, 2}, {1572, 23, 1574, 4, 4}, {1573, 66, 1575, 49, 9},
};

// A state report carries the first kReportedStates words only: every switch must read one of those.
constexpr bool AllReported() {
    for (const SystemItemDef& item : kItems)
        if (item.word < 0 || item.word >= kReportedStates)
            return false;
    return true;
}
static_assert(AllReported(), "a switch reads a state word the report does not carry");

// A preset sends its hue, in degrees, when clicked. Its mask word (11 to 14) has no state word
// beside it, since a preset shows no on/off state.
struct PresetDef {
    UINT id;
    int text;
    int hue;
    int fontHeight;
    int maskWord;
};

// Each preset is named after the colour its hue gives on the skin's hue scale (0 red, 150 green, 185
// cyan, 280 blue).
const PresetDef kPresets[] = {
    {1894, 68, 0, 24, 11},
    {1895, 70, 280, 26, 12},
    {1896, 69, 150, 26, 13},
    {1897, 71, 185, 26, 14},
};

const UINT kHueSlider = 1903;
const UINT kHueUp = 1904;
const UINT kHueDown = 1905;
const int kHueMaskWord = 15;
const int kHueSteps = 36; // slider range 0-36, ten degrees a step

const int kItemFontHeight = 24;
const UINT kLabelFormat = DT_RIGHT | DT_VCENTER;
const UINT kPresetFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
const COLORREF kPresetText = 0x202020;
const COLORREF kChosenText = 0xFFFFFF;

RECT SizedRect(int left, int top, int width, int height) {
    RECT rect;
    SetRectFromSize(&rect, left, top, width, height);
    return rect;
}

// The text rectangle is separate from the control's own, so both have to move or the text stays
// behind at its old place.
void MoveWithText(IQMRCtrlBase* ctrl, int x, int y, int width, int height) {
    if (ctrl == nullptr)
        return;
    ctrl->MoveCtrlTo(x, y, width, height);
    ctrl->MoveTextRect(x, y, width, height);
}

} // namespace

// These defaults hold until a mask report arrives: the six switches and four presets are laid out,
// and the hue slider (word 15) is not.
CQMRSystemSetPage::CQMRSystemSetPage() {
    for (int n = 0; n < SYSTEM_ITEM_MASK_WORDS; ++n)
        m_stItemMask.nWords[n] = 1;
    m_stItemMask.nWords[10] = 0;
    m_stItemMask.nWords[15] = 0;
    m_stItemMask.nWords[16] = 0;
}

CQMRSettingBase* NewSystemSetPage() {
    return new (std::nothrow) CQMRSystemSetPage;
}

CQMRSystemSetPage::~CQMRSystemSetPage() {
    // The controls are the framework's.
    m_vtItems.clear();
    m_vtBottomBtns.clear();
}

int CQMRSystemSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRSystemSetPage::ShowPage(int show) {
    if (show != 0)
        SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

void CQMRSystemSetPage::InitLanguage() {
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    for (const SystemItemDef& item : kItems)
        SetCtrlText(kLangFile, item.label, item.text);
    for (const PresetDef& preset : kPresets)
        SetCtrlText(kLangFile, preset.id, preset.text);
    CQMRSettingBase::InitLanguage();
}

// The rectangle is copied because CreateCtrl takes a pointer to a modifiable one. The skin path
// current at the call is passed on, so SetSkinPath has to come first. The result is null when
// CreateCtrl hands back no control.
IQMRCtrlBase* CQMRSystemSetPage::MakeCtrl(const GUID& type, UINT id, const RECT& rect,
                                          std::vector<int> images) {
    RECT r = rect;
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id, &r,
               m_szSkinPath, std::move(images));
    return ctrl;
}

// State 0 selects image 1 and state 1 selects image 0. For another value, such as 2, switch 1563
// keeps what it shows while the remaining switches take image 0.
void CQMRSystemSetPage::ShowSwitchState(UINT switchId, int32_t state) {
    IQMRCtrlBase* sw = GetCtrl(static_cast<int>(switchId));
    if (sw == nullptr)
        return;
    if (state == 0)
        sw->SetCtrlImage(m_szSkinPath, 2, 1, 1);
    else if (state == 1 || switchId != kFirstSwitch)
        sw->SetCtrlImage(m_szSkinPath, 2, 0, 0);
}

void CQMRSystemSetPage::CreateCtrls() {
    // The parser may answer inside RequestInfo; the mask in hand when the build runs is the one used.
    if (m_pSettingQuery != nullptr)
        m_pSettingQuery->RequestInfo(kReportMask, 0);

    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(kSkinFile);
    m_vtItems.clear();
    m_vtBottomBtns.clear();

    const RECT empty = {0, 0, 0, 0};
    const LOGFONTW itemFont = PageFont(kItemFontHeight, 500);
    int32_t states[SYSTEM_ITEM_MASK_WORDS] = {};
    for (const SystemItemDef& def : kItems) {
        stSystemItem item;
        item.pLabel = MakeCtrl(CTRLTYPE_LABEL, def.label, empty, {});
        if (item.pLabel != nullptr) {
            item.pLabel->SetCtrlFont(1, &itemFont);
            item.pLabel->SetTextFormat(kLabelFormat);
            item.pLabel->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
            item.pLabel->SetTextRect(&empty);
        }
        item.pCtrl = MakeCtrl(CTRLTYPE_BUTTON, def.sw, empty, {0, 0});
        if (item.pCtrl != nullptr)
            SetPageCtrlKeyID(def.sw, def.key, false);
        if (def.sw == kFirstSwitch) {
            std::memset(states, 0, sizeof states);
            BOOL read = FALSE;
            if (m_pSettingQuery != nullptr)
                read = m_pSettingQuery->GetSetting(kGetStates, states, sizeof states);
            if (read)
                ShowSwitchState(def.sw, states[def.word]);
        } else {
            ShowSwitchState(def.sw, states[def.word]);
        }
        if (m_stItemMask.nWords[def.word] != 0)
            m_vtItems.push_back(item);
    }

    for (const PresetDef& def : kPresets) {
        stSystemItem item;
        item.pCtrl = MakeCtrl(CTRLTYPE_BUTTON, def.id, empty, {3, 2, 3, 2});
        if (item.pCtrl != nullptr) {
            const LOGFONTW font = PageFont(def.fontHeight, 500);
            item.pCtrl->SetTextFormat(kPresetFormat);
            item.pCtrl->SetCtrlColors(4, kPresetText, kChosenText, kPresetText, kChosenText);
            item.pCtrl->SetCtrlFont(1, &font);
        }
        if (m_stItemMask.nWords[def.maskWord] != 0)
            m_vtBottomBtns.push_back(item);
    }

    if (m_stItemMask.nWords[kHueMaskWord] != 0) {
        if (IQMRCtrlBase* slider =
                MakeCtrl(CTRLTYPE_SLIDER, kHueSlider, SizedRect(294, 346, 349, 62), {9, 10}))
            slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, kHueSteps);
        MakeCtrl(CTRLTYPE_BUTTON, kHueUp, SizedRect(643, 345, 62, 64), {6, 5});
        MakeCtrl(CTRLTYPE_BUTTON, kHueDown, SizedRect(232, 345, 62, 64), {8, 7});
        // The presets share the slider's row only when all four are enabled.
        if (m_vtBottomBtns.size() != 4)
            m_vtBottomBtns.clear();
    }

    MoveCtrlsNew();
    ShowSetItem();
    ShowOnePage(kMenuButton);
    // The answer places the slider.
    if (m_pCommParser != nullptr)
        m_pCommParser->RequestInfo(WPARAM_COMM_SKINHUE);
}

// Even entries go to the left column and odd ones to the right, and y advances after a right one.
// With five entries the rows are at 60, 150 and 240, the last holding a left entry alone. A switch
// is 55 high and sits 10 below the top of its 75 high label, which centres it.
void CQMRSystemSetPage::MoveCtrlsNew() {
    // A control that could not be made is skipped; its place stays empty.
    int y = 60;
    for (size_t i = 0; i < m_vtItems.size(); ++i) {
        const stSystemItem& item = m_vtItems[i];
        if (i % 2 == 0) {
            MoveWithText(item.pLabel, 197, y, 120, 75);
            MoveWithText(item.pCtrl, 330, y + 10, 147, 55);
        } else {
            MoveWithText(item.pLabel, 474, y, 130, 75);
            MoveWithText(item.pCtrl, 616, y + 10, 147, 55);
            y += 90;
        }
    }

    const int count = static_cast<int>(m_vtBottomBtns.size());
    if (count == 0)
        return;
    const int width = 119;
    // The free width is shared as equal gaps before, between and after the buttons. Four buttons
    // leave 600 - 476 = 124, so the gap is 24 and they start at 214, 357, 500 and 643. One button
    // gets a gap of 240 and starts at 430.
    const int gap = (600 - width * count) / (count + 1);
    int x = 190;
    for (const stSystemItem& button : m_vtBottomBtns) {
        x += gap;
        MoveWithText(button.pCtrl, x, 340, width, 65);
        x += width;
    }
}

void CQMRSystemSetPage::ShowSetItem() {}

// The slider writes through the address passed as WPARAM, so the value must be filled in before
// SendCtrlCmd returns. Callers check the slider for null first.
int CQMRSystemSetPage::SliderValue(IQMRCtrlBase* slider) {
    int value = 0;
    slider->SendCtrlCmd(SLIDERCMD_GETVALUE, reinterpret_cast<WPARAM>(&value), 0);
    return value;
}

// Sends the hue in degrees and leaves the slider alone. The page sets the slider's position only
// in WindowProc, when a hue message comes in.
void CQMRSystemSetPage::SendSkinHue(int hue) {
    if (m_pCommParser != nullptr)
        m_pCommParser->SendCommand(COMM_CMD_SKINCOLOR, static_cast<WPARAM>(hue), static_cast<LPARAM>(hue));
}

void CQMRSystemSetPage::MarkPreset(int hue) {
    for (const PresetDef& preset : kPresets) {
        IQMRCtrlBase* button = GetCtrl(static_cast<int>(preset.id));
        if (button == nullptr)
            continue;
        if (preset.hue == hue) {
            button->SetCtrlImage(m_szSkinPath, 4, 2, 2, 2, 2);
            button->SetCtrlColors(4, kChosenText, kChosenText, kChosenText, kChosenText);
        } else {
            button->SetCtrlImage(m_szSkinPath, 4, 3, 2, 3, 2);
            button->SetCtrlColors(4, kPresetText, kChosenText, kPresetText, kChosenText);
        }
    }
}

// Turns clicks and slider moves into hues for SendSkinHue, then passes the message on to the base
// class. One slider step is ten degrees, so the up button at position 18 sends 190.
LRESULT CQMRSystemSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        const UINT id = static_cast<UINT>(wParam);
        for (const PresetDef& preset : kPresets)
            if (preset.id == id)
                SendSkinHue(preset.hue);
        IQMRCtrlBase* slider = GetCtrl(static_cast<int>(kHueSlider));
        if (id == kHueUp && slider != nullptr) {
            const int value = SliderValue(slider);
            // Both limits start at 0, so a slider that reports no range makes the up button do
            // nothing.
            int min = 0;
            int max = 0;
            slider->SendCtrlCmd(SLIDERCMD_GETRANGE, reinterpret_cast<WPARAM>(&min),
                                reinterpret_cast<LPARAM>(&max));
            if (value < max)
                SendSkinHue((value + 1) * 10);
        } else if (id == kHueDown && slider != nullptr) {
            const int value = SliderValue(slider);
            if (value > 0)
                SendSkinHue((value - 1) * 10);
        }
    } else if (msg == WM_HSCROLL && HIWORD(wParam) == kHueSlider) {
        if (IQMRCtrlBase* slider = GetCtrl(static_cast<int>(kHueSlider)))
            SendSkinHue(SliderValue(slider) * 10);
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRSystemSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMM_INFO && (wParam == WPARAM_COMM_SKINHUE || wParam == WPARAM_COMM_SKINCOLOR)) {
        if (IQMRCtrlBase* slider = GetCtrl(static_cast<int>(kHueSlider)))
            slider->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>((lParam / 10) % (kHueSteps + 1)), 0);
        MarkPreset(static_cast<int>(lParam));
    } else if (msg == WM_SETTING_INFO) {
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    }
    return 1;
}

LRESULT CQMRSystemSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    if (kind == kReportStates && record != 0) {
        const int32_t* states = reinterpret_cast<const int32_t*>(record);
        for (const SystemItemDef& def : kItems)
            ShowSwitchState(def.sw, states[def.word]);
    } else if (kind == kReportMask && record != 0) {
        // Takes effect at the next build of the controls.
        std::memcpy(&m_stItemMask, reinterpret_cast<const void*>(record), sizeof m_stItemMask);
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}
