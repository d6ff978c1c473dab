// CQMRHintStrip: tip slots, tip commands, the builder protocol, message dispatch and touches.
#include "CQMRHintStrip.h"

#include "PageFont.h"
#include "RectHelpers.h"
#include "ReportText.h"

#include <algorithm>
#include <cstring>

namespace {

// Both parameters are references to whole arrays, so a list with too many rectangles does not
// compile. A shorter one would compile and leave zero rectangles for the remaining slots.
void SetGroup(RECT (&groups)[TIP_RECT_GROUPS][TIP_SLOT_COUNT], int group,
              const RECT (&slots)[TIP_SLOT_COUNT]) {
    for (int s = 0; s < TIP_SLOT_COUNT; ++s)
        groups[group][s] = slots[s];
}

// Right and bottom edges are outside, so adjoining rectangles never both claim a point. An empty
// rectangle of zeros contains no point at all, which is why SetRectEmpty is enough to stop a slot
// from taking touches.
bool Inside(const RECT& r, POINT pt) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Test id of the control set each builder makes; a set that exists is moved instead of made again.
constexpr UINT kValueTipId = 4887;
// Each builder passes 1 to create its set if this control is absent and 0 to move it, so the id
// must belong to a control that the set really makes.
constexpr UINT kBluetoothTipId = 4892;
constexpr UINT kMediaTipId = 4908;
constexpr UINT kKeyboardTipId = 4865;

} // namespace

// Fills the table of [group][slot] rectangles that OnTipCommand reads, so it has to run before the
// first tip command. The memset leaves groups not filled below at zero.
void CQMRHintStrip::SetTipRect() {
    std::memset(m_rcTipGroup, 0, sizeof m_rcTipGroup);
    SetGroup(m_rcTipGroup, 0, {{348, 52, 703, 416}, {0, 52, 374, 416}, {348, 52, 703, 416}});
    // The call tip in slot 2 rests on the screen's foot (it is 277 high).
    SetGroup(m_rcTipGroup, 1, {{176, 0, 650, 277}, {176, 126, 650, 403}, {176, 203, 650, 480}});
    // Volume, source and media tips are 461 by 67. Slot 0 sits at the top edge and slot 2 ends at
    // 480; slot 1 ends at 407, six above slot 2.
    SetGroup(m_rcTipGroup, 2, {{170, 0, 631, 67}, {170, 340, 631, 407}, {170, 413, 631, 480}});
    const RECT info = {176, 126, 621, 366};
    const RECT voice = {180, 92, 638, 397};
    // These groups use one rectangle for all three slots, so the tip appears in the same place
    // whichever slot asks for it.
    for (int group : {10, 11, 12, 15})
        SetGroup(m_rcTipGroup, group, {info, info, info});
    for (int group : {13, 14})
        SetGroup(m_rcTipGroup, group, {voice, voice, voice});
}

// What each tip kind shows: the rectangle group its slot takes (-1: it keeps the slot's rectangle) and the
// builder that makes its controls and asks for their values.
struct CQMRHintStrip::TipKind {
    int kind;
    int group;
    // Several kinds share one builder, so the kind is passed along to let it choose the variant.
    // Null means the kind has no controls.
    void (CQMRHintStrip::*build)(int kind);
};

