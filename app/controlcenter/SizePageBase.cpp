/*
 * Prepares the label texts, guards the page against closing during a count, and shows the totals.
 * The constructor only builds the labels; DoDataExchange puts them into the controls once the
 * window exists. ShowCounts formats whatever the count members hold at that moment.
 */
#include "app/controlcenter/SizePageBase.h"

#include "app/controlcenter/CenterDialogsRes.h"
#include "app/controlcenter/SizePagesRes.h"
#include "engine/snapshot/TreeType.h"
#include "engine/tasks/services/LocaleNumberFormat.h"

#include <stdio.h>

namespace {

CString Label(UINT nFormatID, LPCSTR lpszTitle)
{
    CString text;
    text.FormatMessage(nFormatID, lpszTitle);
    return text;
}

CString Number(ULONGLONG value)
{
    char digits[32], text[64];
    snprintf(digits, sizeof digits, "%llu", value);
    static const CLocaleNumberFormat format;
    // If the locale formatting fails, the plain digits are shown; a 64-bit value has at most 20,
    // so both the number and its terminator fit.
    return format.Format(digits, text, sizeof text) ? CString(text) : CString(digits);
}

} // namespace

CSizePageBase::CSizePageBase(UINT nIDTemplate, CTreeType *pType, CWnd *pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nTrees(0), m_nLeaves(0), m_ullSize(0), m_bBusy(FALSE)
{
    // Without a tree type the labels stay empty.
    if (pType) {
        m_strSizeLabel = Label(IDS_SIZE_OF_ALL, pType->m_strLeavesTitle);
        m_strLeavesLabel = Label(IDS_SIZE_NUMBER_OF_LEAVES, pType->m_strLeavesTitle);
        m_strTreesLabel = Label(IDS_SIZE_NUMBER_OF_TREES, pType->m_strTreesTitle);
    }
}

void CSizePageBase::DoDataExchange(CDataExchange *pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SIZE_STATE, m_stateText);
    DDX_Control(pDX, IDC_SIZE_COMPLETE, m_complete);
    DDX_Control(pDX, IDC_SIZE_TREES, m_trees);
    DDX_Control(pDX, IDC_SIZE_LEAVES, m_leaves);
    DDX_Control(pDX, IDC_SIZE_BYTES, m_size);
    DDX_Text(pDX, IDC_SIZE_BYTES_LABEL, m_strSizeLabel);
    DDX_Text(pDX, IDC_SIZE_LEAVES_LABEL, m_strLeavesLabel);
    DDX_Text(pDX, IDC_SIZE_TREES_LABEL, m_strTreesLabel);
}

void CSizePageBase::OnOK()
{
    // The count pumps messages, so this can arrive in the middle of it; closing then would take
    // the window away from the running count.
    if (!m_bBusy)
        CDialog::OnOK();
}

void CSizePageBase::OnCancel()
{
    if (!m_bBusy)
        CDialog::OnCancel();
}

void CSizePageBase::SetCaption(UINT nFormatID, LPCSTR lpszName)
{
    SetWindowText(Label(nFormatID, lpszName));
}

void CSizePageBase::SetStateText(UINT nTextID)
{
    CString text;
    text.LoadString(nTextID);
    m_stateText.SetWindowText(text);
}

BOOL CSizePageBase::FocusOk()
{
    GotoDlgCtrl(GetDlgItem(IDOK));
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to its
    // default control.
    return FALSE;
}

void CSizePageBase::ZeroCounts()
{
    m_nTrees = 0;
    m_nLeaves = 0;
    m_ullSize = 0;
}

void CSizePageBase::ShowCounts()
{
    m_trees.SetWindowText(Number(static_cast<ULONGLONG>(m_nTrees)));
    m_leaves.SetWindowText(Number(static_cast<ULONGLONG>(m_nLeaves)));
    m_size.SetWindowText(Number(m_ullSize));
    // The focus must not stay on a button that goes.
    if (::GetFocus() == m_complete.m_hWnd)
        GotoDlgCtrl(GetDlgItem(IDOK));
    m_complete.ShowWindow(SW_HIDE);
}
