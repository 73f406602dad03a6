// CResizableSheet: a property sheet (normal mode, with tabs) that the user
// can resize. The tab control grows with the window, the buttons keep
// their distance to the bottom-right corner, the active page fills the
// tab control's display area (pages made from CResizablePage then lay out
// their own controls), and a size grip sits in the corner. The sheet never
// becomes smaller than it was made.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"
#include "platform/resizable/ResizableGrip.h"
#include "platform/resizable/ResizableLayout.h"

class CResizableSheet : public CPropertySheet, public CResizableLayout, public CResizableGrip {
    DECLARE_DYNAMIC(CResizableSheet)
public:
    CResizableSheet();
    explicit CResizableSheet(UINT nIDCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CResizableSheet(LPCSTR pszCaption, CWnd *pParentWnd = nullptr, UINT iSelectPage = 0);

    BOOL OnInitDialog() override;
    // The anchors, then the active page into the tab control's display area.
    void ArrangeLayout() override;
    // The area a page fills, in the sheet's client coordinates.
    BOOL GetPageRect(RECT *pRect) const;
    // The smallest size the user can give the window (its size when made).
    CSize GetMinTrackSize() const { return m_minTrack; }

protected:
    CWnd *GetResizableWnd() const override { return const_cast<CResizableSheet *>(this); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void FitActivePage();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO *lpMMI);
    DECLARE_MESSAGE_MAP()

private:
    // A thick frame instead of the dialog frame, with the client area kept.
    void MakeResizable();

    CSize m_minTrack;
    BOOL m_bLayoutReady;
};
