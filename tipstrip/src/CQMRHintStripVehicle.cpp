// CQMRHintStrip: the vehicle information, warning and air system tips (controls without size or art).
#include "CQMRHintStrip.h"

namespace {

constexpr UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
constexpr UINT kRight = 38; // single line, vertically centred, right-aligned

struct Placeholder {
    UINT id;
    const GUID* type;
    UINT textFormat; // labels only
};

} // namespace

void CQMRHintStrip::AddPlaceholderCtrl(const GUID& type, UINT id, UINT textFormat) {
    const bool made = GetCtrl(static_cast<int>(id)) == nullptr;
    IQMRCtrlBase* ctrl = PlaceCtrl(made ? 1 : 0, type, id, 0, 0, 0, 0, {});
    if (ctrl && IsEqualGUID(type, CTRLTYPE_LABEL)) {
        const LOGFONTW font = TipFont(32, 500);
        ctrl->SetCtrlFont(1, &font);
        ctrl->SetTextFormat(textFormat);
    }
    RecordCtrl(ctrl);
}

void CQMRHintStrip::AddOilHostCtrls() {
    // The origin of these tips is (0, 0): their rect group is empty.
    m_ptLeftTop = {0, 0};
    for (UINT id = 4912; id <= 4915; ++id)
        AddPlaceholderCtrl(CTRLTYPE_PICTURE, id, 0);
    const Placeholder labels[] = {
        {4916, &CTRLTYPE_LABEL, kCentred}, {4917, &CTRLTYPE_LABEL, kCentred},
        {4918, &CTRLTYPE_LABEL, kRight},   {4919, &CTRLTYPE_LABEL, kRight},
        {4920, &CTRLTYPE_LABEL, kCentred}, {4921, &CTRLTYPE_LABEL, kCentred},
        {4922, &CTRLTYPE_LABEL, kCentred}, {4923, &CTRLTYPE_LABEL, kRight},
        {4924, &CTRLTYPE_LABEL, kRight},   {4925, &CTRLTYPE_LABEL, kRight},
        {4926, &CTRLTYPE_LABEL, kCentred}, {4927, &CTRLTYPE_LABEL, kCentred},
        {4928, &CTRLTYPE_LABEL, kCentred}, {4929, &CTRLTYPE_LABEL, kRight},
        {4930, &CTRLTYPE_LABEL, kRight},   {4931, &CTRLTYPE_LABEL, kRight},
    };
    for (const Placeholder& p : labels)
        AddPlaceholderCtrl(*p.type, p.id, p.textFormat);
}

void CQMRHintStrip::AddWarningCtrls() {
    m_ptLeftTop = {0, 0};
    AddPlaceholderCtrl(CTRLTYPE_PICTURE, 4943, 0);
    AddPlaceholderCtrl(CTRLTYPE_PICTURE, 4944, 0);
    AddPlaceholderCtrl(CTRLTYPE_LABEL, 4945, kRight);
}

void CQMRHintStrip::AddAirSysCtrls() {
    // The air system tip has no controls: its slot stays empty.
}
