// CResizablePage: a property page whose controls follow their anchors
// (CResizableLayout) when the page is resized, as a CResizableSheet does
// with its active page. Anchors are added in OnInitDialog, while the page
// still has the size of its dialog template.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/FrameworkWnd.h"
#include "platform/resizable/ResizableLayout.h"

class CResizablePage : public CPropertyPage, public CResizableLayout {
    DECLARE_DYNAMIC(CResizablePage)
public:
    CResizablePage();
    explicit CResizablePage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CResizablePage(LPCSTR lpszTemplateName, UINT nIDCaption = 0);

protected:
    CWnd *GetResizableWnd() const override { return const_cast<CResizablePage *>(this); }

    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
