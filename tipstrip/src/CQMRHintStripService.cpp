// CQMRHintStrip: the call-centre service tips (kinds 30, 31, 32 and 38) and the own-skin builder step.
#include "CQMRHintStrip.h"

#include "ProgramFolder.h"
#include "RectHelpers.h"

namespace {

// Builds the four service tips from tables: an Add method passes its rows to BuildServiceTip,
// which places one control per row and hands it to the current tip slot through RecordCtrl.
// Positions count from m_ptLeftTop, so that origin must be set before a tip is built. A control
// that still exists is found by its id and moved. Keys, texts and fonts go to new controls, and an
// existing one gets its text and font again only if the tip asks for a refresh.
const WCHAR kServiceSkin[] = L"OrmaHintStrip.QSkin";
const WCHAR kServiceTexts[] = L"VelOnline.lng";
// DT_CENTER 1 + DT_VCENTER 4 + DT_SINGLELINE 32; vertical centring works only together with the
// single-line flag.
constexpr UINT kTextCentred = 37; // single line, centred both ways

} // namespace

// One row of a tip table. With the origin at 176,126, a button at 7,168 lands at 183,294. The
// images and key take effect only when the control is made.
struct CQMRHintStrip::ServiceCtrl {
    UINT id;
    const GUID* type;
    int x, y, width, height;
    std::vector<int> images;
    UINT key;      // buttons: the MCU key, through the common parser
    int text;      // -1: none
    bool setStyle; // set the style again when found (connect tip only)
};

// The made flag tells the caller whether the control still needs its key, text and font. A control
// that exists keeps its skin and images and is only moved. Null means that there was no skin path
// or that creation failed.
IQMRCtrlBase* CQMRHintStrip::PlaceSkinCtrl(const GUID& type, UINT id, int x, int y, int width, int height,
                                           const WCHAR* skinName, std::vector<int> images, bool& made) {
    const int left = m_ptLeftTop.x + x;
    const int top = m_ptLeftTop.y + y;
    made = false;
    if (IQMRCtrlBase* found = GetCtrl(static_cast<int>(id))) {
        found->MoveCtrlTo(left, top, width, height);
        return found;
    }
    WCHAR skin[MAX_PATH] = {};
    if (GetProgramFolderPath(skin, MAX_PATH, skinName) == 0)
        return nullptr;
    RECT rect;
    SetRectFromSize(&rect, left, top, width, height);
    IQMRCtrlBase* ctrl = nullptr;
    CreateCtrl(m_nPageId, m_nSubPageId, m_pfnCtrlCallBack, m_pCallBackParam, m_hPageWnd, &ctrl, type, id,
               &rect, skin, std::move(images));
    // The framework registers a new control with its control host, which is the image loader.
    if (ctrl && m_pImageLoader && m_pImageLoader == m_pCtrlHost)
        m_registered.insert(ctrl);
    made = ctrl != nullptr;
    return ctrl;
}

void CQMRHintStrip::BuildServiceTip(const std::vector<ServiceCtrl>& ctrls, bool refresh) {
    const LOGFONTW message = TipFont(32, 500);
    const LOGFONTW button = TipFont(28, 500);
    for (const ServiceCtrl& c : ctrls) {
        bool made = false;
        IQMRCtrlBase* ctrl =
            PlaceSkinCtrl(*c.type, c.id, c.x, c.y, c.width, c.height, kServiceSkin, c.images, made);
        if (ctrl == nullptr)
            continue;
        const bool isPicture = IsEqualGUID(*c.type, CTRLTYPE_PICTURE);
        const bool isButton = IsEqualGUID(*c.type, CTRLTYPE_BUTTON);
        if (made) {
            if (isPicture) {
                ctrl->EnableCtrl(TRUE);
            } else {
                if (isButton)
                    SetPageCtrlKeyID(c.id, c.key, true);
                ctrl->SetTextFormat(kTextCentred);
                if (isButton) {
                    // The text area comes from the control's own rectangle, read back after
                    // creation.
                    RECT own = {};
                    ctrl->GetCtrlRect(&own);
                    ctrl->SetTextRect(&own);
                }
                ctrl->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
                if (c.text >= 0)
                    ctrl->SetText(GetLanguageFileText(kServiceTexts, c.text));
                ctrl->SetCtrlFont(1, isButton ? &button : &message);
            }
        } else if (refresh && !isPicture) {
            if (c.setStyle)
                ctrl->SendCtrlCmd(LABELCMD_SETSTYLE, 0, 0);
            // Only the connect tip asks for a refresh, and its label and buttons all have a text
            // number, so -1 is not tested here.
            ctrl->SetText(GetLanguageFileText(kServiceTexts, c.text));
            ctrl->SetCtrlFont(1, isButton ? &button : &message);
        }
        // Moved controls are recorded as well, since RecordCtrl registers a hidden control again
        // and makes the current slot its owner.
        RecordCtrl(ctrl);
    }
}

void CQMRHintStrip::AddConnectBt() {
    // Shown again, it reads its texts again; the second button also gets its style again.
    BuildServiceTip({{5007, &CTRLTYPE_PICTURE, 0, 0, 445, 240, {6}, 0, -1, false},
                     {5008, &CTRLTYPE_LABEL, 10, 10, 405, 158, {}, 0, 9, false},
                     {5009, &CTRLTYPE_BUTTON, 7, 168, 216, 65, {1, 0}, 82, 5, false},
                     {5010, &CTRLTYPE_BUTTON, 223, 168, 216, 65, {3, 2}, 115, 4, true}},
                    true);
}

void CQMRHintStrip::AddStartNavi() {
    BuildServiceTip({{5011, &CTRLTYPE_PICTURE, 0, 0, 445, 240, {6}, 0, -1, false},
                     {5012, &CTRLTYPE_LABEL, 10, 10, 405, 158, {}, 0, 10, false},
                     {5013, &CTRLTYPE_BUTTON, 7, 168, 216, 65, {1, 0}, 15, 5, false},
                     {5014, &CTRLTYPE_BUTTON, 223, 168, 216, 65, {3, 2}, 115, 4, false}},
                    false);
}

void CQMRHintStrip::AddOrmaTipInfo() {
    // The label's text comes from the bluetooth parser (code 63).
    BuildServiceTip({{5015, &CTRLTYPE_PICTURE, 0, 0, 445, 240, {6}, 0, -1, false},
                     {5017, &CTRLTYPE_LABEL, 10, 10, 405, 158, {}, 0, -1, false},
                     {5018, &CTRLTYPE_BUTTON, 7, 168, 431, 65, {5, 4}, 114, 5, false}},
                    false);
}

void CQMRHintStrip::AddNoNavi() {
    BuildServiceTip({{5023, &CTRLTYPE_PICTURE, 0, 0, 445, 240, {6}, 0, -1, false},
                     {5024, &CTRLTYPE_LABEL, 18, 30, 405, 158, {}, 0, 11, false}},
                    false);
}