// A kind must appear once, since FindTipKind returns the first match. Kind 23 has a rectangle but
// no builder: BuildTip does nothing for it, and OnTipInfo then empties the slot's rectangle.
const CQMRHintStrip::TipKind CQMRHintStrip::kTipKinds[] = {
    {1, 2, &CQMRHintStrip::BuildVolumeTip},
    {15, 2, &CQMRHintStrip::BuildVolumeTip},
    {16, 2, &CQMRHintStrip::BuildVolumeTip},
    {4, 2, &CQMRHintStrip::BuildAudioValueTip},
    {5, 2, &CQMRHintStrip::BuildAudioValueTip},
    {6, 2, &CQMRHintStrip::BuildAudioValueTip},
    {7, 2, &CQMRHintStrip::BuildAudioValueTip},
    {8, 2, &CQMRHintStrip::BuildAudioLevelTip},
    {9, 2, &CQMRHintStrip::BuildAudioLevelTip},
    {14, 2, &CQMRHintStrip::BuildAudioLevelTip},
    {33, 2, &CQMRHintStrip::BuildSourceTip},
    {34, 2, &CQMRHintStrip::BuildSourceTip},
    {2, 1, &CQMRHintStrip::BuildCallTip},
    {24, 2, &CQMRHintStrip::BuildMediaTip},
    {23, 2, nullptr},
    {12, 0, &CQMRHintStrip::BuildKeyboardTip},
    {19, 0, &CQMRHintStrip::BuildKeyboardTip},
    {25, 6, &CQMRHintStrip::BuildOilTip},
    {26, 4, &CQMRHintStrip::BuildWarningTip},
    {11, 5, &CQMRHintStrip::BuildAirTip},
    {30, 10, &CQMRHintStrip::BuildConnectBtTip},
    {31, 10, &CQMRHintStrip::BuildStartNaviTip},
    {32, 10, &CQMRHintStrip::BuildOrmaTip},
    {38, 15, &CQMRHintStrip::BuildNoNaviTip},
    {35, 13, &CQMRHintStrip::BuildSiriTip},
    {36, 14, &CQMRHintStrip::BuildUuidTip},
    {37, 14, &CQMRHintStrip::BuildUuidTip},
};

