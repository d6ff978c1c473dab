// CQMRHintStrip: tip slots, tip commands, the builder protocol, message dispatch and touches.
#include "CQMRHintStrip.h"

#include "RectHelpers.h"
#include "ReportText.h"

#include <algorithm>
#include <cstring>

namespace {

void SetGroup(RECT (&groups)[TIP_RECT_GROUPS][TIP_SLOT_COUNT], int group,
              const RECT (&slots)[TIP_SLOT_COUNT]) {
    for (int s = 0; s < TIP_SLOT_COUNT; ++s)
        groups[group][s] = slots[s];
}

bool Inside(const RECT& r, POINT pt) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Test id of the control set each builder makes; a set that exists is moved instead of made again.
constexpr UINT kValueTipId = 4887;
constexpr UINT kBluetoothTipId = 4892;
constexpr UINT kMediaTipId = 4908;
constexpr UINT kKeyboardTipId = 4865;

} // namespace

void CQMRHintStrip::SetTipRect() {
    std::memset(m_rcTipGroup, 0, sizeof m_rcTipGroup);
    SetGroup(m_rcTipGroup, 0, {{348, 52, 703, 416}, {0, 52, 374, 416}, {348, 52, 703, 416}});
    SetGroup(m_rcTipGroup, 1, {{176, 0, 650, 277}, {176, 126, 650, 403}, {176, 231, 650, 508}});
    SetGroup(m_rcTipGroup, 2, {{170, 0, 631, 67}, {170, 340, 631, 407}, {170, 413, 631, 480}});
    const RECT info = {176, 126, 621, 366};
    const RECT voice = {180, 92, 638, 397};
    for (int group : {10, 11, 12, 15})
        SetGroup(m_rcTipGroup, group, {info, info, info});
    for (int group : {13, 14})
        SetGroup(m_rcTipGroup, group, {voice, voice, voice});
}

int CQMRHintStrip::RectGroupOfKind(int kind) {
    switch (kind) {
    case 12:
    case 19:
        return 0;
    case 2:
        return 1;
    case 1:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 14:
    case 15:
    case 16:
    case 23:
    case 24:
    case 33:
    case 34:
        return 2;
    case 26:
        return 4;
    case 11:
        return 5;
    case 25:
        return 6;
    case 30:
    case 31:
    case 32:
        return 10;
    case 35:
        return 13;
    case 36:
    case 37:
        return 14;
    case 38:
        return 15;
    default:
        return -1;
    }
}

void CQMRHintStrip::OnTipCommand(WPARAM wParam, const stTipCommand* command) {
    if (command == nullptr)
        return;
    if (wParam == 0) {
        OnTipInfo(command);
        return;
    }
    for (int i = 0; i < TIP_SLOT_COUNT; ++i) {
        m_nCurSlot = i;
        const int kind = command->kind[i];
        const int show = command->show[i];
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
            m_ptLeftTop = {m_rcTipGroup[group][i].left, m_rcTipGroup[group][i].top};
            m_rcSlotRect[i] = m_rcTipGroup[group][i];
        }
        OnTipInfo(command);
    }
}

void CQMRHintStrip::HideSlot(int slot, int kind) {
    if (kind == 12 || kind == 19) {
        if (IQMRCtrlBase* box = GetCtrl(4867))
            box->SetText(L"");
    }
    SetRectEmpty(&m_rcSlotRect[slot]);
    // The controls leave the host but stay attached to the page: a detached control never takes touches
    // or shows in the host again, and a hidden tip is shown again by moving these same controls.
    for (IQMRCtrlBase* ctrl : m_vtSlotCtrls[slot]) {
        if (ctrl == nullptr)
            continue;
        WithdrawCtrl(ctrl, false);
        m_withdrawn.insert(ctrl);
    }
    m_vtSlotCtrls[slot].clear();
}

void CQMRHintStrip::DeleteSlotCtrls(int slot) {
    std::vector<IQMRCtrlBase*> ctrls;
    ctrls.swap(m_vtSlotCtrls[slot]);
    for (IQMRCtrlBase* ctrl : ctrls) {
        if (ctrl == nullptr)
            continue;
        WithdrawCtrl(ctrl, true);
        m_withdrawn.erase(ctrl);
        DeleteCtrl(ctrl->GetCtrlID());
    }
}

