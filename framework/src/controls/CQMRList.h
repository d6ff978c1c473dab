// CQMRList: rows of cells in columns, with the row last touched, a selection, marks and page scrolling.
#pragma once

#include "CQMRTypedCtrl.h"

#include <qmr/frame/CtrlJson.h>
#include <qmr/frame/ctrl/ListState.h>

class CQMRSlider;

class CQMRList : public CQMRTypedCtrl<stListState> {
public:
    // The type's own members of the control's JSON description.
    static void Describe(qmr::frame::JsonWriter& j, const stCtrlState& s, qmr::frame::CtrlDetail detail);
    CQMRList(const GUID& type, UINT id, const RECT& rect) : CQMRTypedCtrl(type, id, rect) {}
    ~CQMRList() override;
    void BindScrollBar(CQMRSlider* slider);
    void UnbindScrollBar(CQMRSlider* slider);
    void SetTopRow(int top);
    int VisibleRows() const;

protected:
    LRESULT Command(UINT command, WPARAM wParam, LPARAM lParam) override;
    void OnPress(POINT pt) override;
    void OnRelease(POINT pt, bool inside) override;
    void OnMoved() override { SetTopRow(Own().top); }

private:
    int RowAt(POINT pt) const;
    int Count() const { return static_cast<int>(Own().rows.size()); }
    int MaxTop() const { return std::max(0, Count() - VisibleRows()); }
    void SyncScrollBar();
    stListRowState* Row(int row);
    LRESULT InsertItem(stListItemData* item);
    LRESULT SetItemText(stListItemData* item);
    LRESULT GetItem(stListItemData* item);
    LRESULT DeleteItem(int row);
    CQMRSlider* m_pScrollBar = nullptr; // no reference: the slider holds one on the list
    int m_nPressedRow = -1;
};
