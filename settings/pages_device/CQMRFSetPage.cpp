// CQMRFSetPage: factory items from the factory parser, factory-mode states, item pages and toggle keys.
#include "CQMRFSetPage.h"
#include "SettingPageFactory.h"
#include "PageFont.h"

#include <windows.h>

#include "CreateParserObject.h"
#include "SendPageKey.h"

#include <cstring>
#include <new>

namespace {

const WCHAR kLang[] = L"SettingLang.lng";
constexpr int kTitleText = 67;
constexpr int kNoticeText = 75;
constexpr int kNoticeButtonText = 76;

constexpr UINT kFrame = 1785;
// A toggle's id is kFirstToggle plus its item's position, and the code converts both ways by
// adding or subtracting this base. The toggle ids must therefore stay consecutive and clear of the
// other control ids below.
constexpr UINT kFirstToggle = 1746;
constexpr UINT kLastToggle = kFirstToggle + FSET_MAX_ITEMS - 1;
constexpr UINT kPage0Button = 1787;
constexpr UINT kPage1Button = 1788;
constexpr UINT kNotice = 1899;
constexpr UINT kNoticeButton = 1900;
constexpr UINT kMenuButton = 1547;
// Sixteen is two columns of eight rows. CreateCtrls has the same layout built into its row pitch
// and its column and row arithmetic, so the three must change together.
constexpr int kItemsPerPage = 16;

bool IsToggle(UINT id) {
    return id >= kFirstToggle && id <= kLastToggle;
}

// The unit's colour for an item's name, lightened towards white when too dark to read on the dark row.
COLORREF ItemColour(const stFSetItemInfo& item) {
    int red = item.nRed & 0xFF, green = item.nGreen & 0xFF, blue = item.nBlue & 0xFF;
    constexpr int kLeastLuma = 140; // of 255
    // The weights add up to 1000, so the result stays within 0 to 255.
    const int luma = (299 * red + 587 * green + 114 * blue) / 1000;
    // The divisor cannot be zero, because luma is below 140 here. Pure blue (0, 0, 255) has luma
    // 29, so share is 111 * 256 / 226 = 125 and the result is (124, 124, 255). Each division
    // rounds down, so the new luma, 138, can end slightly under the target.
    if (luma < kLeastLuma) {
        // Keep the hue, mix in enough white to reach the least brightness.
        const int share = (kLeastLuma - luma) * 256 / (255 - luma); // of 256
        red += (255 - red) * share / 256;
        green += (255 - green) * share / 256;
        blue += (255 - blue) * share / 256;
    }
    // A COLORREF holds red in the lowest byte and blue in the third, and the shifts bind tighter
    // than the ORs.
    return static_cast<COLORREF>(red | green << 8 | blue << 16);
}

// The unit has at most FSET_MAX_ITEMS items; a count outside 0 to that is taken as the nearest.
int ItemCount(int32_t reported) {
    return reported < 0 ? 0 : (reported > FSET_MAX_ITEMS ? FSET_MAX_ITEMS : static_cast<int>(reported));
}

} // namespace

CQMRFSetPage::CQMRFSetPage() {
    m_nPageId = 17;
    m_nSubPageId = 5;
}

// Returns null when memory runs out instead of throwing, so the caller has to test the result.
CQMRSettingBase* NewFSetPage() {
    return new (std::nothrow) CQMRFSetPage;
}

CQMRFSetPage::~CQMRFSetPage() {
    // The query interface came from QueryInterface and carries its own reference, which is given
    // back here before the members themselves are destroyed.
    if (m_pFSettingQuery != nullptr)
        m_pFSettingQuery->Release();
    m_pFSettingQuery = nullptr;
}

// Connects to the factory parser on the first call and keeps that connection on later ones. A
// failed Open returns 0 without running the base initialisation. The query interface is optional:
// without it the page still starts, and the readers of values fall back to zeros. It has to be
// obtained before CreateCtrls runs, which reads the items and values through it.
int CQMRFSetPage::InitPage() {
    if (!m_pFSettingParser) {
        if (!m_pFSettingParser.Open(QMR_FSETTINGPARSER_SERVER, CLSID_QMRFSettingParser,
                                    IID_IQMRFSettingParser, this))
            return 0;
        void* query = nullptr;
        if (m_pFSettingParser->QueryInterface(IID_IQMRFSettingQuery, &query) == S_OK)
            m_pFSettingQuery = static_cast<IQMRFSettingQuery*>(query);
    }
    return CQMRSettingBase::InitPage();
}

// Closing only hides the page. The query interface is held until the destructor, so the page can
// be shown again without reconnecting.
int CQMRFSetPage::ClosePage() {
    ShowPage(0);
    return 0;
}

