// The control type table: each type id's control class and JSON description.
#include "CQMRButton.h"
#include "CQMRCheckBox.h"
#include "CQMRLabel.h"
#include "CQMRList.h"
#include "CQMRMarkButton.h"
#include "CQMRPicture.h"
#include "CQMRPointGrid.h"
#include "CQMRSlider.h"
#include "CQMRSpinList.h"
#include "CQMRTextBox.h"

#include "qmr/frame/LayoutReader.h"

namespace {

// Maps a control's type id to the functions that build it and describe it, so that creation and
// the JSON dump share one table. Both look the id up through Find, which compares GUIDs by value
// and returns null for an unknown one. A control class joins by one Entry line, and needs a
// constructor taking type, id and rectangle and a static Describe.
struct CtrlType {
    const GUID* type;
    CQMRCtrl* (*create)(const GUID& type, UINT id, const RECT& rect);
    void (*describe)(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
};

template <class Ctrl> CQMRCtrl* Make(const GUID& type, UINT id, const RECT& rect) {
    return new Ctrl(type, id, rect);
}
template <class Ctrl> constexpr CtrlType Entry(const GUID& type) {
    return {&type, Make<Ctrl>, Ctrl::Describe};
}

const CtrlType kCtrlTypes[] = {
    Entry<CQMRButton>(CTRLTYPE_BUTTON),
    Entry<CQMRLabel>(CTRLTYPE_LABEL),
    Entry<CQMRPicture>(CTRLTYPE_PICTURE),
    Entry<CQMRSlider>(CTRLTYPE_SLIDER),
    Entry<CQMRCheckBox>(CTRLTYPE_CHECKBOX),
    Entry<CQMRSpinList>(CTRLTYPE_SPINLIST),
    Entry<CQMRList>(CTRLTYPE_LIST),
    Entry<CQMRPointGrid>(CTRLTYPE_POINTGRID),
    Entry<CQMRMarkButton>(CTRLTYPE_MARKBUTTON),
    Entry<CQMRTextBox>(CTRLTYPE_TEXTBOX),
};

const CtrlType* Find(const GUID& type) {
    for (const CtrlType& t : kCtrlTypes)
        if (IsEqualGUID(*t.type, type))
            return &t;
    return nullptr;
}

} // namespace

// An unknown type yields null, so callers must check the result; otherwise they get a control made
// with new.
CQMRCtrl* CreateCtrlOfType(const GUID& type, UINT id, const RECT& rect) {
    const CtrlType* t = Find(type);
    return t != nullptr ? t->create(type, id, rect) : nullptr;
}

// Adds members to an object the caller has already opened; for an unknown type it writes nothing.
void qmr::frame::DescribeCtrlType(JsonWriter& j, const stCtrlState& s, CtrlDetail detail) {
    if (const CtrlType* t = Find(s.type))
        t->describe(j, s, detail);
}

void qmr::frame::DescribeCtrlId(JsonWriter& j, const stCtrlState& s) {
    // The id is unsigned, so an id given as -1 is turned back here instead of showing as
    // 4294967295.
    j.Num("id", s.id == 0xFFFFFFFFu ? -1 : static_cast<long long>(s.id));
    j.Key("type");
    j.Text(std::string_view(CtrlTypeName(s.type)));
}

void qmr::frame::DescribeCtrlFlags(JsonWriter& j, const stCtrlState& s) {
    j.Bool("visible", s.visible);
    j.Bool("enabled", s.enabled);
    j.Bool("pressed", s.pressed);
    j.Bool("attached", s.attached);
    j.Bool("pageShown", s.pageShown);
    j.Text("text", s.text);
}
