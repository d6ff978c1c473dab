// CQMRAudioSetPage: controls, audio parser reports, column layout, tabs, slider releases and keys.
#include "CQMRAudioSetPage.h"
#include "SettingPageFactory.h"

#include <windows.h>

#include "CQMRString.h"
#include "CreateParserObject.h"
#include "RectHelpers.h"
#include "SendPageKey.h"

#include <new>

namespace {

const WCHAR kLang[] = L"Audio.lng";

// Controls of a level item n: 4608 + 5n upper step, + 1 lower step, + 2 slider, + 3 name, + 4 value.
constexpr UINT kLevelBase = 4608;
// The five ids of an item are consecutive, so item 6 owns 4638 to 4642, and loops elsewhere run
// from UpperId to ValueId. The slots of items 4, 5, 12 and 13 are free for the toggle, preset and
// seat controls below: item 4's slot starts at 4628, item 5's at 4633, item 12's at 4668. A new
// control id must stay out of the slots of the level items.
constexpr UINT UpperId(UINT n) {
    return kLevelBase + 5 * n;
}
constexpr UINT LowerId(UINT n) {
    return UpperId(n) + 1;
}
constexpr UINT SliderId(UINT n) {
    return UpperId(n) + 2;
}
constexpr UINT NameId(UINT n) {
    return UpperId(n) + 3;
}
constexpr UINT ValueId(UINT n) {
    return UpperId(n) + 4;
}

constexpr UINT kToggle4 = 4628;
constexpr UINT kKey14Ctrl = 4629;
constexpr UINT kToggle17 = 4630;
constexpr UINT kPresetNext = 4633;
constexpr UINT kPresetPrev = 4634;
constexpr UINT kPresetFrame = 4635;
constexpr UINT kPresetName = 4636;
constexpr UINT kSeatDown = 4668;
constexpr UINT kSeatUp = 4669;
constexpr UINT kSeatFrame = 4670;
constexpr UINT kSeatGrid = 4671;
constexpr UINT kSeatRight = 4673;
constexpr UINT kSeatLeft = 4674;
// 4717 and 4719 are used only as sources of a layout rectangle: the page looks them up to learn
// where the columns and the preset row go, and falls back to built-in numbers when they are
// absent.
constexpr UINT kLevelArea = 4717;
constexpr UINT kEffectRow = 4719;
// CreateCtrls does not make this control, so code that uses it has to allow for GetCtrl finding
// nothing.
constexpr UINT kExToggle = 4831;
constexpr UINT kTabToggle = 4832;
constexpr UINT kMenuNext = 1542;
constexpr UINT kMenuPrev = 1549;
constexpr UINT kMenuButton = 1538;

// Left edge of the sub-page area: the main menu's column takes the screen up to x 191.
constexpr int kAreaLeft = 200;
constexpr int kAreaWidth = 470; // up to the tab toggle at x 670
constexpr int kMinColumnGap = 4;
constexpr int kValueLabelHeight = 30;

// Items 4 and 17 are toggles, 5 is the preset and 12 and 13 are the seat position, which leaves
// these as the items with step buttons, slider and labels.
bool IsLevelItem(UINT n) {
    return n <= 3 || (n >= 6 && n <= 11) || (n >= 14 && n <= 16);
}
// Level items that get a column; 14-16 are made but never placed.
bool IsPlacedLevelItem(UINT n) {
    return n <= 3 || (n >= 6 && n <= 11);
}
// Key of the upper step button; the lower one has the next number. Items 0 to 3 give 1, 3, 5, 7,
// and items 6 to 11 give 15 to 25. The jump leaves room for the toggle and preset keys 9, 10, 12,
// 13 and 14, and items 14 to 16 start at 31, after the seat keys 27 to 30.
UINT UpperKey(UINT n) {
    return n <= 3 ? 2 * n + 1 : 2 * n + 3;
}

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

} // namespace

CQMRAudioSetPage::CQMRAudioSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 15;
    SetSkinPath(L"Gongfang.QSkin");
    SetLanguagePath(kLang);
    SetXMLPath(L"Audio.xml");
}

// Gives null rather than throwing when memory runs out, so the caller has to check the result.
CQMRSettingBase* NewAudioSetPage() {
    return new (std::nothrow) CQMRAudioSetPage;
}

CQMRAudioSetPage::~CQMRAudioSetPage() = default;

