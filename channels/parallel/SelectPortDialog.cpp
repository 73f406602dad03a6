/*
 * Lists the ports by name and turns the user's pick into an index. A row number doubles as the
 * index into the port list, which holds only while the list box keeps the order of insertion; with
 * the LBS_SORT style LB_ADDSTRING would sort the rows.
 */
#include "channels/parallel/SelectPortDialog.h"

#include "channels/parallel/ParallelPortList.h"
#include "channels/parallel/ParallelRes.h"

BEGIN_MESSAGE_MAP(CSelectPortDialog, CDialog)
    ON_LBN_SELCHANGE(IDC_PORT_LIST, OnSelchangePortList)
END_MESSAGE_MAP()

CSelectPortDialog::CSelectPortDialog(CWnd *pParentWnd, CParallelPortList *pList)
    : CDialog(IDD_SELECT_PORT, pParentWnd), m_pList(pList ? pList : CParallelPortList::GetApplicationList()),
      m_nSelected(-1)
{
}

BOOL CSelectPortDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    HWND list = ::GetDlgItem(m_hWnd, IDC_PORT_LIST);
    if (m_pList) {
        int count = m_pList->EnumeratePorts();
        for (int i = 0; i < count; ++i)
            ::SendMessageA(list, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_pList->GetPort(i)->GetName())));
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    return TRUE;
}

void CSelectPortDialog::OnSelchangePortList()
{
    LRESULT selected = ::SendDlgItemMessageA(m_hWnd, IDC_PORT_LIST, LB_GETCURSEL, 0, 0);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), selected != LB_ERR);
}

void CSelectPortDialog::OnOK()
{
    LRESULT selected = ::SendDlgItemMessageA(m_hWnd, IDC_PORT_LIST, LB_GETCURSEL, 0, 0);
    // Taken before the base class ends the dialog, since the list box can no longer be asked once
    // the window is gone.
    m_nSelected = selected == LB_ERR ? -1 : static_cast<int>(selected);
    CDialog::OnOK();
}
