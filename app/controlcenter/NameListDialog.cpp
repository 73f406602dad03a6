/*
 * Shows a rule's patterns in an in-place list editor and, on OK, replaces the caller's list with
 * what the box then holds. Patterns pass through QuoteIfNeeded on the way in and Unquote on the
 * way out, so the box holds display text and the list holds plain patterns.
 */
#include "app/controlcenter/NameListDialog.h"

#include "app/controlcenter/RuleEditorRes.h"

static_assert(CNameListDialog::optionsEditable == 798 && CNameListDialog::optionsReadOnly == 64,
              "the list editor's options of the name list");

CNameListDialog::CNameListDialog(CPatternList &list, LPCSTR lpszTitle, LPCSTR lpszLabel, BOOL bEditable,
                                 CWnd *pParentWnd)
    : CDialog(IDD_NAME_LIST, pParentWnd), m_list(list), m_strTitle(lpszTitle), m_strLabel(lpszLabel),
      m_bEditable(bEditable)
{
}

BOOL CNameListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND hList = ::GetDlgItem(m_hWnd, IDC_NAME_LIST);
    for (int i = 0; i < m_list.GetCount(); ++i)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(QuoteIfNeeded(m_list.GetAt(i)))));
    m_editor.Initialize(this, IDC_NAME_LIST, m_bEditable ? optionsEditable : optionsReadOnly);
    m_editor.m_bEditable = m_bEditable;
    m_editor.SetWindowText(m_strLabel);
    if (!m_bEditable)
        m_editor.EnableWindow(FALSE);
    SetWindowText(m_strTitle);
    return TRUE;
}

void CNameListDialog::OnOK()
{
    if (m_bEditable) {
        m_editor.EndEdit(TRUE);
        int n = m_editor.GetItemCount();
        // An empty list is refused before Clear runs, so the dialog stays open and the caller's
        // patterns are still intact.
        if (n == 0) {
            AfxMessageBox(IDS_NAME_LIST_EMPTY);
            return;
        }
        m_list.Clear();
        for (int i = 0; i < n; ++i)
            m_list.Add(Unquote(m_editor.GetItemText(i)));
    }
    CDialog::OnOK();
}
