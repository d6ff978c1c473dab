// CQMRHintStrip: the voice assistant tip (kind 35) and the device UUID tip (kinds 36 and 37).
#include "CQMRHintStrip.h"

namespace {

const WCHAR kVoiceSkin[] = L"VOICE.QSkin";
const WCHAR kUuidSkin[] = L"UUIDTip.QSkin";
const WCHAR kUuidTexts[] = L"UUIDInfo.lng";
constexpr int kBoxWidth = 458;
constexpr int kBoxHeight = 305;
constexpr UINT kLeftCentred = DT_VCENTER; // vertically centred, left-aligned
constexpr UINT kCentred = DT_CENTER | DT_VCENTER;

} // namespace

void CQMRHintStrip::AddSiriInfo() {
    struct VoiceCtrl {
        UINT id;
        const GUID* type;
        int x, y, width, height;
        std::vector<int> images;
        UINT key; // 0: not bound
    };
    const VoiceCtrl ctrls[] = {
        {5019, &CTRLTYPE_PICTURE, 0, 0, kBoxWidth, kBoxHeight, {0}, 0},
        {5020, &CTRLTYPE_CHECKBOX, 149, 21, 158, 158, {8, 9}, 125},
        {5021, &CTRLTYPE_BUTTON, 104, 225, 243, 67, {5, 4}, 121},
        {5022, &CTRLTYPE_BUTTON, 411, -13, 67, 54, {7, 6}, 205}, // reaches above the box
    };
    for (const VoiceCtrl& c : ctrls) {
        bool made = false;
        IQMRCtrlBase* ctrl =
            PlaceSkinCtrl(*c.type, c.id, c.x, c.y, c.width, c.height, kVoiceSkin, c.images, made);
        if (ctrl == nullptr)
            continue;
        if (made && c.key != 0)
            SetPageCtrlKeyID(c.id, c.key, true);
        if (made && (c.id == 5019 || c.id == 5020))
            ctrl->EnableCtrl(TRUE);
        // The state icon starts over each time; the next code 65 report sets it.
        if (c.id == 5020)
            ctrl->SendCtrlCmd(CTRLCMD_INITCHECK, 0, 0);
        // The close button sticks out of the box: the slot takes touches on all of it, so a press on
        // its visible part never reaches the page underneath.
        if (c.id == 5022 && !IsRectEmpty(&m_rcSlotRect[m_nCurSlot])) {
            RECT button = {};
            ctrl->GetCtrlRect(&button);
            UnionRect(&m_rcSlotRect[m_nCurSlot], &m_rcSlotRect[m_nCurSlot], &button);
        }
        RecordCtrl(ctrl);
    }
}

void CQMRHintStrip::AddUUIDInfo(int variant) {
    const bool two = variant == 0; // kind 36: two identifier lines and two buttons
    struct UuidCtrl {
        UINT id;
        const GUID* type;
        int x, y, width, height;
        std::vector<int> images;
        int text; // -1: none
    };
    std::vector<UuidCtrl> ctrls = {{5028, &CTRLTYPE_PICTURE, 0, 0, kBoxWidth, kBoxHeight, {2}, -1},
                                   {5029, &CTRLTYPE_LABEL, 31, 20, kBoxWidth - 62, 56, {}, -1}};
    if (two) {
        ctrls.push_back({5030, &CTRLTYPE_LABEL, 31, 80, kBoxWidth - 62, 56, {}, -1});
        ctrls.push_back({5031, &CTRLTYPE_LABEL, 51, 140, kBoxWidth - 102, 80, {}, 2});
        ctrls.push_back({5032, &CTRLTYPE_BUTTON, 71, 230, 123, 58, {4, 3}, 3});
        ctrls.push_back({5033, &CTRLTYPE_BUTTON, 265, 230, 123, 58, {1, 0}, 4});
    } else {
        ctrls.push_back({5031, &CTRLTYPE_LABEL, 51, 100, kBoxWidth - 102, 120, {}, 5});
        ctrls.push_back({5032, &CTRLTYPE_BUTTON, 167, 230, 123, 58, {4, 3}, 3});
    }
    const LOGFONTW lineFont = TipFont(28, 500);
    const LOGFONTW textFont = TipFont(32, 600);
    for (const UuidCtrl& c : ctrls) {
        bool made = false;
        IQMRCtrlBase* ctrl =
            PlaceSkinCtrl(*c.type, c.id, c.x, c.y, c.width, c.height, kUuidSkin, c.images, made);
        if (ctrl == nullptr)
            continue;
        if (IsEqualGUID(*c.type, CTRLTYPE_PICTURE)) {
            if (made)
                ctrl->EnableCtrl(TRUE);
        } else {
            ctrl->MoveCtrlTo(m_ptLeftTop.x + c.x, m_ptLeftTop.y + c.y, c.width, c.height);
            if (c.id == 5029 || c.id == 5030) {
                // The identifier lines keep the unit's last text.
                ctrl->SetCtrlFont(1, &lineFont);
                ctrl->SetTextFormat(kLeftCentred);
                ctrl->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
            } else if (c.id == 5031) {
                ctrl->SetCtrlFont(1, &textFont);
                ctrl->SetTextFormat(kCentred);
                ctrl->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
                ctrl->SetText(GetLanguageFileText(kUuidTexts, c.text));
            } else {
                RECT own = {};
                ctrl->GetCtrlRect(&own);
                ctrl->SetTextRect(&own);
                ctrl->SetCtrlFont(1, &textFont);
                ctrl->SetTextFormat(kCentred);
                ctrl->SetText(GetLanguageFileText(kUuidTexts, c.text));
            }
        }
        RecordCtrl(ctrl);
    }
}
