/*
 * Keeps a grid of child windows laid out with draggable gaps between them. The sizes live in
 * m_rows and m_cols: creating a view, setting row or column info and dragging change the ideal
 * sizes, then RecalcLayout turns those into current sizes and moves the panes. Hit testing and
 * dragging read the current sizes, so they agree with the last layout. CreateStatic has to succeed
 * first, as it fills the two vectors that the other methods index. Panes are looked up by control
 * id instead of being stored.
 */
#include "platform/framework/window/AfxSplitterWnd.h"
#include "platform/framework/window/AfxView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() : m_cxSplitter(6), m_cySplitter(6), m_nTracking(-1), m_nTrackOffset(0) {}

CSplitterWnd::~CSplitterWnd() {}

BOOL CSplitterWnd::CreateStatic(CWnd *pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID)
{
    // The limit of 16 comes from the pane ids, which give each row 16 numbers: a column 16 in row
    // 0 would get the same id as column 0 in row 1.
    if (!pParentWnd || nRows < 1 || nRows > 16 || nCols < 1 || nCols > 16)
        return FALSE;
    // Both vectors are filled together, so a check that one is not empty holds for the other. Each
    // entry starts with ideal size 0, minimum 10 and current size 0.
    m_rows.assign(static_cast<size_t>(nRows), Info{0, 10, 0});
    m_cols.assign(static_cast<size_t>(nCols), Info{0, 10, 0});
    // The gaps between the panes are the bars: the class paints them in the face colour.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    CString strClass = lpszClass;
    return CreateEx(0, strClass, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, pParentWnd->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
}

BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass *pViewClass, SIZE sizeInit, CCreateContext *pContext)
{
    // A cell that already has a window is refused, since two children with one id could not be
    // told apart.
    if (row < 0 || row >= GetRowCount() || col < 0 || col >= GetColumnCount() || GetPane(row, col))
        return FALSE;
    // These sizes belong to the whole column and row, so the latest view created in a column sets
    // its width for all the panes in it.
    m_cols[static_cast<size_t>(col)].nIdealSize = sizeInit.cx;
    m_rows[static_cast<size_t>(row)].nIdealSize = sizeInit.cy;
    // Works on a copy, so that putting in the view class leaves the caller's context as it was.
    CCreateContext context = {};
    if (pContext)
        context = *pContext;
    context.m_pNewViewClass = pViewClass;
    if (!AfxCreateView(pViewClass, &context, this, IdFromRowCol(row, col)))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd *CSplitterWnd::GetPane(int row, int col) const
{
    // Gives null both before the splitter has a window and for a cell without a pane.
    HWND h = m_hWnd ? ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)) : nullptr;
    return h ? FromHandle(h) : nullptr;
}

BOOL CSplitterWnd::IsChildPane(CWnd *pWnd, int *pRow, int *pCol) const
{
    if (!pWnd || !pWnd->m_hWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd)
        return FALSE;
    // Undoes IdFromRowCol: an offset of 18 is row 1, column 2. Ids below the first pane give a
    // negative offset, which the test below rejects.
    int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    int row = id / 16, col = id % 16;
    if (id < 0 || row >= GetRowCount() || col >= GetColumnCount())
        return FALSE;
    // Either pointer may be null. On failure neither target is written, so callers keep the values
    // they started with.
    if (pRow)
        *pRow = row;
    if (pCol)
        *pCol = col;
    return TRUE;
}

void CSplitterWnd::GetColumnInfo(int col, int &cxCur, int &cxMin) const
{
    cxCur = m_cols[static_cast<size_t>(col)].nCurSize;
    cxMin = m_cols[static_cast<size_t>(col)].nMinSize;
}

// Takes effect at the next RecalcLayout; nothing moves here.
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin)
{
    m_cols[static_cast<size_t>(col)].nIdealSize = std::max(cxIdeal, 0);
    m_cols[static_cast<size_t>(col)].nMinSize = std::max(cxMin, 0);
}

void CSplitterWnd::GetRowInfo(int row, int &cyCur, int &cyMin) const
{
    cyCur = m_rows[static_cast<size_t>(row)].nCurSize;
    cyMin = m_rows[static_cast<size_t>(row)].nMinSize;
}

void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin)
{
    m_rows[static_cast<size_t>(row)].nIdealSize = std::max(cyIdeal, 0);
    m_rows[static_cast<size_t>(row)].nMinSize = std::max(cyMin, 0);
}

// Hands out the room from first to last, each entry getting its ideal size or what is left. With
// 300 pixels, bars of 6 and ideals 100, 250 and 50, there are 288 to share: 100, then 188, then 0
// for the last. The vector must not be empty because of back().
void CSplitterWnd::Layout(std::vector<Info> &infos, int nTotal, int nSplitter)
{
    int left = std::max(0, nTotal - nSplitter * (static_cast<int>(infos.size()) - 1));
    for (size_t i = 0; i + 1 < infos.size(); ++i) {
        infos[i].nCurSize = std::min(infos[i].nIdealSize, left);
        left -= infos[i].nCurSize;
    }
    infos.back().nCurSize = left;
}

void CSplitterWnd::RecalcLayout()
{
    // The size message can arrive before there is a grid, and Layout needs at least one entry.
    if (!m_hWnd || m_rows.empty())
        return;
    CRect client;
    GetClientRect(&client);
    Layout(m_cols, client.Width(), m_cxSplitter);
    Layout(m_rows, client.Height(), m_cySplitter);
    int y = 0;
    for (int row = 0; row < GetRowCount(); ++row) {
        int x = 0;
        int cy = m_rows[static_cast<size_t>(row)].nCurSize;
        for (int col = 0; col < GetColumnCount(); ++col) {
            int cx = m_cols[static_cast<size_t>(col)].nCurSize;
            // A cell without a pane is skipped but keeps its room, so its neighbours stay in line.
            if (HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col)))
                ::SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
            x += cx + m_cxSplitter;
        }
        y += cy + m_cySplitter;
    }
    // The bars are just uncovered background, so they have to be repainted where they now lie.
    Invalidate();
}