// The parser is opened first, with this page as its receiver, because the later steps ask it for
// values. Without a parser the page still comes up, only with no values requested.
int CQMRAudioSetPage::InitPage() {
    m_pAudioParser.Open(QMR_AUDIOPARSER_SERVER, CLSID_QMRAudioParser, IID_IQMRAudioParser, this);
    CQMRSettingBase::InitPage();
    if (IQMRCtrlBase* grid = GetCtrl(kSeatGrid))
        grid->SendCtrlCmd(GRIDCMD_SETCOLOR, 0xFF8000, 0);
    InitCheckBoxCtrls();
    HighLightOneBtn(kMenuButton);
    if (m_pAudioParser != nullptr)
        m_pAudioParser->RequestInfo(AUDIO_REQUEST_ALL, 0);
    return 1;
}

// Closing only hides the page; the controls and the parser connection are not released here.
int CQMRAudioSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRAudioSetPage::ShowPage(int show) {
    return CQMRSettingBase::ShowPage(show);
}

void CQMRAudioSetPage::InitCheckBoxCtrls() {
    for (UINT id : {kToggle4, kToggle17, kExToggle})
        if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
            c->SendCtrlCmd(CTRLCMD_INITCHECK, 0, 0);
}

// ---- controls ----

void CQMRAudioSetPage::MakeCtrl(GUID type, UINT id, const RECT& rect, UINT imageCount, int image0,
                                int image1) {
    // The new control's pointer is not kept. Other methods find the control again by id with
    // GetCtrl and test for null, so a control that could not be made is skipped instead of
    // stopping the page.
    IQMRCtrlBase* out = nullptr;
    RECT r = rect;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id, &r,
               m_szSkinPath, imageCount, image0, image1);
}

// Makes the controls and binds their keys, but gives most of them an empty rectangle: which
// columns exist and how wide they are is known only when the attribute record arrives, and
// MoveAudioCtrls places them then. The seat controls have fixed places and are made at full size.
void CQMRAudioSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    const RECT empty = {0, 0, 0, 0};
    RECT r;

    // 4629 comes only from the layout file.
    if (GetCtrl(kKey14Ctrl) != nullptr) {
        SetPageCtrlKeyID(kKey14Ctrl, 14, false);
        SetCtrlText(kLang, kKey14Ctrl, 29);
    }

    SetRectFromSize(&r, 670, 83, 103, 66);
    MakeCtrl(CTRLTYPE_CHECKBOX, kTabToggle, r, 2, 3, 11);
    MakeCtrl(CTRLTYPE_BUTTON, kSeatFrame, m_rcSeatArea, 1, 29);
    // The frame is only a background picture, so it is disabled and takes no presses.
    if (IQMRCtrlBase* frame = GetCtrl(kSeatFrame))
        frame->EnableCtrl(FALSE);
    MakeCtrl(CTRLTYPE_POINTGRID, kSeatGrid, m_rcSeatGrid, 0);

    struct SeatButton {
        UINT id;
        int left, top;
        UINT key;
        int text;
    };
    const SeatButton seat[] = {
        {kSeatLeft, 196, 223, 30, 21},
        {kSeatRight, 498, 223, 29, 22},
        {kSeatUp, 346, 88, 28, 19},
        {kSeatDown, 346, 370, 27, 20},
    };
    for (const SeatButton& b : seat) {
        SetRectFromSize(&r, b.left, b.top, 105, 66);
        MakeCtrl(CTRLTYPE_BUTTON, b.id, r, 2, 24, 23);
        SetPageCtrlKeyID(b.id, b.key, false);
        SetCtrlText(kLang, b.id, b.text);
        if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(b.id)))
            c->SetTextRect(&r);
    }

    for (UINT n = 0; n < AUDIO_ITEM_COUNT; ++n) {
        if (IsLevelItem(n)) {
            // Both step buttons and the slider are made for items 14 to 16 too, so their reports
            // and keys have a control to work on although no column is laid out for them.
            MakeCtrl(CTRLTYPE_BUTTON, UpperId(n), empty, 2, 18, 17);
            SetPageCtrlKeyID(UpperId(n), UpperKey(n), false);
            MakeCtrl(CTRLTYPE_BUTTON, LowerId(n), empty, 2, 21, 20);
            SetPageCtrlKeyID(LowerId(n), UpperKey(n) + 1, false);
            MakeCtrl(CTRLTYPE_SLIDER, SliderId(n), empty, 2, 0, 1);
            if (IQMRCtrlBase* s = GetCtrl(static_cast<int>(SliderId(n)))) {
                s->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 1);
                s->SendCtrlCmd(SLIDERCMD_SETUP9, 1, 0);
            }
            MakeCtrl(CTRLTYPE_LABEL, NameId(n), empty, 0);
            // Text numbers follow the item number plus one: item 0 uses text 1, item 11 text 12.
            // The toggles keep to the same rule with 5 and 18.
            SetCtrlText(kLang, NameId(n), static_cast<int>(n) + 1);
            if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(NameId(n))))
                c->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            MakeCtrl(CTRLTYPE_LABEL, ValueId(n), empty, 0);
            if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(ValueId(n))))
                c->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        } else if (n == 4 || n == 17) {
            const UINT id = n == 4 ? kToggle4 : kToggle17;
            MakeCtrl(CTRLTYPE_CHECKBOX, id, empty, 2, 10, 9);
            SetPageCtrlKeyID(id, n == 4 ? 9 : 10, false);
        } else if (n == AUDIO_ITEM_PRESET) {
            MakeCtrl(CTRLTYPE_BUTTON, kPresetNext, empty, 2, 32, 31);
            SetPageCtrlKeyID(kPresetNext, 12, false);
            MakeCtrl(CTRLTYPE_BUTTON, kPresetPrev, empty, 2, 35, 34);
            SetPageCtrlKeyID(kPresetPrev, 13, false);
            MakeCtrl(CTRLTYPE_BUTTON, kPresetFrame, empty, 1, 30);
            if (IQMRCtrlBase* c = GetCtrl(kPresetFrame))
                c->EnableCtrl(FALSE);
            MakeCtrl(CTRLTYPE_LABEL, kPresetName, empty, 0);
            if (IQMRCtrlBase* c = GetCtrl(kPresetName))
                c->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        // Items 12 and 13 are the seat grid's row and column.
    }

    // Asks for everything now that the controls exist: a report that arrives earlier finds no
    // slider or label to update.
    if (m_pAudioParser != nullptr)
        m_pAudioParser->RequestInfo(AUDIO_REQUEST_ALL, 0);
}

