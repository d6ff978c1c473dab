// CQMRShotCupSetPage: the function grid, the drag icon and the shortcut key table sent to the unit.
#include "CQMRShotCupSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include <algorithm>

#include <new>

namespace {

// Lets the user drag function icons from a grid onto a bar of shortcut slots and sends the
// resulting key table to the unit. InitPage fills the function table and requests the feature
// flags and the key table; the replies come in through WindowProc, where the flags build the grid
// and the key table sets the slot rectangles. Pressing an icon copies its function into
// m_stPickedInfo, moving shows the drag icon, and releasing writes the key into the slot under the
// pointer. The grid is therefore built on a flags report, not in CreateCtrls.
const WCHAR kLang[] = L"ShotCupLang.lng";
const WCHAR kSkin[] = L"ShotCupSet.qskin";

constexpr UINT kMenuButton = 1891;
constexpr UINT kGridBack = 1936;
constexpr UINT kBand = 1938;
constexpr UINT kDragIcon = 1939;
constexpr UINT kFirstSlot = 1981; // the drop slots over the bar, 1981-1987, shown while dragging

constexpr int kGridImage = 40;      // 590x270: up to three rows
constexpr int kTallGridImage = 52;  // 590x350: four rows and more, down to the bar
constexpr int kSlotImage = 56;      // a drop slot
constexpr int kSlotUnderImage = 57; // the slot under the finger
constexpr int kSlotWidth = 106;
constexpr int kSlotHeight = 60;

constexpr int kColumns = 7;
constexpr int kGridLeft = 192, kGridTop = 61, kGridWidth = 590, kGridHeight = 270, kTallGridHeight = 350;
constexpr int kIconSize = 68, kIconPitchX = 84, kIconPitchY = 90, kIconTop = 72, kTallIconTop = 66;
constexpr int kIconTextTop = 44; // the name's line inside the icon
constexpr UINT kCenteredLine = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr COLORREF kIconText = 0xE5E5E5;
constexpr COLORREF kIconTextDown = 0xFF8000;

constexpr int kBarTop = 414;
// The slot bar covers y 414 to 480 over the full 800 pixels; OnKeyTable divides it among the keys.
constexpr int kBarHeight = 66;
constexpr int kScreenWidth = 800;
constexpr int kDragSize = 67;
// Half of kDragSize in whole pixels, which keeps the pointer in the middle of the drag icon.
constexpr int kDragHalf = 33;

// A function record as the table lists it; byte/bit is the feature bit that offers it.
struct FuncRecord {
    // Index into m_arBtnInfo. It also sets the place in the grid, as CreateMainButtons walks that
    // array in order.
    int record;
    int ctrlId;
    // The code stored in the key table when this function is dropped on a slot.
    BYTE key;
    int text;
    // The grid icon uses the first two images, and the drag icon uses the second.
    int images[4];
    // Whether the function counts as available until a valid flags report replaces this value.
    bool atStart;
    int byte;
    int bit;
};

const FuncRecord kFuncs[] = {
    {0, 1940, 15, 0, {17, 16, 17, 16}, true, 1, 4},     {1, 1942, 14, 13, {7, 6, 7, 7}, true, 1, 5},
    {2, 1943, 3, 7, {25, 24, 25, 25}, true, 0, 7},      {3, 1945, 5, 2, {13, 12, 13, 13}, true, 0, 6},
    {4, 1946, 7, 3, {31, 30, 31, 31}, true, 0, 5},      {5, 1947, 6, 4, {39, 38, 39, 39}, true, 0, 4},
    {6, 1977, 142, 30, {31, 30, 31, 31}, false, 6, 0},  {7, 1978, 143, 31, {39, 38, 39, 39}, false, 6, 1},
    {8, 1959, 20, 11, {35, 34, 35, 35}, true, 2, 5},    {9, 1961, 13, 17, {29, 28, 29, 28}, false, 1, 3},
    {10, 1948, 10, 6, {42, 41, 42, 42}, true, 0, 1},    {11, 1949, 9, 8, {9, 8, 9, 9}, true, 1, 2},
    {12, 1944, 11, 1, {3, 2, 5, 4}, true, 0, 3},        {13, 1952, 8, 5, {9, 8, 9, 9}, true, 1, 0},
    {15, 1955, 12, 12, {11, 10, 11, 11}, true, 1, 1},   {16, 1967, 63, 18, {45, 46, 45, 45}, false, 1, 6},
    {17, 1962, 16, 16, {29, 28, 29, 28}, false, 2, 0},  {18, 1966, 90, 15, {5, 4, 5, 5}, true, 2, 1},
    {19, 1963, 18, 228, {47, 53, 47, 47}, false, 2, 2}, {20, 1965, 17, 14, {54, 55, 54, 54}, true, 2, 3},
    {21, 1964, 19, 25, {37, 36, 37, 37}, true, 2, 4},   {22, 1960, 21, 10, {1, 0, 1, 1}, true, 0, 0},
    {23, 1950, 4, 9, {1, 0, 1, 1}, true, 0, 2},         {25, 1972, 104, 24, {15, 14, 15, 14}, false, 6, 3},
    {26, 1968, 169, 20, {19, 18, 19, 18}, false, 6, 2}, {27, 1973, 111, 26, {44, 43, 44, 43}, false, 6, 6},
    {31, 1971, 166, 23, {21, 20, 21, 20}, false, 5, 5}, {33, 1970, 165, 22, {23, 22, 23, 22}, false, 5, 0},
    {37, 1969, 159, 21, {35, 34, 35, 35}, false, 5, 7}, {38, 1974, 112, 27, {27, 26, 27, 26}, false, 6, 7},
    {39, 1975, 113, 28, {51, 50, 51, 50}, false, 7, 0}, {40, 1976, 150, 29, {33, 32, 33, 32}, false, 7, 1},
    {41, 1979, 118, 32, {51, 50, 51, 50}, false, 7, 3}, {42, 1980, 119, 33, {49, 48, 49, 48}, false, 7, 4},
};

// Records the unit's bits name that hold no function; 14 and 24 are never offered.
struct EmptyRecord {
    int record;
    int byte;
    int bit;
};
const EmptyRecord kEmpty[] = {{14, 1, 7}, {24, 2, 6}, {28, 4, 6}, {29, 4, 7}, {30, 5, 4},
                              {32, 5, 3}, {34, 5, 1}, {35, 5, 2}, {36, 5, 6}};

// The table in use until the unit reports its own. Each code belongs to a function in kFuncs.
const BYTE kDefaultKeys[] = {15, 3, 5, 4, 6, 11, 14};

// Bit 0 is the lowest bit: a byte of 0x40 gives true for bit 6 and false for the others.
bool Bit(const stMcuFuncFlags& flags, int byte, int bit) {
    return ((flags.byFlags[byte] >> bit) & 1) != 0;
}

} // namespace