const CQMRHintStrip::TipKind* CQMRHintStrip::FindTipKind(int kind) {
    for (const TipKind& t : kTipKinds)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

// A kind missing from the table gives -1, and OnTipCommand then leaves both the slot's rectangle
// and the origin untouched.
int CQMRHintStrip::RectGroupOfKind(int kind) {
    const TipKind* t = FindTipKind(kind);
    return t != nullptr ? t->group : -1;
}

// With wParam 0 the command goes straight to OnTipInfo for the slot that is current, without
// comparing it with earlier requests. Otherwise each slot is compared with its last request and
// then hidden or built.
void CQMRHintStrip::OnTipCommand(WPARAM wParam, const stTipCommand* command) {
    if (command == nullptr)
        return;
    if (wParam == 0) {
        OnTipInfo(command);
        return;
    }
    for (int i = 0; i < TIP_SLOT_COUNT; ++i) {
        // Set before anything else, because OnTipInfo and RecordCtrl take the slot from this
        // member rather than from a parameter.
        m_nCurSlot = i;
        const int kind = command->kind[i];
        const int show = command->show[i];
        // An unchanged request is skipped, so a command that changes one slot doesn't tear down
        // and rebuild the tips in the others.
        if (kind == m_nReqKind[i] && show == m_bReqShow[i])
            continue;
        m_nReqKind[i] = kind;
        m_bReqShow[i] = show;
        if (show == 0 || kind == 0) {
            // Kind 0 with the show flag hides the slot too; the other slots of the command still count.
            HideSlot(i, kind);
            continue;
        }
        const int group = RectGroupOfKind(kind);
        if (group >= 0) {
            // PlaceCtrl adds this origin to each position, so it must be set before OnTipInfo
            // builds. For kind 24 in slot 1 it is (170, 340), and the info line placed at x 107
            // lands at 277.
            m_ptLeftTop = {m_rcTipGroup[group][i].left, m_rcTipGroup[group][i].top};
            m_rcSlotRect[i] = m_rcTipGroup[group][i];
        }
        OnTipInfo(command);
    }
}

void CQMRHintStrip::HideSlot(int slot, int kind) {
    if (kind == 12 || kind == 19) {
        // Empties the keyboard's text box, so that the old entry isn't there when the same control
        // is shown again.
        if (IQMRCtrlBase* box = GetCtrl(4867))
            box->SetText(L"");
    }
    SetRectEmpty(&m_rcSlotRect[slot]);
    // The controls leave the host but stay attached to the page: a detached control never takes touches
    // or shows in the host again, and a hidden tip is shown again by moving these same controls.
    for (IQMRCtrlBase* ctrl : m_vtSlotCtrls[slot]) {
        WithdrawCtrl(ctrl, false);
        // Remembers the control as hidden; RecordCtrl takes it out of the set once a builder shows
        // it again, and DeleteSlotCtrls when it is deleted.
        m_withdrawn.insert(ctrl);
    }
    m_vtSlotCtrls[slot].clear();
}

void CQMRHintStrip::DeleteSlotCtrls(int slot) {
    std::vector<IQMRCtrlBase*> ctrls;
    // The slot's list is emptied before the first deletion, so the slot holds no pointer to a
    // deleted control while the loop runs over the local copy.
    ctrls.swap(m_vtSlotCtrls[slot]);
    for (IQMRCtrlBase* ctrl : ctrls) {
        // The control is taken out of the image loader and detached while it still exists.
        // DeleteCtrl comes last, since the steps before it and the call for its id still use the
        // pointer.
        WithdrawCtrl(ctrl, true);
        m_withdrawn.erase(ctrl);
        DeleteCtrl(ctrl->GetCtrlID());
    }
}

// Rebuilds the current slot: the slot's own controls are deleted, then the builder for the kind
// records new or moved ones through RecordCtrl. The command must not be null; OnTipCommand has
// tested it.
void CQMRHintStrip::OnTipInfo(const stTipCommand* command) {
    const int s = m_nCurSlot;
    if (s < 0 || s >= TIP_SLOT_COUNT || command->show[s] == 0)
        return;
    // Stored before the builder runs, because the requests it sends lead to reports that look up
    // the slot kinds.
    m_nSlotKind[s] = command->kind[s];
    DeleteSlotCtrls(s);
    BuildTip(command->kind[s]);
    // A slot that shows no control takes no touches.
    if (m_vtSlotCtrls[s].empty())
        SetRectEmpty(&m_rcSlotRect[s]);
}

void CQMRHintStrip::BuildTip(int kind) {
    const TipKind* t = FindTipKind(kind);
    if (t != nullptr && t->build != nullptr)
        (this->*t->build)(kind);
}

// Volume (1), and the volumes of kinds 15 and 16: the range, the level and the unit's status.
void CQMRHintStrip::BuildVolumeTip(int kind) {
    // The variant and the audio request number run in different orders: kind 1 uses 0 and 14, kind
    // 16 uses 1 and 15, kind 15 uses 2 and 16.
    AddVolCtrls(GetCtrl(kValueTipId) ? 0 : 1, kind == 1 ? 0 : (kind == 16 ? 1 : 2));
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_VOLUMERANGE);
    if (m_pAudioParser)
        m_pAudioParser->RequestInfo(kind == 1 ? 14 : (kind == 16 ? 15 : 16), 0);
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_STATUS);
}

// Kinds 4-7: one audio value each.
void CQMRHintStrip::BuildAudioValueTip(int kind) {
    // Kinds 4 to 7 continue the variants of the volume tips as 3 to 6, while their audio requests
    // start again at 0 to 3; kind 5 uses variant 4 and request 1.
    AddVolCtrls(GetCtrl(kValueTipId) ? 0 : 1, kind - 1);
    if (m_pAudioParser)
        m_pAudioParser->RequestInfo(static_cast<UINT>(kind - 4), 0);
}

// Kinds 8, 9 and 14: an audio level.
void CQMRHintStrip::BuildAudioLevelTip(int kind) {
    AddPACtrls(GetCtrl(kValueTipId) ? 0 : 1, 0);
    // The requests don't follow the kind numbers: 8 asks for 12, 9 for 13 and 14 for 5.
    if (m_pAudioParser)
        m_pAudioParser->RequestInfo(kind == 8 ? 12 : (kind == 9 ? 13 : 5), 0);
}

