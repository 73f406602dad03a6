// CChildFrame: the document window of a snapshot window, split into the
// tree of the snapshot's subtrees on the left and the list of the selected
// subtree's children on the right. The View menu's styles apply to the list.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/toolkit/SECMDIFrameWnd.h"

class CTolvaView;

class CChildFrame : public SECMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext *pContext) override;
    CSplitterWnd &GetSplitter() { return m_wndSplitter; }
    // The list pane, or null.
    CTolvaView *GetRightPane();

protected:
    afx_msg void OnViewStyle(UINT nCommandID);
    afx_msg void OnUpdateViewStyle(CCmdUI *pCmdUI);

    CSplitterWnd m_wndSplitter;

    DECLARE_MESSAGE_MAP()
};
