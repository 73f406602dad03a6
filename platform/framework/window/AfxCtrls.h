// The standard and common controls: thin wrappers that send the controls'
// own messages. Each can be made with Create or bound to a dialog's control
// with DDX_Control / SubclassDlgItem.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxWnd.h"

// WS_CHILD is ORed into the caller's style, but WS_VISIBLE is not, so a control made without it
// stays hidden until it is shown. ClassName() may be declared after the macro because bodies
// inside a class are compiled once the whole class is known. The macro leaves the access at
// public, and the members written below each use depend on that. DECLARE_DYNAMIC needs a matching
// IMPLEMENT_DYNAMIC in one source file.
#define AFX_CTRL_BASICS(theClass)                                                               \
    DECLARE_DYNAMIC(theClass)                                                                   \
public:                                                                                         \
    BOOL Create(DWORD dwStyle, const RECT &rect, CWnd *pParentWnd, UINT nID, LPCSTR lpszText = nullptr) \
    {                                                                                           \
        return CWnd::CreateEx(0, ClassName(), lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID); \
    }

// The image setters return the handle they displace, or null if there was none. An icon given to
// the control must stay alive while it is shown, and freeing a displaced handle is up to whoever
// created it.
class CStatic : public CWnd {
    AFX_CTRL_BASICS(CStatic)
    static LPCSTR ClassName() { return "STATIC"; }
    HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(hIcon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    // STM_SETIMAGE takes the image type in wParam and the handle in lParam, unlike STM_SETICON,
    // which takes the icon in wParam. The control needs the SS_BITMAP style to show the bitmap.
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
};

// Check state and highlight are separate: SetCheck changes the BST_ value, while SetState only
// draws the button as pressed or released. Neither one sends the parent a BN_CLICKED.
class CButton : public CWnd {
    AFX_CTRL_BASICS(CButton)
    static LPCSTR ClassName() { return "BUTTON"; }
    // Gives BST_UNCHECKED (0), BST_CHECKED (1) or, for three-state buttons, BST_INDETERMINATE (2).
    // A plain push button gives 0.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
    // The result is a set of bits that mixes the check value with pushed and focus flags, so mask
    // it before comparing: a checked button that has the focus is not equal to BST_CHECKED.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL bHighlight) { SendMessage(BM_SETSTATE, bHighlight); }
    // Only the BS_ style bits can be changed this way; general window styles are not touched.
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }
    // Returns the icon shown before, which the button does not destroy. The same holds for the
    // bitmap version below.
    HICON SetIcon(HICON hIcon)
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon)));
    }
    HBITMAP SetBitmap(HBITMAP hBitmap)
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hBitmap)));
    }
};

// Positions are zero-based character offsets and a selection excludes its end, so SetSel(2, 5)
// selects three characters. ReplaceSel, Clear, Copy and Cut work on the current selection, which
// makes SetSel the usual call before them.
class CEdit : public CWnd {
    AFX_CTRL_BASICS(CEdit)
    static LPCSTR ClassName() { return "EDIT"; }
    // Zero does not forbid typing; it sets the control's largest limit. The limit holds for typed
    // and pasted input, not for text set by the program, and text already there is not cut.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(nChars)); }
    void SetLimitText(UINT nMax) { SendMessage(EM_SETLIMITTEXT, nMax); }
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        // SetSel(0, -1) selects the whole text, and a start of -1 drops the selection.
        SendMessage(EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
        // EM_SETSEL does not scroll by itself, so without this message the new selection could lie
        // outside the visible part.
        if (!bNoScroll)
            SendMessage(EM_SCROLLCARET);
    }
    void GetSel(int &nStartChar, int &nEndChar) const
    {
        // The offsets come back through two 32-bit variables because the message's own return
        // value packs them into 16 bits each and cannot express positions above 65535.
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        nStartChar = static_cast<int>(s);
        nEndChar = static_cast<int>(e);
    }
    // With nothing selected the text goes in at the caret. The operation can be undone only if
    // bCanUndo is TRUE, which is not the default.
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    // The flag is set when the user edits the text. Clear it with SetModify(FALSE) after loading
    // or saving to detect later edits.
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL bModified = TRUE) { SendMessage(EM_SETMODIFY, bModified); }
    // Deletes the selection without touching the clipboard; Cut is the one that places the text
    // there first.
    void Clear() { SendMessage(WM_CLEAR); }
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
};