// Walks the current sizes and bars from the left, then from the top; the last column and row have
// no bar after them. Row bars start at -2 because -1 means no bar: row 0 gives -2, row 1 gives -3.
// Where two bars cross, the column bar wins, as it is tested first.
int CSplitterWnd::HitTestBar(CPoint pt) const
{
    int x = 0;
    for (size_t col = 0; col + 1 < m_cols.size(); ++col) {
        x += m_cols[col].nCurSize;
        if (pt.x >= x && pt.x < x + m_cxSplitter)
            return static_cast<int>(col);
        x += m_cxSplitter;
    }
    int y = 0;
    for (size_t row = 0; row + 1 < m_rows.size(); ++row) {
        y += m_rows[row].nCurSize;
        if (pt.y >= y && pt.y < y + m_cySplitter)
            return -static_cast<int>(row) - 2;
        y += m_cySplitter;
    }
    return -1;
}

void CSplitterWnd::ActivateNext(BOOL bPrev)
{
    CFrameWnd *pFrame = GetParentFrame();
    int count = GetRowCount() * GetColumnCount();
    if (!pFrame || count == 0)
        return;
    int current = 0, row = 0, col = 0;
    if (IsChildPane(pFrame->GetActiveView(), &row, &col))
        current = row * GetColumnCount() + col;
    // Tries the cells in turn and wraps round, skipping empty ones; the last step comes back to
    // the current cell. Going back adds count - step to stay clear of a negative remainder: from
    // cell 0 of 4, the first try is (0 + 3) % 4 = 3.
    for (int step = 1; step <= count; ++step) {
        int next = (current + (bPrev ? count - step : step)) % count;
        CWnd *pPane = GetPane(next / GetColumnCount(), next % GetColumnCount());
        if (!pPane)
            continue;
        if (pPane->IsKindOf(RUNTIME_CLASS(CView)))
            pFrame->SetActiveView(static_cast<CView *>(pPane));
        pPane->SetFocus();
        return;
    }
}

void CSplitterWnd::OnSize(UINT, int, int)
{
    RecalcLayout();
}

BOOL CSplitterWnd::OnSetCursor(CWnd *pWnd, UINT nHitTest, UINT message)
{
    // Panes pass this message up to their parent too, so the window is compared to leave the
    // cursor over a pane alone.
    if (pWnd && pWnd->m_hWnd == m_hWnd && nHitTest == HTCLIENT) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        // During a drag the bar being dragged decides the cursor, even when the mouse has run
        // ahead of it.
        int bar = m_nTracking != -1 ? m_nTracking : HitTestBar(pt);
        if (bar != -1) {
            ::SetCursor(::LoadCursorA(nullptr, bar >= 0 ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point)
{
    m_nTracking = HitTestBar(point);
    if (m_nTracking == -1)
        return;
    // Where in the bar it was taken, so the bar does not jump.
    int start = 0;
    if (m_nTracking >= 0) {
        // Adds up to the near edge of the bar. With columns of 100 and 150 and bars of 6, bar 1
        // starts at 100 + 156 = 256, so a press at 258 gives an offset of 2.
        for (int c = 0; c <= m_nTracking; ++c)
            start += m_cols[static_cast<size_t>(c)].nCurSize + (c ? m_cxSplitter : 0);
        m_nTrackOffset = point.x - start;
    } else {
        int row = -m_nTracking - 2;
        for (int r = 0; r <= row; ++r)
            start += m_rows[static_cast<size_t>(r)].nCurSize + (r ? m_cySplitter : 0);
        m_nTrackOffset = point.y - start;
    }
    ::SetCapture(m_hWnd);
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point)
{
    // Without the capture the drag is not followed, for instance after another window has taken
    // it.
    if (m_nTracking == -1 || ::GetCapture() != m_hWnd)
        return;
    if (m_nTracking >= 0) {
        int before = 0;
        for (int c = 0; c < m_nTracking; ++c)
            before += m_cols[static_cast<size_t>(c)].nCurSize + m_cxSplitter;
        // The new size is the mouse position less the grip offset and everything before this
        // column. In the example above, moving to 278 gives 278 - 2 - 106 = 170. The minimum is
        // applied here; Layout then caps the size at the room there is.
        Info &info = m_cols[static_cast<size_t>(m_nTracking)];
        info.nIdealSize = std::max(info.nMinSize, static_cast<int>(point.x) - m_nTrackOffset - before);
    } else {
        // Turns the row bar's code back into its row: -3 becomes 1.
        int row = -m_nTracking - 2;
        int before = 0;
        for (int r = 0; r < row; ++r)
            before += m_rows[static_cast<size_t>(r)].nCurSize + m_cySplitter;
        Info &info = m_rows[static_cast<size_t>(row)];
        info.nIdealSize = std::max(info.nMinSize, static_cast<int>(point.y) - m_nTrackOffset - before);
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint)
{
    if (m_nTracking != -1 && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nTracking = -1;
}

BOOL CSplitterWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The base class gets the first try. Whatever it leaves is sent to the parent, and TRUE is
    // returned either way because the message has then been passed on.
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // The frame has the rest.
    ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, wParam, lParam);
    return TRUE;
}

BOOL CSplitterWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult))
        return TRUE;
    *pResult = ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, wParam, lParam);
    return TRUE;
}
