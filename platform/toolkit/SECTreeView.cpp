/*
 * Puts a tree control and a header control in one view and paints the columns beside the tree
 * itself. OnCreate makes both children, and LayoutChildren places them again after a resize or a
 * change of tree style. The header keeps the columns' widths and formats even while hidden, and
 * painting reads them from there. When the tree paints a row, its custom draw reaches OnNotify,
 * then OnTreeCustomDraw and DrawColumns, which asks for the cell texts with GetColumnText. That
 * request and the heading clicks go through the view's own message map as reflected notifications.
 */
#include "platform/toolkit/SECTreeView.h"

IMPLEMENT_DYNCREATE(SECTreeView, CView)

namespace {
const UINT kTreeId = 100;
const UINT kHeaderId = 101;
const int kTextMargin = 4;
} // namespace

BEGIN_MESSAGE_MAP(SECTreeView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

SECTreeView::SECTreeView() : m_dwTreeStyleEx(0), m_dwListStyleEx(0) {}

SECTreeView::~SECTreeView() {}

int SECTreeView::OnCreate(LPCREATESTRUCTA lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    // The tree styles given to the view are the tree's.
    DWORD treeStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (lpcs->style & 0xFFFF);
    // The tree must not scroll sideways here, because the columns are drawn at the header's
    // positions, which do not move with it.
    if (IsMultiColumn())
        treeStyle |= TVS_NOHSCROLL;
    if (!m_tree.Create(treeStyle, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    // Made without WS_VISIBLE and whatever the styles say, since the column methods need its
    // window; ShowHeader decides whether it is seen.
    if (!m_header.Create(WS_CHILD | HDS_BUTTONS | HDS_HORZ | HDS_FULLDRAG, CRect(0, 0, 0, 0), this, kHeaderId))
        return -1;
    m_header.SetFont(m_tree.GetFont(), FALSE);
    // Column 0 stands for the tree's own text and has to exist first, so that later columns count
    // from 1.
    InsertColumn(0, "", LVCFMT_LEFT, 200);
    ShowHeader();
    LayoutChildren();
    return 0;
}

void SECTreeView::ModifyTreeCtrlStyleEx(DWORD dwRemove, DWORD dwAdd)
{
    // Removal comes first, so a bit in both arguments ends up set. Before the window exists only
    // the value is kept, and OnCreate applies it.
    m_dwTreeStyleEx = (m_dwTreeStyleEx & ~dwRemove) | dwAdd;
    if (!m_hWnd)
        return;
    m_tree.ModifyStyle(IsMultiColumn() ? 0 : TVS_NOHSCROLL, IsMultiColumn() ? TVS_NOHSCROLL : 0);
    ShowHeader();
    LayoutChildren();
    ReMeasureAllItems();
}

void SECTreeView::ModifyListCtrlStyleEx(DWORD dwRemove, DWORD dwAdd)
{
    m_dwListStyleEx = (m_dwListStyleEx & ~dwRemove) | dwAdd;
    if (m_hWnd)
        ReMeasureAllItems();
}

void SECTreeView::ShowHeader()
{
    m_header.ShowWindow(HasHeader() ? SW_SHOWNA : SW_HIDE);
}

void SECTreeView::LayoutChildren()
{
    if (!m_tree.m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    if (HasHeader()) {
        WINDOWPOS wp = {};
        HDLAYOUT layout = {&client, &wp};
        // HDM_LAYOUT fills wp with the header's place and moves the top of client below it. With a
        // client area 200 high and a header of 20, wp.cy is 20, client.top becomes 20 and the tree
        // gets the other 180.
        m_header.SendMessage(HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        ::SetWindowPos(m_header.m_hWnd, nullptr, wp.x, wp.y, wp.cx, wp.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::SetWindowPos(m_tree.m_hWnd, nullptr, client.left, client.top, client.Width(), client.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void SECTreeView::OnSize(UINT, int, int)
{
    LayoutChildren();
}

void SECTreeView::OnSetFocus(CWnd *)
{
    // DrawColumns compares the focus with the tree's window, so the full highlight depends on the
    // focus being handed on here.
    if (m_tree.m_hWnd)
        m_tree.SetFocus();
}

BOOL SECTreeView::OnEraseBkgnd(CDC *)
{
    return TRUE; // the tree and the header cover it
}

void SECTreeView::OnDraw(CDC *) {}

void SECTreeView::ReMeasureAllItems()
{
    // Invalidating is enough for new widths, as DrawColumns reads the column rectangles afresh at
    // each paint.
    m_tree.Invalidate();
    if (HasHeader())
        m_header.Invalidate();
}

// ----- columns -----

int SECTreeView::GetColumnCount() const
{
    return m_header.m_hWnd ? m_header.GetItemCount() : 0;
}

int SECTreeView::InsertColumn(int nCol, LPCSTR lpszHeading, int nFormat, int nWidth)
{
    if (!m_header.m_hWnd)
        return -1;
    HDITEMA item = {};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_WIDTH;
    item.pszText = const_cast<LPSTR>(lpszHeading ? lpszHeading : "");
    // The LVCFMT_ alignment values equal the header's HDF_ ones, so the low bits pass straight
    // through: LVCFMT_CENTER is 2, and so is HDF_CENTER.
    item.fmt = HDF_STRING | (nFormat & HDF_JUSTIFYMASK);
    item.cxy = nWidth;
    int index = static_cast<int>(
        m_header.SendMessage(HDM_INSERTITEMA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&item)));
    ReMeasureAllItems();
    return index;
}

BOOL SECTreeView::SetColumnHeading(int nCol, LPCSTR lpszHeading)
{
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = const_cast<LPSTR>(lpszHeading ? lpszHeading : "");
    return m_header.SetItem(nCol, &item);
}

CString SECTreeView::GetColumnHeading(int nCol) const
{
    char text[256] = "";
    HDITEMA item = {};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    m_header.GetItem(nCol, &item);
    return text;
}

BOOL SECTreeView::SetColumnWidth(int nCol, int cx)
{
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = cx;
    BOOL ok = m_header.SetItem(nCol, &item);
    ReMeasureAllItems();
    return ok;
}

int SECTreeView::GetColumnWidth(int nCol) const
{
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    return m_header.GetItem(nCol, &item) ? item.cxy : 0;
}

int SECTreeView::GetColumnFormat(int nCol) const
{
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    return m_header.GetItem(nCol, &item) ? (item.fmt & HDF_JUSTIFYMASK) : LVCFMT_LEFT;
}

BOOL SECTreeView::SetColumnImage(int nCol, int nImage)
{
    HDITEMA item = {};
    item.mask = HDI_FORMAT;
    // The present format is read first so that the alignment and the text flag survive the change.
    if (!m_header.GetItem(nCol, &item))
        return FALSE;
    if (nImage >= 0) {
        item.mask |= HDI_IMAGE;
        item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
        item.iImage = nImage;
    } else {
        // Only the flags go; the image index is not in the mask and stays as it was, which is why
        // GetColumnImage tests HDF_IMAGE before using iImage.
        item.fmt &= ~(HDF_IMAGE | HDF_BITMAP_ON_RIGHT);
    }
    return m_header.SetItem(nCol, &item);
}

int SECTreeView::GetColumnImage(int nCol) const
{
    HDITEMA item = {};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    if (!m_header.GetItem(nCol, &item) || !(item.fmt & HDF_IMAGE))
        return -1;
    return item.iImage;
}

CString SECTreeView::GetColumnText(HTREEITEM hItem, int nCol)
{
    char buffer[1024];
    buffer[0] = 0;
    SEC_TVDISPINFOLIST info = {};
    info.hdr.hwndFrom = m_tree.m_hWnd;
    info.hdr.idFrom = kTreeId;
    info.hdr.code = SECTVN_GETDISPINFOLIST;
    info.hItem = hItem;
    info.lParam = static_cast<LPARAM>(m_tree.GetItemData(hItem));
    info.iColumn = nCol;
    info.pszText = buffer;
    info.cchTextMax = sizeof buffer;
    LRESULT result = 0;
    // The map is called directly, so a handler has answered by the time this returns; with none,
    // the empty buffer is the answer. A text the handler points pszText at must be null-terminated
    // and still valid when the CString is made from it.
    OnWndMsg(WM_REFLECT_BASE + WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&info), &result);
    if (!info.pszText)
        return CString();
    if (info.pszText == buffer)
        buffer[sizeof buffer - 1] = 0; // a handler that filled it to the end
    return CString(info.pszText);
}

// ----- painting the columns -----

LRESULT SECTreeView::OnTreeCustomDraw(NMTVCUSTOMDRAW *pDraw)
{
    // The item stages come only when asked for: the answer to CDDS_PREPAINT brings a call for each
    // row painted, and the answer to that brings another once the tree has painted the row, so the
    // columns go on top.
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT:
        DrawColumns(pDraw->nmcd.hdc, reinterpret_cast<HTREEITEM>(pDraw->nmcd.dwItemSpec));
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

void SECTreeView::DrawColumns(HDC hDC, HTREEITEM hItem)
{
    CRect row;
    if (!m_tree.GetItemRect(hItem, &row, FALSE))
        return;
    BOOL bSelected = (m_tree.GetItemState(hItem, TVIS_SELECTED) & TVIS_SELECTED) != 0;
    BOOL bFocus = ::GetFocus() == m_tree.m_hWnd;
    BOOL bHighlight = bSelected && (m_dwListStyleEx & LVXS_HILIGHTSUBITEMS) &&
                      (bFocus || (m_tree.GetStyle() & TVS_SHOWSELALWAYS));
    // With the focus, a highlighted row has the highlight colours; without it, the button face
    // under ordinary window text.
    int background = bHighlight ? (bFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
    int foreground = bHighlight && bFocus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT;
    // The device context is the tree's, still in use for its own painting, so the font, mode and
    // colour changed here have to be undone.
    int saved = ::SaveDC(hDC);
    ::SelectObject(hDC, reinterpret_cast<HGDIOBJ>(m_tree.SendMessage(WM_GETFONT)));
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ::GetSysColor(foreground));
    int count = GetColumnCount();
    if (bHighlight && count > 1) {
        // The highlight runs on from the tree's own text to the first column.
        CRect label, first;
        // If the label ends at 120 and column 0 at 200, the strip from 120 to 200 is filled. A
        // label that reaches past 200 leaves no gap, and the cells below cut it off.
        if (m_tree.GetItemRect(hItem, &label, TRUE) &&
            m_header.SendMessage(HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first)) && label.right < first.right) {
            CRect gap(label.right, row.top, first.right, row.bottom);
            ::FillRect(hDC, &gap, ::GetSysColorBrush(background));
        }
    }
    for (int col = 1; col < count; ++col) {
        RECT cell;
        // Header coordinates serve as tree coordinates because both windows start at the same left
        // edge.
        if (!m_header.SendMessage(HDM_GETITEMRECT, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&cell)))
            continue;
        cell.top = row.top;
        cell.bottom = row.bottom;
        // The cell covers whatever of the tree's own text ran into it.
        ::FillRect(hDC, &cell, ::GetSysColorBrush(background));
        CString text = GetColumnText(hItem, col);
        RECT inner = cell;
        ::InflateRect(&inner, -kTextMargin, 0);
        UINT align = GetColumnFormat(col) == LVCFMT_RIGHT    ? DT_RIGHT
                     : GetColumnFormat(col) == LVCFMT_CENTER ? DT_CENTER
                                                             : DT_LEFT;
        ::DrawTextA(hDC, text, text.GetLength(), &inner,
                    align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    ::RestoreDC(hDC, saved);
}

// ----- notifications -----

BOOL SECTreeView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT *pResult)
{
    NMHDR *pNMHDR = reinterpret_cast<NMHDR *>(lParam);
    if (m_header.m_hWnd && pNMHDR->hwndFrom == m_header.m_hWnd) {
        switch (pNMHDR->code) {
        case HDN_ITEMCLICKA:
        case HDN_ITEMCLICKW: {
            // A heading's click is the view's column click.
            NMLISTVIEW click = {};
            click.hdr.hwndFrom = m_tree.m_hWnd;
            click.hdr.idFrom = kTreeId;
            click.hdr.code = LVN_COLUMNCLICK;
            click.iItem = -1;
            // The cast serves both the ANSI and the Unicode notice, as iItem lies at the same
            // place in both.
            click.iSubItem = reinterpret_cast<NMHEADERA *>(lParam)->iItem;
            LRESULT result = 0;
            OnWndMsg(WM_REFLECT_BASE + WM_NOTIFY, kTreeId, reinterpret_cast<LPARAM>(&click), &result);
            *pResult = 0;
            return TRUE;
        }
        case HDN_ITEMCHANGEDA:
        case HDN_ITEMCHANGEDW:
            // A dragged column border changes where the cells lie, so the rows are painted again.
            ReMeasureAllItems();
            break;
        default:
            break;
        }
        return CView::OnNotify(wParam, lParam, pResult);
    }
    if (m_tree.m_hWnd && pNMHDR->hwndFrom == m_tree.m_hWnd) {
        // Taken before the maps, so custom draw handlers in the tree or in a derived view are not
        // called while there are columns.
        if (pNMHDR->code == static_cast<UINT>(NM_CUSTOMDRAW) && IsMultiColumn()) {
            *pResult = OnTreeCustomDraw(reinterpret_cast<NMTVCUSTOMDRAW *>(lParam));
            return TRUE;
        }
        // The tree object's own reflected handlers come first, and what they handle the view's map
        // does not see.
        if (m_tree.OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
            return TRUE;
        // The view takes the tree's notifications as if it were the tree.
        LRESULT result = 0;
        if (OnWndMsg(WM_REFLECT_BASE + WM_NOTIFY, wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
    return CView::OnNotify(wParam, lParam, pResult);
}