CQMRShotCupSetPage::CQMRShotCupSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 17;
    m_stKeys.byCount = static_cast<BYTE>(sizeof kDefaultKeys);
    memcpy_s(m_stKeys.byKeys, sizeof m_stKeys.byKeys, kDefaultKeys, sizeof kDefaultKeys);
}

CQMRSettingBase* NewShotCupSetPage() {
    return new (std::nothrow) CQMRShotCupSetPage;
}

CQMRShotCupSetPage::~CQMRShotCupSetPage() {
    // Drops the pointers alone; no control is deleted here.
    m_vtBtns.clear();
}

int CQMRShotCupSetPage::InitPage() {
    const int result = CQMRSettingBase::InitPage();
    // The table must be filled before the flags are requested, because the reply sets availability
    // in it and builds the grid from it.
    InitButtons();
    if (m_pCommParser != nullptr) {
        m_pCommParser->RequestInfo(WPARAM_COMM_FUNCFLAGS);
        m_pCommParser->RequestInfo(WPARAM_COMM_SHOTCUPKEYS);
    }
    return result;
}

int CQMRShotCupSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRShotCupSetPage::ShowPage(int show) {
    if (show != 0) {
        HighLightOneBtn(kMenuButton);
        ShowOnePage(kMenuButton);
        // Asks for the flags at each showing, so the grid is brought up to date when the reply
        // arrives.
        if (m_pCommParser != nullptr)
            m_pCommParser->RequestInfo(WPARAM_COMM_FUNCFLAGS);
    } else {
        // Hiding the page ends a drag.
        m_bDragging = FALSE;
        // No slot is written here, so a drag cut short by hiding leaves the key table as it was.
        m_nPickedBtnID = 0;
        HideDragIcon();
    }
    return CQMRSettingBase::ShowPage(show);
}