int CQMRFSetPage::ShowPage(int show) {
    SetTitleText(GetLanguageFileText(kLang, kTitleText));
    if (show != 0) {
        if (GetCtrl(kNoticeButton) != nullptr)
            SetCtrlText(kLang, kNoticeButton, kNoticeButtonText);
        if (GetCtrl(kNotice) != nullptr)
            SetCtrlText(kLang, kNotice, kNoticeText);
    }
    return CQMRSettingBase::ShowPage(show);
}

void CQMRFSetPage::InitLanguage() {
    if (GetCtrl(kNotice) != nullptr)
        SetCtrlText(kLang, kNotice, kNoticeText);
    CQMRSettingBase::InitLanguage();
}

// ---- controls ----

void CQMRFSetPage::Show(UINT id, int show) {
    // A control that was not created is skipped, so callers may pass an id without checking it
    // first.
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->ShowCtrl(show);
}

void CQMRFSetPage::Enable(UINT id, BOOL enable) {
    if (IQMRCtrlBase* c = GetCtrl(static_cast<int>(id)))
        c->EnableCtrl(enable);
}

// Builds one toggle for each possible item, not just for those the unit reports, so that later
// item and count reports can fill and reveal toggles without creating controls. The toggles, page
// buttons and frame start hidden; ApplyMode decides when they appear.
void CQMRFSetPage::CreateCtrls() {
    CQMRSettingBase::CreateCtrls();
    HighLightOneBtn(kMenuButton);
    SetSkinPath(L"SettingFactory.QSkin");

    // Returns null when CreateCtrl hands back no control, which is why each use below tests the
    // result.
    auto make = [this](GUID type, UINT id, int left, int top, int width, int height,
                       std::vector<int> images) -> IQMRCtrlBase* {
        IQMRCtrlBase* out = nullptr;
        RECT r = {left, top, left + width, top + height};
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &out, type, id,
                   &r, m_szSkinPath, std::move(images));
        return out;
    };

    if (IQMRCtrlBase* frame = make(CTRLTYPE_PICTURE, kFrame, 189, 59, 596, 348, {0}))
        frame->ShowCtrl(CTRL_HIDE);

    const int columnWidth = (m_nItemWidth - 80) / 2;
    const int rowPitch = m_nItemHeight / 8;

    int32_t values[FSET_MAX_ITEMS];
    // The zeros stand as the values when there is no query interface. They are written again after
    // a failed read, so nothing a failed call left in the buffer is used.
    std::memset(values, 0, sizeof values);
    // Borrowed from the parser: it is read only while the toggles are built and is neither stored
    // nor freed here.
    const FSetItemVector* items = nullptr;
    if (m_pFSettingQuery != nullptr) {
        if (!m_pFSettingQuery->GetSetting(FSET_GET_VALUES, values, sizeof values))
            std::memset(values, 0, sizeof values);
        // The record is the address of the parser's vector: as wide as a pointer on this build.
        if (!m_pFSettingQuery->GetSetting(FSET_GET_ITEMS, &items, sizeof items))
            items = nullptr;
    }

    const LOGFONTW itemFont = PageFont(18, 400);
    // The list is emptied before it is refilled, so a second run does not leave pointers to
    // earlier controls in it.
    m_vtPCtrlItems.clear();
    for (int p = 0; p < FSET_MAX_ITEMS; ++p) {
        // Items one page apart share a place on screen. Position 19 gives q = 3, so column 1 and
        // row 1, the same spot as position 3; UpdataTabPage keeps the two from showing together.
        const int q = p % kItemsPerPage;
        const UINT id = kFirstToggle + static_cast<UINT>(p);
        IQMRCtrlBase* toggle = make(CTRLTYPE_CHECKBOX, id, m_nItemLeft + (q % 2) * columnWidth,
                                    m_nItemTop + (q / 2) * rowPitch, columnWidth, 30, {1, 1});
        if (toggle == nullptr)
            continue;
        toggle->SendCtrlCmd(CTRLCMD_SETUP772, 1, 0);
        m_vtPCtrlItems.push_back(toggle);
        // The parser's list may be shorter than the number of toggles. The remaining toggles get
        // no key or name here, and ApplyItem can supply both later.
        if (items != nullptr && static_cast<size_t>(p) < items->size()) {
            const stFSetItemInfo& item = (*items)[static_cast<size_t>(p)];
            SetPageCtrlKeyID(id, item.uKey, false);
            toggle->SetCtrlColors(1, ItemColour(item));
            toggle->SetText(item.strName.c_str());
            toggle->ShowCtrl(CTRL_HIDE);
            // The fresh box is reset first, so the unit's value is what it shows.
            toggle->SendCtrlCmd(CTRLCMD_INITCHECK, 0, 0);
            toggle->SendCtrlCmd(CTRLCMD_SETCHECK, static_cast<WPARAM>(values[p]), 0);
            toggle->SetCtrlFont(1, &itemFont);
        } else {
            toggle->ShowCtrl(CTRL_HIDE);
            toggle->SendCtrlCmd(CTRLCMD_INITCHECK, 0, 0);
        }
    }

    if (IQMRCtrlBase* b = make(CTRLTYPE_BUTTON, kPage0Button, 721, 140, 61, 62, {3, 2, 3, 4}))
        b->ShowCtrl(CTRL_HIDE);
    if (IQMRCtrlBase* b = make(CTRLTYPE_BUTTON, kPage1Button, 721, 236, 61, 62, {8, 7, 8, 9}))
        b->ShowCtrl(CTRL_HIDE);

    if (IQMRCtrlBase* notice = make(CTRLTYPE_LABEL, kNotice, 250, 100, 500, 240, {})) {
        notice->SetTextFormat(DT_CENTER | DT_VCENTER);
        notice->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
        const LOGFONTW font = PageFont(32, 500);
        notice->SetCtrlFont(1, &font);
        SetCtrlText(kLang, kNotice, kNoticeText);
    }
    if (IQMRCtrlBase* button = make(CTRLTYPE_BUTTON, kNoticeButton, 455, 340, 119, 65, {11, 10})) {
        SetCtrlText(kLang, kNoticeButton, kNoticeButtonText);
        button->MoveTextRect(455, 340, 119, 65);
        button->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        button->SetCtrlColors(2, static_cast<COLORREF>(0x080808), static_cast<COLORREF>(0xFCFCFC));
        SetPageCtrlKeyID(kNoticeButton, KEYID_FACTORY_MODE, false);
    }

    // The full count stands when the unit's count cannot be read.
    m_nItemCount = FSET_MAX_ITEMS;
    if (m_pFSettingQuery != nullptr) {
        int32_t count = 0;
        if (m_pFSettingQuery->GetSetting(FSET_GET_COUNT, &count, sizeof count))
            m_nItemCount = ItemCount(count);
    }
    for (IQMRCtrlBase* toggle : m_vtPCtrlItems)
        toggle->ShowCtrl(CTRL_HIDE);
}