void CQMRAudioSetPage::InitLanguage() {
    const struct {
        UINT id;
        int text;
    } texts[] = {{kSeatLeft, 21}, {kSeatRight, 22}, {kSeatUp, 19},    {kSeatDown, 20},
                 {kToggle4, 5},   {kToggle17, 18},  {kKey14Ctrl, 29}, {kExToggle, 30}};
    for (const auto& t : texts)
        if (GetCtrl(static_cast<int>(t.id)) != nullptr)
            SetCtrlText(kLang, t.id, t.text);
    for (UINT n = 0; n < AUDIO_ITEM_COUNT; ++n)
        if (IsLevelItem(n) && GetCtrl(static_cast<int>(NameId(n))) != nullptr)
            SetCtrlText(kLang, NameId(n), static_cast<int>(n) + 1);
    // The preset's name depends on the current preset, so it is not in the table above. The parser
    // is asked to report the preset again, and UpdateAudioYinXiao then sets the name in the new
    // language.
    if (m_pAudioParser != nullptr)
        m_pAudioParser->RequestInfo(AUDIO_ITEM_PRESET, 0);
    CQMRSettingBase::InitLanguage();
}

// ---- small helpers ----

SIZE CQMRAudioSetPage::LayoutSize(UINT id, int defaultWidth, int defaultHeight) {
    SIZE size = {defaultWidth, defaultHeight};
    RECT r = {};
    IQMRCtrlBase* c = GetCtrl(static_cast<int>(id));
    // A control made with an empty rectangle is no size source.
    if (c != nullptr && c->GetCtrlLayoutRect(&r) && Width(r) > 0 && Height(r) > 0) {
        size.cx = Width(r);
        size.cy = Height(r);
    }
    return size;
}

void CQMRAudioSetPage::Show(UINT id, int show) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->ShowCtrl(show);
}

void CQMRAudioSetPage::Move(UINT id, int left, int top, int width, int height) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->MoveCtrlTo(left, top, width, height);
}

void CQMRAudioSetPage::SetNumber(UINT id, int value) {
    IQMRCtrlBase* c = GetCtrl(static_cast<int>(id));
    if (c == nullptr)
        return;
    CQMRString text;
    text.Format(L"%d", value);
    c->SetText(text.GetBuffer());
}

void CQMRAudioSetPage::SetCheck(UINT id, LPARAM value) {
    // Any value above 0 counts as checked; 0 and negative values clear the box.
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->SendCtrlCmd(CTRLCMD_SETCHECK, value > 0 ? 1 : 0, 0);
}

