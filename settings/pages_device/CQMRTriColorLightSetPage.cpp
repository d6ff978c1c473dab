// CQMRTriColorLightSetPage: level controls, the colour grid and its highlight, touches and reports.
#include "CQMRTriColorLightSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include "CQMRString.h"
#include "RectHelpers.h"

#include <new>

namespace {

// Shows three levels with step buttons and an 8 x 8 colour grid with a highlight on the chosen
// cell. CreateCtrls builds one row of controls per kRows entry and reads the current levels and
// cell through m_pSettingQuery; later reports reach ShowLevel and ShowColorIdx through
// OnSettingInfo. A touch released on the grid goes from DefWindowProcW to ShowColorIdx, which
// works out the cell, moves the highlight and sends the cell to the setting parser. The step
// buttons only carry key codes, so a shown level changes when a report brings a new one.
const WCHAR kLang[] = L"SettingLang.lng";
constexpr int kTitleText = 67;
constexpr UINT kMenuButton = 1546;

constexpr UINT kHighlight = 1736;
constexpr UINT kGridPicture = static_cast<UINT>(-1);

// Grid: 8 x 8 cells of 35 pixels from (495, 126); a touch counts strictly inside the edges.
constexpr int kGridLeft = 495;
constexpr int kGridTop = 126;
constexpr int kCell = 35;
constexpr int kCells = 8;
constexpr int kGridRight = kGridLeft + kCell * kCells; // 775
constexpr int kGridBottom = kGridTop + kCell * kCells; // 406

// Reading, reporting and sending are numbered separately: the cell is read as 7, reported as 10
// and sent as 5.
constexpr UINT kGetLevels = 6, kGetCell = 7;
constexpr UINT kReportLevels = 3, kReportCell = 10;
constexpr UINT kSendCell = 5;

struct LevelRow {
    UINT left, right, slider, caption, value;
    UINT leftKey, rightKey;
    int top;        // step buttons' top; the slider and value text sit 13 lower, the caption 30 higher
    int sliderLeft; // level 2's slider is one pixel right of the others
    // Kept per row because its distance from top varies: 137 - 107 is 30, but 244 - 217 and 351 -
    // 324 are 27.
    int captionTop;
    int captionText;
};

// A row's position here is also its index in nLevel, so reordering the rows would show levels in
// the wrong place.
const LevelRow kRows[3] = {
    {1721, 1722, 1723, 1730, 1733, 17, 16, 137, 285, 107, 68},
    {1724, 1725, 1726, 1731, 1734, 19, 18, 244, 286, 217, 70},
    {1727, 1728, 1729, 1732, 1735, 21, 20, 351, 285, 324, 69},
};

// Accepts x from 496 to 774 and y from 127 to 405, so dividing the offset by kCell gives 0 to 7:
// (774 - 495) / 35 is 7.
bool InGrid(int x, int y) {
    return x > kGridLeft && x < kGridRight && y > kGridTop && y < kGridBottom;
}

bool IsCell(int column, int row) {
    return column >= 0 && column < kCells && row >= 0 && row < kCells;
}

// Gives a 37 pixel square that reaches one pixel past the cell on each side. Cell (2, 1) starts at
// (565, 161), and its highlight runs from (564, 160) to (601, 197).
RECT HighlightRect(int column, int row) {
    return {494 + kCell * column, 125 + kCell * row, 531 + kCell * column, 162 + kCell * row};
}

// Centred on one line, in the middle of the rectangle.
constexpr UINT kLabelFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

// The control must not be null; callers test it first.
void SetNumber(IQMRCtrlBase* ctrl, int value) {
    CQMRString text;
    text.Format(L"%d", value);
    ctrl->SetText(text.GetBuffer());
}

} // namespace

CQMRTriColorLightSetPage::CQMRTriColorLightSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 10;
}

CQMRSettingBase* NewTriColorLightSetPage() {
    return new (std::nothrow) CQMRTriColorLightSetPage;
}

CQMRTriColorLightSetPage::~CQMRTriColorLightSetPage() = default;

int CQMRTriColorLightSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRTriColorLightSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    return CQMRSettingBase::ShowPage(show);
}