// ---- item pages ----

void CQMRFSetPage::UpdataTabPage(int page, int count) {
    // The page buttons appear only when there are more items than one page holds, so 16 items show
    // none and 17 show both.
    const int buttons = count > kItemsPerPage ? CTRL_SHOW : CTRL_HIDE;
    Show(kPage0Button, buttons);
    Show(kPage1Button, buttons);
    if (page != 0 && page != 1)
        return;
    // The button of the page on screen is the disabled one.
    Enable(kPage0Button, page == 0 ? FALSE : TRUE);
    Enable(kPage1Button, page == 0 ? TRUE : FALSE);
    // With page 1 and a count of 20, first is 16 and end is 32, so positions 16 to 19 are shown
    // and the other toggles are hidden.
    const int first = page * kItemsPerPage;
    const int end = first + kItemsPerPage;
    for (IQMRCtrlBase* toggle : m_vtPCtrlItems) {
        // The position comes from the control id and not from the place in the list, because
        // CreateCtrls leaves out a toggle that could not be made.
        const int position = static_cast<int>(toggle->GetCtrlID() - kFirstToggle);
        const bool shown = position >= first && position < end && position < count;
        toggle->ShowCtrl(shown ? CTRL_SHOW : CTRL_HIDE);
    }
}

// values holds FSET_MAX_ITEMS words: the toggles are the ones CreateCtrls made for those positions.
void CQMRFSetPage::SetChecks(const int32_t* values) {
    for (IQMRCtrlBase* toggle : m_vtPCtrlItems)
        toggle->SendCtrlCmd(CTRLCMD_SETCHECK, static_cast<WPARAM>(values[toggle->GetCtrlID() - kFirstToggle]),
                            0);
}

// Reads the values again and sets every toggle from them, so a box shows the unit's state and not
// merely the effect of the click. Without a query interface, or after a failed read, all toggles
// are set to 0.
void CQMRFSetPage::RefreshValues() {
    int32_t values[FSET_MAX_ITEMS];
    std::memset(values, 0, sizeof values);
    if (m_pFSettingQuery != nullptr && !m_pFSettingQuery->GetSetting(FSET_GET_VALUES, values, sizeof values))
        std::memset(values, 0, sizeof values);
    SetChecks(values);
}

// ---- reports ----

LRESULT CQMRFSetPage::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Other messages are ignored and also answered with 1; the base class does not see them here.
    if (msg == WM_FSETTING_INFO)
        OnSettingInfo(static_cast<UINT>(wParam), lParam);
    return 1;
}

