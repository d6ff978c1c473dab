// CQMRHintStrip: the status icon bar and the common parser's status flags.
#include "CQMRHintStrip.h"

#include <cstring>

namespace {

// Creates and lays out the row of status icons, driven by the 16 status bytes kept in m_byStatus.
// CreateCtrls makes the controls without size, or CollectLayoutIcons gathers those a layout made;
// AddIncoCtrls then places them. OnIconBarSwitch and OnStatusInfo both lead to that layout, the
// latter only while the bar is on.
constexpr UINT kPanelId = 4900;

// Icons from right to left, each with its image and the status byte that shows it.
struct IconDef {
    UINT id;
    int image;
    int statusByte;
};
// The order is the screen order: the first active entry takes the rightmost place.
constexpr IconDef kIcons[] = {
    {4902, 54, 1}, {4904, 63, 3}, {4907, 34, 6}, {4905, 24, 4}, {4906, 25, 5}, {4903, 67, 2}, {4901, 23, 0},
};

constexpr int kIconWidth = 38;
constexpr int kIconHeight = 62;
// The icon width plus a gap of 5.
constexpr int kIconStep = 43;
constexpr int kBarRight = 680;

} // namespace

void CQMRHintStrip::CreateCtrls() {
    m_vtIconIds.clear();
    const POINT origin = m_ptLeftTop;
    // PlaceCtrl adds m_ptLeftTop to its offsets, so the origin is zeroed for the bar and restored
    // at the end for the tips.
    m_ptLeftTop = {0, 0};
    auto make = [this](const GUID& type, UINT id, std::vector<int> images) {
        IQMRCtrlBase* ctrl = PlaceCtrl(1, type, id, 0, 0, 0, 0, std::move(images));
        if (ctrl) {
            // Registered without RecordCtrl, so no tip slot becomes the owner of a bar control.
            RegisterCtrl(ctrl);
            m_vtIconIds.push_back(static_cast<int>(id));
        }
        return ctrl;
    };
    make(CTRLTYPE_SPINLIST, kPanelId, {});
    IQMRCtrlBase* button = make(CTRLTYPE_BUTTON, 4902, {54});
    SetPageCtrlKeyID(4902, 14, true);
    if (button)
        button->EnableCtrl(FALSE);
    for (const IconDef& icon : kIcons) {
        if (icon.id == 4902)
            continue;
        make(CTRLTYPE_PICTURE, icon.id, {icon.image});
    }
    m_ptLeftTop = origin;
}

void CQMRHintStrip::CollectLayoutIcons() {
    // Controls from the layout: the bar's ids that it made, so that switching off hides them too.
    m_vtIconIds.clear();
    if (GetCtrl(static_cast<int>(kPanelId)))
        m_vtIconIds.push_back(static_cast<int>(kPanelId));
    for (const IconDef& icon : kIcons)
        if (GetCtrl(static_cast<int>(icon.id)))
            m_vtIconIds.push_back(static_cast<int>(icon.id));
}

void CQMRHintStrip::AddIncoCtrls(int) {
    if (IQMRCtrlBase* panel = GetCtrl(kPanelId)) {
        panel->MoveCtrlTo(kBarRight - 271, 0, 271, 62);
        panel->ShowCtrl(CTRL_SHOW);
    }
    // With all icons active the left edges run 642, 599, 556 and so on. An inactive or absent icon
    // uses no step, so the row closes up.
    int x = kBarRight - kIconWidth;
    for (const IconDef& icon : kIcons) {
        IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(icon.id));
        if (m_byStatus[icon.statusByte] == 0) {
            if (ctrl)
                ctrl->MoveCtrlTo(0, 0, 0, 0);
            continue;
        }
        if (ctrl == nullptr)
            continue;
        ctrl->MoveCtrlTo(x, -10, kIconWidth, kIconHeight);
        ctrl->ShowCtrl(CTRL_SHOW);
        x -= kIconStep;
    }
}

void CQMRHintStrip::OnIconBarSwitch(LPARAM lParam) {
    // Zero switches the bar on. It is laid out at once from the last known flags, and fresh ones
    // are then requested.
    if (lParam == 0) {
        m_bIconBarOn = TRUE;
        AddIncoCtrls(0);
        if (m_pTipCommParser)
            m_pTipCommParser->RequestInfo(WPARAM_COMM_STATUS);
    } else {
        m_bIconBarOn = FALSE;
        for (int id : m_vtIconIds)
            if (IQMRCtrlBase* ctrl = GetCtrl(id))
                ctrl->ShowCtrl(CTRL_HIDE);
    }
    Refresh(false);
}

void CQMRHintStrip::OnStatusInfo(const BYTE* status) {
    // Copies 16 bytes without a check, so status must point to at least that many.
    std::memcpy(m_byStatus, status, sizeof m_byStatus);
    // Byte 0 also sets the check box of the value tips, whether the bar is on or off.
    if (IQMRCtrlBase* check = GetCtrl(4889))
        check->SendCtrlCmd(CTRLCMD_SETCHECK, m_byStatus[0], 0);
    if (m_bIconBarOn && GetCtrl(kPanelId))
        AddIncoCtrls(0);
    Refresh(false);
}