// Only the title and captions depend on the language; the value labels hold plain numbers and are
// left alone.
void CQMRTriColorLightSetPage::InitLanguage() {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    for (const LevelRow& row : kRows)
        SetCtrlText(kLang, row.caption, row.captionText);
    CQMRSettingBase::InitLanguage();
}

// Turns position and size into the edges CreateCtrl expects. Both image arguments are passed on
// each time, and imageCount says how many of them count. The control is not returned, so callers
// look it up by id.
void CQMRTriColorLightSetPage::MakeCtrl(GUID type, UINT id, int left, int top, int width, int height,
                                        UINT imageCount, int image0, int image1) {
    IQMRCtrlBase* out = nullptr;
    RECT r = {left, top, left + width, top + height};
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id, &r,
               m_szSkinPath, imageCount, image0, image1);
}

void CQMRTriColorLightSetPage::SetUpLabel(UINT id, int level) {
    IQMRCtrlBase* label = GetCtrlById(static_cast<int>(id));
    if (label == nullptr)
        return;
    const LOGFONTW font = PageFont(22, 800);
    label->SetCtrlFont(1, &font);
    label->SetTextFormat(kLabelFormat);
    RECT r = {};
    if (label->GetCtrlRect(&r))
        label->SetTextRect(&r);
    if (level != -1)
        SetNumber(label, level);
}

// A level of -1 means unknown and keeps what is shown. The index must be 0 to 2, as it selects a
// row of kRows.
void CQMRTriColorLightSetPage::ShowLevel(int index, int level) {
    if (level == -1)
        return;
    if (IQMRCtrlBase* slider = GetCtrlById(static_cast<int>(kRows[index].slider)))
        slider->SendCtrlCmd(SLIDERCMD_SETVALUE, level, 0);
    if (IQMRCtrlBase* value = GetCtrlById(static_cast<int>(kRows[index].value)))
        SetNumber(value, level);
}

void CQMRTriColorLightSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(L"SettingTriColorLight.QSkin");
    SetTitleText(GetLanguageFileText(kLang, kTitleText));

    for (int i = 0; i < 3; ++i) {
        const LevelRow& row = kRows[i];
        MakeCtrl(CTRLTYPE_BUTTON, row.left, 219, row.top, 60, 60, 2, 5, 4);
        SetPageCtrlKeyID(row.left, row.leftKey, false);
        MakeCtrl(CTRLTYPE_BUTTON, row.right, 416, row.top, 60, 60, 2, 3, 2);
        SetPageCtrlKeyID(row.right, row.rightKey, false);

        stColorLevel levels;
        if (m_pSettingQuery != nullptr)
            m_pSettingQuery->GetSetting(kGetLevels, &levels, sizeof levels);
        const int level = levels.nLevel[i];

        MakeCtrl(CTRLTYPE_SLIDER, row.slider, row.sliderLeft, row.top + 13, 127, 38, 2, 0, 1);
        if (IQMRCtrlBase* slider = GetCtrlById(static_cast<int>(row.slider))) {
            slider->EnableCtrl(FALSE);
            slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, 100);
            if (level != -1)
                slider->SendCtrlCmd(SLIDERCMD_SETVALUE, level, 0);
        }
        MakeCtrl(CTRLTYPE_LABEL, row.caption, 317, row.captionTop, 64, 24, 0);
        SetUpLabel(row.caption, -1);
        MakeCtrl(CTRLTYPE_LABEL, row.value, 285, row.top + 13, 127, 38, 0);
        SetUpLabel(row.value, level);
        // The value reads under its slider: on the slider the moving thumb covers it.
        if (IQMRCtrlBase* value = GetCtrlById(static_cast<int>(row.value))) {
            RECT below;
            SetRectFromSize(&below, 285, row.top + 49, 127, 26);
            value->SetTextRect(&below);
        }
    }

    MakeCtrl(CTRLTYPE_PICTURE, kGridPicture, 493, 124, 284, 284, 1, 7);
    MakeCtrl(CTRLTYPE_BUTTON, kHighlight, 0, 0, 0, 0, 2, 6, 6);

    if (m_pSettingQuery != nullptr) {
        stColorIdx cell;
        m_pSettingQuery->GetSetting(kGetCell, &cell, sizeof cell);
        if (cell.nColumn != -1 && cell.nRow != -1)
            ShowColorIdx(cell.nColumn, cell.nRow, 1);
    }
    ShowOnePage(kMenuButton);
}

