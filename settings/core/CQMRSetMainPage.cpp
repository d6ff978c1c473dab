// CQMRSetMainPage: the settings main menu, its buttons from the unit's feature block, paging and highlight.
#include "CQMRSetMainPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <dbgapi.h>

#include "RectHelpers.h"

#include <new>

namespace {

const WCHAR kSkinFile[] = L"SettingPublic.QSkin";
const WCHAR kLangFile[] = L"SettingLang.lng";
const int kTitleText = 67;

// Feature byte numbers as DynamicCreateCtrlsMcu receives them; kAlways places the button in any case.
enum FeatureByte { kByte2, kByte3, kByte4, kByte6, kByte7, kAlways };

// One menu entry: the feature bit that admits it, then what DynamicCreateCtrlsMcu and InitLanguage
// need to make and label the button.
struct MenuButton {
    // Used as an index into the bytes array of DynamicCreateCtrlsMcu, so the enumerators must keep
    // the order of that array. kAlways lies one past its end and must be tested before indexing.
    FeatureByte byte;
    BYTE mask;
    UINT id;
    UINT key;
    // Number of the label in kLangFile.
    int text;
    int images[4];
};

// In creation order: each button takes the first free slot.
const MenuButton kButtons[] = {
    {kByte2, 0x80, IDC_SETTING_MENU_SYSTEM, 69, 10, {77, 75, 77, 76}},
    {kByte2, 0x40, IDC_SETTING_MENU_AUDIO, 66, 45, {32, 30, 32, 31}},
    {kByte3, 0x04, IDC_SETTING_MENU_VIDEO, 67, 11, {73, 71, 73, 72}},
    {kByte3, 0x02, IDC_SETTING_MENU_NAVI, 70, 12, {18, 16, 18, 17}},
    {kByte4, 0x01, IDC_SETTING_MENU_GPS, 73, 9, {36, 34, 36, 35}},
    {kByte3, 0x10, IDC_SETTING_MENU_TIME, 74, 13, {57, 55, 57, 56}},
    {kByte3, 0x20, IDC_SETTING_MENU_LANGUAGE, 79, 14, {81, 79, 81, 80}},
    {kByte3, 0x40, IDC_SETTING_MENU_FXP, 76, 15, {23, 21, 23, 22}},
    {kByte6, 0x20, IDC_SETTING_MENU_3G, 110, 78, {65, 63, 65, 64}},
    {kByte7, 0x04, IDC_SETTING_MENU_WIFI, 116, 79, {65, 63, 65, 64}},
    {kByte4, 0x08, IDC_SETTING_MENU_TOUCH, 96, 16, {14, 12, IMAGE_INDEX_NONE, 13}},
    {kByte3, 0x80, IDC_SETTING_MENU_LIGHT, 77, 17, {48, 46, 48, 47}},
    {kByte3, 0x08, IDC_SETTING_MENU_FACTORY, 72, 18, {10, 8, 10, 9}},
    {kByte4, 0x02, IDC_SETTING_MENU_LOGO, 91, 43, {40, 38, 40, 39}},
    {kAlways, 0, IDC_SETTING_MENU_SHORTCUT, 172, 77, {61, 59, 61, 60}},
};

// Ties a sub page number to the menu button highlighted for it. Several pages may share a button,
// as 1 and 2 do.
struct SubPageButton {
    UINT subPage;
    UINT id;
};

// The wallpaper page (13) has no button of its own, yet names 1552 when it highlights.
const SubPageButton kSubPageButtons[] = {
    {1, IDC_SETTING_MENU_SYSTEM}, {2, IDC_SETTING_MENU_SYSTEM},   {3, IDC_SETTING_MENU_NAVI},
    {4, IDC_SETTING_MENU_VIDEO},  {5, IDC_SETTING_MENU_FACTORY},  {6, IDC_SETTING_MENU_GPS},
    {7, IDC_SETTING_MENU_TIME},   {8, IDC_SETTING_MENU_LANGUAGE}, {9, IDC_SETTING_MENU_FXP},
    {10, IDC_SETTING_MENU_LIGHT}, {12, IDC_SETTING_MENU_LOGO},    {13, IDC_SETTING_MENU_WALLPAPER},
    {14, IDC_SETTING_MENU_TOUCH}, {15, IDC_SETTING_MENU_AUDIO},   {18, IDC_SETTING_MENU_3G},
    {20, IDC_SETTING_MENU_WIFI},
};

struct Picture {
    UINT id;
    int left, top, width, height;
    int image;
};

// The 4-pixel strips lie about where one button ends and the next begins: the first is at 108, and
// the first button ends at 53 + 56 = 109.
const Picture kPictures[] = {
    {IDC_SETTING_MENU_BACKGROUND, 0, 53, 191, 371, 50},
    {1877, 0, 108, 143, 4, 25},
    {1878, 21, 168, 134, 4, 26},
    {1879, 23, 228, 136, 4, 27},
    {1880, 11, 289, 149, 4, 28},
    {1881, 0, 350, 147, 4, 29},
};

struct SlotPlace {
    int buttonLeft, buttonTop;
    int textLeftFirst; // text rectangle on the first screen
    int textLeftOther; // on the second and third
};

// The tops leave room for kButtonHeight: 53 + 56 = 109 is above 111, and the last button ends at
// 293 + 56 = 349, above the paging buttons at 354. A taller button would overlap its neighbour.
const SlotPlace kSlotPlaces[SETTING_MENU_SLOTS_PER_SCREEN] = {
    {2, 53, 42, 42}, {22, 111, 62, 62}, {32, 172, 74, 72}, {32, 232, 72, 72}, {25, 293, 65, 65},
};

const int kButtonWidth = 135;
const int kButtonHeight = 56;
const int kTextWidth = 110;
const int kPagingLeft = 5;
const int kPagingTop = 354;

// A COLORREF is 0x00BBGGRR, so this is a light grey, and kTextDown is a blue (blue 0xFF, green
// 0x80, red 0), not an orange.
const COLORREF kTextNormal = 0xCCCBCA;
const COLORREF kTextDown = 0xFF8000;
const UINT kTextFormat = 36; // single line, vertically centred

} // namespace

