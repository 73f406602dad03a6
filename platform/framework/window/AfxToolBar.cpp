/*
 * Wraps the system toolbar control, which holds the buttons and their states; the class itself
 * keeps the sizes and the disabled images. LoadToolBar reads the resource, then calls SetSizes,
 * SetButtons and LoadBitmap in that order, and LoadBitmap goes on to build the greyed images.
 * OnUpdateCmdUI asks the target about each command through a CToolCmdUI, which sends the answer
 * straight to the control. The remaining handlers turn the button under the mouse into a message
 * line prompt or a help id.
 */
#include "platform/framework/window/AfxToolBar.h"
#include "platform/framework/window/AfxFrameWnd.h"

#include <algorithm>
#include <string.h>
#include <vector>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

// A button's state as its update handler asks for it.
class CToolCmdUI : public CCmdUI {
public:
    explicit CToolCmdUI(HWND hToolBar) : m_hToolBar(hToolBar) {}
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        ::SendMessageA(m_hToolBar, TB_ENABLEBUTTON, m_nID, MAKELPARAM(bOn ? TRUE : FALSE, 0));
    }
    void SetCheck(int nCheck) override
    {
        // Both messages are sent each time so that the former look is cleared: 0 removes both, 1
        // checks the button, 2 makes it indeterminate.
        CCmdUI::SetCheck(nCheck);
        ::SendMessageA(m_hToolBar, TB_CHECKBUTTON, m_nID, MAKELPARAM(nCheck == 1, 0));
        ::SendMessageA(m_hToolBar, TB_INDETERMINATE, m_nID, MAKELPARAM(nCheck == 2, 0));
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCSTR lpszText) override { CCmdUI::SetText(lpszText); } // buttons show no text

private:
    HWND m_hToolBar;
};

// The toolbar resource: version 1, button image size, count, command ids.
struct ToolBarData {
    // Laid directly over the resource bytes: four WORDs, 8 bytes in all, with the command ids
    // following as one WORD each.
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
};

} // namespace

BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_NOTIFY_REFLECT_EX(TBN_HOTITEMCHANGE, OnHotItemChange)
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_hDisabledImages(nullptr) {}

CToolBar::~CToolBar()
{
    // The toolbar control does not destroy an image list it was given, so this object has to.
    if (m_hDisabledImages)
        ImageList_Destroy(m_hDisabledImages);
}

BOOL CToolBar::Create(CWnd *pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd *pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    DWORD barStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = PrepareCreate(dwStyle, pParentWnd) | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER |
                     dwCtrlStyle;
    if (barStyle & CBRS_TOOLTIPS)
        wndStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAMEA, nullptr, wndStyle, 0, 0, 0, 0, pParentWnd->m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)))) {
        CancelCreate();
        return FALSE;
    }
    // Tells the control which TBBUTTON layout is in use; it has to be sent before any bitmap or
    // button is added.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Before the window exists the sizes are just remembered, and CreateEx applies them once it
    // does.
    if (!m_hWnd)
        return;
    // The control takes the image size before the first bitmap is added, so this has to come ahead
    // of LoadBitmap.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDResource), RT_TOOLBAR);
    if (!hRes)
        return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    DWORD size = ::SizeofResource(hInst, hRes);
    const ToolBarData *pData = hGlobal ? static_cast<const ToolBarData *>(::LockResource(hGlobal)) : nullptr;
    // The header's own size is checked before its fields are read, then the ids it announces: 5
    // items need 8 + 10 = 18 bytes.
    if (!pData || size < sizeof(ToolBarData) || pData->wVersion != 1 ||
        size < sizeof(ToolBarData) + pData->wItemCount * sizeof(WORD))
        return FALSE;
    const WORD *pItems = reinterpret_cast<const WORD *>(pData + 1);
    // The ids are stored as WORDs and widened here, since SetButtons takes an array of UINT.
    std::vector<UINT> ids(pItems, pItems + pData->wItemCount);
    // Seven pixels of border around the image, as the system draws buttons.
    SetSizes(CSize(pData->wWidth + 7, pData->wHeight + 7), CSize(pData->wWidth, pData->wHeight));
    // The sizes have to be set by now, because LoadBitmap divides by the image width. Images of 16
    // by 15 give buttons of 23 by 22, the same as the constructor's defaults.
    return SetButtons(ids.data(), static_cast<int>(ids.size())) && LoadBitmap(nIDResource);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    // Loaded just to learn its width; the control loads the bitmap for itself from the module and
    // id given below.
    HBITMAP hBitmap = ::LoadBitmapA(hInst, MAKEINTRESOURCEA(nIDResource));
    if (!hBitmap)
        return FALSE;
    BITMAP bm = {};
    ::GetObjectA(hBitmap, sizeof bm, &bm);
    ::DeleteObject(hBitmap);
    // The control maps the button-face grey of the resource to the system's colours.
    TBADDBITMAP add = {hInst, nIDResource};
    // Images lie side by side, so a bitmap 96 wide holds 6 of width 16. The test keeps a zero
    // width out of the division.
    int count = m_sizeImage.cx ? bm.bmWidth / m_sizeImage.cx : 0;
    if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(&add)) == -1)
        return FALSE;
    MakeDisabledImages(hInst, nIDResource, count);
    return TRUE;
}