// The meaning of a and b depends on fromParser: column and row when it is nonzero, pixel position
// of a touch when it is 0. Only a touch is sent to the parser; a reported cell just moves the
// highlight, so reports are not echoed back.
void CQMRTriColorLightSetPage::ShowColorIdx(int a, int b, int fromParser) {
    IQMRCtrlBase* highlight = GetCtrlById(static_cast<int>(kHighlight));
    if (fromParser != 0) {
        if (highlight == nullptr)
            return;
        // 255, 255 is the parser's "none"; any other cell off the grid (or -1) would put the
        // highlight over the level controls, so it hides the highlight as well.
        const RECT hidden = {0, 0, 0, 0};
        const RECT r = IsCell(a, b) ? HighlightRect(a, b) : hidden;
        highlight->MoveCtrl(&r);
        return;
    }
    if (!InGrid(a, b))
        return;
    stColorIdx cell;
    // A touch at (600, 200) gives 105 / 35 = 3 and 74 / 35 = 2, so column 3, row 2. InGrid has
    // already ruled out negative offsets.
    cell.nColumn = (a - kGridLeft) / kCell;
    cell.nRow = (b - kGridTop) / kCell;
    if (highlight != nullptr) {
        const RECT r = HighlightRect(cell.nColumn, cell.nRow);
        highlight->MoveCtrl(&r);
    }
    // Sent even when the highlight control is absent. The address is that of a local variable, so
    // the receiver must not keep it after the call.
    if (m_pSettingParser != nullptr)
        m_pSettingParser->SendSetting(kSendCell, 0, reinterpret_cast<LPARAM>(&cell));
}

// Sends key down and key up together as one complete press. It is used both when the grid is
// pressed and when it is released.
void CQMRTriColorLightSetPage::SendTouchKey() {
    if (m_pCommParser == nullptr)
        return;
    m_pCommParser->KeyDown(KEYID_TOUCH);
    m_pCommParser->KeyUp(KEYID_TOUCH);
}

LRESULT CQMRTriColorLightSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONUP) {
        // LOWORD and HIWORD are unsigned, so a release left of or above the window turns into a
        // large number, -1 becoming 65535, and fails the InGrid test.
        const int x = LOWORD(lParam);
        const int y = HIWORD(lParam);
        // The cell goes to the parser before the touch key is sent. ShowColorIdx tests the grid
        // itself, so a release elsewhere has no effect.
        ShowColorIdx(x, y, 0);
        if (InGrid(x, y))
            SendTouchKey();
    }
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

LRESULT CQMRTriColorLightSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

LRESULT CQMRTriColorLightSetPage::OnLButtonDown(UINT flags, POINT pt) {
    // The down edge counts the grid's left and top lines, unlike the release.
    if (pt.x >= kGridLeft && pt.x < kGridRight && pt.y >= kGridTop && pt.y < kGridBottom)
        SendTouchKey();
    RECT highlight = {};
    IQMRCtrlBase* mark = GetCtrl(kHighlight);
    m_bDownOnHighlight = mark != nullptr && mark->GetCtrlRect(&highlight) && PtInRect(&highlight, pt);
    return CQMRSettingBase::OnLButtonDown(flags, pt);
}

LRESULT CQMRTriColorLightSetPage::OnLButtonUp(UINT flags, POINT pt) {
    if (m_bDownOnHighlight) {
        m_bDownOnHighlight = false;
        ShowColorIdx(pt.x, pt.y, 0);
        if (InGrid(pt.x, pt.y))
            SendTouchKey();
    }
    return CQMRSettingBase::OnLButtonUp(flags, pt);
}

// A null record is not read, but the report still goes on to the base class.
LRESULT CQMRTriColorLightSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    if (record != 0) {
        if (kind == kReportLevels) {
            const auto* levels = reinterpret_cast<const stColorLevel*>(record);
            for (int i = 0; i < 3; ++i)
                ShowLevel(i, levels->nLevel[i]);
        } else if (kind == kReportCell) {
            const auto* cell = reinterpret_cast<const stColorIdx*>(record);
            // The final 1 marks the values as column and row; with 0 they would be taken for
            // pixels and fail the grid test.
            ShowColorIdx(cell->nColumn, cell->nRow, 1);
        }
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}