void CQMRShotCupSetPage::InitLanguage() {
    for (const stShotCupBtnInfo& info : m_arBtnInfo) {
        // A control id of 0 marks a record without a function. Icons not yet made are passed over
        // and get their text in CreateMainButtons.
        if (info.nCtrlId == 0)
            continue;
        if (IQMRCtrlBase* c = GetCtrlById(info.nCtrlId))
            c->SetText(GetLanguageFileText(kLang, info.nText));
    }
    CQMRSettingBase::InitLanguage();
}

LRESULT CQMRShotCupSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

// Both reports carry a pointer in lParam, and a null one is ignored. The handlers copy what they
// need during the call and keep no pointer to the record.
LRESULT CQMRShotCupSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMM_INFO) {
        if (wParam == WPARAM_COMM_FUNCFLAGS && lParam != 0)
            OnFuncFlags(reinterpret_cast<const stMcuFuncFlags*>(lParam));
        else if (wParam == WPARAM_COMM_SHOTCUPKEYS && lParam != 0)
            OnKeyTable(reinterpret_cast<const stShotCupKeys*>(lParam));
    } else if (msg == WM_SETTING_INFO) {
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    }
    return 1;
}

LRESULT CQMRShotCupSetPage::OnLButtonDown(UINT flags, POINT pt) {
    // A hit has already stored the control id in m_nPickedBtnID, which GetPickedBtnIfo then uses.
    if (IsPickOneBtn(pt) != 0) {
        m_bDragging = TRUE;
        WCHAR line[96];
        swprintf(line, 96, L"**PQD*****---GetPickedBtnIfo(m_nPickedBtnID = %d)----\r\n", m_nPickedBtnID);
        OutputDebugStringW(line);
        // The picked function is taken even without a drag icon, so a drop never writes an empty key.
        GetPickedBtnIfo(m_nPickedBtnID);
        if (IQMRCtrlBase* drag = GetCtrlById(kDragIcon)) {
            drag->SetCtrlImage(m_szSkinPath, 2, m_stPickedInfo.nImage, m_stPickedInfo.nImage);
            drag->SetText(GetLanguageFileText(kLang, m_stPickedInfo.nText));
        }
    } else {
        m_bDragging = FALSE;
        m_nPickedBtnID = 0;
    }
    return CQMRSettingBase::OnLButtonDown(flags, pt);
}

LRESULT CQMRShotCupSetPage::OnMouseMove(UINT flags, POINT pt) {
    if (m_bDragging) {
        ShowSlots(TRUE, pt);
        if (IQMRCtrlBase* drag = GetCtrlById(kDragIcon)) {
            drag->ShowCtrl(CTRL_SHOW);
            drag->MoveCtrlTo(pt.x - kDragHalf, pt.y - kDragHalf, kDragSize, kDragSize);
            drag->MoveTextRect(pt.x - kDragHalf, pt.y + 9, kDragSize, 20);
        }
    }
    return CQMRSettingBase::OnMouseMove(flags, pt);
}

LRESULT CQMRShotCupSetPage::OnLButtonUp(UINT flags, POINT pt) {
    if (m_bDragging) {
        HideDragIcon();
        m_bDragging = FALSE;
        m_nPickedBtnID = 0;
        // Works although the picked id is already cleared, since the drop reads the key from
        // m_stPickedInfo.
        OnSetShotCupState(pt);
    }
    return CQMRSettingBase::OnLButtonUp(flags, pt);
}

void CQMRShotCupSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    ShowOnePage(kMenuButton);
}

LRESULT CQMRShotCupSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    return CQMRSettingBase::OnSettingInfo(kind, record);
}

void CQMRShotCupSetPage::InitButtons() {
    // Resets all records first, so those that kFuncs does not list keep their default values.
    for (stShotCupBtnInfo& info : m_arBtnInfo)
        info = stShotCupBtnInfo();
    for (const FuncRecord& f : kFuncs) {
        stShotCupBtnInfo& info = m_arBtnInfo[f.record];
        info.nAvailable = f.atStart ? 1 : 0;
        info.nCtrlId = f.ctrlId;
        info.byKey = f.key;
        info.nText = f.text;
        for (int i = 0; i < 4; ++i)
            info.nImages[i] = f.images[i];
    }
}

// Takes availability from the report and rebuilds the grid. Example: 0x10 in byte 1 sets bit 4 and
// thereby offers record 0. If byValid is 0 the earlier availability stays, but the grid is still
// built, at first from the atStart values.
void CQMRShotCupSetPage::OnFuncFlags(const stMcuFuncFlags* flags) {
    if (flags->byValid != 0) {
        for (const FuncRecord& f : kFuncs)
            m_arBtnInfo[f.record].nAvailable = Bit(*flags, f.byte, f.bit) ? 1 : 0;
        for (const EmptyRecord& e : kEmpty)
            m_arBtnInfo[e.record].nAvailable = Bit(*flags, e.byte, e.bit) ? 1 : 0;
    }
    // Comes after the loops because kEmpty lists both records and may just have set them.
    m_arBtnInfo[14].nAvailable = 0;
    m_arBtnInfo[24].nAvailable = 0;
    CreateMainButtons();
}

// Stores the unit's key table and divides the bar into equal slots. Seven keys give 800 / 7 = 114
// pixels each, so slot 2 spans x 228 to 342 and the last slot ends at 798.
void CQMRShotCupSetPage::OnKeyTable(const stShotCupKeys* keys) {
    // A table never holds more codes than its record has room for.
    const int count = keys->byCount < sizeof m_stKeys.byKeys ? keys->byCount : sizeof m_stKeys.byKeys;
    m_stKeys.byCount = static_cast<BYTE>(count);
    memcpy_s(m_stKeys.byKeys, sizeof m_stKeys.byKeys, keys->byKeys, static_cast<size_t>(count));

    // Slots of an earlier, longer table must not take drops any more.
    for (RECT& r : m_rcSlots)
        SetRectEmpty(&r);
    // An empty table leaves every slot empty, so no drop is taken; it would also divide by zero
    // below.
    if (count == 0)
        return;
    const int width = kScreenWidth / count;
    // The width follows the full count, but there are rectangles for kSlotCount slots at most.
    const int slots = count < kSlotCount ? count : kSlotCount;
    // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to the
    // right-hand slot alone.
    for (int j = 0; j < slots; ++j)
        SetRect(&m_rcSlots[j], j * width, kBarTop, j * width + width, kBarTop + kBarHeight);
}

