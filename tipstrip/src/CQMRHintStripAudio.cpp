// CQMRHintStrip: the volume and sound tips and the audio parser's reports.
#include "CQMRHintStrip.h"

namespace {

constexpr UINT kBackground = 4887;
constexpr UINT kNumber = 4880;
constexpr UINT kLine = 4891;
constexpr UINT kCaption = 4890;
// The caption is a disabled button naming what the slider sets: drawn in the text colour, not dimmed.
constexpr COLORREF kCaptionText = 0xE6E2DC;
constexpr UINT kSlider = 4888;
constexpr UINT kCheck = 4889;
constexpr const WCHAR* kAudioTexts = L"Audio.lng";

// Per mode of the value tip: caption image, caption text (0 none) and whether the line label shows.
struct ValueMode {
    int image;
    int text;
    bool line;
};
// Indexed by the mode of AddVolCtrls and kept parallel to kModeKind: mode 3 has caption text 1 and
// is built as kind 4. A row added here needs its kind there.
constexpr ValueMode kModes[] = {
    {62, 0, false},
    {56, 0, false},
    {29, 0, false},
    {IMAGE_INDEX_NONE, 1, true},
    {IMAGE_INDEX_NONE, 2, true},
    {IMAGE_INDEX_NONE, 3, true},
    {IMAGE_INDEX_NONE, 4, true},
};

// Tip kind each value tip mode is built for.
constexpr int kModeKind[] = {1, 16, 15, 4, 5, 6, 7};

} // namespace

// Both tests are needed: the map keeps its entry after a tip has gone, and a slot's kind alone
// does not tell which tip the shared controls were last arranged for.
bool CQMRHintStrip::ValueTipShows(int kind) const {
    auto it = m_setKind.find(kBackground);
    return it != m_setKind.end() && it->second == kind && AnySlotKind(kind);
}

void CQMRHintStrip::AddVolCtrls(int create, int mode) {
    const LOGFONTW font = TipFont(32, 500);

    IQMRCtrlBase* background = PlaceCtrl(create, CTRLTYPE_PICTURE, kBackground, 0, 0, 461, 67, {39});
    RecordCtrl(background);

    IQMRCtrlBase* labels[2] = {PlaceCtrl(create, CTRLTYPE_LABEL, kNumber, 420, 0, 30, 67, {}), nullptr};
    if (labels[0]) {
        if (create) {
            labels[0]->SetCtrlFont(1, &font);
            labels[0]->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        labels[0]->ShowCtrl(CTRL_SHOW);
    }
    RecordCtrl(labels[0]);
    labels[1] = PlaceCtrl(create, CTRLTYPE_LABEL, kLine, 420, 0, 30, 67, {});
    if (labels[1]) {
        if (create) {
            labels[1]->SetCtrlFont(1, &font);
            labels[1]->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        labels[1]->ShowCtrl(CTRL_SHOW);
    }
    RecordCtrl(labels[1]);

    IQMRCtrlBase* caption = PlaceCtrl(create, CTRLTYPE_BUTTON, kCaption, 24, 12, 42, 42, {});
    if (caption) {
        if (create) {
            caption->SetCtrlFont(1, &font);
            caption->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            caption->SetCtrlColors(4, kCaptionText, kCaptionText, kCaptionText, kCaptionText);
        }
        caption->MoveTextRect(m_ptLeftTop.x + 5, m_ptLeftTop.y, 80, 67);
        caption->EnableCtrl(FALSE);
    }
    RecordCtrl(caption);

    IQMRCtrlBase* slider = PlaceCtrl(create, CTRLTYPE_SLIDER, kSlider, 138, 0, 280, 67, {64, 65});
    if (slider) {
        if (create) {
            slider->SendCtrlCmd(SLIDERCMD_SETUP8, 0, 0);
            slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, m_nVolumeMax);
        }
        slider->ShowCtrl(CTRL_SHOW);
        if (create)
            slider->EnableCtrl(FALSE);
    }
    RecordCtrl(slider);

    IQMRCtrlBase* check = PlaceCtrl(create, CTRLTYPE_CHECKBOX, kCheck, 89, 0, 49, 67, {30, 50});
    if (check) {
        check->SendCtrlCmd(CTRLCMD_INITCHECK, m_byStatus[0], 0);
        check->ShowCtrl(CTRL_SHOW);
        check->EnableCtrl(FALSE);
    }
    RecordCtrl(check);

    const ValueMode& m = kModes[mode];
    if (caption) {
        caption->SetCtrlImage(m_szSkinPath, 1, m.image);
        caption->SetText(m.text ? GetLanguageFileText(kAudioTexts, m.text) : L"");
    }
    if (labels[0])
        labels[0]->ShowCtrl(m.line ? CTRL_HIDE : CTRL_SHOW);
    if (labels[1])
        labels[1]->ShowCtrl(m.line ? CTRL_SHOW : CTRL_HIDE);
    m_setKind[kBackground] = kModeKind[mode];
}

void CQMRHintStrip::AddPACtrls(int, int) {
    const LOGFONTW font = TipFont(32, 500);
    auto place = [this](const GUID& type, UINT id, int x, int y, int w, int h, std::vector<int> images,
                        bool& made) {
        made = GetCtrl(static_cast<int>(id)) == nullptr;
        return PlaceCtrl(made ? 1 : 0, type, id, x, y, w, h, std::move(images));
    };
    bool made = false;

    IQMRCtrlBase* background = place(CTRLTYPE_PICTURE, kBackground, 0, 0, 461, 67, {39}, made);
    if (background && !made)
        background->SetCtrlImage(m_szSkinPath, 1, 39);
    RecordCtrl(background);

    IQMRCtrlBase* number = place(CTRLTYPE_LABEL, kNumber, 420, 0, 30, 67, {}, made);
    if (number) {
        number->SetCtrlFont(1, &font);
        if (made)
            number->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        number->ShowCtrl(CTRL_HIDE);
    }
    RecordCtrl(number);

    IQMRCtrlBase* line = place(CTRLTYPE_LABEL, kLine, 0, 0, 461, 67, {}, made);
    if (line) {
        line->SetCtrlFont(1, &font);
        line->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        line->ShowCtrl(CTRL_SHOW);
    }
    RecordCtrl(line);

    IQMRCtrlBase* caption = place(CTRLTYPE_BUTTON, kCaption, 0, 0, 0, 0, {}, made);
    if (caption) {
        caption->SetCtrlFont(1, &font);
        caption->SetTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        caption->SetText(L"");
        caption->SetCtrlImage(m_szSkinPath, 1, IMAGE_INDEX_NONE);
    }
    RecordCtrl(caption);

    IQMRCtrlBase* slider = place(CTRLTYPE_SLIDER, kSlider, 80, 0, 340, 67, {64, 65}, made);
    if (slider) {
        if (made) {
            slider->SendCtrlCmd(SLIDERCMD_SETUP8, 0, 0);
            slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, m_nVolumeMax);
            slider->EnableCtrl(FALSE);
        }
        slider->ShowCtrl(CTRL_HIDE);
    }
    RecordCtrl(slider);

    IQMRCtrlBase* check = place(CTRLTYPE_CHECKBOX, kCheck, 89, 0, 49, 67, {30, 50}, made);
    if (check) {
        if (made) {
            check->SendCtrlCmd(CTRLCMD_INITCHECK, 0, 0);
        } else {
            check->ShowCtrl(CTRL_SHOW);
            check->SendCtrlCmd(CTRLCMD_INITCHECK, m_byStatus[0], 0);
        }
        check->EnableCtrl(FALSE);
        check->ShowCtrl(CTRL_HIDE);
    }
    RecordCtrl(check);
    m_setKind[kBackground] = m_nSlotKind[m_nCurSlot];
}

