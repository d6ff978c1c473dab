// CQMRHintStrip: the bluetooth call tip and the bluetooth parser's reports.
#include "CQMRHintStrip.h"

#include "ReportText.h"

#include <climits>

namespace {

// Lays out the call tip and carries the bluetooth parser's reports to the controls of the call,
// call-centre and voice assistant tips. AddBluetoothCtrls works from a table of controls, while
// OnBluetoothInfo finds its target by id and skips it when that control does not exist. A report
// that comes before its control is made is therefore not kept here.
constexpr UINT kCallBackground = 4892;
constexpr UINT kCallTipKey = 4899;
constexpr UINT kRightKey = 4895;
constexpr UINT kCentreKey = 4893;
constexpr UINT kLeftKey = 4894;
constexpr UINT kCallText = 4896;
constexpr UINT kCallTime = 4898;
constexpr UINT kOrmaLine = 5017;
constexpr UINT kSiriState = 5020;
constexpr COLORREF kCallTextColour = 0x0F0F0F;

// One row of the call tip; the position is an offset from m_ptLeftTop, and images are given in the
// order PlaceCtrl takes them.
struct CallCtrl {
    UINT id;
    const GUID* type;
    int x, y, width, height;
    std::vector<int> images;
    UINT key;       // 0: not bound
    bool viaCommon; // the key goes through the common parser, else to the bluetooth parser
};

} // namespace

void CQMRHintStrip::AddBluetoothCtrls(int) {
    const CallCtrl ctrls[] = {
        {kCallBackground, &CTRLTYPE_PICTURE, 0, 0, 474, 277, {31}, 0, false},
        {kCallTipKey, &CTRLTYPE_BUTTON, 408, 10, 58, 40, KeyFaces(46, 45), 160, true},
        {kRightKey, &CTRLTYPE_BUTTON, 245, 186, 161, 80, KeyFaces(52, 51), 4, false},
        {kCentreKey, &CTRLTYPE_BUTTON, 148, 86, 181, 85, KeyFaces(48, 47), 1, false},
        {kLeftKey, &CTRLTYPE_BUTTON, 69, 186, 161, 80, KeyFaces(41, 40), 3, false},
        // The caller line is centred 27 px down, as in a 60 px line from -3, without leaving the tip.
        {kCallText, &CTRLTYPE_LABEL, 52, 0, 341, 54, {}, 0, false},
        {kCallTime, &CTRLTYPE_LABEL, 308, 43, 101, 27, {}, 0, false},
    };
    const LOGFONTW font = TipFont(30, 600);
    for (const CallCtrl& c : ctrls) {
        // Each control is found and moved, or made: a set left incomplete is completed, never doubled.
        const bool made = GetCtrl(static_cast<int>(c.id)) == nullptr;
        IQMRCtrlBase* ctrl = PlaceCtrl(made ? 1 : 0, *c.type, c.id, c.x, c.y, c.width, c.height, c.images);
        if (ctrl && made && c.key != 0)
            SetPageCtrlKeyID(c.id, c.key, c.viaCommon);
        if (ctrl && c.id == kCallText) {
            ctrl->SetCtrlColors(1, kCallTextColour);
            ctrl->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            ctrl->SetCtrlFont(1, &font);
            ctrl->SendCtrlCmd(LABELCMD_SETSTYLE, 1, 0);
        } else if (ctrl && c.id == kCallTime) {
            if (made)
                ctrl->SetTextFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            ctrl->SetCtrlColors(1, kCallTextColour);
        }
        RecordCtrl(ctrl);
    }
}

LRESULT CQMRHintStrip::OnBluetoothInfo(UINT code, LPARAM value) {
    switch (code) {
    case WPARAM_BT_CALLNAME:
    case WPARAM_BT_CALLNUMBER:
    case WPARAM_BT_CALLSTATE: {
        IQMRCtrlBase* label = GetCtrl(static_cast<int>(kCallText));
        CQMRString text;
        if (label && ReadReportText(value, text))
            label->SetText(text);
        Refresh(true);
        break;
    }
    case WPARAM_BT_CALLTIME:
        if (IQMRCtrlBase* label = GetCtrl(static_cast<int>(kCallTime))) {
            // No call (0) and times that cannot be a call's show nothing.
            CQMRString text;
            if (value > 0)
                text.Format(L"%02lld:%02lld", static_cast<long long>(value / 60),
                            static_cast<long long>(value % 60));
            label->SetText(text);
        }
        Refresh(true);
        break;
    case WPARAM_BT_ORMATIP:
        if (IQMRCtrlBase* label = GetCtrl(static_cast<int>(kOrmaLine))) {
            const bool known = value >= 0 && value <= INT_MAX;
            label->SetText(known ? GetLanguageFileText(L"OrMaTipInfo.lng", static_cast<int>(value)) : L"");
            if (AnySlotKind(32))
                Refresh(true);
        }
        break;
    case WPARAM_BT_SIRISTATE:
        if (IQMRCtrlBase* icon = GetCtrl(static_cast<int>(kSiriState)))
            icon->SendCtrlCmd(CTRLCMD_SETCHECK, static_cast<WPARAM>(value), 0);
        break;
    default:
        break;
    }
    return 0;
}
