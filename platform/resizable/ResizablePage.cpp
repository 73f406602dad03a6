/*
 * Ties a property page's WM_SIZE to its anchors: each size change other than minimizing lays the
 * controls out again.
 */
#include "platform/resizable/ResizablePage.h"

IMPLEMENT_DYNAMIC(CResizablePage, CPropertyPage)

BEGIN_MESSAGE_MAP(CResizablePage, CPropertyPage)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CResizablePage::CResizablePage() = default;

CResizablePage::CResizablePage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage(nIDTemplate, nIDCaption) {}

CResizablePage::CResizablePage(LPCSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage(lpszTemplateName, nIDCaption)
{
}

void CResizablePage::OnSize(UINT nType, int cx, int cy)
{
    CPropertyPage::OnSize(nType, cx, cy);
    // A WM_SIZE that comes before any anchor is added is harmless, as the layout then returns at
    // once.
    if (nType != SIZE_MINIMIZED)
        ArrangeLayout();
}