// Builds an embossed copy of the button bitmap: reads it as 32-bit pixels, draws highlight and
// shadow into a second array, and makes a masked image list of the result. Where it cannot go on
// it returns quietly, and LoadBitmap still succeeds.
void CToolBar::MakeDisabledImages(HINSTANCE hInst, UINT nIDResource, int nCount)
{
    HBITMAP hSource = static_cast<HBITMAP>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!hSource || nCount <= 0)
        return;
    BITMAP bm = {};
    ::GetObjectA(hSource, sizeof bm, &bm);
    const int cx = bm.bmWidth, cy = bm.bmHeight;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    // A negative height asks for rows from the top down, so pixel (x, y) is at y * cx + x. At 32
    // bits a pixel the rows need no padding.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> in(static_cast<size_t>(cx) * cy), out(in.size());
    HDC hdc = ::GetDC(nullptr);
    ::GetDIBits(hdc, hSource, 0, cy, in.data(), &bi, DIB_RGB_COLORS);
    ::DeleteObject(hSource);
    // The button face of the resource stays (it is the mask); every pixel
    // darker than light grey becomes shadow, with a highlight below right.
    const DWORD face = 0xC0C0C0, shadow = 0x808080, highlight = 0xFFFFFF;
    std::fill(out.begin(), out.end(), face);
    auto dark = [&](int x, int y) {
        // Drops the top byte, which carries no colour. The face colour has to be excluded by name,
        // as its sum of 576 is also under the limit of 624; 0x808080 sums to 384 and is dark,
        // white to 765 and is not.
        DWORD p = in[static_cast<size_t>(y) * cx + x] & 0xFFFFFF;
        return p != face && ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 0xD0;
    };
    // Highlights go in first and shadows second, so that a shadow wins where both fall on one
    // pixel. The remainder test keeps a highlight from spilling into the next image: with a width
    // of 16, the pixel at x = 15 casts none.
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            if (dark(x, y) && x + 1 < cx && y + 1 < cy && (x + 1) % m_sizeImage.cx != 0)
                out[static_cast<size_t>(y + 1) * cx + x + 1] = highlight;
        }
    }
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            if (dark(x, y))
                out[static_cast<size_t>(y) * cx + x] = shadow;
        }
    }
    void *bits = nullptr;
    HBITMAP hDisabled = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, hdc);
    if (!hDisabled)
        return;
    // The section was made with the same header as the arrays, so the pixels can be copied in one
    // block.
    memcpy(bits, out.data(), out.size() * sizeof(DWORD));
    // Loading another bitmap replaces the list made for the one before.
    if (m_hDisabledImages)
        ImageList_Destroy(m_hDisabledImages);
    m_hDisabledImages = ImageList_Create(m_sizeImage.cx, m_sizeImage.cy, ILC_COLOR24 | ILC_MASK, nCount, 0);
    // Pixels still in the face colour become transparent, so the real button face shows through
    // them.
    if (m_hDisabledImages)
        ImageList_AddMasked(m_hDisabledImages, hDisabled, RGB(0xC0, 0xC0, 0xC0));
    ::DeleteObject(hDisabled);
    SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(m_hDisabledImages));
}

