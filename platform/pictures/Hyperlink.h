// CHyperlink: a static control that shows a link (underlined, in the link
// colour, with the hand cursor) and opens its address with the shell when
// clicked. The address is the control's text unless SetURL gave one.
#pragma once

#include "platform/framework/window/FrameworkWnd.h"

class CHyperlink : public CStatic {
    DECLARE_DYNAMIC(CHyperlink)
public:
    CHyperlink();

    void SetURL(LPCSTR lpszURL) { m_strURL = lpszURL; }
    CString GetURL() const;
    BOOL IsVisited() const { return m_bVisited; }
    // Opens the address with the shell ("open"; the system-call table's
    // ShellExecuteA, common/SystemCalls.h).
    BOOL Open();

    static const COLORREF clrLink = RGB(0, 0, 238);
    static const COLORREF clrVisited = RGB(85, 26, 139);

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    afx_msg void OnClicked();
    afx_msg HBRUSH CtlColor(CDC *pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CString m_strURL;
    CFont m_font;
    BOOL m_bVisited;
};