// Only the empty slots are laid out here. CreateCtrls later fills them from the front with the
// buttons the unit's feature block admits, and from then on paging and highlighting work on the
// slots alone, so the slots must exist before any control is made.
CQMRSetMainPage::CQMRSetMainPage() {
    m_nPageId = 17;
    InitCtrlRectData();
}

// Returns null when there is no memory for the page object.
CQMRSettingBase* NewSettingMainPage() {
    return new (std::nothrow) CQMRSetMainPage;
}

CQMRSetMainPage::~CQMRSetMainPage() {
    m_vtMenuSlots.clear(); // the controls are the framework's
}

// Appends one free slot per place and screen, so a slot's index divided by the slots per screen
// gives its screen. A second call would append the whole set again. Screens share the same button
// rectangles; only the text rectangle differs on the first one.
void CQMRSetMainPage::InitCtrlRectData() {
    for (int screen = 0; screen < SETTING_MENU_SLOTS / SETTING_MENU_SLOTS_PER_SCREEN; ++screen) {
        for (const SlotPlace& place : kSlotPlaces) {
            RECT button, text;
            SetRectFromSize(&button, place.buttonLeft, place.buttonTop, kButtonWidth, kButtonHeight);
            SetRectFromSize(&text, screen == 0 ? place.textLeftFirst : place.textLeftOther, place.buttonTop,
                            kTextWidth, kButtonHeight);
            m_vtMenuSlots.emplace_back(button, text, 0, nullptr);
        }
    }
}

int CQMRSetMainPage::InitPage() {
    CQMRSettingBase::InitPage();
    return 1;
}

// Closing only hides the page; the controls and the slots' pointers to them stay.
int CQMRSetMainPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRSetMainPage::ShowPage(int show) {
    return CQMRPage::ShowPage(show);
}

// Button creation sets no text, so the labels come from here. The loop covers the whole table, so
// SetCtrlText also gets the ids of buttons the feature bits left out.
void CQMRSetMainPage::InitLanguage() {
    for (const MenuButton& button : kButtons)
        SetCtrlText(kLangFile, button.id, button.text);
    SetTitleText(GetLanguageFileText(kLangFile, kTitleText));
    CQMRPage::InitLanguage();
}

LRESULT CQMRSetMainPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Only the first feature block counts: the buttons are made once.
    if (msg == WM_COMM_INFO && wParam == WPARAM_COMM_FUNCFLAGS && lParam != 0 && m_bFuncFlagsReceived == 0) {
        // Copied, because a record that lParam points to is valid only during the report.
        m_stFuncFlags = *reinterpret_cast<const stMcuFuncFlags*>(lParam);
        // Set even when byValid is zero: a later block is then ignored and CreateCtrls falls back
        // to the full menu.
        m_bFuncFlagsReceived = 1;
    }
    return 1;
}