BOOL CToolBar::SetButtons(const UINT *lpIDArray, int nIDCount)
{
    // Removes the first button until none is left, so a second call replaces the buttons instead
    // of adding to them.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons;
    // Separators do not use up an image: for a command, a separator and a command, the images are
    // 0 and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON b = {};
        b.idCommand = static_cast<int>(lpIDArray[i]);
        if (lpIDArray[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = 6; // the separator's width
        } else {
            b.fsStyle = TBSTYLE_BUTTON;
            b.fsState = TBSTATE_ENABLED;
            b.iBitmap = image++;
        }
        buttons.push_back(b);
    }
    // An empty list is a success: the old buttons are gone and there is nothing to add.
    if (buttons.empty())
        return TRUE;
    return SendMessage(TB_ADDBUTTONSA, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(SendMessage(TB_BUTTONCOUNT));
}

UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b = {};
    // An index without a button gives 0.
    if (!SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b)))
        return 0;
    return b.fsStyle & TBSTYLE_SEP ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind));
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonState(int nIndex) const
{
    UINT nID = GetItemID(nIndex);
    // The control looks up a state by command id, not by index, so the index is translated first.
    return nID ? static_cast<UINT>(SendMessage(TB_GETSTATE, nID)) : 0;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // One row (or column) of buttons with a small margin.
    const int margin = 4;
    // Five buttons of 23 by 22 give 115 by 26 in a row. When stretching, 32767 stands in for the
    // length, more than a bar can fill.
    if (bHorz)
        return CSize(bStretch ? 32767 : m_sizeButton.cx * GetCount(), m_sizeButton.cy + margin);
    return CSize(m_sizeButton.cx + margin, bStretch ? 32767 : m_sizeButton.cy * GetCount());
}

void CToolBar::OnUpdateCmdUI(CFrameWnd *pTarget, BOOL bDisableIfNoHndler)
{
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        UINT nID = GetItemID(i);
        if (nID == ID_SEPARATOR)
            continue;
        // Made anew for each button, so nothing carries over from the one before. Separators have
        // no command and are passed over.
        CToolCmdUI state(m_hWnd);
        state.m_nID = nID;
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nIndexMax = static_cast<UINT>(count);
        state.m_pOther = this;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

BOOL CToolBar::OnHotItemChange(NMHDR *pNMHDR, LRESULT *pResult)
{
    *pResult = 0;
    // FALSE is returned on all paths, so the notification still goes on to the parent after being
    // seen here.
    if (!(m_dwStyle & CBRS_FLYBY) || !m_pDockSite)
        return FALSE;
    const NMTBHOTITEM *pHot = reinterpret_cast<const NMTBHOTITEM *>(pNMHDR);
    // Leaving the bar brings back the idle message; otherwise the id of the button now under the
    // mouse picks the prompt.
    if (pHot->dwFlags & HICF_LEAVING)
        m_pDockSite->SetMessageText(AFX_IDS_IDLEMESSAGE);
    else
        m_pDockSite->SetMessageText(static_cast<UINT>(pHot->idNew));
    return FALSE;
}

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam)
{
    POINT pt = CPoint(lParam);
    // The hit test gives a negative number off the buttons and on a separator, so both end up as
    // ID_SEPARATOR and answer 0, meaning no help topic.
    int index = static_cast<int>(SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    UINT nID = index >= 0 ? GetItemID(index) : ID_SEPARATOR;
    return nID == ID_SEPARATOR ? 0 : HID_BASE_COMMAND + nID;
}
