// CQMRHintStrip: the on-screen keyboard tip; its keys go through the common parser.
#include "CQMRHintStrip.h"

#include <algorithm>

namespace {

constexpr UINT kBackground = 4865;
constexpr UINT kTextBox = 4867;
constexpr UINT kBoxKey = 4866;
constexpr UINT kModeOneKey = 4877;
constexpr UINT kBottomKey = 4879;
constexpr COLORREF kTextColour = 0x121110;

struct Key {
    UINT id;
    UINT code;
    int pressed, normal;
};

// The grid in order of creation: three to a row, the last opening the bottom row.
constexpr Key kGrid[] = {
    {4868, 24, 3, 2},   {4869, 25, 7, 6},   {4870, 26, 9, 8},   {4871, 27, 11, 10}, {4872, 28, 13, 12},
    {4873, 29, 15, 14}, {4874, 30, 17, 16}, {4875, 31, 19, 18}, {4876, 32, 21, 20}, {4878, 23, 1, 0},
};
constexpr int kColumnX[] = {10, 125, 240};
constexpr int kKeyWidth = 106;
constexpr int kKeyHeight = 65;

} // namespace

void CQMRHintStrip::SetAsideKeyBDCtrl(IQMRCtrlBase* ctrl) {
    if (ctrl == nullptr)
        return;
    ctrl->ShowCtrl(CTRL_HIDE);
    // A slot left with nothing but this hidden control would still take touches.
    for (int s = 0; s < TIP_SLOT_COUNT; ++s) {
        auto& list = m_vtSlotCtrls[s];
        auto it = std::find(list.begin(), list.end(), ctrl);
        if (it == list.end())
            continue;
        list.erase(it);
        if (list.empty())
            SetRectEmpty(&m_rcSlotRect[s]);
    }
}

void CQMRHintStrip::AddKeyBDCtrls(int, int mode) {
    const bool withBox = mode == 0;
    // Finds and moves, or makes (binding its key once); images are set again on a found key when asked.
    auto place = [&](const GUID& type, UINT id, int x, int y, int width, int height, std::vector<int> images,
                     UINT code, bool resetImages) -> IQMRCtrlBase* {
        const bool made = GetCtrl(static_cast<int>(id)) == nullptr;
        if (!made && resetImages && !images.empty()) {
            IQMRCtrlBase* found = GetCtrl(static_cast<int>(id));
            if (images.size() == 1)
                found->SetCtrlImage(m_szSkinPath, 1, images[0]);
            else
                found->SetCtrlImage(m_szSkinPath, 2, images[0], images[1]);
        }
        IQMRCtrlBase* ctrl = PlaceCtrl(made ? 1 : 0, type, id, x, y, width, height, std::move(images));
        if (ctrl && made && code != 0)
            SetPageCtrlKeyID(id, code, true);
        return ctrl;
    };

    const int backImage = withBox ? 26 : 27;
    RecordCtrl(place(CTRLTYPE_PICTURE, kBackground, 0, withBox ? 0 : 36, 355, withBox ? 364 : 297,
                     {backImage}, 0, true));

    if (withBox) {
        IQMRCtrlBase* box = place(CTRLTYPE_LABEL, kTextBox, 14, 13, 244, 53, {}, 0, false);
        if (box) {
            const LOGFONTW font = TipFont(30, 400);
            box->SetTextFormat(DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
            box->SetCtrlFont(1, &font);
            box->SetCtrlColors(1, kTextColour);
            box->ShowCtrl(CTRL_SHOW);
        }
        RecordCtrl(box);
        IQMRCtrlBase* boxKey = place(CTRLTYPE_BUTTON, kBoxKey, 265, 12, 79, 59, KeyFaces(58, 57), 34, false);
        if (boxKey)
            boxKey->ShowCtrl(CTRL_SHOW);
        RecordCtrl(boxKey);
    } else {
        // The box row belongs to the other layout: a box left from it must not show over this one.
        SetAsideKeyBDCtrl(GetCtrl(static_cast<int>(kTextBox)));
        SetAsideKeyBDCtrl(GetCtrl(static_cast<int>(kBoxKey)));
    }

    const int rowY[] = {withBox ? 80 : 51, withBox ? 150 : 121, withBox ? 220 : 191, withBox ? 290 : 261};
    // A key that is neither found nor made leaves its place to the next key of its row.
    int column = 0;
    for (size_t p = 0; p < std::size(kGrid); ++p) {
        const int row = static_cast<int>(p / 3);
        if (p % 3 == 0)
            column = 0;
        const Key& k = kGrid[p];
        IQMRCtrlBase* key = place(CTRLTYPE_BUTTON, k.id, kColumnX[column], rowY[row], kKeyWidth, kKeyHeight,
                                  KeyFaces(k.pressed, k.normal), k.code, false);
        if (key)
            ++column;
        RecordCtrl(key);
    }

    // The bottom row goes on after the last grid key.
    if (withBox) {
        SetAsideKeyBDCtrl(GetCtrl(static_cast<int>(kModeOneKey)));
        RecordCtrl(place(CTRLTYPE_BUTTON, kBottomKey, kColumnX[column], rowY[3], 216, kKeyHeight,
                         KeyFaces(38, 37), 36, true));
        return;
    }
    IQMRCtrlBase* extra = place(CTRLTYPE_BUTTON, kModeOneKey, kColumnX[column], rowY[3], kKeyWidth,
                                kKeyHeight, KeyFaces(5, 4), 33, true);
    if (extra) {
        extra->ShowCtrl(CTRL_SHOW);
        ++column;
    }
    RecordCtrl(extra);
    RecordCtrl(place(CTRLTYPE_BUTTON, kBottomKey, kColumnX[column], rowY[3], kKeyWidth, kKeyHeight,
                     KeyFaces(36, 35), 36, true));
}
