// CCheckListBox: a list box with a check box before every item. The list
// box is owner-drawn with strings (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
// bind it to a dialog's control with DDX_Control. A click on an item's
// check box, a double-click on it, or the space bar on the selected item
// toggles it and tells the parent with WM_COMMAND CLBN_CHKCHANGE (handled
// with ON_CONTROL(CLBN_CHKCHANGE, id, fn)). Each item's data holds its check
// state, so the item data is not the caller's.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxCtrls.h"

#define CLBN_CHKCHANGE 40

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)
public:
    CCheckListBox() = default;

    // 0 unchecked, 1 checked.
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex) const;

    // The check box's square at the start of an item's rectangle.
    static CRect CheckBoxRect(const RECT &rcItem);

protected:
    void PreSubclassWindow() override;
    afx_msg LRESULT OnDrawItemReflect(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMeasureItemReflect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

    // The item whose check box holds the point, or -1.
    int HitCheckBox(CPoint point) const;
    void Toggle(int nIndex);
    int ItemHeight() const;
};