void CQMRShotCupSetPage::CreateMainButtons() {
    SetSkinPath(kSkin);
    m_vtBtns.clear();

    IQMRCtrlBase* out = nullptr;
    RECT r;
    if (GetCtrlById(kGridBack) == nullptr) {
        SetRect(&r, kGridLeft, kGridTop, kGridLeft + kGridWidth, kGridTop + kGridHeight);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                   CTRLTYPE_PICTURE, kGridBack, &r, m_szSkinPath, 1, kGridImage);
    }
    if (GetCtrlById(kBand) == nullptr) {
        SetRect(&r, 192, 342, 192 + 590, 342 + 66);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                   CTRLTYPE_LABEL, kBand, &r, m_szSkinPath, 0);
    }

    const LOGFONTW font = PageFont(16, 400);
    for (const stShotCupBtnInfo& info : m_arBtnInfo) {
        if (info.nCtrlId == 0)
            continue;
        IQMRCtrlBase* icon = GetCtrlById(info.nCtrlId);
        if (info.nAvailable == 0) {
            // An icon of a function the unit no longer offers is not left on the grid.
            if (icon != nullptr)
                icon->ShowCtrl(CTRL_HIDE);
            continue;
        }
        if (icon == nullptr) {
            SetRectEmpty(&r);
            out = nullptr;
            CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                       CTRLTYPE_BUTTON, static_cast<UINT>(info.nCtrlId), &r, m_szSkinPath, 2, info.nImages[0],
                       info.nImages[1]);
            icon = GetCtrlById(info.nCtrlId);
            if (icon == nullptr)
                continue;
        }
        icon->ShowCtrl(CTRL_SHOW);
        icon->SetText(GetLanguageFileText(kLang, info.nText));
        icon->SetCtrlColors(2, kIconText, kIconTextDown);
        icon->SetCtrlFont(1, &font);
        icon->SetTextFormat(kCenteredLine);
        m_vtBtns.push_back(icon);
    }

    for (int j = 0; j < kSlotCount; ++j) {
        const UINT id = kFirstSlot + static_cast<UINT>(j);
        if (GetCtrlById(static_cast<int>(id)) != nullptr)
            continue;
        SetRectEmpty(&r);
        out = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                   CTRLTYPE_PICTURE, id, &r, m_szSkinPath, 1, kSlotImage);
        if (IQMRCtrlBase* slot = GetCtrlById(static_cast<int>(id))) {
            slot->EnableCtrl(FALSE);
            slot->ShowCtrl(CTRL_HIDE);
        }
    }
    if (GetCtrlById(kDragIcon) == nullptr) {
        SetRectEmpty(&r);
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out,
                   CTRLTYPE_BUTTON, kDragIcon, &r, m_szSkinPath, 1, IMAGE_INDEX_NONE);
        if (IQMRCtrlBase* drag = GetCtrlById(kDragIcon)) {
            drag->EnableCtrl(FALSE); // takes no touches
            drag->SetCtrlFont(1, &font);
            drag->SetCtrlColors(1, kIconTextDown);
            drag->SetTextFormat(kCenteredLine);
            drag->ShowCtrl(CTRL_HIDE);
        }
    }
    MoveShotCupCtrls();
}

void CQMRShotCupSetPage::MoveShotCupCtrls() {
    // Up to three rows keep their pitch in the grid; more rows close up and the grid reaches down to the
    // bar, so every offered function stays on the screen.
    const int rows = static_cast<int>((m_vtBtns.size() + kColumns - 1) / kColumns);
    const bool tall = rows > 3;
    const int top = tall ? kTallIconTop : kIconTop;
    const int lastTop = kBarTop - 2 - kIconSize;
    const int pitch = tall ? std::min(kIconPitchY, (lastTop - top) / (rows - 1)) : kIconPitchY;
    if (IQMRCtrlBase* grid = GetCtrlById(kGridBack)) {
        grid->SetCtrlImage(m_szSkinPath, 1, tall ? kTallGridImage : kGridImage);
        grid->MoveCtrlTo(kGridLeft, kGridTop, kGridWidth, tall ? kTallGridHeight : kGridHeight);
    }
    for (size_t i = 0; i < m_vtBtns.size(); ++i) {
        const int x = 202 + kIconPitchX * static_cast<int>(i % kColumns);
        const int y = top + pitch * static_cast<int>(i / kColumns);
        m_vtBtns[i]->MoveCtrlTo(x, y, kIconSize, kIconSize);
        m_vtBtns[i]->MoveTextRect(x, y + kIconTextTop, kIconSize, 20);
    }
}

