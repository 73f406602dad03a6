// SECListBoxEditor: a dialog's list box edited in place. The editor takes
// the list box's place in its dialog: a header strip at the top shows a
// label and command buttons, the list below it. An entry is changed in an
// edit box laid over it (Enter keeps the text, Escape drops it, moving the
// focus away keeps it; an emptied entry is deleted), an empty last line
// takes new entries, and keys or buttons delete and move entries. The
// option flags say which of these the user may do.
#pragma once

#include "platform/framework/window/WindowHalf.h"

#include "platform/framework/window/AfxCtrls.h"

// Options of the editor.
enum : DWORD {
    LBE_EDIT = 0x0002,     // entries are changed in place
    LBE_DELETE = 0x0004,   // entries can be deleted
    LBE_MOVE = 0x0008,     // entries can be moved up and down
    LBE_KEYS = 0x0010,     // keys: F2 edits, Insert goes to the new-entry line, Delete deletes, Ctrl+Up/Down move
    LBE_NOBLANK = 0x0040,  // no empty last line, so no new entries
    LBE_BUTTONS = 0x0100,  // the header has a button for each command allowed
    LBE_DBLCLK = 0x0200,   // a double click edits the entry under the mouse
};

// The header buttons' ids (children of the header, not of the dialog).
enum {
    LBE_IDC_NEW = 1,
    LBE_IDC_DELETE,
    LBE_IDC_UP,
    LBE_IDC_DOWN
};

class SECListBoxEditor;

// The edit box laid over the entry being edited: it keeps Enter and Escape
// from the dialog and hands them to the editor.
class SECListBoxInPlaceEdit : public CEdit {
public:
    explicit SECListBoxInPlaceEdit(SECListBoxEditor &editor) : m_editor(editor) {}

protected:
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM lParam);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    SECListBoxEditor &m_editor;
};

// The strip above the list: the label and the command buttons, whose
// clicks it hands to the editor.
class SECListBoxHeader : public CWnd {
public:
    explicit SECListBoxHeader(SECListBoxEditor &editor) : m_editor(editor) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CStatic m_label;
    CButton m_buttons[4];

private:
    SECListBoxEditor &m_editor;
};

class SECListBoxEditor : public CListBox {
    DECLARE_DYNAMIC(SECListBoxEditor)
public:
    SECListBoxEditor();
    ~SECListBoxEditor() override;

    // Takes over list box nID of pParent (filled already, unsorted) with the
    // options; FALSE when there is no such control.
    BOOL Initialize(CWnd *pParent, UINT nID, DWORD dwFlags);
    DWORD GetOptions() const { return m_dwFlags; }

    // The entries; the empty last line is none of them.
    int GetItemCount() const;
    CString GetItemText(int nIndex) const;
    // Appends an entry (before the empty last line).
    int AddItem(LPCSTR lpszText);
    void DeleteItem(int nIndex);
    // Entries nIndex and nIndex + nBy change places; the moved one stays selected.
    void MoveItem(int nIndex, int nBy);

    // Starts editing entry nIndex; GetItemCount() is the new-entry line.
    BOOL EditItem(int nIndex);
    // Ends an edit in progress, keeping (bCommit) or dropping the text.
    void EndEdit(BOOL bCommit);
    BOOL IsEditing() const { return m_edit.m_hWnd != nullptr; }
    CEdit &GetEditControl() { return m_edit; }
    // Ends an edit from its own keys: the focus goes back to the list.
    void EndEditFromKey(BOOL bCommit);

    // The header's label text (the editor's window text), and its buttons.
    const CString &GetLabel() const { return m_strLabel; }
    CButton *GetHeaderButton(int nID);

    // A key pressed in the list; TRUE when the editor handled it (the list
    // box then does not see it).
    virtual BOOL OnEditingKey(UINT nChar, UINT nRepCnt, UINT nFlags);

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd *pScrollBar);
    afx_msg LRESULT OnSetText(WPARAM, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM, LPARAM);
    afx_msg BOOL OnSelChange();
    afx_msg LRESULT OnSetCurSel(WPARAM, LPARAM);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnEnable(WPARAM wParam, LPARAM);
    afx_msg void OnEditKillFocus();
    DECLARE_MESSAGE_MAP()

private:
    friend class SECListBoxHeader;

    BOOL HasBlankLine() const { return !(m_dwFlags & LBE_NOBLANK); }
    void CreateHeader(CWnd *pParent);
    void OnHeaderCommand(int nID);
    void UpdateButtons();
    void Apply(int nIndex, const CString &text);

    DWORD m_dwFlags;
    CString m_strLabel;
    SECListBoxHeader m_header;
    SECListBoxInPlaceEdit m_edit;
    int m_nEditIndex;
    BOOL m_bEnding;
};