LRESULT CQMRHintStrip::OnAudioInfo(UINT item, LPARAM value) {
    if (item == WPARAM_AUDIO_ATBU) {
        if (value != 0) {
            // The record is read up to byte 5, so the sender must supply at least six bytes. A
            // null value keeps the old limits.
            const BYTE* record = reinterpret_cast<const BYTE*>(value);
            m_nVolumeMax = record[2];
            m_nItemMax = record[1];
            m_nItem3Max = record[5];
        }
        return 0;
    }
    auto setText = [this](UINT id, const WCHAR* text) {
        if (IQMRCtrlBase* ctrl = GetCtrl(static_cast<int>(id)))
            ctrl->SetText(text);
    };
    // The slider serves several items with different limits, so the range is set before the
    // position each time.
    auto setSlider = [this](int top, LPARAM position) {
        if (IQMRCtrlBase* slider = GetCtrl(static_cast<int>(kSlider))) {
            slider->SendCtrlCmd(SLIDERCMD_SETRANGE, 0, top);
            slider->SendCtrlCmd(SLIDERCMD_SETPOS, static_cast<WPARAM>(position), 0);
        }
    };
    CQMRString text;
    switch (item) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Items 0 to 3 belong to kinds 4 to 7: item 2 is shown only while the set is built as kind
        // 6.
        if (!ValueTipShows(static_cast<int>(item) + 4))
            return 0;
        text.Format(L"%d", static_cast<int>(value));
        setText(kLine, text.GetBuffer());
        setSlider(item == 3 ? m_nItem3Max : m_nItemMax, value);
        break;
    }
    case AUDIO_ITEM_PRESET:
        if (!ValueTipShows(14))
            return 0;
        // Values 0 to 5 select texts 23 to 28, so 2 gives text 25. Other values leave the label
        // unchanged.
        if (value >= 0 && value <= 5)
            setText(kLine, GetLanguageFileText(kAudioTexts, 23 + static_cast<int>(value)));
        break;
    case AUDIO_ITEM_SEATROW:
    case AUDIO_ITEM_SEATCOLUMN: {
        if (!ValueTipShows(item == AUDIO_ITEM_SEATROW ? 8 : 9))
            return 0;
        const WCHAR* name = GetLanguageFileText(kAudioTexts, item == AUDIO_ITEM_SEATROW ? 13 : 14);
        text.Format(L"%s:%d", name, static_cast<int>(value));
        setText(kLine, text.GetBuffer());
        break;
    }
    case 14:
    case 15:
    case 16: {
        // The kinds do not follow the item order: 14 goes to kind 1, 15 to 16 and 16 to 15. The
        // images below match the first three rows of kModes.
        const int kind = item == 14 ? 1 : (item == 15 ? 16 : 15);
        if (!ValueTipShows(kind))
            return 0;
        text.Format(L"%d", static_cast<int>(value));
        setText(kNumber, text.GetBuffer());
        if (IQMRCtrlBase* caption = GetCtrl(static_cast<int>(kCaption))) {
            caption->SetCtrlImage(m_szSkinPath, 1, item == 14 ? 62 : (item == 15 ? 56 : 29));
            if (item == 14)
                caption->SetText(L"");
            else
                caption->ShowCtrl(CTRL_SHOW);
        }
        setSlider(m_nVolumeMax, value);
        break;
    }
    default:
        return 0;
    }
    Refresh(false);
    return 0;
}
