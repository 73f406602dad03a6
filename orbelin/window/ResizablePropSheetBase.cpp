/*
 * Stores the sheet's placement as its window is destroyed, before the base class handles the
 * message, provided that saving was switched on.
 */
#include "orbelin/window/ResizablePropSheetBase.h"

// The one instantiation that the header's extern template declaration relies on.
template class CPropSheetBaseT<CResizableSheet>;

IMPLEMENT_DYNAMIC(CResizablePropSheetBase, CResizableSheet)

BEGIN_MESSAGE_MAP(CResizablePropSheetBase, CPropSheetBaseT<CResizableSheet>)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizablePropSheetBase::CResizablePropSheetBase(UINT nIDCaption, CWnd *pParentWnd, UINT iSelectPage)
    : CPropSheetBaseT<CResizableSheet>(nIDCaption, pParentWnd, iSelectPage), m_placement(this),
      m_bSavePlacement(FALSE)
{
}

void CResizablePropSheetBase::OnDestroy()
{
    // The tab control and the placement are still there.
    if (m_bSavePlacement)
        m_placement.Save();
    CPropSheetBaseT<CResizableSheet>::OnDestroy();
}