// Kinds 33 and 34: the source label or the source.
void CQMRHintStrip::BuildSourceTip(int kind) {
    AddPACtrls(GetCtrl(kValueTipId) ? 0 : 1, 1);
    // The two answers take separate ways through OnCommInfo: the label goes to GetLableInfo, the
    // source to OnSourceInfo.
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(kind == 33 ? WPARAM_COMM_SOURCELABEL : WPARAM_COMM_SOURCE);
}

void CQMRHintStrip::BuildCallTip(int) {
    AddBluetoothCtrls(GetCtrl(kBluetoothTipId) ? 0 : 1);
    if (m_pBluetoothParser) {
        for (UINT code : {WPARAM_BT_CALLNAME, WPARAM_BT_CALLSTATE, WPARAM_BT_CALLTIME, WPARAM_BT_CALLFLAGS})
            m_pBluetoothParser->RequestInfo(code);
    }
}

void CQMRHintStrip::BuildMediaTip(int) {
    AddMediaInfoCtrls(GetCtrl(kMediaTipId) ? 0 : 1);
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_SOURCE);
    // Needed beside the request above: if the reported source is the one already stored,
    // OnSourceInfo returns early, and a newly made info line would stay blank.
    GetMediaInfoOfSource(m_nCurSource);
}

// Kinds 12 and 19: the keyboard in its two layouts.
void CQMRHintStrip::BuildKeyboardTip(int kind) {
    AddKeyBDCtrls(GetCtrl(kKeyboardTipId) ? 0 : 1, kind == 12 ? 0 : 1);
}

void CQMRHintStrip::BuildOilTip(int) {
    AddOilHostCtrls();
}

void CQMRHintStrip::BuildWarningTip(int) {
    AddWarningCtrls();
}

void CQMRHintStrip::BuildAirTip(int) {
    AddAirSysCtrls();
}

void CQMRHintStrip::BuildConnectBtTip(int) {
    AddConnectBt();
}

void CQMRHintStrip::BuildStartNaviTip(int) {
    AddStartNavi();
}

void CQMRHintStrip::BuildOrmaTip(int) {
    AddOrmaTipInfo();
    if (m_pBluetoothParser)
        m_pBluetoothParser->RequestInfo(WPARAM_BT_ORMATIP);
}

void CQMRHintStrip::BuildNoNaviTip(int) {
    AddNoNavi();
    // This tip asks no parser for values, so there is no report whose handler would refresh the
    // page; it posts the refresh itself.
    Refresh(true);
}

void CQMRHintStrip::BuildSiriTip(int) {
    AddSiriInfo();
    if (m_pBluetoothParser)
        m_pBluetoothParser->RequestInfo(WPARAM_BT_SIRISTATE);
}

// Kinds 36 and 37: the device id in its two forms.
void CQMRHintStrip::BuildUuidTip(int kind) {
    AddUUIDInfo(kind == 36 ? 0 : 1);
    if (m_pTipCommParser)
        m_pTipCommParser->RequestInfo(WPARAM_COMM_UUID);
}

// Makes or moves one control, with x and y counted from the slot's origin. The result can be null,
// either because creation gave no control or because there was none to move, so callers must test
// it.
IQMRCtrlBase* CQMRHintStrip::PlaceCtrl(int create, const GUID& type, UINT id, int x, int y, int width,
                                       int height, std::vector<int> images) {
    const int left = m_ptLeftTop.x + x;
    const int top = m_ptLeftTop.y + y;
    if (create) {
        RECT rect;
        SetRectFromSize(&rect, left, top, width, height);
        // Starts as null so that a failed creation can be told from the returned pointer; the
        // call's own result isn't used.
        IQMRCtrlBase* ctrl = nullptr;
        CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
                   &rect, m_szSkinPath, std::move(images));
        // The framework registers a new control with its control host, which is the image loader.
        if (ctrl && m_pImageLoader && m_pImageLoader == m_pCtrlHost)
            m_registered.insert(ctrl);
        return ctrl;
    }
    IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id));
    if (ctrl)
        ctrl->MoveCtrlTo(left, top, width, height);
    return ctrl;
}