LRESULT CQMRSetMainPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && wParam == IDC_SETTING_MENU_NEXT) {
        int last = LastScreen();
        // Also covers a menu without a second screen, where last is 0.
        if (m_nCurScreen >= last) {
            NKDbgPrintfA("[RX]--->Error!Cur page over all pages!\r\n");
            NKDbgPrintfA("[RX]--->Error!Arrived the last page!\r\n");
        } else {
            ++m_nCurScreen;
            ShowScreenButtons(m_nCurScreen);
            // The two paging buttons share one rectangle, so one is hidden as the other is shown.
            // With 12 buttons last is 2: two steps forward reach it, and the button that leads
            // back to screen 0 takes the place of the next button.
            if (m_nCurScreen == last) {
                ShowPagingButton(IDC_SETTING_MENU_NEXT, CTRL_HIDE);
                ShowPagingButton(IDC_SETTING_MENU_FIRST, CTRL_SHOW);
            }
        }
    } else if (msg == WM_COMMAND && wParam == IDC_SETTING_MENU_FIRST) {
        m_nCurScreen = 0;
        ShowScreenButtons(0);
        ShowPagingButton(IDC_SETTING_MENU_NEXT, CTRL_SHOW);
        ShowPagingButton(IDC_SETTING_MENU_FIRST, CTRL_HIDE);
    }
    // Paging commands also go on to the framework.
    return CQMRPage::DefWindowProcW(msg, wParam, lParam);
}

void CQMRSetMainPage::CreateCtrls() {
    SetSkinPath(kSkinFile);
    // The common parser answers inside RequestInfo, so the block is here when the buttons are made.
    if (m_bFuncFlagsReceived == 0 && m_pCommParser != nullptr)
        m_pCommParser->RequestInfo(WPARAM_COMM_FUNCFLAGS);
    // Without a block, or with one not marked valid, every button is offered rather than none; the
    // feature bits filter only when byValid is set.
    if (m_bFuncFlagsReceived == 0) {
        NKDbgPrintfA("[RX]--->Create public ctrls fail!\r\n");
        DynamicCreateCtrlsArm();
    } else if (m_stFuncFlags.byValid != 0) {
        const BYTE* b = m_stFuncFlags.byFlags;
        DynamicCreateCtrlsMcu(b[2], b[3], b[4], b[6], b[7]);
    } else {
        DynamicCreateCtrlsArm();
    }
}

// All bits set pass every mask in kButtons, so the whole table is placed as far as the slots
// reach.
void CQMRSetMainPage::DynamicCreateCtrlsArm() {
    DynamicCreateCtrlsMcu(0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
}

// Makes the pictures, then the admitted buttons in table order. With b2 = 0x80 and the other bytes
// 0, the system button takes slot 0 and the shortcut button, which needs no bit, slot 1; nothing
// else is made.
void CQMRSetMainPage::DynamicCreateCtrlsMcu(BYTE b2, BYTE b3, BYTE b4, BYTE b6, BYTE b7) {
    SetSkinPath(kSkinFile);
    for (const Picture& p : kPictures)
        MakePicture(p.id, p.left, p.top, p.width, p.height, p.image);

    const BYTE bytes[] = {b2, b3, b4, b6, b7};
    const LOGFONTW font = PageFont(22, 400);
    for (const MenuButton& button : kButtons) {
        // The kAlways test must come first, since that value is no valid index into bytes.
        if (button.byte != kAlways && (bytes[button.byte] & button.mask) == 0)
            continue;
        stMenuSlot* slot = nullptr;
        for (stMenuSlot& s : m_vtMenuSlots) {
            if (s.nUsed == 0) {
                slot = &s;
                break;
            }
        }
        // All slots are taken, so the remaining table entries are dropped.
        if (slot == nullptr)
            break;
        IQMRCtrlBase* ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
                   CTRLTYPE_BUTTON, button.id, &slot->rcButton, m_szSkinPath,
                   std::vector<int>(button.images, button.images + 4));
        if (ctrl == nullptr) {
            // The slot stays free for the next button, so the arc has no gap and paging no empty place.
            NKDbgPrintfW(L"[menu] button %u could not be made\r\n", button.id);
            continue;
        }
        SetPageCtrlKeyID(button.id, button.key, true);
        ctrl->SetCtrlFont(1, &font);
        ctrl->SetTextFormat(kTextFormat);
        ctrl->SetCtrlColors(4, kTextNormal, kTextDown, kTextNormal, kTextDown);
        ctrl->SetTextRect(&slot->rcText);
        ctrl->SendCtrlCmd(BTNCMD_SETUP1278, 0, 0);
        // Set only once the control exists: the loops over the slots use pCtrl without a null
        // check wherever nUsed is 1.
        slot->nUsed = 1;
        slot->pCtrl = ctrl;
    }

    // Both are made here at the same place; ShowOnePage decides which one is seen. With five
    // buttons or fewer neither exists, and ShowPagingButton then has nothing to do.
    if (CountButtons() > SETTING_MENU_SLOTS_PER_SCREEN) {
        MakePagingButton(IDC_SETTING_MENU_NEXT, 69, 67);
        MakePagingButton(IDC_SETTING_MENU_FIRST, 53, 51);
    }
}