// Indexes are zero-based and failures come back as LB_ERR (-1) or, when memory runs out on adding,
// LB_ERRSPACE (-2). Any insertion or deletion can shift the indexes of other items, so look them
// up again afterwards.
class CListBox : public CWnd {
    AFX_CTRL_BASICS(CListBox)
    static LPCSTR ClassName() { return "LISTBOX"; }
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    // The returned index matters: with LBS_SORT the item lands at its sorted place, not at the
    // end.
    int AddString(LPCSTR lpszItem) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem))); }
    // Puts the item exactly at nIndex even in a sorted list box, and -1 appends it. Mixing this
    // with AddString can therefore leave a sorted list out of order.
    int InsertString(int nIndex, LPCSTR lpszItem)
    {
        return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
    }
    // Returns how many items remain. To delete several, go from the highest index down: removing
    // item 2 first would turn item 5 into item 4.
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // For single-selection boxes. Passing -1 clears the selection and returns LB_ERR although
    // nothing went wrong.
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex))); }
    // For multiple-selection boxes. The message takes the flag in wParam and the index in lParam,
    // the reverse of its neighbours, and an index of -1 applies the flag to every item.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return static_cast<int>(SendMessage(LB_SETSEL, bSelect, nIndex)); }
    int GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
    // Fills at most nMaxItems entries and returns the number written, so size rgIndex from
    // GetSelCount. A single-selection box returns LB_ERR for both calls.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const
    {
        return static_cast<int>(SendMessage(LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
    }
    // The length leaves out the terminating null, so a buffer for the text needs one character
    // more.
    int GetTextLen(int nIndex) const { return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex))); }
    void GetText(int nIndex, CString &rString) const;
    // LB_ERR is also returned for a bad index, so stored data of -1 cannot be told apart from a
    // failure.
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
    }
    // Matches the start of an item without regard to case, begins after nStartAfter and wraps
    // round to the top. Pass -1 to search from the first item; "re" then finds "Red".
    int FindString(int nStartAfter, LPCSTR lpszItem) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    // Like FindString, but the whole item must match; case is still ignored.
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    // Does the same prefix search as FindString and also selects the match. If nothing matches,
    // the selection is left as it was.
    int SelectString(int nStartAfter, LPCSTR lpszItem)
    {
        return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
    }
    int SetTopIndex(int nIndex) { return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex))); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
};

// Offers the list calls of CListBox through CB_ messages, with CB_ERR (-1) for failures, plus
// calls for the edit part and the drop-down. A combo box of style CBS_DROPDOWNLIST has no edit
// part, so SetEditSel has nothing to act on there.
class CComboBox : public CWnd {
    AFX_CTRL_BASICS(CComboBox)
    static LPCSTR ClassName() { return "COMBOBOX"; }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    int AddString(LPCSTR lpszString) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString))); }
    int InsertString(int nIndex, LPCSTR lpszString)
    {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
    }
    int DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    // Gives -1 when no list item is selected, which includes text the user typed into the edit
    // part without picking an item.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // Also puts the item's text in the edit part. Passing -1 clears both the selection and that
    // text. No CBN_SELCHANGE is sent to the parent.
    int SetCurSel(int nSelect) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect))); }
    int GetLBTextLen(int nIndex) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex))); }
    void GetLBText(int nIndex, CString &rString) const;
    DWORD_PTR GetItemData(int nIndex) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex))); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData)
    {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
    }
    int FindString(int nStartAfter, LPCSTR lpszString) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const
    {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
    }
    int SelectString(int nStartAfter, LPCSTR lpszString)
    {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
    }
    // A limit of zero means the largest length, not none. The message returns TRUE in every case,
    // so the result does not show whether the limit took effect.
    BOOL LimitText(int nMaxChars) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars))); }
    // Both ends share one LPARAM as 16-bit halves. An end of -1 reaches to the end of the text, so
    // (0, -1) selects all of it; a start of -1 removes the selection.
    BOOL SetEditSel(int nStartChar, int nEndChar)
    {
        return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
    }
    void ShowDropDown(BOOL bShowIt = TRUE) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
};