// Can be called repeatedly for one control. If AddCtrl fails, the control isn't entered in the
// set, so the next RecordCtrl tries again.
void CQMRHintStrip::RegisterCtrl(IQMRCtrlBase* ctrl) {
    if (m_pImageLoader == nullptr || m_registered.count(ctrl))
        return;
    if (SUCCEEDED(m_pImageLoader->AddCtrl(ctrl)))
        m_registered.insert(ctrl);
}

// The loader is told to remove only what m_registered says it holds. Hiding passes false so that
// the control can be shown again; deleting passes true.
void CQMRHintStrip::WithdrawCtrl(IQMRCtrlBase* ctrl, bool detach) {
    if (m_pImageLoader && m_registered.count(ctrl))
        m_pImageLoader->RemoveCtrl(ctrl);
    m_registered.erase(ctrl);
    if (detach)
        ctrl->SendCtrlCmd(CTRLCMD_DETACH, 0, CTRLCMD_DETACH_MAGIC);
}

// Every control a builder places should pass through here, because hiding, deleting and the
// empty-slot test in OnTipInfo work from these lists. m_nCurSlot is used as an index and must be a
// valid slot.
void CQMRHintStrip::RecordCtrl(IQMRCtrlBase* ctrl) {
    if (ctrl == nullptr)
        return;
    // A control that HideSlot withdrew is added to the image loader again here.
    RegisterCtrl(ctrl);
    m_withdrawn.erase(ctrl);
    // One owner per control: a tip moved here leaves the slot that showed it before.
    for (int s = 0; s < TIP_SLOT_COUNT; ++s) {
        if (s == m_nCurSlot)
            continue;
        auto& list = m_vtSlotCtrls[s];
        auto it = std::find(list.begin(), list.end(), ctrl);
        if (it == list.end())
            continue;
        list.erase(it);
        // A slot that has just lost its last control shows nothing, so its rectangle must stop
        // taking touches as well.
        if (list.empty())
            SetRectEmpty(&m_rcSlotRect[s]);
    }
    auto& mine = m_vtSlotCtrls[m_nCurSlot];
    // A control listed twice would be used by DeleteSlotCtrls again after it had been deleted.
    if (std::find(mine.begin(), mine.end(), ctrl) == mine.end())
        mine.push_back(ctrl);
}

LOGFONTW CQMRHintStrip::TipFont(int height, int weight) {
    return PageFont(height, weight);
}

// Posting returns at once and lets the page refresh later from its message queue; sending waits
// until the page has handled the message, so texts must be set before the call.
void CQMRHintStrip::Refresh(bool post) {
    if (post)
        PostMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
    else
        SendMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
}

// Looks at the kinds OnTipInfo last built, not at m_nReqKind, which holds what the last command
// asked for.
bool CQMRHintStrip::AnySlotKind(int kind) const {
    for (int s = 0; s < TIP_SLOT_COUNT; ++s)
        if (m_nSlotKind[s] == kind)
            return true;
    return false;
}

// Entry point for tip commands and parser reports. While m_bInitPage is set they are dropped with
// result 0; after that the result is 1, even for a message no case handles.
LRESULT CQMRHintStrip::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_bInitPage)
        return 0;
    switch (msg) {
    case WM_COMM_INFO:
        OnCommInfo(wParam, lParam);
        break;
    case WM_TIP_COMMAND:
        OnTipCommand(wParam, reinterpret_cast<const stTipCommand*>(lParam));
        break;
    case WM_BT_INFO:
        OnBluetoothInfo(static_cast<UINT>(wParam), lParam);
        break;
    case WM_AUDIO_INFO:
        OnAudioInfo(static_cast<UINT>(wParam), lParam);
        break;
    case WM_ICONBAR_SWITCH:
        OnIconBarSwitch(lParam);
        break;
    case WM_RADIO_INFO:
    case WM_SATRADIO_INFO:
    case WM_DVD_INFO:
    case WM_TV_INFO:
    case WM_IPOD_INFO:
    case WM_DVDVIRT_INFO:
    case WM_CDC_INFO:
        OnMediaReport(msg, wParam, lParam);
        break;
    default:
        break;
    }
    return 1;
}

