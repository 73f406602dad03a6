/*
 * Drives the system status bar control from a list of panes. SetIndicators builds m_panes and
 * measures the strings, and UpdateParts turns those widths into part edges, again after each
 * resize. The text on show is kept by the control, so SetPaneText and GetPaneText reach it through
 * messages, while m_panes holds the strings as loaded. OnUpdateCmdUI sends each indicator through
 * a CStatusCmdUI, which compares the text first and writes it back when it differs.
 */
#include "platform/framework/window/AfxStatusBar.h"
#include "platform/framework/window/AfxFrameWnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// An indicator pane's state as its update handler asks for it.
class CStatusCmdUI : public CCmdUI {
public:
    explicit CStatusCmdUI(CStatusBar *pBar) : m_pBar(pBar) {}
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        // A disabled indicator shows nothing.
        CString text;
        if (bOn)
            text.LoadString(m_nID);
        // Text given by the handler through SetText is not overwritten by the pane's own string.
        // The comparison spares the control a redraw on updates that change nothing.
        if (!m_bTextSet && m_pBar->GetPaneText(static_cast<int>(m_nIndex)) != text)
            m_pBar->SetPaneText(static_cast<int>(m_nIndex), text, FALSE);
    }
    void SetCheck(int nCheck) override { CCmdUI::SetCheck(nCheck); }
    void SetText(LPCSTR lpszText) override
    {
        CCmdUI::SetText(lpszText);
        m_bTextSet = TRUE;
        if (m_pBar->GetPaneText(static_cast<int>(m_nIndex)) != lpszText)
            m_pBar->SetPaneText(static_cast<int>(m_nIndex), lpszText, FALSE);
    }

private:
    CStatusBar *m_pBar;
    // Holds for one update of one pane, since OnUpdateCmdUI makes a new object for each.
    BOOL m_bTextSet = FALSE;
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {}

CStatusBar::~CStatusBar() {}

BOOL CStatusBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CCS styles stop the control from placing and sizing itself against its parent, which
    // would work against the layout of the control bars.
    DWORD wndStyle = PrepareCreate(dwStyle, pParentWnd) | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    if (!pParentWnd || !CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, wndStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)))) {
        CancelCreate();
        return FALSE;
    }
    // As tall as the status line of the system: its font and a border.
    CClientDC dc(this);
    // Text is measured in the font selected into the DC, so the bar's own font goes in first; the
    // old one is put back before the DC is released.
    HGDIOBJ old = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc.m_hDC, &tm);
    ::SelectObject(dc.m_hDC, old);
    // A font 13 high with a border of 1 gives 13 + 2 + 6 = 21.
    m_nThickness = tm.tmHeight + 2 * ::GetSystemMetrics(SM_CYBORDER) + 6;
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT *lpIDArray, int nIDCount)
{
    m_panes.clear();
    CClientDC dc(this);
    HGDIOBJ old = ::SelectObject(dc.m_hDC, reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT)));
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane = {lpIDArray[i], 0, CString()};
        // The message line keeps a width of 0, which leaves it out of the sum of fixed widths in
        // UpdateParts.
        if (pane.nID != ID_SEPARATOR) {
            pane.strText.LoadString(pane.nID);
            SIZE size = {};
            ::GetTextExtentPoint32A(dc.m_hDC, pane.strText, pane.strText.GetLength(), &size);
            pane.cxText = size.cx + 8;
        }
        m_panes.push_back(pane);
    }
    ::SelectObject(dc.m_hDC, old);
    // The parts must exist before text can be put in them, so this comes before the loop.
    UpdateParts();
    for (int i = 0; i < GetCount(); ++i)
        SetPaneText(i, m_panes[static_cast<size_t>(i)].strText, FALSE);
    return TRUE;
}

void CStatusBar::UpdateParts()
{
    if (!m_hWnd || m_panes.empty())
        return;
    CRect client;
    GetClientRect(&client);
    // The message line takes what the indicators leave, from the left.
    int fixed = 0;
    for (const Pane &pane : m_panes)
        fixed += pane.cxText;
    // The control wants the right edge of each part, not its width. With a client width of 400, a
    // scroll bar width of 17 and indicators of 48 and 40 after the message line, the edges are
    // 295, 343 and 383. The last is then replaced by -1, which runs that part to the end of the
    // bar.
    std::vector<int> rights;
    int x = 0;
    for (const Pane &pane : m_panes) {
        x += pane.nID == ID_SEPARATOR ? std::max(0, client.Width() - fixed - ::GetSystemMetrics(SM_CXVSCROLL))
                                      : pane.cxText;
        rights.push_back(x);
    }
    rights.back() = -1;
    SendMessage(SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control handles its new size first, then the parts are divided again to fit it.
    Default();
    UpdateParts();
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[static_cast<size_t>(nIndex)].nID : 0;
}

// Gives the first pane with the id, or -1 if there is none.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[static_cast<size_t>(i)].nID == nIDFind)
            return i;
    return -1;
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate)
{
    // Without indicators the bar is one pane, the message line.
    if (nIndex < 0 || nIndex >= std::max(GetCount(), 1))
        return FALSE;
    BOOL ok = SendMessage(SB_SETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszNewText ? lpszNewText : "")) != 0;
    // Paints at once when asked; otherwise the change waits for the next paint message.
    if (bUpdate)
        UpdateWindow();
    return ok;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    // The low word is the length; the high word tells how the text is drawn. The buffer below has
    // one more character for the terminator.
    int length = LOWORD(SendMessage(SB_GETTEXTLENGTHA, static_cast<WPARAM>(nIndex)));
    CString text;
    SendMessage(SB_GETTEXTA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer();
    return text;
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    return CControlBar::CalcFixedLayout(bStretch, bHorz);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler)
{
    for (int i = 0; i < GetCount(); ++i) {
        UINT nID = m_panes[static_cast<size_t>(i)].nID;
        if (nID == ID_SEPARATOR)
            continue;
        CStatusCmdUI state(this);
        state.m_nID = nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(GetCount());
        state.m_pOther = this;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
