// CToolBar: a row of command buttons (the toolbar common control) loaded
// from a toolbar resource (its button size and command ids) and the bitmap
// of the same id (the images, one per command, light grey standing for the
// button face). A button sends its command to the frame; at idle time each
// button is enabled, checked or disabled from the frame's routing, and a
// command that nothing handles is disabled. With CBRS_TOOLTIPS the frame
// gives each button the tip part of its command's string ("prompt\ntip");
// with CBRS_FLYBY the message line shows the prompt while the mouse is over it.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxControlBar.h"

#include <vector>

// The toolbar resource type.
#define RT_TOOLBAR MAKEINTRESOURCEA(241)

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd *pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // dwCtrlStyle: the control's own styles (TBSTYLE_*).
    BOOL CreateEx(CWnd *pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // ID_SEPARATOR makes a separator; every other id takes the next image.
    BOOL SetButtons(const UINT *lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    // TBSTATE_* of the button.
    UINT GetButtonState(int nIndex) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler) override;

protected:
    afx_msg BOOL OnHotItemChange(NMHDR *pNMHDR, LRESULT *pResult);
    // Context help over a button is its command's help.
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

    // The buttons' disabled looks, made from the bitmap: Wine draws a
    // disabled button of a masked image as a block of shadow where the
    // image has no light pixels.
    void MakeDisabledImages(HINSTANCE hInst, UINT nIDResource, int nCount);

    CSize m_sizeButton;
    CSize m_sizeImage;
    HIMAGELIST m_hDisabledImages;

    DECLARE_MESSAGE_MAP()
};