// What lParam holds depends on the code: a pointer to bytes or text for some, the plain number for
// others, so it may be cast only inside the matching case.
void CQMRHintStrip::OnCommInfo(WPARAM code, LPARAM lParam) {
    switch (code) {
    case WPARAM_COMM_STATUS:
        if (lParam)
            OnStatusInfo(reinterpret_cast<const BYTE*>(lParam));
        break;
    case WPARAM_COMM_KEYBOARDTEXT: {
        CQMRString text;
        if (!ReadReportText(lParam, text))
            break;
        bool keyboardAsked = false;
        // Goes by the requests, not by the kinds built, and accepts kind 12 alone; with the other
        // layout, kind 19, the text is ignored.
        for (int s = 0; s < TIP_SLOT_COUNT; ++s)
            keyboardAsked = keyboardAsked || (m_nReqKind[s] == 12 && m_bReqShow[s] != 0);
        if (!keyboardAsked)
            break;
        if (IQMRCtrlBase* box = GetCtrl(4867))
            box->SetText(text);
        Refresh(false);
        break;
    }
    case WPARAM_COMM_SOURCE:
        OnSourceInfo(lParam);
        break;
    case WPARAM_COMM_SOURCELABEL:
        // The source is the low byte, so a value of 0x010A is read as source 10.
        GetLableInfo(static_cast<int>(lParam & 0xFF));
        break;
    case WPARAM_COMM_UUID:
        OutputDebugStringW(L"---HintStrip---WPARAM_COMM_UUID-----\r\n");
        SetUuidText(5029, 0, lParam);
        // This line appears with both id tips, while the one written for WPARAM_COMM_UUIDEX
        // refreshes for kind 36 alone.
        if (AnySlotKind(36) || AnySlotKind(37))
            Refresh(true);
        break;
    case WPARAM_COMM_UUIDEX:
        SetUuidText(5030, 1, lParam);
        if (AnySlotKind(36))
            Refresh(true);
        break;
    case WPARAM_COMM_SKINCOLOR:
        NKDbgPrintfW(L"--!!!--PQD-hintstrip---WPARAM_COMM_SKINCOLOR --start--%d----\n",
                     static_cast<int>(lParam));
        for (int s = 0; s < TIP_SLOT_COUNT; ++s) {
            // Forgetting the requests makes the next command count as new, so OnTipCommand
            // rebuilds a tip even if its kind and flag are the same as before.
            m_nReqKind[s] = 0;
            m_bReqShow[s] = 0;
            m_nSlotKind[s] = 0;
        }
        m_setKind.clear();
        NKDbgPrintfW(L"--!!!--PQD-hintstrip---WPARAM_COMM_SKINCOLOR --end--%d----\n",
                     static_cast<int>(lParam));
        break;
    case WPARAM_COMM_VOLUMERANGE:
        // The maximum is the fourth byte, so the report must hold at least four.
        if (lParam)
            m_nVolumeMax = reinterpret_cast<const BYTE*>(lParam)[3];
        break;
    default:
        break;
    }
}

void CQMRHintStrip::SetUuidText(UINT id, int textNumber, LPARAM report) {
    IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id));
    CQMRString text;
    // If the control doesn't exist or the report has no readable text, the line keeps what it
    // shows.
    if (ctrl == nullptr || !ReadReportText(report, text))
        return;
    CQMRString line;
    // The casts are needed because Format takes variable arguments and can't convert the string
    // objects itself. A temporary returned for the caption lives until the end of this statement,
    // long enough for Format to read it.
    line.Format(L"%s%s", static_cast<LPCWSTR>(GetLanguageFileText(L"UUIDInfo.lng", textNumber)),
                static_cast<LPCWSTR>(text));
    ctrl->SetText(line.GetBuffer());
}