void CQMRHintStrip::OnTipInfo(const stTipCommand* command) {
    if (command == nullptr)
        return;
    const int s = m_nCurSlot;
    if (s < 0 || s >= TIP_SLOT_COUNT || command->show[s] == 0)
        return;
    m_nSlotKind[s] = command->kind[s];
    DeleteSlotCtrls(s);
    BuildTip(command->kind[s]);
    // A slot that shows no control takes no touches.
    if (m_vtSlotCtrls[s].empty())
        SetRectEmpty(&m_rcSlotRect[s]);
}

void CQMRHintStrip::BuildTip(int kind) {
    const int create = GetCtrl(kValueTipId) ? 0 : 1;
    switch (kind) {
    case 1:
    case 15:
    case 16: {
        AddVolCtrls(create, kind == 1 ? 0 : (kind == 16 ? 1 : 2));
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(WPARAM_COMM_VOLUMERANGE);
        if (m_pAudioParser)
            m_pAudioParser->RequestInfo(kind == 1 ? 14 : (kind == 16 ? 15 : 16), 0);
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(WPARAM_COMM_STATUS);
        break;
    }
    case 4:
    case 5:
    case 6:
    case 7:
        AddVolCtrls(create, kind - 1);
        if (m_pAudioParser)
            m_pAudioParser->RequestInfo(static_cast<UINT>(kind - 4), 0);
        break;
    case 8:
    case 9:
    case 14:
        AddPACtrls(create, 0);
        if (m_pAudioParser)
            m_pAudioParser->RequestInfo(kind == 8 ? 12 : (kind == 9 ? 13 : 5), 0);
        break;
    case 33:
    case 34:
        AddPACtrls(create, 1);
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(kind == 33 ? WPARAM_COMM_SOURCELABEL : WPARAM_COMM_SOURCE);
        break;
    case 2:
        AddBluetoothCtrls(GetCtrl(kBluetoothTipId) ? 0 : 1);
        if (m_pBluetoothParser) {
            for (UINT code :
                 {WPARAM_BT_CALLNAME, WPARAM_BT_CALLSTATE, WPARAM_BT_CALLTIME, WPARAM_BT_CALLFLAGS})
                m_pBluetoothParser->RequestInfo(code);
        }
        break;
    case 24:
        AddMediaInfoCtrls(GetCtrl(kMediaTipId) ? 0 : 1);
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(WPARAM_COMM_SOURCE);
        GetMediaInfoOfSource(m_nCurSource);
        break;
    case 12:
    case 19:
        AddKeyBDCtrls(GetCtrl(kKeyboardTipId) ? 0 : 1, kind == 12 ? 0 : 1);
        break;
    case 25:
        AddOilHostCtrls();
        break;
    case 26:
        AddWarningCtrls();
        break;
    case 11:
        AddAirSysCtrls();
        break;
    case 30:
        AddConnectBt();
        break;
    case 31:
        AddStartNavi();
        break;
    case 32:
        AddOrmaTipInfo();
        if (m_pBluetoothParser)
            m_pBluetoothParser->RequestInfo(WPARAM_BT_ORMATIP);
        break;
    case 38:
        AddNoNavi();
        Refresh(true);
        break;
    case 35:
        AddSiriInfo();
        if (m_pBluetoothParser)
            m_pBluetoothParser->RequestInfo(WPARAM_BT_SIRISTATE);
        break;
    case 36:
    case 37:
        AddUUIDInfo(kind == 36 ? 0 : 1);
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(WPARAM_COMM_UUID);
        break;
    default:
        break;
    }
}