void CQMRAudioSetPage::InvalidateSeatArea() {
    // The null check matters because InvalidateRect with a null window makes Windows redraw every
    // window on the desktop. The background is not erased first.
    if (m_hPageWnd != nullptr)
        InvalidateRect(m_hPageWnd, &m_rcSeatArea, FALSE);
}

// ---- reports ----

LRESULT CQMRAudioSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_AUDIO_INFO)
        OnQMRSetAudioInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

long CQMRAudioSetPage::OnQMRSetAudioInfo(UINT code, LPARAM value) {
    // Level items are tested before the switch because they share one treatment. The value goes to
    // the slider, the number label and m_byAudioValue; the stored copy lets UpdateAudioAllAtbuInfo
    // set the slider again after it has changed the range.
    if (IsLevelItem(code)) {
        if (IQMRCtrlBase* s = GetCtrl(static_cast<int>(SliderId(code))))
            s->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(value), 0);
        m_byAudioValue[code] = static_cast<BYTE>(value);
        SetNumber(ValueId(code), static_cast<int>(value));
        return 0;
    }
    switch (code) {
    case 4:
    case 17:
        SetCheck(code == 4 ? kToggle4 : kToggle17, value);
        m_byAudioValue[code] = static_cast<BYTE>(value);
        break;
    case AUDIO_ITEM_PRESET:
        m_byAudioValue[code] = static_cast<BYTE>(value);
        UpdateAudioYinXiao(static_cast<long>(value));
        break;
    case AUDIO_ITEM_SEATROW:
    case AUDIO_ITEM_SEATCOLUMN:
        // A cell outside the grid (above N or negative) would select another row's point.
        if (value < 0 || value > m_nSeatGridSize)
            break;
        (code == AUDIO_ITEM_SEATROW ? m_nSeatRow : m_nSeatColumn) = static_cast<int>(value);
        m_byAudioValue[code] = static_cast<BYTE>(value);
        if (IQMRCtrlBase* grid = GetCtrl(kSeatGrid))
            grid->SendCtrlCmd(GRIDCMD_SELECT,
                              static_cast<WPARAM>((m_nSeatGridSize + 1) * m_nSeatRow + m_nSeatColumn), 0);
        InvalidateSeatArea();
        break;
    case WPARAM_AUDIO_ATBU:
        // Here the value is an address. The record is copied into the by-value parameter, so the
        // sender's memory has to stay readable only until that copy is made.
        if (value != 0)
            UpdateAudioAllAtbuInfo(*reinterpret_cast<const STAUDIOATBU*>(value));
        break;
    case WPARAM_AUDIO_ATBUEX:
        if (value != 0)
            UpdateAudioAllAtbuInfoEx(*reinterpret_cast<const STAUDIOATBUEX*>(value));
        break;
    default:
        break;
    }
    return 0;
}

void CQMRAudioSetPage::UpdateAudioYinXiao(long preset) {
    if (GetCtrl(kPresetName) == nullptr)
        return;
    // Presets 0 to 5 use texts 23 to 28, so preset 3 shows text 26. A number outside that range
    // falls back to the name of preset 0.
    const int text = preset >= 0 && preset <= 5 ? 23 + static_cast<int>(preset) : 23;
    SetCtrlText(kLang, kPresetName, text);
}