// Set the range before the position, since a position outside the range is moved to the nearer
// limit. SetPos, OffsetPos and StepIt return the position before the change, not after it.
class CProgressCtrl : public CWnd {
    AFX_CTRL_BASICS(CProgressCtrl)
    static LPCSTR ClassName() { return PROGRESS_CLASSA; }
    // Both limits are packed as 16-bit halves, so this suits ranges within a short; SetRange32
    // sends them as separate full integers.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(nLower), nUpper); }
    void GetRange(int &nLower, int &nUpper) const;
    int SetPos(int nPos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(nPos))); }
    int GetPos() const { return static_cast<int>(SendMessage(PBM_GETPOS)); }
    int OffsetPos(int nPos) { return static_cast<int>(SendMessage(PBM_DELTAPOS, static_cast<WPARAM>(nPos))); }
    // Sets the amount StepIt adds and returns the previous amount. StepIt starts over from the low
    // end once it passes the top of the range.
    int SetStep(int nStep) { return static_cast<int>(SendMessage(PBM_SETSTEP, static_cast<WPARAM>(nStep))); }
    int StepIt() { return static_cast<int>(SendMessage(PBM_STEPIT)); }
};

// Wraps an HIMAGELIST, which is not a window, so it derives from CObject and calls the ImageList_
// functions directly. Images are addressed by zero-based index, and the adding calls return the
// index of the first new image or -1.
class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() : m_hImageList(nullptr) {}
    ~CImageList() override;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A strip of images from bitmap resource nBitmapID, each cx wide; crMask marks the transparent colour.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }
    static CImageList *FromHandle(HIMAGELIST hImageList);

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    // The bitmap's width decides how many images are added: a strip 64 pixels wide gives four in a
    // list of 16-pixel images. The pixels are copied, so the caller keeps its bitmap and may
    // delete it afterwards. pbmImage must not be null.
    int Add(CBitmap *pbmImage, COLORREF crMask)
    {
        return ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(pbmImage->m_hObject), crMask);
    }
    // Only the mask may be null; pbmImage is dereferenced without a test.
    int Add(CBitmap *pbmImage, CBitmap *pbmMask)
    {
        return ImageList_Add(m_hImageList, static_cast<HBITMAP>(pbmImage->m_hObject),
                             pbmMask ? static_cast<HBITMAP>(pbmMask->m_hObject) : nullptr);
    }
    // Overwrites the image at nImage; an index of -1 appends instead, which is how an icon gets
    // added.
    int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
    // Later images move down by one, so indexes already stored in list or tree items then refer to
    // different pictures. An index of -1 removes all images.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    // Creates a new icon on each call, which the caller must release with DestroyIcon.
    HICON ExtractIcon(int nImage) { return ImageList_GetIcon(m_hImageList, nImage, ILD_NORMAL); }
    BOOL Draw(CDC *pDC, int nImage, POINT pt, UINT nStyle)
    {
        return ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
    }
    // Overlay numbers start at 1, not 0. The image is then chosen when drawing by adding
    // INDEXTOOVERLAYMASK(nOverlay) to the style.
    BOOL SetOverlayImage(int nImage, int nOverlay) { return ImageList_SetOverlayImage(m_hImageList, nImage, nOverlay); }

    // Starts out null, and the inline methods pass it on without a test, so an image list has to
    // be in place before images are added or drawn.
    HIMAGELIST m_hImageList;
};