LRESULT CQMRHintStrip::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (m_pTipCommParser && id == 5032) {
            // Control 5032 sends 4 while a kind 37 tip is recorded and 1 otherwise; 5033 sends 0.
            // The value goes out in both parameters.
            const WPARAM v = AnySlotKind(37) ? 4 : 1;
            m_pTipCommParser->SendCommand(COMM_CMD_UUID, v, static_cast<LPARAM>(v));
        } else if (m_pTipCommParser && id == 5033) {
            m_pTipCommParser->SendCommand(COMM_CMD_UUID, 0, 0);
        }
        return 1;
    }
    case WM_HSCROLL:
        if (HIWORD(wParam) == 4888) {
            // Starts at -1 because 0 is a valid volume: if the slider is missing or doesn't fill
            // in a value, nothing is sent to the audio parser.
            int value = -1;
            if (IQMRCtrlBase* slider = GetCtrl(4888))
                slider->SendCtrlCmd(SLIDERCMD_GETVALUE, reinterpret_cast<WPARAM>(&value), 0);
            if (value >= 0 && m_pAudioParser)
                m_pAudioParser->SetAudioValue(AUDIO_ITEM_VOLUME, value);
        }
        return 1;
    case WM_PAGE_KEY: {
        bool viaCommon = false;
        // Yields the key code and, through viaCommon, which parser gets it; code 0 means there is
        // no key to pass on. Press and release must choose the parser in the same way, or one
        // parser would see a key go down and never come up.
        const UINT code = GetPageCtrlKeyID(static_cast<UINT>(wParam), viaCommon);
        if (code == 0)
            return 1;
        switch (lParam) {
        case PAGEKEY_PRESS:
            if (viaCommon && m_pTipCommParser)
                m_pTipCommParser->KeyDown(code);
            else if (!viaCommon && m_pBluetoothParser)
                m_pBluetoothParser->KeyDown(code);
            return 0;
        case PAGEKEY_HOLD:
            // A hold is passed on by the common route alone; for a Bluetooth key it ends here,
            // still with result 0.
            if (viaCommon && m_pTipCommParser)
                m_pTipCommParser->KeyHold(code);
            return 0;
        case PAGEKEY_RELEASE:
            if (viaCommon && m_pTipCommParser)
                m_pTipCommParser->KeyUp(code);
            else if (!viaCommon && m_pBluetoothParser)
                m_pBluetoothParser->KeyUp(code);
            return 0;
        default:
            return 1;
        }
    }
    default:
        return CQMRPage::DefWindowProcW(msg, wParam, lParam);
    }
}

LRESULT CQMRHintStrip::OnLButtonDown(UINT, POINT pt) {
    // Cleared first, so the flag describes this press and not an earlier one. The result is 0 for
    // a press inside a slot's rectangle and 1 outside.
    m_bPressInTip = FALSE;
    for (const RECT& r : m_rcSlotRect)
        if (Inside(r, pt))
            m_bPressInTip = TRUE;
    return m_bPressInTip ? 0 : 1;
}

LRESULT CQMRHintStrip::OnLButtonUp(UINT, POINT pt) {
    // A press that began in a tip still belongs to it when the finger has slid off, so the release
    // gives 0 wherever it happens. A press from outside gives 0 only if it ends over a tip.
    if (m_bPressInTip)
        return 0;
    for (const RECT& r : m_rcSlotRect)
        if (Inside(r, pt))
            return 0;
    return 1;
}

LRESULT CQMRHintStrip::OnMouseMove(UINT flags, POINT pt) {
    // Moves follow the rule for releases, so a drag that began in a tip keeps returning 0 after it
    // leaves the rectangle.
    return OnLButtonUp(flags, pt);
}