// Takes over what the unit supports: which items are present, the slider maxima and the size of
// the seat grid. Then it lays out the page and refreshes the current tab. A nonzero entry in
// m_bFunAudioInfo means the item is present.
void CQMRAudioSetPage::UpdateAudioAllAtbuInfo(STAUDIOATBU record) {
    const DWORD flags[AUDIO_ITEM_COUNT] = {record.bFun0,
                                           record.bFun1,
                                           record.bFun2,
                                           record.bFun3,
                                           record.bFun4,
                                           record.bFun5,
                                           record.bFun6,
                                           record.bFun7,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           record.bFun17};
    for (UINT n = 0; n < AUDIO_ITEM_COUNT; ++n)
        m_bFunAudioInfo[n] = static_cast<int>(flags[n]);
    // The zeros given for items 8 to 11 in the table are replaced here. These columns and the seat
    // position exclude each other: with bModeZuoyi set the columns go and the seat grid is
    // available, otherwise the reverse.
    for (UINT n = 8; n <= 11; ++n)
        m_bFunAudioInfo[n] = record.bModeZuoyi == 0 ? 1 : 0;
    m_bFunAudioInfo[AUDIO_ITEM_SEATROW] = static_cast<int>(record.bModeZuoyi);
    m_bFunAudioInfo[AUDIO_ITEM_SEATCOLUMN] = static_cast<int>(record.bModeZuoyi);
    m_bModeZuoyi = static_cast<int>(record.bModeZuoyi);
    m_bSecondTab = static_cast<int>(record.bSecondTab);

    // Two maxima are packed in one word: a dwMaxima of 0x280C means 40 for items 0 to 2 and 12 for
    // items 6 to 11. dwSeat is split the same way: 0x1E0A gives item 3 a maximum of 30 and the
    // grid 10 steps.
    const int maxLevel = static_cast<int>((record.dwMaxima >> 8) & 0xFF);
    const int maxTone = static_cast<int>(record.dwMaxima & 0xFF);
    const int maxItem3 = static_cast<int>((record.dwSeat >> 8) & 0xFF);
    for (UINT n = 0; n <= 11; ++n) {
        if (n == 4 || n == 5)
            continue;
        IQMRCtrlBase* s = GetCtrl(static_cast<int>(SliderId(n)));
        if (s == nullptr)
            continue;
        const int max = n <= 2 ? maxLevel : n == 3 ? maxItem3 : maxTone;
        s->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, max);
        // The position is sent again after the range, from the last value reported or set, so the
        // slider stands at the right place on its new scale.
        s->SendCtrlCmd(SLIDERCMD_SETPOS, m_byAudioValue[n], 0);
    }

    const int grid = static_cast<int>(record.dwSeat & 0xFF);
    // The points are rebuilt only when the size really changes, and a size of 0 is ignored, which
    // also keeps the division below from dividing by zero.
    if (m_bModeZuoyi != 0 && grid != 0 && grid != m_nSeatGridSize) {
        m_nSeatGridSize = grid;
        IQMRCtrlBase* ctrl = GetCtrl(kSeatGrid);
        if (ctrl != nullptr) {
            // The points of an earlier size go first: cell numbers count from the first point.
            ctrl->SendCtrlCmd(GRIDCMD_CLEAR, 0, 0);
            RECT r = {};
            ctrl->GetCtrlRect(&r);
            const int w = Width(r);
            const int h = Height(r);
            // The step is rounded down to whole pixels and the rest is split between both sides: a
            // width of 305 with 10 steps gives 30 pixels per step and a left margin of 2. The same
            // step is used downwards, so the cells are square.
            const int cell = static_cast<int>(static_cast<float>(w) / static_cast<float>(grid));
            const int x0 = r.left + (w - cell * grid) / 2;
            const int y0 = r.top + (h - cell * grid) / 2;
            // Points are added row by row, which is what makes (grid + 1) * row + column the
            // number of a point. Swapping the loops would exchange rows and columns in every
            // selection.
            for (int j = 0; j <= grid; ++j)
                for (int k = 0; k <= grid; ++k) {
                    POINT p = {x0 + k * cell, y0 + j * cell};
                    // The point is passed by address together with its size, 8 bytes for a POINT.
                    ctrl->SendCtrlCmd(GRIDCMD_ADDPOINT, reinterpret_cast<WPARAM>(&p), 8);
                }
            // A row or column kept from a bigger grid no longer names a cell of this one.
            if (m_nSeatRow > grid)
                m_nSeatRow = 0;
            if (m_nSeatColumn > grid)
                m_nSeatColumn = 0;
            ctrl->SendCtrlCmd(GRIDCMD_SELECT, static_cast<WPARAM>((grid + 1) * m_nSeatRow + m_nSeatColumn),
                              0);
        }
        InvalidateSeatArea();
    }

    // The order counts: MoveAudioCtrls may put m_bSeatTab back to 0 and shows the toggles and
    // preset controls by their flags alone, and UpdateTabPage then hides what does not belong to
    // the current tab.
    MoveAudioCtrls();
    UpdateTabPage(m_bSeatTab);
}

void CQMRAudioSetPage::UpdateAudioAllAtbuInfoEx(STAUDIOATBUEX record) {
    IQMRCtrlBase* toggle = GetCtrl(kExToggle);
    if (toggle == nullptr)
        return;
    m_bExToggle = static_cast<int>(record.bExToggle);
    if (m_bExToggle == 0)
        toggle->ShowCtrl(CTRL_HIDE);
    toggle->SendCtrlCmd(CTRLCMD_SETCHECK, record.bExToggleOn != 0 ? 1 : 0, 0);
    UpdateTabPage(m_bSeatTab);
}

// ---- layout ----

