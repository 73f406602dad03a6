// CStatusBar: the bar at the bottom of a frame. Its panes are given by ids:
// ID_SEPARATOR is the message line, which takes the room the others leave;
// any other id shows that string and is updated at idle time from the
// frame's routing (enabled: its text shows; SetText: that text).
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxControlBar.h"

#include <vector>

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT *lpIDArray, int nIDCount);
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler) override;

protected:
    struct Pane {
        UINT nID;
        int cxText; // width of the pane's own string; the message line stretches
        CString strText;
    };
    // Divides the bar among the panes.
    void UpdateParts();

    afx_msg void OnSize(UINT nType, int cx, int cy);

    std::vector<Pane> m_panes;

    DECLARE_MESSAGE_MAP()
};
