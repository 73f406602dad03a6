// CResizablePropSheetBase: the maker's property-sheet base (application
// window, system menu, palette, title font) built on the resizable sheet.
// It owns the sheet's saved placement and writes it when the window is
// destroyed, once saving was switched on.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "applib/dialogs/PropSheetBase.h"
#include "orbelin/window/PlacementSetting.h"
#include "platform/resizable/ResizableSheet.h"

extern template class CPropSheetBaseT<CResizableSheet>;

class CResizablePropSheetBase : public CPropSheetBaseT<CResizableSheet> {
    DECLARE_DYNAMIC(CResizablePropSheetBase)
public:
    explicit CResizablePropSheetBase(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);

    CSheetPlacementSetting &GetPlacement() { return m_placement; }
    void EnableSavePlacement(BOOL bSave = TRUE) { m_bSavePlacement = bSave; }

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CSheetPlacementSetting m_placement;
    BOOL m_bSavePlacement;
};