IQMRCtrlBase* CQMRHintStrip::PlaceCtrl(int create, const GUID& type, UINT id, int x, int y, int width,
                                       int height, std::vector<int> images) {
    const int left = m_ptLeftTop.x + x;
    const int top = m_ptLeftTop.y + y;
    if (create) {
        RECT rect;
        SetRectFromSize(&rect, left, top, width, height);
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

void CQMRHintStrip::RegisterCtrl(IQMRCtrlBase* ctrl) {
    if (ctrl == nullptr || m_pImageLoader == nullptr || m_registered.count(ctrl))
        return;
    if (SUCCEEDED(m_pImageLoader->AddCtrl(ctrl)))
        m_registered.insert(ctrl);
}

void CQMRHintStrip::WithdrawCtrl(IQMRCtrlBase* ctrl, bool detach) {
    if (m_pImageLoader && m_registered.count(ctrl))
        m_pImageLoader->RemoveCtrl(ctrl);
    m_registered.erase(ctrl);
    if (detach)
        ctrl->SendCtrlCmd(CTRLCMD_DETACH, 0, CTRLCMD_DETACH_MAGIC);
}

void CQMRHintStrip::RecordCtrl(IQMRCtrlBase* ctrl) {
    if (ctrl == nullptr)
        return;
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
        if (list.empty())
            SetRectEmpty(&m_rcSlotRect[s]);
    }
    auto& mine = m_vtSlotCtrls[m_nCurSlot];
    if (std::find(mine.begin(), mine.end(), ctrl) == mine.end())
        mine.push_back(ctrl);
}

LOGFONTW CQMRHintStrip::TipFont(int height, int weight) {
    LOGFONTW font;
    std::memset(&font, 0, sizeof font);
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfCharSet = 1;
    font.lfQuality = 5;
    wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return font;
}

void CQMRHintStrip::Refresh(bool post) {
    if (post)
        PostMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
    else
        SendMessageW(m_hPageWnd, WM_TIP_REFRESH, 0, 0);
}

bool CQMRHintStrip::AnySlotKind(int kind) const {
    for (int s = 0; s < TIP_SLOT_COUNT; ++s)
        if (m_nSlotKind[s] == kind)
            return true;
    return false;
}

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
        GetLableInfo(static_cast<int>(lParam & 0xFF));
        break;
    case WPARAM_COMM_UUID:
        OutputDebugStringW(L"---HintStrip---WPARAM_COMM_UUID-----\r\n");
        SetUuidText(5029, 0, lParam);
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
            m_nReqKind[s] = 0;
            m_bReqShow[s] = 0;
            m_nSlotKind[s] = 0;
        }
        m_setKind.clear();
        NKDbgPrintfW(L"--!!!--PQD-hintstrip---WPARAM_COMM_SKINCOLOR --end--%d----\n",
                     static_cast<int>(lParam));
        break;
    case WPARAM_COMM_VOLUMERANGE:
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
    if (ctrl == nullptr || !ReadReportText(report, text))
        return;
    CQMRString line;
    line.Format(L"%s%s", static_cast<LPCWSTR>(GetLanguageFileText(L"UUIDInfo.lng", textNumber)),
                static_cast<LPCWSTR>(text));
    ctrl->SetText(line.GetBuffer());
}

LRESULT CQMRHintStrip::DefWindowProcW(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        if (m_pTipCommParser && id == 5032) {
            const WPARAM v = AnySlotKind(37) ? 4 : 1;
            m_pTipCommParser->SendCommand(COMM_CMD_UUID, v, static_cast<LPARAM>(v));
        } else if (m_pTipCommParser && id == 5033) {
            m_pTipCommParser->SendCommand(COMM_CMD_UUID, 0, 0);
        }
        return 1;
    }
    case WM_HSCROLL:
        if (HIWORD(wParam) == 4888) {
            int value = -1;
            if (IQMRCtrlBase* slider = GetCtrl(4888))
                slider->SendCtrlCmd(SLIDERCMD_GETVALUE, reinterpret_cast<WPARAM>(&value), 0);
            if (value >= 0 && m_pAudioParser)
                m_pAudioParser->SetAudioValue(AUDIO_ITEM_VOLUME, value);
        }
        return 1;
    case WM_PAGE_KEY: {
        bool viaCommon = false;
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
    m_bPressInTip = FALSE;
    for (const RECT& r : m_rcSlotRect)
        if (Inside(r, pt))
            m_bPressInTip = TRUE;
    return m_bPressInTip ? 0 : 1;
}

LRESULT CQMRHintStrip::OnLButtonUp(UINT, POINT pt) {
    if (m_bPressInTip)
        return 0;
    for (const RECT& r : m_rcSlotRect)
        if (Inside(r, pt))
            return 0;
    return 1;
}

LRESULT CQMRHintStrip::OnMouseMove(UINT flags, POINT pt) {
    return OnLButtonUp(flags, pt);
}
