/*
 * Finds the row under a point, selects it on a right click before the default handling runs, and
 * sorts a branch with or without the levels below it.
 */
#include "platform/toolkit/SECTreeCtrl.h"

IMPLEMENT_DYNAMIC(SECTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(SECTreeCtrl, CTreeCtrl)
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

HTREEITEM SECTreeCtrl::RowFromPoint(CPoint point) const
{
    UINT flags = 0;
    HTREEITEM hItem = HitTest(point, &flags);
    const UINT kOnRow = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMINDENT | TVHT_ONITEMSTATEICON;
    return hItem && (flags & kOnRow) ? hItem : nullptr;
}

void SECTreeCtrl::OnRButtonDown(UINT, CPoint point)
{
    if (HTREEITEM hItem = RowFromPoint(point))
        SelectItem(hItem);
    Default();
}

BOOL SECTreeCtrl::SortChildrenCB(PFNTVCOMPARE pfnCompare, LPARAM lParam, HTREEITEM hParent, BOOL bAllLevels)
{
    TVSORTCB sort = {hParent, pfnCompare, lParam};
    BOOL ok = CTreeCtrl::SortChildrenCB(&sort);
    if (!bAllLevels)
        return ok;
    // TVI_ROOT is no real item, so the top rows start at GetRootItem. The recursive call stands
    // before ok, so a level that fails does not keep later siblings from being sorted.
    for (HTREEITEM h = hParent == TVI_ROOT ? GetRootItem() : GetChildItem(hParent); h; h = GetNextSiblingItem(h))
        if (GetChildItem(h))
            ok = SortChildrenCB(pfnCompare, lParam, h, TRUE) && ok;
    return ok;
}