void CQMRAudioSetPage::MoveAudioCtrls() {
    // With neither the seat position nor a second tab there is nothing to switch to, so the tab
    // toggle is dropped further down.
    const bool levelOnly = m_bModeZuoyi == 0 && m_bSecondTab == 0;
    RECT area;
    SetRectFromSize(&area, kAreaLeft, levelOnly ? 68 : 60, kAreaWidth, 318);
    RECT layout = {};
    if (IQMRCtrlBase* a = GetCtrl(kLevelArea))
        if (a->GetCtrlLayoutRect(&layout))
            area = layout;

    int n = 0;
    for (UINT item = 0; item <= 11; ++item)
        if (IsPlacedLevelItem(item) && m_bFunAudioInfo[item] != 0)
            ++n;
    NKDbgPrintfW(L"---PQD--Audio iCount = %d -----\r\n", n);

    RECT r = {};
    SIZE button = LayoutSize(UpperId(0), 57, 57);
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(UpperId(0)))) {
        c->GetCtrlLayoutRect(&r);
        NKDbgPrintfW(L"---PQD---MoveAudio--Button[%d,%d,%d,%d]---\n", static_cast<int>(r.top),
                     static_cast<int>(r.left), Width(r), Height(r));
        // The first column's button and slider are collapsed once their sizes are taken; the item
        // loop places them again if item 0 is present.
        c->MoveCtrlTo(0, 0, 0, 0);
    }
    SIZE slider = LayoutSize(SliderId(0), 57, 125);
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(SliderId(0)))) {
        c->GetCtrlLayoutRect(&r);
        NKDbgPrintfW(L"---PQD---MoveAudio--slider[%d,%d,%d,%d]---\n", static_cast<int>(r.top),
                     static_cast<int>(r.left), Width(r), Height(r));
        c->MoveCtrlTo(0, 0, 0, 0);
    }
    // The value label sits between the upper step button and the slider.
    const int lh = static_cast<int>(LayoutSize(ValueId(0), 0, kValueLabelHeight).cy);

    const int width = Width(area);
    const int height = Height(area);
    int bw = static_cast<int>(button.cx);
    const int bh = static_cast<int>(button.cy);
    int sw = static_cast<int>(slider.cx);
    const int sh = static_cast<int>(slider.cy);
    // n columns leave n + 1 equal gaps. Five columns of 57 in 470 pixels give (470 - 285) / 6 =
    // 30. With no columns the divisor is still 1.
    int gx = (width - n * bw) / (n + 1);
    // Columns that do not fit side by side are narrowed rather than laid over each other.
    if (n > 0 && gx < kMinColumnGap) {
        // Ten columns of 57 need 570 pixels and do not fit in 470, so the width becomes (470 - 44)
        // / 10 = 42 and the gap is worked out again as (470 - 420) / 11 = 4. The height of the
        // buttons stays as it was.
        bw = (width - (n + 1) * kMinColumnGap) / n;
        if (bw < 1)
            bw = 1;
        if (sw > bw)
            sw = bw;
        gx = (width - n * bw) / (n + 1);
    }
    // 40 is the height of the name label. With an area 318 high, buttons of 57 and a slider of
    // 125, the gap is 39 / 4 = 9.
    const int gy = (height - 2 * bh - sh - 40) / 4;
    int x = area.left + gx;
    const int y0 = area.top + gy;

    if (levelOnly) {
        Move(kTabToggle, 0, 0, 0, 0);
        // If the seat tab were still selected, the user would be left on it with no toggle to get
        // back.
        m_bSeatTab = 0;
    } else if (IQMRCtrlBase* toggle = GetCtrl(kTabToggle)) {
        // A later record with a seat tab brings the toggle back.
        RECT rect = {};
        // Only a toggle that was collapsed is moved. The second call overwrites rect with the
        // layout rectangle, so the order of the tests matters.
        if (toggle->GetCtrlRect(&rect) && IsRectEmpty(&rect) && toggle->GetCtrlLayoutRect(&rect))
            toggle->MoveCtrl(&rect);
    }

    for (UINT item = 0; item < AUDIO_ITEM_COUNT; ++item) {
        if (IsPlacedLevelItem(item)) {
            if (m_bFunAudioInfo[item] == 0) {
                for (UINT id = UpperId(item); id <= ValueId(item); ++id)
                    Move(id, 0, 0, 0, 0);
                // Skips the step of x at the end of the branch, so the next present item takes
                // this place and no hole is left.
                continue;
            }
            Move(UpperId(item), x, y0 + gy, bw, bh);
            Move(ValueId(item), x, y0 + bh + gy, bw, kValueLabelHeight);
            Move(SliderId(item), x + (bw - sw) / 2, y0 + lh + bh + 2 * gy, sw, sh);
            Move(LowerId(item), x, y0 + lh + bh + 3 * gy + sh, bw, bh);
            // Directly under the lower step button.
            Move(NameId(item), x - gx / 2, y0 + lh + 2 * bh + 3 * gy + sh, bw + gx, 40);
            if (IQMRCtrlBase* s = GetCtrl(static_cast<int>(SliderId(item)))) {
                s->EnableCtrl(FALSE);
                s->SendCtrlCmd(SLIDERCMD_SETUP8, 1, 1);
                s->SendCtrlCmd(SLIDERCMD_SETUP9, 1, 0);
            }
            x += bw + gx;
        } else if (item == 4 || item == 17) {
            const UINT id = item == 4 ? kToggle4 : kToggle17;
            Show(id, m_bFunAudioInfo[item] != 0 ? CTRL_SHOW : CTRL_HIDE);
            if (GetCtrl(static_cast<int>(id)) != nullptr)
                SetCtrlText(kLang, id, item == 4 ? 5 : 18);
        } else if (item == AUDIO_ITEM_PRESET) {
            for (UINT id : {kPresetPrev, kPresetNext, kPresetFrame, kPresetName})
                Show(id, m_bFunAudioInfo[item] != 0 ? CTRL_SHOW : CTRL_HIDE);
        }
    }
}