class CHeaderCtrl : public CWnd {
    AFX_CTRL_BASICS(CHeaderCtrl)
    static LPCSTR ClassName() { return WC_HEADERA; }
    int GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }
    // The caller fills in the structure's mask first, because only the fields named there are
    // returned. For text it must also supply a buffer and its size.
    BOOL GetItem(int nPos, HDITEMA *pHeaderItem) const
    {
        return static_cast<BOOL>(SendMessage(HDM_GETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
    BOOL SetItem(int nPos, HDITEMA *pHeaderItem)
    {
        return static_cast<BOOL>(SendMessage(HDM_SETITEMA, static_cast<WPARAM>(nPos), reinterpret_cast<LPARAM>(pHeaderItem)));
    }
};

// Items are rows and subitems are the further columns, both zero-based; subitem 0 is the item
// itself. Indexes follow the display order, so inserting, deleting or sorting changes them, while
// item data stays with its item.
class CListCtrl : public CWnd {
    AFX_CTRL_BASICS(CListCtrl)
    static LPCSTR ClassName() { return WC_LISTVIEWA; }
    ~CListCtrl() override = default;

    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }
    int GetColumnWidth(int nCol) const { return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol))); }
    BOOL SetColumnWidth(int nCol, int cx) { return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), cx)); }
    // pItem->iSubItem must be 0, since only whole rows can be inserted; set the other columns
    // afterwards. Use the returned index, because a sorting style can place the row elsewhere.
    int InsertItem(const LVITEMA *pItem)
    {
        return static_cast<int>(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(pItem)));
    }
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage = -1);
    BOOL DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    BOOL GetItem(LVITEMA *pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(const LVITEMA *pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    // Only the bits named in nMask are reported, for example LVIS_SELECTED.
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
    }
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // Start with -1 and feed each result back in until -1 returns. With LVNI_SELECTED this visits
    // the selected rows, as the search begins after nItem.
    int GetNextItem(int nItem, int nFlags) const
    {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
    }
    int HitTest(POINT pt, UINT *pFlags = nullptr) const;
    int FindItem(LVFINDINFOA *pFindInfo, int nStart = -1) const
    {
        return static_cast<int>(SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
    }
    // The callback gets the item data of two rows, not their indexes, with dwData as its third
    // argument. Rows therefore need distinct item data before sorting.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
    }
    CImageList *SetImageList(CImageList *pImageList, int nImageListType);
    CImageList *GetImageList(int nImageListType) const
    {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
    }
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        // A mask of 0 in wParam makes the new value replace all extended styles. To add one,
        // combine it with GetExtendedStyle() first.
        return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
    }
    DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    CHeaderCtrl *GetHeaderCtrl() const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    BOOL RedrawItems(int nFirst, int nLast) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast)); }
};

// Items are known by HTREEITEM handles, which stay valid until the item is deleted, unlike list
// indexes. Most of the navigation methods are GetNextItem with a fixed TVGN_ code, and both
// selection helpers go through Select.
class CTreeCtrl : public CWnd {
    AFX_CTRL_BASICS(CTreeCtrl)
    static LPCSTR ClassName() { return WC_TREEVIEWA; }

    HTREEITEM InsertItem(const TVINSERTSTRUCTA *lpInsertStruct)
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(lpInsertStruct)));
    }
    HTREEITEM InsertItem(LPCSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    // Takes the item's whole subtree with it, so handles to its descendants become invalid too.
    BOOL DeleteItem(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem))); }
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    // Gives the first top-level item; any others are reached through GetNextSiblingItem. Codes
    // such as this one need no starting item, hence the null handle.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
    // Null clears the selection. The parent gets the selection-change notifications just as it
    // does for a click.
    BOOL SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }
    BOOL SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }
    BOOL Select(HTREEITEM hItem, UINT nCode)
    {
        return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    BOOL Expand(HTREEITEM hItem, UINT nCode)
    {
        return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
    }
    // May expand parents to reveal the item. Zero is also returned when it had to expand or did
    // not need to scroll, so do not read it as failure.
    BOOL EnsureVisible(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem))); }
    BOOL GetItem(TVITEMA *pItem) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    BOOL SetItem(TVITEMA *pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(pItem))); }
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int &nImage, int &nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const
    {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), nStateMask));
    }
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    HTREEITEM HitTest(POINT pt, UINT *pFlags = nullptr) const;
    // Sorts only the direct children of hItem by text; deeper levels keep their order.
    BOOL SortChildren(HTREEITEM hItem) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(hItem))); }
    // The callback compares the item data of two children, and the parent to sort is named inside
    // the structure.
    BOOL SortChildrenCB(LPTVSORTCB pSort) { return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(pSort))); }
    CImageList *SetImageList(CImageList *pImageList, int nImageListType);
    CImageList *GetImageList(UINT nImageListType) const
    {
        return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, nImageListType)));
    }
};
