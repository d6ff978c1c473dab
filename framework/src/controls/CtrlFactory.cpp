// CreateCtrlOfType: the control class for each control type id.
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

// Compares the type id with the known ones and creates the matching control, handing id and
// rectangle on unchanged. The ids are compared one after another and the first match returns. An
// unknown type gives null, so the caller must check the result before using it. A new control
// class needs its include and a branch here, or it cannot be created through this function.
CQMRCtrl* CreateCtrlOfType(const GUID& type, UINT id, const RECT& rect) {
    if (type == CTRLTYPE_BUTTON)
        return new CQMRButton(type, id, rect);
    if (type == CTRLTYPE_LABEL)
        return new CQMRLabel(type, id, rect);
    if (type == CTRLTYPE_PICTURE)
        return new CQMRPicture(type, id, rect);
    if (type == CTRLTYPE_SLIDER)
        return new CQMRSlider(type, id, rect);
    if (type == CTRLTYPE_CHECKBOX)
        return new CQMRCheckBox(type, id, rect);
    if (type == CTRLTYPE_SPINLIST)
        return new CQMRSpinList(type, id, rect);
    if (type == CTRLTYPE_LIST)
        return new CQMRList(type, id, rect);
    if (type == CTRLTYPE_POINTGRID)
        return new CQMRPointGrid(type, id, rect);
    if (type == CTRLTYPE_MARKBUTTON)
        return new CQMRMarkButton(type, id, rect);
    if (type == CTRLTYPE_TEXTBOX)
        return new CQMRTextBox(type, id, rect);
    return nullptr;
}