// Tab 0 holds the level columns, toggles and preset, any other value the seat grid and the extra
// toggle.
void CQMRAudioSetPage::UpdateTabPage(int tab) {
    const int level = tab == 0 ? 1 : 0;
    // Columns that are off are shown as well; they stay out of sight because MoveAudioCtrls gave
    // them an empty rectangle. The toggles and preset controls are not collapsed there, so the
    // tests below leave them alone when their item is off.
    for (UINT item = 0; item <= 11; ++item)
        if (IsPlacedLevelItem(item))
            for (UINT id = UpperId(item); id <= ValueId(item); ++id)
                Show(id, level);
    if (m_bFunAudioInfo[4] != 0)
        Show(kToggle4, level);
    if (m_bFunAudioInfo[17] != 0)
        Show(kToggle17, level);
    if (m_bFunAudioInfo[AUDIO_ITEM_PRESET] != 0)
        for (UINT id : {kPresetNext, kPresetPrev, kPresetFrame, kPresetName})
            Show(id, level);
    // The tab can exist for the extra toggle alone, so the grid and its arrows also need
    // m_bModeZuoyi.
    const bool seat = tab != 0 && m_bModeZuoyi != 0;
    for (UINT id : {kSeatRight, kSeatLeft, kSeatDown, kSeatUp, kSeatGrid, kSeatFrame})
        Show(id, seat ? 1 : 0);
    Show(kExToggle, tab != 0 && m_bExToggle != 0 ? 1 : 0);
    if (seat)
        InvalidateSeatArea();
}

