// CSplitterWnd: a static splitter, a fixed grid of panes (views) with bars
// between them that the user drags to share the room. Each column (row)
// but the last keeps its ideal size, the last takes the rest. The splitter
// is its frame's first pane; pane (row, col) has the id
// AFX_IDW_PANE_FIRST + row * 16 + col. Commands and notifications that
// neither a pane nor the splitter handles go on to the frame.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxFrameWnd.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    // nRows and nCols from 1 to 16.
    BOOL CreateStatic(CWnd *pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // A view of the class as pane (row, col); sizeInit gives the ideal width
    // of its column and height of its row.
    virtual BOOL CreateView(int row, int col, CRuntimeClass *pViewClass, SIZE sizeInit, CCreateContext *pContext);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return static_cast<int>(m_cols.size()); }
    CWnd *GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    BOOL IsChildPane(CWnd *pWnd, int *pRow, int *pCol) const;
    void GetColumnInfo(int col, int &cxCur, int &cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void GetRowInfo(int row, int &cyCur, int &cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    virtual void RecalcLayout();
    // Puts the focus (and the frame's active view) on the next pane, or the previous.
    void ActivateNext(BOOL bPrev = FALSE);

    int m_cxSplitter; // the bars' width
    int m_cySplitter;

protected:
    struct Info {
        int nIdealSize;
        int nMinSize;
        int nCurSize;
    };
    // The bar under the point: column bar c (>= 0), row bar -(r + 2), or -1.
    int HitTestBar(CPoint pt) const;
    static void Layout(std::vector<Info> &infos, int nTotal, int nSplitter);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult) override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    std::vector<Info> m_rows;
    std::vector<Info> m_cols;
    int m_nTracking;  // the bar being dragged, as HitTestBar gives it
    int m_nTrackOffset;

    DECLARE_MESSAGE_MAP()
};