void CQMRSetMainPage::MakePicture(UINT id, int left, int top, int width, int height, int image) {
    RECT rect;
    SetRectFromSize(&rect, left, top, width, height);
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
               CTRLTYPE_PICTURE, id, &rect, m_szSkinPath, std::vector<int>{image});
}

void CQMRSetMainPage::MakePagingButton(UINT id, int imageNormal, int imageDown) {
    RECT rect;
    SetRectFromSize(&rect, kPagingLeft, kPagingTop, kButtonWidth, kButtonHeight);
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl,
               CTRLTYPE_BUTTON, id, &rect, m_szSkinPath, std::vector<int>{imageNormal, imageDown});
}

int CQMRSetMainPage::CountButtons() const {
    int count = 0;
    for (const stMenuSlot& s : m_vtMenuSlots)
        if (s.nUsed == 1)
            ++count;
    return count;
}

// Zero-based number of the last screen that holds a button: 5 buttons give (5 - 1) / 5 = 0, 6 give
// 1, 15 give 2. An empty menu gives 0.
int CQMRSetMainPage::LastScreen() const {
    int count = CountButtons();
    return count > 0 ? (count - 1) / SETTING_MENU_SLOTS_PER_SCREEN : 0;
}

void CQMRSetMainPage::ShowAllButtons(int show) {
    for (stMenuSlot& s : m_vtMenuSlots)
        if (s.nUsed == 1)
            s.pCtrl->ShowCtrl(show);
}

// Hides everything first, then shows the slots of one screen by index: screen 1 is slots 5 to 9.
// Unused slots at the end of the last screen are skipped.
void CQMRSetMainPage::ShowScreenButtons(int screen) {
    ShowAllButtons(CTRL_HIDE);
    size_t first = static_cast<size_t>(screen) * SETTING_MENU_SLOTS_PER_SCREEN;
    for (size_t i = first; i < first + SETTING_MENU_SLOTS_PER_SCREEN && i < m_vtMenuSlots.size(); ++i)
        if (m_vtMenuSlots[i].nUsed == 1)
            m_vtMenuSlots[i].pCtrl->ShowCtrl(CTRL_SHOW);
}

void CQMRSetMainPage::ShowPagingButton(UINT id, int show) {
    if (IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id)))
        ctrl->ShowCtrl(show);
}

// Turns to the screen that holds the given button and sets the paging buttons to match. A menu
// that fits one screen is left as it is.
void CQMRSetMainPage::ShowOnePage(UINT btnId) {
    if (CountButtons() < SETTING_MENU_SLOTS_PER_SCREEN + 1)
        return;
    // An id that is none of the buttons (the wallpaper page's 1552) keeps the screen shown.
    int screen = m_nCurScreen;
    int rank = 0;
    for (const stMenuSlot& s : m_vtMenuSlots) {
        if (s.nUsed != 1)
            continue;
        // Counts used slots only. This agrees with the index that ShowScreenButtons uses because
        // slots are filled without gaps.
        ++rank;
        if (s.pCtrl->GetCtrlID() == btnId) {
            // The eighth button gives (8 - 1) / 5 = 1, the second screen.
            screen = (rank - 1) / SETTING_MENU_SLOTS_PER_SCREEN;
            break;
        }
    }
    int last = LastScreen();
    bool onLast = screen != 0 && screen == last;
    ShowPagingButton(IDC_SETTING_MENU_FIRST, onLast ? CTRL_SHOW : CTRL_HIDE);
    ShowPagingButton(IDC_SETTING_MENU_NEXT, onLast ? CTRL_HIDE : CTRL_SHOW);
    m_nCurScreen = screen;
    ShowScreenButtons(screen);
}

// The highlight is the disabled state: all buttons are enabled first to clear the previous mark,
// then the chosen one is disabled. An id without a control leaves no button marked.
void CQMRSetMainPage::HighLightOneBtn(UINT btnId) {
    for (stMenuSlot& s : m_vtMenuSlots)
        if (s.nUsed == 1)
            s.pCtrl->EnableCtrl(TRUE);
    ShowOnePage(btnId);
    if (IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(btnId)))
        ctrl->EnableCtrl(FALSE);
}

UINT CQMRSetMainPage::Subpage2Btnid(UINT subPageNum) {
    for (const SubPageButton& entry : kSubPageButtons)
        if (entry.subPage == subPageNum)
            return entry.id;
    // No entry for this sub page, as for 11 or 17.
    return 0xFFFFFFFF;
}
