// SECTreeCtrl: the docking toolkit's tree control. The right button selects
// the row under the mouse before the tree's own handling (the context menu
// then belongs to the selected row); a hit on the row's icon, label,
// indentation or state icon counts. Sorting can reach every level at once.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"

class SECTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(SECTreeCtrl)
public:
    // The row under the point (client coordinates) by the hit rule above, or null.
    HTREEITEM RowFromPoint(CPoint point) const;
    // Sorts the children of hParent (TVI_ROOT: the top rows) and, with
    // bAllLevels, the children already inserted below every one of them.
    BOOL SortChildrenCB(PFNTVCOMPARE pfnCompare, LPARAM lParam, HTREEITEM hParent = TVI_ROOT,
                        BOOL bAllLevels = TRUE);
    using CTreeCtrl::SortChildrenCB;

protected:
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