// Finds the first offered icon under the point and returns 1, or 0 for none. A hit also sets
// m_bDragging and m_nPickedBtnID, so this is more than a test.
int CQMRShotCupSetPage::IsPickOneBtn(POINT pt) {
    WCHAR line[112];
    swprintf(line, 112, L"---PQD---CQMRShotCupSetPage::IsPickOneBtn(POINT pt[%d %d])-%d---\r\n",
             static_cast<int>(pt.x), static_cast<int>(pt.y), static_cast<int>(m_vtBtns.size()));
    OutputDebugStringW(line);
    for (IQMRCtrlBase* icon : m_vtBtns) {
        // The icons are made empty and placed afterwards, so their rectangle as made never holds a point.
        RECT r = {};
        if (!icon->GetCtrlRect(&r) || !PtInRect(&r, pt))
            continue;
        m_bDragging = TRUE;
        m_nPickedBtnID = static_cast<int>(icon->GetCtrlID());
        return 1;
    }
    return 0;
}

void CQMRShotCupSetPage::GetPickedBtnIfo(int ctrlId) {
    // Records without a function have control id 0, so a search for 0 would wrongly find one of
    // them.
    if (ctrlId != 0) {
        for (const stShotCupBtnInfo& info : m_arBtnInfo) {
            if (info.nCtrlId == ctrlId) {
                m_stPickedInfo.byKey = info.byKey;
                m_stPickedInfo.nText = info.nText;
                m_stPickedInfo.nImage = info.nImages[1];
                return;
            }
        }
    }
    // An unknown id clears the whole pick, so nothing of an earlier drag is left in it.
    m_stPickedInfo.byKey = 0;
    m_stPickedInfo.nText = IMAGE_INDEX_NONE;
    m_stPickedInfo.nImage = IMAGE_INDEX_NONE;
}

// Puts the picked key into the slot under the point; a drop outside the slots changes nothing.
// With seven keys, a drop at 250, 440 hits slot 2. The old key is overwritten, and the same key
// may stand in several slots.
void CQMRShotCupSetPage::OnSetShotCupState(POINT pt) {
    int slot = -1;
    for (int j = 0; j < kSlotCount; ++j) {
        if (PtInRect(&m_rcSlots[j], pt)) {
            slot = j;
            break;
        }
    }
    if (slot < 0)
        return;
    // Stored before the parser check, so the page keeps the change even when nothing can be sent.
    m_stKeys.byKeys[slot] = m_stPickedInfo.byKey;
    if (m_pCommParser == nullptr)
        return;
    WCHAR line[112];
    swprintf(line, 112, L"---PQD---CQMRShotCupSetPage::OnSetShotCupState-----%d Key[%d]------\r\n", slot,
             static_cast<int>(m_stPickedInfo.byKey));
    OutputDebugStringW(line);
    // The whole table goes out, not just the changed slot. The parameter is the address of the
    // member itself, so the receiver sees the page's own table.
    m_pCommParser->SendCommand(COMM_CMD_SHOTCUPKEYS, reinterpret_cast<WPARAM>(&m_stKeys), 0);
}

void CQMRShotCupSetPage::HideDragIcon() {
    if (IQMRCtrlBase* drag = GetCtrlById(kDragIcon))
        drag->ShowCtrl(CTRL_HIDE);
    ShowSlots(FALSE, POINT{-1, -1});
}

void CQMRShotCupSetPage::ShowSlots(BOOL show, POINT finger) {
    for (int j = 0; j < kSlotCount; ++j) {
        IQMRCtrlBase* slot = GetCtrlById(static_cast<int>(kFirstSlot) + j);
        if (slot == nullptr)
            continue;
        const RECT& r = m_rcSlots[j];
        if (!show || IsRectEmpty(&r)) {
            slot->ShowCtrl(CTRL_HIDE);
            continue;
        }
        const int image = PtInRect(&r, finger) ? kSlotUnderImage : kSlotImage;
        slot->SetCtrlImage(m_szSkinPath, 1, image);
        slot->MoveCtrlTo(r.left + (r.right - r.left - kSlotWidth) / 2,
                         r.top + (r.bottom - r.top - kSlotHeight) / 2, kSlotWidth, kSlotHeight);
        slot->ShowCtrl(CTRL_SHOW);
    }
}
