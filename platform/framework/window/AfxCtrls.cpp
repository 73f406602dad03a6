/*
 * Wraps the Windows controls by packing arguments into the structure each message expects, sending
 * it and unpacking the answer. The mask fields matter throughout: the control reads or fills just
 * the members whose bits are set. Structures start zeroed, so a query that fails mostly reads as
 * 0. Image lists differ in being handles rather than windows: ImageListHolder ties each handle to
 * its CImageList, and the destructor destroys what is still attached.
 */
#include "platform/framework/window/AfxCtrls.h"

#include "platform/framework/window/AfxHandleHolder.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
using ImageListHolder = AfxHandleHolder<CImageList, HIMAGELIST, &CImageList::m_hImageList, ImageList_Destroy>;
} // namespace

void CListBox::GetText(int nIndex, CString &rString) const
{
    // A bad index gives LB_ERR, which is negative, and the result is an empty string.
    int n = GetTextLen(nIndex);
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The message copies the text with its closing zero and takes no buffer size, hence n + 1.
    SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rString.GetBuffer(n + 1)));
    rString.ReleaseBuffer(n);
}

void CComboBox::GetLBText(int nIndex, CString &rString) const
{
    int n = GetLBTextLen(nIndex);
    // As in CListBox::GetText, a bad index gives an empty string.
    if (n < 0) {
        rString.Empty();
        return;
    }
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(rString.GetBuffer(n + 1)));
    rString.ReleaseBuffer(n);
}

void CProgressCtrl::GetRange(int &nLower, int &nUpper) const
{
    PBRANGE range = {0, 0};
    // The wParam only chooses which limit the message returns; the structure receives both.
    SendMessage(PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}

// ----- image lists -----

CImageList::~CImageList()
{
    // A handle that must outlive the object has to be taken out with Detach first.
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // cx is the width of one image, and the count follows from the bitmap: 64 pixels wide with cx
    // 16 gives 4 images. Pixels of colour crMask become transparent.
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    return ImageListHolder::Attach(*this, hImageList);
}

HIMAGELIST CImageList::Detach()
{
    return ImageListHolder::Detach(*this);
}

BOOL CImageList::DeleteImageList()
{
    return ImageListHolder::DestroyHandle(*this);
}

CImageList *CImageList::FromHandle(HIMAGELIST hImageList)
{
    return ImageListHolder::FromHandle(hImageList);
}

// ----- list view -----

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.fmt = nFormat;
    col.pszText = const_cast<LPSTR>(lpszColumnHeading);
    // -1 means not given: without the mask bit the control ignores the member and uses its own
    // default.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMNA, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&col)));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    // An image of -1 leaves the item's image unset, rather than passing -1 to the control.
    if (nImage != -1) {
        item.mask |= LVIF_IMAGE;
        item.iImage = nImage;
    }
    return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    // The item's index travels in wParam, and this message needs no mask. The cast drops const
    // only because the structure is shared with reading; the control just copies the text.
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control copies at most the buffer's size: grow until the text fits.
    CString s;
    for (int size = 256;; size *= 2) {
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.cchTextMax = size;
        item.pszText = s.GetBuffer(size);
        // Returns the number of characters copied, without the closing zero.
        int n = static_cast<int>(SendMessage(LVM_GETITEMTEXTA, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
        s.ReleaseBuffer(n);
        // A full buffer may mean cut text, so it is tried again. A text of 255 fills the 256
        // buffer (255 < 255 fails) and is returned from the one of 512.
        if (n < size - 1)
            return s;
    }
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // If the item does not exist, lParam stays 0, which looks the same as stored data of 0.
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEMA item = {};
    // Only the bits in nMask change: nState 0 with LVIS_SELECTED in the mask deselects the item
    // and leaves its focus alone.
    item.state = nState;
    item.stateMask = nMask;
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

int CListCtrl::HitTest(POINT pt, UINT *pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    // -1 when the point is on no item; the flags then tell where it lies.
    int n = static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return n;
}

CImageList *CListCtrl::SetImageList(CImageList *pImageList, int nImageListType)
{
    // A null pImageList takes the control's list away. The result wraps the list that was set
    // before.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
        reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
}

CHeaderCtrl *CListCtrl::GetHeaderCtrl() const
{
    return static_cast<CHeaderCtrl *>(CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER))));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    // The rectangle is input as well: its left member tells the control which part of the item to
    // measure, and the answer then overwrites it.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

// ----- tree view -----

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    // No image bits are set here, so the item gets the tree's default image; the other overload
    // names both images.
    tvis.item.mask = TVIF_TEXT;
    tvis.item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(&tvis);
}

HTREEITEM CTreeCtrl::InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = hParent;
    tvis.hInsertAfter = hInsertAfter;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvis.item.pszText = const_cast<LPSTR>(lpszItem);
    // The tree shows iImage normally and iSelectedImage while the item is selected, so both are
    // given.
    tvis.item.iImage = nImage;
    tvis.item.iSelectedImage = nSelectedImage;
    return InsertItem(&tvis);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    CString s;
    for (int size = 256;; size *= 2) {
        TVITEMA item = {};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.cchTextMax = size;
        item.pszText = s.GetBuffer(size);
        GetItem(&item);
        // The tree reports only success, not a length, so the string is measured up to its closing
        // zero.
        s.ReleaseBuffer();
        // The same test as in the list view: a text that fills the buffer may be cut, so the size
        // doubles from 256 to 512 and so on.
        if (s.GetLength() < size - 1)
            return s;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCSTR lpszItem)
{
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    // An item that cannot be read gives 0, as in the list view.
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    TVITEMA item = {};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const
{
    TVITEMA item = {};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    // Both images are written even on failure, when they read as 0; the return value tells the
    // cases apart.
    BOOL ok = GetItem(&item);
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    TVITEMA item = {};
    // Both bits are set, so both images are replaced; to change one, read the other with
    // GetItemImage and pass it back.
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return SetItem(&item);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    TVITEMA item = {};
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.state = nState;
    // State bits outside nStateMask keep their value.
    item.stateMask = nStateMask;
    return SetItem(&item);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item = {};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    GetItem(&item);
    // Only zero or nonzero matters: cChildren is a flag, not the number of children. An unreadable
    // item counts as having none.
    return item.cChildren != 0;
}

// The message takes the item's handle in the rectangle's own memory, where 64-bit handles cover
// left and top. On FALSE, for instance when the item is not visible, the rectangle may still hold
// those bytes and must not be used.
BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    *reinterpret_cast<HTREEITEM *>(lpRect) = hItem;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(POINT pt, UINT *pFlags) const
{
    TVHITTESTINFO info = {};
    info.pt = pt;
    // Null when the point is on no item.
    HTREEITEM h = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (pFlags)
        *pFlags = info.flags;
    return h;
}

CImageList *CTreeCtrl::SetImageList(CImageList *pImageList, int nImageListType)
{
    // Works like the list view's SetImageList: null removes the list, and the previous one is
    // returned.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                    reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
}