// Lays out the row of previous button, name, next button and up to two toggles. Only the left edge
// and width come from the row rectangle; each control's top comes from its own layout, or is 0
// without one.
void CQMRAudioSetPage::MoveYinXiaoCtrls(bool effect, bool toggle4, bool toggle17) {
    if (!effect)
        return;
    RECT row;
    SetRectFromSize(&row, 206, 383, 594, 63);
    RECT r = {};
    if (IQMRCtrlBase* c = GetCtrl(kEffectRow))
        if (c->GetCtrlLayoutRect(&r))
            row = r;
    int tw = 53, th = 54, tTop = 0;
    if (IQMRCtrlBase* c = GetCtrl(kToggle4))
        if (c->GetCtrlLayoutRect(&r) && Width(r) > 0 && Height(r) > 0) {
            tw = Width(r);
            th = Height(r);
            tTop = r.top;
        }
    int bw = 60, bh = 60, bTop = 0;
    if (IQMRCtrlBase* c = GetCtrl(kPresetPrev))
        if (c->GetCtrlLayoutRect(&r) && Width(r) > 0 && Height(r) > 0) {
            bw = Width(r);
            bh = Height(r);
            bTop = r.top;
        }
    int lw = 200, lh = 40, lTop = 0;
    stCtrlData record;
    // The name frame is created with an empty rectangle, so its size is looked up in the layout
    // file instead.
    if (GetCtrlXmlData(L"Audio.xml", kPresetFrame, record) != 0 && Width(record.rcCtrl) > 0 &&
        Height(record.rcCtrl) > 0) {
        lw = Width(record.rcCtrl);
        lh = Height(record.rcCtrl);
        lTop = record.rcCtrl.top;
    }
    const int W = Width(row);
    const int L = row.left;
    const int toggles = (toggle4 ? 1 : 0) + (toggle17 ? 1 : 0);
    const bool both = toggles == 2;
    // The one toggle, when there is one: 4628 when the second flag is set, else 4630.
    const UINT single = toggle4 ? kToggle4 : kToggle17;

    auto place = [&](int prev, int name, int nameWidth, int next) {
        Move(kPresetPrev, prev, bTop, bw, bh);
        Move(kPresetFrame, name, lTop, nameWidth, lh);
        Move(kPresetName, name, lTop, nameWidth, lh);
        Move(kPresetNext, next, bTop, bw, bh);
    };
    const int need = 2 * bw + lw + toggles * tw;
    // When the controls fill the row exactly the gap is 0 and both branches give the same places,
    // so the different comparison for no toggles changes nothing.
    const bool roomy = toggles == 0 ? need < W : need <= W;
    if (roomy) {
        // Each control has a gap and the name takes two extra. For a row of 594 with two toggles
        // of 53, buttons of 60 and a name of 200, the need is 426 and the gap 168 / 6 = 28; the
        // name becomes 256 wide and the last toggle ends 28 before the right edge.
        const int g = (W - need) / (4 + toggles);
        place(L + g, L + g + bw, 2 * g + lw, L + 3 * g + bw + lw);
        if (both) {
            Move(kToggle4, L + 4 * g + 2 * bw + lw, tTop, tw, th);
            Move(kToggle17, L + 5 * g + 2 * bw + lw + tw, tTop, tw, th);
        } else if (toggles == 1) {
            Move(single, L + 4 * g + 2 * bw + lw, tTop, tw, th);
        }
    } else {
        // Without room for gaps the name gives way: it gets what the buttons and toggles leave. A
        // row of 400 with the same sizes leaves 400 - 120 - 106 = 174.
        place(L, L + bw, W - 2 * bw - toggles * tw, L + W - bw - toggles * tw);
        if (both) {
            Move(kToggle4, L + W - 2 * tw, tTop, tw, th);
            Move(kToggle17, L + W - tw, tTop, tw, th);
        } else if (toggles == 1) {
            Move(single, L + W - tw, tTop, tw, th);
        }
    }
}

// ---- messages ----

LRESULT CQMRAudioSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAGE_KEY: {
        bool viaCommon = false;
        // Turns the control id into the key bound to it by SetPageCtrlKeyID; 0 means no key is
        // bound and nothing is sent. viaCommon chooses which of the two parsers gets the key.
        const UINT key = GetPageCtrlKeyID(static_cast<UINT>(wParam), viaCommon);
        if (key == 0)
            return 1;
        if (viaCommon)
            SendPageKey(m_pCommParser, key, lParam);
        else
            SendPageKey(m_pAudioParser.Get(), key, lParam);
        return 0;
    }
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        // Only the two menu paging buttons are passed to the base class; every other command ends
        // here.
        if (id == kMenuNext || id == kMenuPrev)
            return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
        if (id == kTabToggle) {
            m_bSeatTab = m_bSeatTab ? 0 : 1;
            UpdateTabPage(m_bSeatTab);
        }
        return 1;
    }
    case WM_VSCROLL: {
        // The scroll code is in the low byte and the control id in the high word, unlike the usual
        // WM_VSCROLL with a position there. Only the release of the thumb is acted on, so dragging
        // does not send a stream of values.
        if (LOBYTE(wParam) != SB_THUMBPOSITION)
            return 1;
        const UINT id = HIWORD(wParam);
        // Only slider ids (4610 + 5n) name an item.
        if (id < SliderId(0) || (id - SliderId(0)) % 5 != 0)
            return 1;
        const UINT item = (id - SliderId(0)) / 5;
        if (item > 16 || m_pAudioParser == nullptr)
            return 1;
        IQMRCtrlBase* s = GetCtrl(static_cast<int>(id));
        if (s == nullptr)
            return 1;
        int value = 0;
        // A nonzero result is taken as a failed read, and nothing is sent to the parser then.
        if (s->SendCtrlCmd(SLIDERCMD_GETVALUE, reinterpret_cast<WPARAM>(&value), 0) != 0)
            return 1;
        m_pAudioParser->SetAudioValue(item, value);
        // The value label's id is two above the slider's. Label and stored value are updated at
        // once, without waiting for the parser to report back.
        SetNumber(id + 2, value);
        m_byAudioValue[item] = static_cast<BYTE>(value);
        return 1;
    }
    default:
        return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
    }
}
