// CStartMgrSheet: Orbelin's window, a resizable property sheet with one
// page per start-up source, standing as the program's own window. It
// reopens at the size, position and page it had when it was closed (the
// first time it opens in the middle of the screen), and
// lets the active page bring its buttons up to date while the loop idles.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "orbelin/OrbelinRes.h"
#include "orbelin/window/ResizablePropSheetBase.h"

class CStartMgrSheet : public CResizablePropSheetBase {
    DECLARE_DYNAMIC(CStartMgrSheet)
public:
    explicit CStartMgrSheet(UINT nIDCaption = IDS_ORBELIN_CAPTION, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;
    // Names the placement ("<name> position"), restores it now (or centres
    // the sheet when nothing is stored) and saves it when the window goes.
    void KeepPlacement(LPCSTR name, BOOL bRectOnly, BOOL bWithPage);

protected:
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