// Updates the name, colour and key of one toggle. Its check state and visibility are left alone,
// as they follow the value, count and mode reports.
void CQMRFSetPage::ApplyItem(const stFSetItemInfo& item) {
    // A negative index or one past the toggles names no item.
    if (item.nIndex < 0 || static_cast<size_t>(item.nIndex) >= m_vtPCtrlItems.size())
        return;
    const UINT id = kFirstToggle + static_cast<UINT>(item.nIndex);
    IQMRCtrlBase* toggle = GetCtrl(static_cast<int>(id));
    if (toggle == nullptr)
        return;
    toggle->SetCtrlColors(1, ItemColour(item));
    toggle->SetText(item.strName.c_str());
    SetPageCtrlKeyID(id, item.uKey, false);
}

void CQMRFSetPage::ApplyMode(int mode) {
    // A repeated non-zero report while the mode is 1 is dropped; otherwise it would throw a user
    // on the second item page back to the first. Mode 0 is always applied.
    if (mode != 0 && m_nFactoryMode == 1)
        return;
    m_nFactoryMode = mode;
    if (mode != 0) {
        UpdataTabPage(0, m_nItemCount);
        Show(kFrame, CTRL_SHOW);
        Show(kNotice, CTRL_HIDE);
        Show(kNoticeButton, CTRL_HIDE);
        return;
    }
    // Outside factory mode the notice and its button take the place of the items.
    for (IQMRCtrlBase* toggle : m_vtPCtrlItems)
        toggle->ShowCtrl(CTRL_HIDE);
    for (UINT id : {kPage0Button, kPage1Button, kFrame})
        Show(id, CTRL_HIDE);
    Show(kNotice, CTRL_SHOW);
    Show(kNoticeButton, CTRL_SHOW);
}

// What record means depends on kind: for values, count and item it is a pointer, and null is
// ignored, while for the mode it is the number itself. Every kind is passed on to the base class
// afterwards.
LRESULT CQMRFSetPage::OnSettingInfo(UINT kind, LPARAM record) {
    switch (kind) {
    case WPARAM_FSET_VALUES:
        if (record != 0)
            SetChecks(reinterpret_cast<const int32_t*>(record));
        break;
    case WPARAM_FSET_COUNT: {
        if (record == 0)
            break;
        const int count = ItemCount(*reinterpret_cast<const int32_t*>(record));
        // An unchanged count leaves the item page on screen as it is, because UpdataTabPage(0,
        // ...) would return to the first page.
        if (count == m_nItemCount)
            break;
        m_nItemCount = count;
        // While the mode is 0 the new count is only stored; ApplyMode uses it when the items are
        // next shown.
        if (m_nFactoryMode != 0)
            UpdataTabPage(0, count);
        break;
    }
    case WPARAM_FSET_ITEM:
        if (record != 0)
            ApplyItem(*reinterpret_cast<const stFSetItemInfo*>(record));
        break;
    case WPARAM_FSET_MODE:
        ApplyMode(static_cast<int>(record));
        break;
    default:
        break;
    }
    return CQMRSettingBase::OnSettingInfo(kind, record);
}

// ---- keys ----

LRESULT CQMRFSetPage::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    // The framework hands the release of an unbound control over as WM_COMMAND.
    if (msg == WM_COMMAND && HIWORD(wParam) == 0 && OnUnboundRelease(LOWORD(wParam)))
        return 1;
    if (msg != WM_PAGE_KEY)
        return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
    const UINT id = static_cast<UINT>(wParam);
    bool viaCommon = false;
    // The lookup also sets viaCommon, which selects the parser that receives the key below.
    const UINT key = GetPageCtrlKeyID(id, viaCommon);
    // The notice button's key goes to the setting parser.
    if (id == kNoticeButton || m_pFSettingParser == nullptr)
        return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);

    // A bound key is forwarded for every key state that arrives, and the base class is not called.
    // The values are re-read only on the release of a toggle, after the key has been sent.
    if (key != 0) {
        if (viaCommon)
            SendPageKey(m_pCommParser, key, lParam);
        else
            SendPageKey(m_pFSettingParser.Get(), key, lParam);
        if (lParam == PAGEKEY_RELEASE && IsToggle(id))
            RefreshValues();
        return 0;
    }

    // An unbound control acts on release only, so one press does not switch the page or refresh
    // the values twice. The message still goes on to the base class.
    if (lParam == PAGEKEY_RELEASE)
        OnUnboundRelease(id);
    return CQMRSettingBase::DefWindowProcW(msg, wParam, lParam);
}

// Handles controls without a key: a toggle goes back to the unit's value, and a page button
// switches the item page. The result tells the WM_COMMAND branch whether the id was one of these;
// any other id goes on to the base class.
bool CQMRFSetPage::OnUnboundRelease(UINT id) {
    if (IsToggle(id))
        RefreshValues();
    else if (id == kPage0Button)
        UpdataTabPage(0, m_nItemCount);
    else if (id == kPage1Button)
        UpdataTabPage(1, m_nItemCount);
    else
        return false;
    return true;
}
